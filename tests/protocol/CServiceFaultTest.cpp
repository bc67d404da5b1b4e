// Every fault the reference alert service can be made to show, met by the
// client's real exchanges over HTTPS on loopback: what each returns or
// throws, what it logs, and that it leaves no response file and no half
// set of headlines behind.

#include "config/CConfiguration.h"
#include "diagnostics/CVeskException.h"
#include "headlines/CHeadlines.h"
#include "protocol/CRequestMessageBase.h"
#include "protocol/CResponseLimits.h"
#include "protocol/support/CAlertServiceFixture.h"
#include "protocol/support/CClientExchange.h"
#include "protocol/support/CTestLog.h"
#include "protocol/support/CTestTrust.h"
#include "protocol/win/CVeskHttpFile.h"

#include <chrono>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/XMLString.hpp>

namespace vesk::test
{
namespace
{
using common::CConfiguration;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;
using Clock = std::chrono::steady_clock;

constexpr const char* kOpen = "Error <vesk::win::CVeskHttpFile::Open()>: ";

enum class ESetup
{
    Fault,                     // injected through the administration interface
    ClosedPort,                // the service is stopped
    UntrustedCertificate,      // served by a certificate no CA of the bundle issued
    CertificateForAnotherName, // trusted, but issued for "localhost" alone
};

enum class EOutcome
{
    Code,             // the exchange returns a code
    TransportFailure, // CVeskException from the transfer
    ParseFailure,     // the parser's exception
    Refused,          // CVeskException from the check before the parse
};

struct SFaultCase
{
    std::string name;
    CClientExchange::EKind exchange;
    ESetup setup;
    std::string fault;
    EOutcome outcome;
    int code = 0;
    std::string message = {};             // the exception text (its start, for the transfer)
    std::vector<std::string> log = {};    // lines, or their start, the failure logs
    std::size_t errorLines = 0;           // "Error" lines in all
    std::optional<std::size_t> seen = {}; // requests the service received
    bool headlinesSaved = false;
    long stallTimeoutSeconds = 0;                       // the client's, when not its default
    std::optional<common::SResponseLimits> limits = {}; // when not the defaults
    std::optional<int> lastKept = {}; // of the generated headlines, the last one saved
};

void PrintTo(const SFaultCase& c, std::ostream* out)
{
    *out << c.name;
}

using K = CClientExchange;

// A transfer that fails: the failure logged once, by the transfer.
SFaultCase TransferFailure(std::string name, K::EKind kind, ESetup setup, std::string fault,
                           std::string message, std::optional<std::size_t> seen)
{
    SFaultCase c{std::move(name), kind, setup, std::move(fault), EOutcome::TransportFailure};
    c.message = std::move(message);
    c.errorLines = 1;
    c.seen = seen;
    return c;
}

// An answer other than 200: the server's status line logged, then the
// table's text thrown (and logged).
SFaultCase Refusal(std::string name, K::EKind kind, std::string fault, int code,
                   const std::string& reason, const std::string& text)
{
    SFaultCase c = TransferFailure(std::move(name), kind, ESetup::Fault, std::move(fault),
                                   "HTTP Status Message: " + text, 1);
    c.log = {kOpen + ("HTTP status code " + std::to_string(code) + ": " + reason + "\n")};
    c.errorLines = 2;
    return c;
}

// A server answer the exchange turns into a code, logging the given lines.
SFaultCase Answer(std::string name, K::EKind kind, std::string fault, int code,
                  std::vector<std::string> log = {})
{
    SFaultCase c{std::move(name), kind, ESetup::Fault, std::move(fault), EOutcome::Code, code};
    c.errorLines = log.size();
    c.log = std::move(log);
    c.seen = 1;
    return c;
}

// An answer the check before the parse refuses: logged once, by the frame.
SFaultCase Refused(std::string name, std::string fault, std::string message)
{
    SFaultCase c{std::move(name), K::GetMessages, ESetup::Fault, std::move(fault),
                 EOutcome::Refused};
    c.message = std::move(message);
    c.errorLines = 1;
    c.seen = 1;
    return c;
}

// Answers past what a real one holds, with limits small enough that the test
// need not send megabytes or wait minutes.
std::vector<SFaultCase> OversizedCases()
{
    common::SResponseLimits small;
    small.maxBodyBytes = 64 * 1024;
    SFaultCase huge = TransferFailure("BodyPastTheCap", K::GetMessages, ESetup::Fault,
                                      "mode=padded-body&bytes=200000",
                                      "The response passed the limit of 65536 bytes", 1);
    huge.limits = small;
    common::SResponseLimits brief;
    brief.exchangeDeadline = std::chrono::seconds(1);
    SFaultCase trickled =
        TransferFailure("TrickledPastTheDeadline", K::GetMessages, ESetup::Fault,
                        "mode=slow-body&chunk=32&interval-ms=100", "Timeout was reached", 1);
    trickled.limits = brief;
    common::SResponseLimits few;
    few.maxHeadlines = 10;
    few.maxTextBytes = 50;
    SFaultCase many = Answer("HeadlinesPastTheCap", K::GetMessages,
                             "mode=many-headlines&count=30&text-bytes=80", 0);
    many.limits = few;
    many.headlinesSaved = true;
    // The catalogue's three headlines come first.
    many.lastKept = 7;
    many.log = {"Warning <vesk::common::CHeadlinesReader::ParseHeadlines()>: The response holds "
                "more than 10 headlines: 23 more dropped\n",
                " headline values longer than 50 bytes were cut to that length\n"};
    return {
        huge,
        trickled,
        Refused("NestedPastTheLimit", "mode=deep-nesting&depth=300",
                "The response passes the limit of 256 levels of nested elements at byte "),
        Refused("AttributesPastTheLimit", "mode=many-attributes&count=300",
                "The response passes the limit of 256 attributes on one element at byte "),
        many,
    };
}

std::vector<SFaultCase> Cases()
{
    const std::string certificate = "SSL peer certificate or SSH remote key was not OK";
    // The client gives up on a body that stops coming...
    SFaultCase stalled = TransferFailure("StalledBody", K::CreateSession, ESetup::Fault,
                                         "mode=stalled-body&seconds=30", "Timeout was reached", 1);
    stalled.stallTimeoutSeconds = 1;
    // ...and reads one that keeps coming, however slowly, to its end.
    SFaultCase slow =
        Answer("SlowBody", K::GetMessages, "mode=slow-body&chunk=256&interval-ms=20", 0);
    slow.headlinesSaved = true;
    std::vector<SFaultCase> cases = {
        TransferFailure("ConnectionRefused", K::GetMessages, ESetup::ClosedPort, "",
                        "Couldn't connect to server", std::nullopt),
        Refusal("Redirect302NotFollowed", K::InstallForm, "mode=redirect&code=302", 302, "Found",
                "The requested resource resides temporarily under a different URI (Uniform "
                "Resource Identifier)."),
        Refusal("Status404", K::CreateSession, "mode=http-status&code=404", 404, "Not Found",
                "The server has not found anything matching the requested URI (Uniform Resource "
                "Identifier)."),
        Refusal("Status500", K::InstallConfirm, "mode=http-status&code=500", 500,
                "Internal Server Error",
                "The server encountered an unexpected condition that prevented it from "
                "fulfilling the request."),
        stalled,
        TransferFailure("TruncatedBody", K::GetMessages, ESetup::Fault, "mode=truncated-body",
                        "Transferred a partial file", 1),
        Answer("EmptyBodyPoll", K::GetMessages, "mode=empty-body", 0),
        Answer("EmptyBodyForm", K::InstallForm, "mode=empty-body", 0),
        slow,
        TransferFailure("UntrustedCertificate", K::CreateSession, ESetup::UntrustedCertificate, "",
                        certificate, 0),
        TransferFailure("CertificateForAnotherName", K::GetMessages,
                        ESetup::CertificateForAnotherName, "", certificate, 0),
    };
    SFaultCase malformed{"MalformedXml", K::GetMessages, ESetup::Fault, "mode=malformed-xml",
                         EOutcome::ParseFailure};
    // The parser's line with its own text, the text once more, and the frame's.
    malformed.log = {"Error <vesk::common::CParserError::fatalError()>: Fatal error at file: "};
    malformed.errorLines = 3;
    malformed.seen = 1;
    cases.push_back(malformed);
    for (const SFaultCase& c : OversizedCases())
        cases.push_back(c);

    for (const K::EKind kind : K::All())
    {
        const K exchange(kind);
        cases.push_back(Answer(std::string("WrongRoot_") + exchange.Action(), kind,
                               "mode=wrong-root", common::CRequestMessageBase::RETURN_MISSING_DOM,
                               {"Error <" + exchange.ParseFunction() +
                                "()>: Errors occurred in missing DOM, no valid output available, "
                                "return error code RETURN_MISSING_DOM\n"}));
    }
    return cases;
}

class ServiceFault : public CAlertServiceFixture, public testing::WithParamInterface<SFaultCase>
{
protected:
    void SetUp() override
    {
        CAlertServiceFixture::SetUp();
        SignUp();
        ResetRequests();
        Arrange(GetParam());
        CTestLog::Clear();
    }

