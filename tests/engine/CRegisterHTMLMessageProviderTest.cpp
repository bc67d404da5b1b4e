#include "engine/CRegisterHTMLMessageProvider.h"

#include "config/CStringTable.h"
#include "support/CTestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vesk::common
{
class CRegisterHTMLMessageProviderTestPeer
{
public:
    static std::string Plain(unsigned int id)
    {
        return CRegisterHTMLMessageProvider::ConstructHtmlMessageFromStringID(id);
    }
    static std::string FormRetry(unsigned int id)
    {
        return CRegisterHTMLMessageProvider::ConstructRequestRegisterFormCommErrorHtmlMessage(id);
    }
    static std::string ConfirmRetry(unsigned int id)
    {
        return CRegisterHTMLMessageProvider::ConstructConfirmInstallCommErrorHtmlMessage(id);
    }
};
} // namespace vesk::common

using vesk::common::CEngine;
using vesk::common::CRegisterHTMLMessageProvider;
using Peer = vesk::common::CRegisterHTMLMessageProviderTestPeer;

namespace
{
// Builds a page the way its template reads: each line is a tab count and a
// text, ended by one line feed; `message` follows line 14 directly.
std::string Lines(std::initializer_list<std::pair<int, const char*>> lines)
{
    std::string text;
    for (const auto& [tabs, line] : lines)
        text += std::string(static_cast<std::size_t>(tabs), '\t') + line + "\n";
    return text;
}

std::string Head()
{
    return Lines({
        {4, R"(<!doctype html public "-//W3C//DTD HTML 4.0 Transitional//EN">)"},
        {4, "<html>"},
        {4, "<head>"},
        {5, "<title></title>"},
        {5, R"(<style type="text/css">)"},
        {5, "<!--"},
        {5, "body { margin: 5; background: white; font-family: Arial }"},
        {5, "-->"},
        {5, "</style>"},
        {4, "</head>"},
        {4, "<body>"},
        {5, R"(<table height="100%">)"},
        {5, "<tr>"},
        {6,
         R"(<td style="vertical-align: middle; text-align: center; color: gray; font-weight: bold">)"},
    });
}

std::string PlainPage(const std::string& message)
{
    return Head() + message + Lines({{6, "</td>"}, {5, "</tr>"}, {5, "</table>"}});
}

std::string RetryPage(const std::string& message, bool blankBeforeClose)
{
    const std::string input =
        std::string(
            R"(<input value="Retry" type="submit" onclick="this.disabled=true;document.retry.submit();" title="retry" style="color: gray; font-weight: bold")") +
        (blankBeforeClose ? " >" : ">");
    return Head() + message +
           Lines(
               {{6, "</td>"},
                {5, "</tr>"},
                {5, "<tr>"},
                {6,
                 R"(<td style="vertical-align: middle; text-align: center; color: gray; font-weight: bold">)"},
                {7, R"(<form name="retry" action="/retry" method="post">)"},
                {8, input.c_str()},
                {7, "</form>"},
                {6, "</td>"},
                {5, "</table>"}});
}

const char* const kCommError = "A communication error has occurred. Please check your Internet "
                               "connection and click \"Retry\" to attempt to connect. ";

TEST(RegisterHTMLMessageProvider, EveryStepGivesItsByteExactPage)
{
    struct SCase
    {
        CEngine::RegisterProcessState state;
        std::string page;
    };
    const SCase cases[] = {
        {CEngine::RequestingRegisterForm,
         PlainPage("Please wait while we attempt to retrieve the Registration form.")},
        {CEngine::RegisterFormReady, ""},
        {CEngine::RegisterFormSent,
         PlainPage("VESK! is currently registering. Please wait while the system completes the "
                   "registration process.")},
        {CEngine::RegisterSucceeded,
         PlainPage("VESK! registration is complete. We are now checking for new headlines.")},
        {CEngine::RegisterFailed, PlainPage("Registration failed. Vesk! will try again.")},
        {CEngine::RequestRegisterFormCommError, RetryPage(kCommError, true)},
        {CEngine::ConfirmInstallCommError, RetryPage(kCommError, false)},
        // Outside the steps (and still a value the enumeration can hold).
        {static_cast<CEngine::RegisterProcessState>(0), ""},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.state));
        EXPECT_EQ(CRegisterHTMLMessageProvider::GetRegisterMessage(c.state), c.page);
    }
}

TEST(RegisterHTMLMessageProvider, TheTwoRetryPagesDifferOnlyInTheBlankInsideTheInputTag)
{
    std::string form =
        CRegisterHTMLMessageProvider::GetRegisterMessage(CEngine::RequestRegisterFormCommError);
    const std::string confirm =
        CRegisterHTMLMessageProvider::GetRegisterMessage(CEngine::ConfirmInstallCommError);
    const std::size_t blank = form.find("bold\" >");
    ASSERT_NE(blank, std::string::npos);
    form.erase(blank + 5, 1);
    EXPECT_EQ(form, confirm);
    // The pages stop after the table: no closing body or html tag.
    EXPECT_EQ(confirm.find("</body>"), std::string::npos);
    EXPECT_EQ(confirm.substr(confirm.size() - 14), "\t\t\t\t\t</table>\n");
}

TEST(RegisterHTMLMessageProvider, IdZeroIsEmptyAndAMissingTextLeavesTheTemplates)
{
    EXPECT_EQ(Peer::Plain(0), "");
    EXPECT_EQ(Peer::FormRetry(0), "");
    EXPECT_EQ(Peer::ConfirmRetry(0), "");
    EXPECT_EQ(Peer::Plain(99999), PlainPage(""));
    EXPECT_EQ(Peer::FormRetry(99999), RetryPage("", true));
    EXPECT_EQ(Peer::ConfirmRetry(99999), RetryPage("", false));
}
} // namespace

namespace
{
TEST(RegisterHTMLMessageProvider, ALanguageFileTranslatesTheSentenceAndTheRetryButton)
{
    using vesk::common::CStringTable;
    using vesk::test::CTestEnvironment;
    const std::string folder = CTestEnvironment::ProgramDir();
    std::filesystem::create_directories(folder + "/lang");
    CTestEnvironment::WriteFile(folder + "/lang/xx.txt", "208 = Fehler. \xC2\xBB"
                                                         "Erneut\xC2\xAB klicken.\n"
                                                         "210 = Erneut\n211 = erneut\n");
    ASSERT_EQ(CStringTable::LoadLanguage(folder, "xx"), 3u);
    const std::string page =
        CRegisterHTMLMessageProvider::GetRegisterMessage(CEngine::RequestRegisterFormCommError);
    CStringTable::LoadLanguage(folder, "en");
    std::string expected = RetryPage("Fehler. &#187;Erneut&#171; klicken.", true);
    expected.replace(expected.find("value=\"Retry\""), 13, "value=\"Erneut\"");
    expected.replace(expected.find("title=\"retry\""), 13, "title=\"erneut\"");
    EXPECT_EQ(page, expected);
    EXPECT_EQ(CRegisterHTMLMessageProvider::GetRegisterMessage(CEngine::ConfirmInstallCommError),
              RetryPage(kCommError, false));
}
} // namespace
