#include "MessageTestSupport.h"

#include "protocol/CRegisterFormRequestMessage.h"
#include "protocol/CSessionIDRequestMessage.h"
#include "protocol/CUnregisterRequestMessage.h"

#include <gtest/gtest.h>
#include <string>

namespace vesk::test
{
namespace
{
using common::CRegisterFormRequestMessage;
using common::CSessionIDRequestMessage;
using common::CUnregisterRequestMessage;

std::string SessionWithStatus(const std::string& status)
{
    return "<createSessionResponse><status>" + status +
           "</status><disc>after</disc></createSessionResponse>";
}

struct StatusCase
{
    const char* text;
    int code;
};

// A status is read as a decimal number from its first three characters.
TEST(SessionIDRequest, StatusTextIsReadAsASmallDecimalNumber)
{
    const StatusCase cases[] = {
        {"0", 0},      {"2", 402},  {" 7", 407}, {"+3", 403}, {"-1", 399},   {"12", 412},
        {"1234", 523}, {"   5", 0}, {"x", 0},    {"9x", 409}, {"\n 1", 401}, {"007", 407},
    };
    for (const StatusCase& c : cases)
    {
        CParsedMessage<CSessionIDRequestMessage> message;
        EXPECT_EQ(message.ParseText(SessionWithStatus(c.text)), c.code) << '"' << c.text << '"';
        // The identifier after a non-zero status is never read.
        EXPECT_EQ(message.GetSessionID(), c.code == 0 ? "after" : "") << '"' << c.text << '"';
    }
}

TEST(SessionIDRequest, SuccessGivesTheIdentifier)
{
    CParsedMessage<CSessionIDRequestMessage> message;
    EXPECT_EQ(message.ParseFixture("session_ok.xml"), 0);
    EXPECT_EQ(message.GetSessionID(), "S3ss10n-42");
}

TEST(SessionIDRequest, NonZeroStatusEndsTheReading)
{
    CParsedMessage<CSessionIDRequestMessage> message;
    EXPECT_EQ(message.ParseFixture("session_status_then_disc.xml"), 401);
    EXPECT_EQ(message.GetSessionID(), "");
    EXPECT_EQ(message.ParseFixture("session_disc_then_status.xml"), 402);
    EXPECT_EQ(message.GetSessionID(), "read-first");
}

// Statuses whose first child is not text (none, CDATA, a comment) are
// passed over.
TEST(SessionIDRequest, StatusWithoutLeadingTextIsIgnored)
{
    CParsedMessage<CSessionIDRequestMessage> message;
    EXPECT_EQ(message.ParseFixture("session_empty_status.xml"), 0);
    EXPECT_EQ(message.GetSessionID(), "after-unreadable-statuses");
}

// Only a leading text node is a value; a later element overwrites an earlier
// one; elements without such a value leave it alone.
TEST(SessionIDRequest, TextValueIsTheFirstTextNode)
{
    CParsedMessage<CSessionIDRequestMessage> message;
    EXPECT_EQ(message.ParseFixture("session_text_rules.xml"), 0);
    EXPECT_EQ(message.GetSessionID(), "split");
}

TEST(RegisterFormRequest, PageComesFromACDataSection)
{
    CParsedMessage<CRegisterFormRequestMessage> message;
    EXPECT_EQ(message.ParseFixture("form_ok.xml"), 0);
    EXPECT_EQ(message.GetHtml(), "<html><body><form action=\"/vesk/confirm\" method=\"post\">"
                                 "<input name=\"email\"></form></body></html>");

    EXPECT_EQ(message.ParseFixture("form_error.xml"), 603);
    EXPECT_EQ(message.GetHtml(), "<html><body>Please try later</body></html>");

    EXPECT_EQ(message.ParseFixture("form_plain_text.xml"), 0);
    EXPECT_EQ(message.GetHtml(), "");
}

// The status does not stop the reading; the later page wins and only the
// element's first CDATA section counts.
TEST(RegisterFormRequest, EveryElementIsReadAndTheLastPageWins)
{
    CParsedMessage<CRegisterFormRequestMessage> message;
    EXPECT_EQ(message.ParseFixture("form_cdata_rules.xml"), 601);
    EXPECT_EQ(message.GetHtml(), "<p>first section</p>");
}

TEST(UnregisterRequest, FirstStatusWithTextDecides)
{
    CParsedMessage<CUnregisterRequestMessage> message;
    EXPECT_EQ(message.ParseFixture("unregister_statuses.xml"), 302);
    EXPECT_EQ(message.ParseFixture("unregister_zero_first.xml"), 0);
    EXPECT_EQ(message.ParseText("<unregisterResponse><other>1</other></unregisterResponse>"), 0);
}

TEST(SessionFormUnregister, RequestsUseTheirCatalogueAddresses)
{
    const CSessionIDRequestMessage session;
    ASSERT_NE(session.GetAddress(), nullptr);
    EXPECT_EQ(session.GetAddress()->GetPostData().rfind("action=createSession&", 0), 0u);
    common::CInternetAddress sessionAddress = *session.GetAddress();
    EXPECT_EQ(sessionAddress.GetHeaders(), "Content-Type: application/x-www-form-urlencoded");

    const CRegisterFormRequestMessage form;
    ASSERT_NE(form.GetAddress(), nullptr);
    EXPECT_EQ(form.GetAddress()->GetPostData(), "");
    EXPECT_EQ(form.GetAddress()->GetQueryString().rfind("?action=installForm&", 0), 0u);
    common::CInternetAddress formAddress = *form.GetAddress();
    EXPECT_EQ(formAddress.GetHeaders(), "");

    const CUnregisterRequestMessage unregister;
    ASSERT_NE(unregister.GetAddress(), nullptr);
    EXPECT_EQ(unregister.GetAddress()->GetPostData().rfind("action=unregister&", 0), 0u);
    common::CInternetAddress unregisterAddress = *unregister.GetAddress();
    EXPECT_EQ(unregisterAddress.GetHeaders(), "Content-Type: application/x-www-form-urlencoded");
}

} // namespace
} // namespace vesk::test
