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
    };
    const auto it = table.find(id);
    return it == table.end() ? QString() : QString::fromUtf8(it->second);
}

} // namespace vesk::client
