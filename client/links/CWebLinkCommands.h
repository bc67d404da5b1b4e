#pragma once

#include "engine/IEngine.h"
#include "links/CLinkSessionLookup.h"

#include <QObject>

class QWidget;

namespace vesk::client
{

// The commands that open a page of the airline's web site in the user's
// browser: the image buttons, the Update Registration link and the web
// links of the tray menu, each by its command id. The pages that carry a
// session (Tell a Friend, Update Registration) open when the service's
// answer comes, which is asked for off the event loop; the others open at
// once.
class CWebLinkCommands : public QObject
{
    Q_OBJECT
public:
    enum Result
    {
        NotALink,    // the id is no web-link command
        Opened,      // handed to the browser
        Unavailable, // no address could be made; the user was told
        Failed,      // an error, logged and shown
        Pending,     // waits for its session (also when it waited already)
    };

    // window: the parent of the message boxes, while it is visible.
    CWebLinkCommands(vesk::common::EngineAccessor engine, QWidget* window);

    Result Open(int commandId);
    bool IsPending(int commandId) const;

Q_SIGNALS:
    // A page was Unavailable, at once or when its session was answered.
    void LinkUnavailable();
    // A page that waited for its session is done with.
    void Finished(int commandId, vesk::client::CWebLinkCommands::Result result);

private:
    void OnSessionAnswered(const CLinkSessionLookup::SAnswer& answer);
    QWidget* DialogParent() const;
    Result Told(Result result);

    vesk::common::EngineAccessor m_engine;
    QWidget* m_window;
    CLinkSessionLookup m_sessions;
};

} // namespace vesk::client
