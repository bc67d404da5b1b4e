#include "protocol/CInternetRequest.h"

#include "config/CConfiguration.h"
#include "protocol/CAddressTable.h"
#include "support/CTestEnvironment.h"

#include <gtest/gtest.h>

using vesk::common::CConfiguration;
using vesk::common::CInternetAddress;
using vesk::common::CInternetRequest;
using vesk::test::CTestEnvironment;

namespace
{
// The service URL carries a query of its own: post rows keep it, query rows
// drop it with their first pair.
CConfiguration& Configuration()
{
    static CConfiguration& config = []() -> CConfiguration&
    {
        CTestEnvironment::WriteProgramIni("[Configuration]\n"
                                          "Message URL=https://h/svc?keep=1\n"
                                          "Registration URL=https://r/reg?old=1\n");
        CConfiguration& c = CConfiguration::Instance();
        c.Registration().SetNewInstallationIDChecksum("ID42", "CK99");
        return c;
    }();
    return config;
}

// "{v}" in an expectation stands for the configured version.
std::string Expand(std::string text)
{
    const std::string version = Configuration().GetVersion();
    for (std::size_t at = text.find("{v}"); at != std::string::npos; at = text.find("{v}"))
        text.replace(at, 3, version);
    return text;
}

struct SRowCase
{
    CInternetRequest::type type;
    const char* text;
    const char* qualified;
    const char* postData;
};

class InternetRequestRow : public testing::TestWithParam<SRowCase>
{
};

TEST_P(InternetRequestRow, BuildsItsAddressAndKeys)
{
    const SRowCase& c = GetParam();
    Configuration();
    EXPECT_EQ(CInternetRequest::GetEnum(c.type), c.text);
    const std::unique_ptr<CInternetAddress> address = CInternetRequest::GetURL(c.type);
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->GetQualifiedAddress(), Expand(c.qualified));
    EXPECT_EQ(address->GetPostData(), Expand(c.postData));
}

INSTANTIATE_TEST_SUITE_P(
    ServerTypes, InternetRequestRow,
    testing::Values(
        SRowCase{CInternetRequest::HEADLINE_LINK, "Unknown", "https://h/svc?keep=1", ""},
        SRowCase{CInternetRequest::TELL_A_FRIEND, "Tell A Friend",
                 "https://r/reg?action=referralForm&os=UnknownOS&version={v}", ""},
        SRowCase{CInternetRequest::UPDATE_REGISTRATION, "Update Registration",
                 "https://r/reg?action=updateRegistrationForm&os=UnknownOS&version={v}", ""},
        SRowCase{CInternetRequest::GET_MESSAGES, "Get Messages", "https://h/svc?keep=1",
                 "action=getMessages&installId=ID42&cksum=CK99&os=UnknownOS&version={v}"},
        SRowCase{CInternetRequest::REQUEST_SESSION_ID, "Request a session ID",
                 "https://h/svc?keep=1",
                 "action=createSession&installId=ID42&cksum=CK99&version={v}&os=UnknownOS"},
        SRowCase{CInternetRequest::INSTALLATION_FORM, "Installation Form",
                 "https://h/svc?action=installForm&os=UnknownOS&version={v}", ""},
        SRowCase{CInternetRequest::INSTALLATION_CONFIRMATION, "Installation Confirmation",
                 "https://h/svc?keep=1", ""},
        SRowCase{CInternetRequest::UNREGISTER, "Unregister", "https://h/svc?keep=1",
                 "action=unregister&installId=ID42&cksum=CK99&version={v}"}));

TEST(InternetRequest, WebLinksAreTheConfiguredLinksUnchanged)
{
    const char* texts[] = {"Reserve Flight", "Reserve Car",  "Reserve Hotel",
                           "Reserve Cruise", "Web Check-In", "Flight Tracker",
                           "Text Alerts",    "Larkmoor Web", "Flyer Club"};
    const char* queries[] = {"?src=sta_air",       "?src=sta_car",     "?src=sta_hotel",
                             "?src=sta_cruise",    "?src=sta_checkin", "?src=sta_flifo",
                             "?src=sta_messaging", "?src=sta_home",    "?src=sta_FC"};
    Configuration();
    const vesk::common::CAddressTable& table = vesk::common::CAddressTable::Instance();
    for (int t = CInternetRequest::RESERVE_FLIGHT; t <= CInternetRequest::FLYER_CLUB; ++t)
    {
        SCOPED_TRACE(t);
        const auto type = static_cast<CInternetRequest::type>(t);
        EXPECT_EQ(CInternetRequest::GetEnum(type), texts[t]);
        const std::unique_ptr<CInternetAddress> address = CInternetRequest::GetURL(type);
        ASSERT_NE(address, nullptr);
        const std::string& link = table.Get(t).GetQualifiedAddress();
        EXPECT_EQ(address->GetQualifiedAddress(), link);
        EXPECT_EQ(link.substr(link.size() - std::string(queries[t]).size()), queries[t]);
        EXPECT_FALSE(address->HasPostData());
    }
}

TEST(InternetRequest, ValuesOutsideTheCatalogue)
{
    Configuration();
    for (int t : {-1, 17, 1000})
    {
        const auto type = static_cast<CInternetRequest::type>(t);
        EXPECT_EQ(CInternetRequest::GetURL(type), nullptr) << t;
        EXPECT_EQ(CInternetRequest::GetEnum(type), "Unknown") << t;
    }
}

struct SOsCase
{
    int platform;
    unsigned long major;
    unsigned long minor;
    const char* name;
};

TEST(InternetRequest, OSNameTable)
{
    const SOsCase cases[] = {
        {1, 4, 0, "Win95"},     {1, 4, 10, "Win98"},    {1, 4, 90, "WinME"},
        {1, 4, 3, "UnknownOS"}, {2, 3, 51, "WinNT351"}, {2, 4, 0, "WinNT40"},
        {2, 5, 0, "Win2000"},   {2, 5, 1, "WinXP"},     {2, 5, 2, "Win2003"},
        {2, 5, 3, "WinXP"},     {2, 6, 0, "UnknownOS"}, {2, 2, 0, "UnknownOS"},
        {0, 5, 1, "UnknownOS"}, {3, 5, 1, "UnknownOS"},
    };
    for (const SOsCase& c : cases)
        EXPECT_EQ(vesk::common::GetOSNameFor(c.platform, c.major, c.minor), c.name)
            << c.platform << " " << c.major << "." << c.minor;
    EXPECT_EQ(vesk::common::GetOSName(), "UnknownOS");
}
} // namespace
