#include "MessageTestSupport.h"

#include "headlines/CHeadlines.h"
#include "protocol/CHeadlinesUpdatesRequestMessage.h"
#include "protocol/CInstallConfirmRequestMessage.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vesk::common
{
// Reaches the program-folder probe, which no exchange calls.
class CHeadlinesUpdatesRequestMessageTestPeer
{
public:
    static bool CanModifyProgramFiles(const CHeadlinesUpdatesRequestMessage& message)
    {
        return message.CanModifyProgramFiles();
    }
};
} // namespace vesk::common

namespace vesk::test
{
namespace
{
using common::CHeadline;
using common::CHeadlines;
using common::CHeadlinesUpdatesRequestMessage;
using common::CInstallConfirmRequestMessage;
using testing::HasSubstr;

const std::string kFormHeader = "Content-Type: application/x-www-form-urlencoded";

std::vector<std::string> IDs(const CHeadlines& headlines)
{
    std::vector<std::string> ids;
    for (const auto& headline : headlines)
        ids.push_back(headline->GetID());
    return ids;
}

std::string HeadlinesFile()
{
    return common::CConfiguration::Instance().Paths().GetHeadlinesFilename();
}

class CParsedConfirm : public CParsedMessage<CInstallConfirmRequestMessage>
{
public:
    CParsedConfirm() : CParsedMessage("/vesk/confirm", "email=a%40b.example", kFormHeader) {}
};

TEST(GetMessagesRequest, HeadlinesAreReadInOrderAndSaved)
{
    CParsedMessage<CHeadlinesUpdatesRequestMessage> message;
    EXPECT_EQ(message.ParseFixture("messages_two.xml"), 0);
    EXPECT_EQ(IDs(message.GetHeadlines()), (std::vector<std::string>{"H1", "H2"}));

    const CHeadline& first = **message.GetHeadlines().begin();
    EXPECT_EQ(first.GetType(), "offer");
    EXPECT_EQ(first.GetPriority(), 2);
    EXPECT_TRUE(first.IsFeatureWhenActive());
    EXPECT_EQ(first.GetActivationText(), "Fly <b>cheaper</b>");
    EXPECT_EQ(first.GetActivationUrl(), "https://example.invalid/offer?id=1&src=vesk");
    EXPECT_EQ(first.GetExpirationText(), "Last chance");
    EXPECT_EQ(first.GetExpirationUrl(), "https://example.invalid/last");
    EXPECT_FALSE(first.IsFeatureWhenExpired());
    // The deltas are seconds from now: activation a minute ago, deactivation
    // in three hours.
    EXPECT_LT(first.GetActivationNewDateTime(), first.GetActivationOldDateTime());
    EXPECT_LT(first.GetExpirationDateTime(), first.GetDeactivationDateTime());
    EXPECT_EQ((*(message.GetHeadlines().begin() + 1))->GetActivationText(), "Caf\xC3\xA9 on board");

    CHeadlines saved;
    saved.Load();
    EXPECT_EQ(IDs(saved), (std::vector<std::string>{"H1", "H2"}));
    EXPECT_EQ(saved.GetHeadline("H1")->GetActivationText(), "Fly <b>cheaper</b>");
}

// Only "headline" elements with a non-empty id not seen before count; the
// fields of a repeated id are not taken; unknown fields and fields holding
// elements give nothing; a field in pieces calls its setter per piece.
TEST(GetMessagesRequest, HeadlineSelectionRules)
{
    CParsedMessage<CHeadlinesUpdatesRequestMessage> message;
    EXPECT_EQ(message.ParseFixture("messages_selection.xml"), 0);
    EXPECT_EQ(IDs(message.GetHeadlines()), (std::vector<std::string>{"A", "B", "C"}));
    const CHeadline* a = message.GetHeadlines().GetHeadline("A");
    EXPECT_EQ(a->GetActivationText(), "first A");
    EXPECT_EQ(a->GetType(), "reminder");
    EXPECT_EQ(a->GetExpirationText(), "");
    EXPECT_EQ(message.GetHeadlines().GetHeadline("B")->GetActivationText(), "ces");
    EXPECT_TRUE(std::filesystem::exists(HeadlinesFile()));
}

TEST(GetMessagesRequest, NonZeroStatusEndsTheReadingBeforeHeadlines)
{
    CParsedMessage<CHeadlinesUpdatesRequestMessage> message;
    EXPECT_EQ(message.ParseFixture("messages_status_stops.xml"), 204);
    EXPECT_TRUE(message.GetHeadlines().empty());
    EXPECT_FALSE(std::filesystem::exists(HeadlinesFile()));
}

struct DigitCase
{
    const char* text;
    int code;
};

// Only the status's first character counts, as one digit.
TEST(GetMessagesRequest, StatusIsItsFirstDigit)
{
    const DigitCase cases[] = {{"0", 0},  {"1", 201}, {"12", 201}, {"4", 204},
                               {" 3", 0}, {"x9", 0},  {"-1", 0},   {"9 ", 209}};
    for (const DigitCase& c : cases)
    {
        CParsedMessage<CHeadlinesUpdatesRequestMessage> message;
        const std::string xml = std::string("<getMessagesResponse><status>") + c.text +
                                "</status><headlines><headline id=\"h\"/></headlines>"
                                "</getMessagesResponse>";
        EXPECT_EQ(message.ParseText(xml), c.code) << '"' << c.text << '"';
        EXPECT_EQ(message.GetHeadlines().size(), c.code == 0 ? 1u : 0u) << '"' << c.text << '"';
    }
}

TEST(GetMessagesRequest, RequestIsAFormPost)
{
    const CHeadlinesUpdatesRequestMessage message;
    ASSERT_NE(message.GetAddress(), nullptr);
    common::CInternetAddress address = *message.GetAddress();
    EXPECT_EQ(address.GetPostData().rfind("action=getMessages&installId=", 0), 0u);
    EXPECT_EQ(address.GetHeaders(), kFormHeader);
}

TEST(GetMessagesRequest, ProgramFolderProbe)
{
    const CHeadlinesUpdatesRequestMessage message;
    const std::string temp = common::CConfiguration::Instance().Paths().GetProgramPath() + "/Temp";
    EXPECT_TRUE(common::CHeadlinesUpdatesRequestMessageTestPeer::CanModifyProgramFiles(message));
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_FALSE(std::filesystem::exists(
        common::CConfiguration::Instance().Paths().GetProgramPath() + "/Temp.txt"));

    // A folder that is already there cannot be made: no permission assumed.
    std::filesystem::create_directory(temp);
    EXPECT_FALSE(common::CHeadlinesUpdatesRequestMessageTestPeer::CanModifyProgramFiles(message));
    EXPECT_TRUE(std::filesystem::exists(temp));
    EXPECT_THAT(LogText(), HasSubstr("Warning <vesk::common::CHeadlinesUpdatesRequestMessage::"
                                     "CanModifyProgramFiles()>: No permissions to install"));
}

TEST(InstallConfirmRequest, SuccessGivesIdentityAndWelcomePageWithoutSaving)
{
    CParsedConfirm message;
    EXPECT_EQ(message.ParseFixture("confirm_ok.xml"), 0);
    EXPECT_EQ(message.GetInstallationID(), "ABCDEF0123456789");
    EXPECT_EQ(message.GetChecksum(), "c0ffee42");
    EXPECT_EQ(message.GetWelcomeUrl(), "https://example.invalid/welcome?new=1");
    EXPECT_EQ(message.GetHtml(), "");
    EXPECT_EQ(message.GetLMAReturnedErrMsg(), "");
    EXPECT_FALSE(message.HasErrorPageEmbeded());
    EXPECT_FALSE(message.HasRegisterFormEmbeded());
    EXPECT_EQ(IDs(message.GetHeadlines()), (std::vector<std::string>{"W1"}));
    EXPECT_FALSE(std::filesystem::exists(HeadlinesFile()));

    message.SaveHeadlines();
    EXPECT_TRUE(std::filesystem::exists(HeadlinesFile()));
    // The identity the service sent never reaches the log.
    const std::string log = LogText();
    EXPECT_THAT(log, testing::Not(HasSubstr("ABCDEF0123456789")));
    EXPECT_THAT(log, testing::Not(HasSubstr("c0ffee42")));
}

TEST(InstallConfirmRequest, ErrorPageWithStatusAndEveryElementRead)
{
    CParsedConfirm message;
    EXPECT_EQ(message.ParseFixture("confirm_error_page.xml"), 502);
    EXPECT_EQ(message.GetHtml(), "<html><body>E-mail address missing</body></html>");
    EXPECT_TRUE(message.HasErrorPageEmbeded());
    EXPECT_FALSE(message.HasRegisterFormEmbeded());
    EXPECT_EQ(message.GetInstallationID(), "read-anyway");
}

TEST(InstallConfirmRequest, PageFlags)
{
    CParsedConfirm empty;
    EXPECT_EQ(empty.ParseFixture("confirm_empty_error_page.xml"), 0);
    EXPECT_FALSE(empty.HasErrorPageEmbeded());
    EXPECT_EQ(empty.GetHtml(), "");

    CParsedConfirm both;
    EXPECT_EQ(both.ParseFixture("confirm_both_pages.xml"), 0);
    EXPECT_EQ(both.GetHtml(), "<form>again</form>");
    EXPECT_TRUE(both.HasErrorPageEmbeded());
    EXPECT_TRUE(both.HasRegisterFormEmbeded());

    // A second parse clears the flags; the page stays from the first.
    EXPECT_EQ(both.ParseFixture("confirm_ok.xml"), 0);
    EXPECT_FALSE(both.HasErrorPageEmbeded());
    EXPECT_FALSE(both.HasRegisterFormEmbeded());
    EXPECT_EQ(both.GetHtml(), "<form>again</form>");
}

// The form goes to its own path on the service host with the caller's
// header; in the log only the form's keys appear.
TEST(InstallConfirmRequest, RequestCarriesTheFormAndLogsOnlyItsKeys)
{
    const CInstallConfirmRequestMessage message(
        "/vesk/confirm", "first=Ann&email=ann%40mail.example&phone=5551234", kFormHeader);
    ASSERT_NE(message.GetAddress(), nullptr);
    common::CInternetAddress address = *message.GetAddress();
    EXPECT_EQ(address.GetResource(), "vesk/confirm");
    EXPECT_EQ(address.GetDomain(), "127.0.0.1:1");
    EXPECT_EQ(address.GetPostData(), "first=Ann&email=ann%40mail.example&phone=5551234");
    EXPECT_EQ(address.GetHeaders(), kFormHeader);
    EXPECT_EQ(address.GetQualifiedAddressForLogging(),
              "https://127.0.0.1:1/vesk/confirm?first=***&email=***&phone=***");

    const CInstallConfirmRequestMessage keepsPath("", "a=b", kFormHeader);
    EXPECT_EQ(keepsPath.GetAddress()->GetResource(), "vesk/service");
}

} // namespace
} // namespace vesk::test
