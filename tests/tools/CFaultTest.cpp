// Every injected fault as a client sees it on the wire, and how faults are
// scoped (once, until reset, per action).

#include "tools/CRawTlsExchange.h"
#include "tools/CServiceFixture.h"
#include "tools/CXmlProbe.h"

#include "alert-service/CFault.h"

#include <gmock/gmock.h>

#include <chrono>
#include <future>

namespace vesk::test
{
namespace
{
using namespace std::chrono_literals;
using ::testing::HasSubstr;

constexpr const char* kFormRequest = "/vesk/service?action=installForm&os=UnknownOS&version=1";

class FaultTest : public CServiceFixture
{
protected:
    void Inject(const std::string& spec) const
    {
        const httplib::Result result = Post("/admin/fault", spec);
        ASSERT_TRUE(result);
        ASSERT_EQ(200, result->status) << result->body;
    }

    httplib::Result Messages(const Enrolment& who) const
    {
        return Post("/vesk/service", Keys("getMessages", who));
    }
};

TEST_F(FaultTest, HttpStatusFaultsSendTheCodeWithItsReasonPhrase)
{
    struct Case
    {
        int code;
        const char* reason;
    };
    for (const Case c : {Case{404, "Not Found"}, Case{500, "Internal Server Error"},
                         Case{503, "Service Unavailable"}, Case{201, "Created"}})
    {
        SCOPED_TRACE(c.code);
        Inject("mode=http-status&times=1&code=" + std::to_string(c.code));
        const httplib::Result result = Get(kFormRequest);
        ASSERT_TRUE(result);
        EXPECT_EQ(c.code, result->status);
        EXPECT_EQ(c.reason, result->reason);
    }
}

TEST_F(FaultTest, RedirectNamesItsTargetAndIsNotAnExchange)
{
    Inject("mode=redirect&times=1");
    Inject("mode=redirect&times=1&code=301&location=https%3A%2F%2Fexample.com%2Fmoved");

    const httplib::Result first = Get(kFormRequest);
    ASSERT_TRUE(first);
    EXPECT_EQ(302, first->status);
    EXPECT_EQ("Found", first->reason);
    EXPECT_EQ(Service().BaseUrl() + "/vesk/moved", first->get_header_value("Location"));
    const httplib::Result second = Get(kFormRequest);
    EXPECT_EQ(301, second->status);
    EXPECT_EQ("https://example.com/moved", second->get_header_value("Location"));
}

TEST_F(FaultTest, MaintenanceAnswersEachExchangeWithStatusOne)
{
    const Enrolment who = Enroll();
    Inject("mode=maintenance");
    struct Case
    {
        const char* root;
        httplib::Result result;
        bool errorPage;
    };
    Case cases[] = {
        {"installFormResponse", Get(kFormRequest), true},
        {"installConfirmResponse", Post("/vesk/confirm", ValidForm()), true},
        {"createSessionResponse", Post("/vesk/service", Keys("createSession", who)), false},
        {"getMessagesResponse", Messages(who), false},
        {"unregisterResponse", Post("/vesk/service", Keys("unregister", who)), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.root);
        ASSERT_TRUE(c.result);
        EXPECT_EQ(200, c.result->status);
        EXPECT_EQ(c.root, CXmlProbe::Root(c.result->body));
        EXPECT_EQ("1", CXmlProbe::Value(c.result->body, "status"));
        EXPECT_EQ(c.errorPage, CXmlProbe::IsCdata(c.result->body, "errorPage"));
        EXPECT_FALSE(CXmlProbe::Value(c.result->body, "installId"));
    }
    EXPECT_EQ(1u, Service().Registrations().All().size()) << "nothing was processed";
    EXPECT_EQ(503, Get("/vesk/register?action=welcome&disc=x")->status);
}

TEST_F(FaultTest, StatusValueFaultSendsAnyStatusInTheExchangesDocument)
{
    const Enrolment who = Enroll();
    Inject("mode=status-value&value=4&action=getMessages");

    const httplib::Result result = Messages(who);
    EXPECT_EQ("getMessagesResponse", CXmlProbe::Root(result->body));
    EXPECT_EQ("4", CXmlProbe::Value(result->body, "status"));
}

TEST_F(FaultTest, BrokenDocumentsAndAnEmptyBody)
{
    const Enrolment who = Enroll();

    Inject("mode=empty-body&times=1");
    const httplib::Result empty = Messages(who);
    EXPECT_EQ(200, empty->status);
    EXPECT_EQ("", empty->body);

    Inject("mode=malformed-xml&times=1");
    const httplib::Result malformed = Messages(who);
    EXPECT_EQ(200, malformed->status);
    EXPECT_THAT(malformed->body, HasSubstr("<getMessagesResponse>"));
    EXPECT_FALSE(CXmlProbe::IsWellFormed(malformed->body));

    Inject("mode=wrong-root&times=1&root=createSessionResponse");
    const httplib::Result wrong = Messages(who);
    EXPECT_TRUE(CXmlProbe::IsWellFormed(wrong->body));
    EXPECT_EQ("createSessionResponse", CXmlProbe::Root(wrong->body));
    EXPECT_EQ("0", CXmlProbe::Value(wrong->body, "status"));

    const httplib::Result normal = Messages(who);
    EXPECT_TRUE(CXmlProbe::IsWellFormed(normal->body));
    EXPECT_EQ("getMessagesResponse", CXmlProbe::Root(normal->body));
}

TEST_F(FaultTest, OversizedDocumentsStayWellFormedAnswers)
{
    const Enrolment who = Enroll();
    const std::size_t normal = Messages(who)->body.size();

    Inject("mode=padded-body&bytes=5000&times=1");
    const httplib::Result padded = Messages(who);
    EXPECT_EQ(normal + 5000, padded->body.size());
    EXPECT_TRUE(CXmlProbe::IsWellFormed(padded->body));

    Inject("mode=deep-nesting&depth=300&times=1");
    const httplib::Result deep = Messages(who);
    EXPECT_TRUE(CXmlProbe::IsWellFormed(deep->body));
    std::string nested;
    for (int i = 0; i < 300; ++i)
        nested += "<n>";
    EXPECT_THAT(deep->body, HasSubstr(nested + "</n>"));
    EXPECT_THAT(deep->body, ::testing::Not(HasSubstr(nested + "<n>")));

    Inject("mode=many-attributes&count=500&times=1");
    const httplib::Result wide = Messages(who);
    EXPECT_TRUE(CXmlProbe::IsWellFormed(wide->body));
    EXPECT_THAT(wide->body, HasSubstr(" a1=\"\" a2=\"\""));
    EXPECT_THAT(wide->body, HasSubstr(" a500=\"\"/>"));
    EXPECT_THAT(wide->body, ::testing::Not(HasSubstr(" a501=")));

    Inject("mode=many-headlines&count=40&text-bytes=10&times=1");
    const httplib::Result many = Messages(who);
    EXPECT_TRUE(CXmlProbe::IsWellFormed(many->body));
    EXPECT_TRUE(CXmlProbe::Element(many->body, "headline id=\"bulk-40\""));
    EXPECT_FALSE(CXmlProbe::Element(many->body, "headline id=\"bulk-41\""));
    EXPECT_EQ("xxxxxxxxxx",
              CXmlProbe::Value(*CXmlProbe::Element(many->body, "headline id=\"bulk-7\""),
                               "activationText"));
}

TEST_F(FaultTest, TruncatedBodyEndsShortOfItsContentLength)
{
    Inject("mode=truncated-body&bytes=100");
    const CRawTlsExchange exchange = CRawTlsExchange::Get(Service().Port(), kFormRequest, 10s);

    EXPECT_THAT(exchange.head, HasSubstr("HTTP/1.1 200 OK"));
    EXPECT_GT(exchange.ContentLength(), 1000);
    EXPECT_EQ(100u, exchange.body.size());
    EXPECT_TRUE(exchange.closedByServer);

    const httplib::Result viaClient = Get(kFormRequest);
    EXPECT_FALSE(viaClient) << "a client library sees a read error";
}

TEST_F(FaultTest, StalledBodySendsTheHeadersThenNothingForAWhile)
{
    Inject("mode=stalled-body&ms=1500&times=1");
    const CRawTlsExchange exchange = CRawTlsExchange::Get(Service().Port(), kFormRequest, 10s);

    EXPECT_THAT(exchange.head, HasSubstr("HTTP/1.1 200 OK"));
    EXPECT_LT(exchange.headAfter, 1000ms);
    EXPECT_GE(exchange.firstBodyAfter, 1400ms);
    EXPECT_EQ(exchange.ContentLength(), static_cast<long long>(exchange.body.size()));
    EXPECT_TRUE(CXmlProbe::IsWellFormed(exchange.body));
}

TEST_F(FaultTest, SlowBodyTricklesTheWholeAnswer)
{
    Inject("mode=slow-body&chunk=1000&interval-ms=150&times=1");
    const CRawTlsExchange exchange = CRawTlsExchange::Get(Service().Port(), kFormRequest, 20s);

    const long long length = exchange.ContentLength();
    ASSERT_GT(length, 3000);
    const auto pauses = static_cast<int>((length - 1) / 1000);
    EXPECT_GE(exchange.endAfter, std::chrono::milliseconds(pauses * 150 - 20));
    EXPECT_EQ(length, static_cast<long long>(exchange.body.size()));
    EXPECT_TRUE(CXmlProbe::IsWellFormed(exchange.body));
}

TEST_F(FaultTest, FaultsLastOnceOrUntilResetAndCanTargetOneAction)
{
    const Enrolment who = Enroll();
    Inject("mode=http-status&code=500&action=getMessages");
    Inject("mode=http-status&code=404&times=1");

    EXPECT_EQ(500, Messages(who)->status) << "first matching fault wins";
    EXPECT_EQ(404, Post("/vesk/service", Keys("createSession", who))->status);
    EXPECT_EQ(200, Post("/vesk/service", Keys("createSession", who))->status) << "used up";
    EXPECT_EQ(500, Messages(who)->status);
    EXPECT_EQ(500, Messages(who)->status);
    EXPECT_THAT(Get("/admin/faults")->body, HasSubstr("mode=http-status&action=getMessages"));

    ASSERT_EQ(200, Post("/admin/reset", "")->status);
    EXPECT_EQ(200, Messages(who)->status);
    EXPECT_EQ("", Get("/admin/faults")->body);
}

TEST_F(FaultTest, FaultsGivenAtStartApplyFromTheFirstRequest)
{
    service::CServiceOptions options = Options();
    options.faults = {"mode=maintenance&action=installForm&times=1"};
    Restart(options);

    EXPECT_EQ("1", CXmlProbe::Value(Get(kFormRequest)->body, "status"));
    EXPECT_EQ("0", CXmlProbe::Value(Get(kFormRequest)->body, "status"));
}

TEST_F(FaultTest, StoppingEndsAStalledExchangeAtOnce)
{
    Inject("mode=stalled-body&seconds=60");
    auto pending = std::async(std::launch::async, [port = Service().Port()]
                              { return CRawTlsExchange::Get(port, kFormRequest, 30s); });
    std::this_thread::sleep_for(300ms);

    const auto before = std::chrono::steady_clock::now();
    Service().Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
    const CRawTlsExchange exchange = pending.get();
    EXPECT_TRUE(exchange.closedByServer);
    EXPECT_TRUE(exchange.body.empty());
}

TEST_F(FaultTest, FaultSettingsThatCannotBeUsedAreRefused)
{
    for (const char* spec :
         {"", "mode=flood", "mode=http-status&code=99", "mode=http-status&code=abc",
          "mode=redirect&code=200", "mode=stalled-body&seconds=-1", "mode=maintenance&colour=red",
          "mode=wrong-root&root=a%20b", "mode=slow-body&chunk=0", "mode=empty-body&times=0",
          "mode=deep-nesting&depth=0", "mode=many-headlines&text-bytes=0",
          "mode=padded-body&bytes=-1"})
    {
        SCOPED_TRACE(spec);
        EXPECT_THROW(service::CFault::Parse(std::string_view(spec)), std::invalid_argument);
    }
    const httplib::Result refused = Post("/admin/fault", "mode=flood");
    EXPECT_EQ(400, refused->status);
    EXPECT_THAT(refused->body, HasSubstr("unknown fault mode \"flood\""));
}

} // namespace
} // namespace vesk::test