    void Arrange(const SFaultCase& c)
    {
        const CTestTrust& trust = CTestTrust::Instance();
        switch (c.setup)
        {
        case ESetup::Fault:
            Inject(c.fault + "&action=" + CClientExchange(c.exchange).Action());
            break;
        case ESetup::ClosedPort:
            StopService();
            break;
        case ESetup::UntrustedCertificate:
            Serve(trust.Untrusted());
            break;
        case ESetup::CertificateForAnotherName:
            Serve(trust.LocalhostOnly());
            break;
        }
        if (c.limits)
            common::CResponseLimits::SetForTesting(*c.limits);
        if (c.stallTimeoutSeconds != 0)
            win::CVeskHttpFile::SetTimeoutsForTesting(win::CVeskHttpFile::kDefaultConnectTimeoutMs,
                                                      c.stallTimeoutSeconds);
    }

    // Runs the exchange; returns the text of what it threw, or "". The
    // exchange keeps the parser's platform up for the parser's text.
    std::string RunCatching(CClientExchange& exchange, int& code) const
    {
        const SFaultCase& c = GetParam();
        try
        {
            code = exchange.Run();
        }
        catch (const common::CVeskException& e)
        {
            EXPECT_TRUE(c.outcome == EOutcome::TransportFailure || c.outcome == EOutcome::Refused)
                << e.what();
            return e.what();
        }
        catch (const xercesc::SAXParseException& e)
        {
            EXPECT_EQ(c.outcome, EOutcome::ParseFailure);
            char* text = xercesc::XMLString::transcode(e.getMessage());
            const std::string message = text;
            xercesc::XMLString::release(&text);
            return message;
        }
        EXPECT_EQ(c.outcome, EOutcome::Code) << "nothing was thrown";
        return "";
    }
};

TEST_P(ServiceFault, GivesItsCodeOrExceptionAndLogLines)
{
    const SFaultCase& c = GetParam();
    CClientExchange exchange(c.exchange, ValidFormBody());
    int code = -1;
    const auto start = Clock::now();
    const std::string thrown = RunCatching(exchange, code);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(15));

