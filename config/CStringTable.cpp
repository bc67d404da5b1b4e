#include "config/CStringTable.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vesk::common
{
namespace
{
struct SEntry
{
    int id;
    const char* text;
};

// Sorted by number.
constexpr SEntry kStrings[] = {
    {159, "No messages to display - stay tuned for new messages"},
    {200, "installForm"},
    {201, "installConfirm"},
    {202, "createSession"},
    {203, "0000000000000000"},
    {204, "Please wait while we attempt to retrieve the Registration form."},
    {205, "VESK! is currently registering. Please wait while the system completes the "
          "registration process."},
    {206, "VESK! registration is complete. We are now checking for new headlines."},
    {207, "Registration failed. Vesk! will try again."},
    {208, "A communication error has occurred. Please check your Internet connection and click "
          "\"Retry\" to attempt to connect. "},
    {209, "A communication error has occurred. Please check your Internet connection and click "
          "\"Retry\" to attempt to connect. "},
    {300, "referralForm"},
    {301, "updateRegistrationForm"},
    {302, "getMessages"},
    {304, "unregister"},
    // The maker's web site and a partner travel site, under the reserved
    // .example domain until an installation names real ones.
    {310, "http://www.larkmoor.example/cgi-bin/buildItinerary2?src=sta_air"},
    {311, "http://www.larkmoor.example/cgi-bin/carItinerary?src=sta_car"},
    {312, "http://www.larkmoor.example/cgi-bin/hotelItinerary?src=sta_hotel"},
    {313, "http://travel.larkmoor-partner.example/Vacations/Cruise/Finder/"
          "0,,LMA,00.html?src=sta_cruise"},
    {314, "http://www.larkmoor.example/travel_center/retrieveCheckinDoc.html?src=sta_checkin"},
    {315, "http://www.larkmoor.example/cgi-bin/selectFlight?src=sta_flifo"},
    {316, "http://www.larkmoor.example/cgi-bin/textMsgSubscribeEntry?src=sta_messaging"},
    {317, "http://www.larkmoor.example/?src=sta_home"},
    {318, "https://www.larkmoor.example/cgi-bin/travelerAccountLogin?src=sta_FC"},
};

template <std::size_t N>
std::array<std::pair<int, std::string>, N> BuildTable(const SEntry (&in)[N])
{
    std::array<std::pair<int, std::string>, N> out;
    for (std::size_t i = 0; i < N; ++i)
        out[i] = {in[i].id, in[i].text};
    return out;
}
} // namespace

const std::string& CStringTable::Get(int id)
{
    static const auto table = BuildTable(kStrings);
    static const std::string empty;
    const auto it = std::lower_bound(table.begin(), table.end(), id,
                                     [](const auto& entry, int key) { return entry.first < key; });
    if (it == table.end() || it->first != id)
        return empty;
    return it->second;
}

} // namespace vesk::common
