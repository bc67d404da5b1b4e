#pragma once

class QWidget;

namespace vesk::common
{
class IEngine;
}

namespace vesk::client
{

// The commands that open a page of the airline's web site in the user's
// browser: the image buttons, the Update Registration link and the web
// links of the tray menu, each by its command id.
class CWebLinkCommands
{
public:
    enum Result
    {
        NotALink,    // the id is no web-link command
        Opened,      // handed to the browser
        Unavailable, // no address could be made; the user was told
        Failed,      // an error, logged and shown
    };

    static Result Open(int commandId, vesk::common::IEngine& engine, QWidget* dialogParent);
};

} // namespace vesk::client