    const std::string log = CTestLog::Text();
    if (c.outcome == EOutcome::Code)
    {
        EXPECT_EQ(code, c.code);
    }
    if (c.outcome == EOutcome::TransportFailure)
    {
        EXPECT_THAT(thrown, StartsWith(c.message));
        // Logged once more, whole, by the transfer; the frame adds nothing.
        EXPECT_THAT(log, HasSubstr(kOpen + thrown + "\n"));
        EXPECT_THAT(log, Not(HasSubstr("CRequestMessageBase")));
    }
    if (c.outcome == EOutcome::Refused)
    {
        EXPECT_THAT(thrown, StartsWith(c.message));
        EXPECT_THAT(log,
                    HasSubstr("Error <vesk::common::CRequestMessageBase::RetrieveMessages()>: " +
                              thrown + "\n"));
    }
    if (c.outcome == EOutcome::ParseFailure)
    {
        EXPECT_THAT(log, ContainsRegex("Fatal error at file: .*/systray-[A-Za-z0-9]{6}\\.xml, "
                                       "line: [0-9]+, char: [0-9]+, Message: "));
        EXPECT_THAT(log, HasSubstr("Message: " + thrown + "\n"));
        EXPECT_THAT(log,
                    HasSubstr("Error <vesk::common::CRequestMessageBase::RetrieveMessages()>: " +
                              thrown + "\n"));
    }
    for (const std::string& line : c.log)
        EXPECT_THAT(log, HasSubstr(line));
    std::size_t errors = 0;
    for (std::size_t at = log.find("Error <"); at != std::string::npos;
         at = log.find("Error <", at + 1))
        ++errors;
    EXPECT_EQ(errors, c.errorLines) << log;
    EXPECT_THAT(log, HasSubstr("Note <vesk::common::CServiceAgentBase::Retrieve()>: Requesting "
                               "URL = https://127.0.0.1:"));

    EXPECT_THAT(ResponseFiles(), IsEmpty());
    EXPECT_EQ(std::filesystem::exists(CConfiguration::Instance().Paths().GetHeadlinesFilename()),
              c.headlinesSaved);
    EXPECT_EQ(exchange.Page(), "");
    if (c.lastKept)
    {
        common::CHeadlines saved;
        saved.Load();
        EXPECT_TRUE(saved.Contains("bulk-" + std::to_string(*c.lastKept)));
        EXPECT_FALSE(saved.Contains("bulk-" + std::to_string(*c.lastKept + 1)));
        for (const auto& headline : saved)
            EXPECT_LE(headline->GetActivationText().size(), c.limits->maxTextBytes);
    }
    if (c.seen)
    {
        EXPECT_EQ(RequestLog().size(), *c.seen);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, ServiceFault, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<SFaultCase>& info)
                         { return info.param.name; });

} // namespace
} // namespace vesk::test
