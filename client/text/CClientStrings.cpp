#include "text/CClientStrings.h"

#include <QCoreApplication>

#include <map>

namespace vesk::client
{
namespace
{
// The text in the user's language (the English text when no translation
// has it).
QString Translated(const char* english)
{
    return QCoreApplication::translate("CClientStrings", english);
}
} // namespace

QString CClientStrings::Get(int id)
{
    static const std::map<int, const char*> table = {
        {120, QT_TRANSLATE_NOOP("CClientStrings", "VESK! - Live Updates From Larkmoor Web")},
        {121, QT_TRANSLATE_NOOP("CClientStrings",
                                "Copyright \xC2\xA9 Larkmoor Zerazori. All rights reserved.")},
        {122, QT_TRANSLATE_NOOP("CClientStrings", "Not registered")},
        {123, QT_TRANSLATE_NOOP("CClientStrings", "Requesting Registration form")},
        {124, QT_TRANSLATE_NOOP("CClientStrings", "Registering")},
        {125, QT_TRANSLATE_NOOP("CClientStrings", "Checking for headlines")},
        {126, QT_TRANSLATE_NOOP("CClientStrings", "Registration failed")},
        {127, QT_TRANSLATE_NOOP("CClientStrings", "Unable to connect to Larkmoor Web")},
        {128, QT_TRANSLATE_NOOP("CClientStrings", "Register")},
        {175, QT_TRANSLATE_NOOP("CClientStrings", "Ready")},
        {176, QT_TRANSLATE_NOOP("CClientStrings", "New headlines have arrived")},
        {177, QT_TRANSLATE_NOOP("CClientStrings", "An error has occurred")},
        {178, QT_TRANSLATE_NOOP("CClientStrings", "Communication Error")},
        // Tooltips, numbered like the controls they belong to.
        {1008, QT_TRANSLATE_NOOP("CClientStrings", "Link to Update Registration")},
        {1009, QT_TRANSLATE_NOOP("CClientStrings", "Link to About Menu")},
        {1010, QT_TRANSLATE_NOOP("CClientStrings", "Link to Help Information")},
        {1025, QT_TRANSLATE_NOOP("CClientStrings", "Browse to Larkmoor Web")},
        {32784, QT_TRANSLATE_NOOP("CClientStrings", "Browse to Reserve Flight @ Larkmoor Web")},
        {32785, QT_TRANSLATE_NOOP("CClientStrings", "Browse to Reserve Car @ Larkmoor Web")},
        {32786, QT_TRANSLATE_NOOP("CClientStrings", "Browse to Reserve Hotel @ Larkmoor Web")},
        {32787, QT_TRANSLATE_NOOP("CClientStrings", "Browse to Reserve Cruise @ Larkmoor Web")},
        {32788, QT_TRANSLATE_NOOP("CClientStrings", "Browse to Web Check-In @ Larkmoor Web")},
        {32789, QT_TRANSLATE_NOOP("CClientStrings", "Browse to Flight Tracker @ Larkmoor Web")},
        {32790, QT_TRANSLATE_NOOP("CClientStrings", "Browse to Text Alerts @ Larkmoor Web")},
        {32791, QT_TRANSLATE_NOOP("CClientStrings", "Browse to Larkmoor Web")},
        {32792, QT_TRANSLATE_NOOP("CClientStrings", "Browse to Flyer Club @ Larkmoor Web")},
        {32793, QT_TRANSLATE_NOOP("CClientStrings", "Tell A Friend")},
        {ProgramName, QT_TRANSLATE_NOOP("CClientStrings", "VESK!")},
        {ProgramDescription,
         QT_TRANSLATE_NOOP("CClientStrings",
                           "Live updates from Larkmoor Web in the notification area.")},
        {OptionHelp, QT_TRANSLATE_NOOP("CClientStrings", "Shows this help and ends.")},
        {OptionVersion, QT_TRANSLATE_NOOP("CClientStrings", "Shows the version and ends.")},
        {OptionHidden,
         QT_TRANSLATE_NOOP("CClientStrings",
                           "Starts in the notification area without showing the window (as at "
                           "login).")},
        {Autostart, QT_TRANSLATE_NOOP("CClientStrings", "Start VESK! when I log in")},
        {AutostartMenu, QT_TRANSLATE_NOOP("CClientStrings", "&Start VESK! when I log in")},
        {PreferencesMenu, QT_TRANSLATE_NOOP("CClientStrings", "&Preferences...")},
        {PreferencesTitle, QT_TRANSLATE_NOOP("CClientStrings", "VESK! Preferences")},
        {SignUpSummary, QT_TRANSLATE_NOOP("CClientStrings", "Sign up for VESK! headlines")},
        {SignUpBody,
         QT_TRANSLATE_NOOP("CClientStrings", "Open VESK! to fill in the sign-up form.")},
        {KeepsRunningSummary,
         QT_TRANSLATE_NOOP("CClientStrings", "VESK! keeps running in the notification area")},
        {KeepsRunningBody,
         QT_TRANSLATE_NOOP("CClientStrings",
                           "Its icon opens the window again; Exit in its menu ends it.")},
        {OpenAction, QT_TRANSLATE_NOOP("CClientStrings", "Open VESK!")},
        {AutostartFailed,
         QT_TRANSLATE_NOOP("CClientStrings", "The login start could not be changed.")},
        {OptionLanguage,
         QT_TRANSLATE_NOOP(
             "CClientStrings",
             "Shows the program in this language (en, de or fr) instead of the desktop's.")},
        {OptionLanguageValue, QT_TRANSLATE_NOOP("CClientStrings", "language")},
        {UnexpectedArgument, QT_TRANSLATE_NOOP("CClientStrings", "unexpected argument '%1'")},
    };
    const auto it = table.find(id);
    return it == table.end() ? QString() : Translated(it->second);
}

QString CClientStrings::Label(int controlId)
{
    static const std::map<int, const char*> table = {
        {1008, QT_TRANSLATE_NOOP("ControlLabel", "Update Registration")},
        {1009, QT_TRANSLATE_NOOP("ControlLabel", "About")},
        {1010, QT_TRANSLATE_NOOP("ControlLabel", "Help")},
        {1014, QT_TRANSLATE_NOOP("ControlLabel", "Headlines")},
        {1021, QT_TRANSLATE_NOOP("ControlLabel", "VESK!")},
        {1025, QT_TRANSLATE_NOOP("ControlLabel", "Larkmoor Web")},
        {32784, QT_TRANSLATE_NOOP("ControlLabel", "Reserve Flight")},
        {32785, QT_TRANSLATE_NOOP("ControlLabel", "Reserve Car")},
        {32786, QT_TRANSLATE_NOOP("ControlLabel", "Reserve Hotel")},
        {32787, QT_TRANSLATE_NOOP("ControlLabel", "Reserve Cruise")},
        {32788, QT_TRANSLATE_NOOP("ControlLabel", "Web Check-In")},
        {32789, QT_TRANSLATE_NOOP("ControlLabel", "Flight Tracker")},
        {32790, QT_TRANSLATE_NOOP("ControlLabel", "Text Alerts")},
        {32791, QT_TRANSLATE_NOOP("ControlLabel", "Larkmoor Web")},
        {32792, QT_TRANSLATE_NOOP("ControlLabel", "Flyer Club")},
        {32793, QT_TRANSLATE_NOOP("ControlLabel", "Tell A Friend")},
    };
    const auto it = table.find(controlId);
    return it == table.end() ? QString() : QCoreApplication::translate("ControlLabel", it->second);
}

} // namespace vesk::client
