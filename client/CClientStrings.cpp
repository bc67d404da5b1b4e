#include "CClientStrings.h"

#include <map>

namespace vesk::client
{

QString CClientStrings::Get(int id)
{
    static const std::map<int, const char*> table = {
        {120, "VESK! - Live Updates From Larkmoor Web"},
        {121, "Copyright \xC2\xA9 Larkmoor Zerazori. All rights reserved."},
        {122, "Not registered"},
        {123, "Requesting Registration form"},
        {124, "Registering"},
        {125, "Checking for headlines"},
        {126, "Registration failed"},
        {127, "Unable to connect to Larkmoor Web"},
        {128, "Register"},
        {175, "Ready"},
        {176, "New headlines have arrived"},
        {177, "An error has occurred"},
        {178, "Communication Error"},
        // Tooltips, numbered like the controls they belong to.
        {1008, "Link to Update Registration"},
        {1009, "Link to About Menu"},
        {1010, "Link to Help Information"},
        {1025, "Browse to Larkmoor Web"},
        {32784, "Browse to Reserve Flight @ Larkmoor Web"},
        {32785, "Browse to Reserve Car @ Larkmoor Web"},
        {32786, "Browse to Reserve Hotel @ Larkmoor Web"},
        {32787, "Browse to Reserve Cruise @ Larkmoor Web"},
        {32788, "Browse to Web Check-In @ Larkmoor Web"},
        {32789, "Browse to Flight Tracker @ Larkmoor Web"},
        {32790, "Browse to Text Alerts @ Larkmoor Web"},
        {32791, "Browse to Larkmoor Web"},
        {32792, "Browse to Flyer Club @ Larkmoor Web"},
        {32793, "Tell A Friend"},
        {ProgramName, "VESK!"},
        {ProgramDescription, "Live updates from Larkmoor Web in the notification area."},
        {OptionHelp, "Shows this help and ends."},
        {OptionVersion, "Shows the version and ends."},
        {OptionHidden, "Starts in the notification area without showing the window (as at "
                       "login)."},
        {Autostart, "Start VESK! when I log in"},
        {AutostartMenu, "&Start VESK! when I log in"},
        {PreferencesMenu, "&Preferences..."},
        {PreferencesTitle, "VESK! Preferences"},
        {SignUpSummary, "Sign up for VESK! headlines"},
        {SignUpBody, "Open VESK! to fill in the sign-up form."},
        {KeepsRunningSummary, "VESK! keeps running in the notification area"},
        {KeepsRunningBody, "Its icon opens the window again; Exit in its menu ends it."},
        {AndMore, "%1 and %2 more"},
        {TwoTitles, "%1, %2"},
        {OpenAction, "Open VESK!"},
        {AutostartFailed, "The login start could not be changed."},
    };
    const auto it = table.find(id);
    return it == table.end() ? QString() : QString::fromUtf8(it->second);
}

QString CClientStrings::Label(int controlId)
{
    static const std::map<int, const char*> table = {
        {1008, "Update Registration"}, {1009, "About"},         {1010, "Help"},
        {1014, "Headlines"},           {1021, "VESK!"},         {1025, "Larkmoor Web"},
        {32784, "Reserve Flight"},     {32785, "Reserve Car"},  {32786, "Reserve Hotel"},
        {32787, "Reserve Cruise"},     {32788, "Web Check-In"}, {32789, "Flight Tracker"},
        {32790, "Text Alerts"},        {32791, "Larkmoor Web"}, {32792, "Flyer Club"},
        {32793, "Tell A Friend"},
    };
    const auto it = table.find(controlId);
    return it == table.end() ? QString() : QString::fromUtf8(it->second);
}

} // namespace vesk::client
