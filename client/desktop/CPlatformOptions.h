#pragma once

#include <QString>
#include <QStringList>

namespace vesk::client
{

// Qt's own window-system options on the program's command line (-platform,
// -platformpluginpath, -platformtheme, -display; also with two dashes),
// read before the application object takes them out of it, so that the
// browser helper gets them too and draws on the same display.
class CPlatformOptions
{
public:
    // Reads them; before the application object exists.
    static void Capture(int argc, char** argv);
    // The value of one ("platform", "display"), or empty.
    static QString Value(const QString& name);
    // All of them, as the helper's arguments.
    static QStringList Arguments();
};

} // namespace vesk::client
