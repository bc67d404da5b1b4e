// What operations read and bound: the Prometheus text, the health answer,
// the per-installation request limit and the structured log lines.

#include "tools/CServiceFixture.h"

#include "alert-service/CCommandLine.h"
#include "alert-service/CServiceLog.h"

#include <gmock/gmock.h>

namespace vesk::test
{
namespace
{
using ::testing::HasSubstr;

using OperationsTest = CServiceFixture;

TEST_F(OperationsTest, MetricsCountPollsSignUpsBytesAndLatencyAndHealthAsksTheDatabase)
{
    const Enrolment who = Enroll();
    size_t bytes = 0;
    for (int i = 0; i < 2; ++i)
        bytes += Post("/vesk/service", Keys("getMessages", who))->body.size();
    EXPECT_EQ(404, Get("/no-such-page")->status);

    const httplib::Result metrics = Get("/metrics");
    ASSERT_TRUE(metrics);
    EXPECT_EQ(200, metrics->status);
    EXPECT_THAT(metrics->get_header_value("Content-Type"), HasSubstr("version=0.0.4"));
    const std::string& text = metrics->body;
    EXPECT_THAT(text, HasSubstr("\nvesk_polls_total 2\n"));
    EXPECT_THAT(text, HasSubstr("\nvesk_signups_total 1\n"));
    EXPECT_THAT(text, HasSubstr("\nvesk_requests_total 4\n"));
    EXPECT_THAT(text, HasSubstr("\nvesk_request_seconds_bucket{le=\"+Inf\"} 4\n"));
    EXPECT_THAT(text, HasSubstr("\nvesk_request_seconds_count 4\n"));
    EXPECT_THAT(text, HasSubstr("# TYPE vesk_request_seconds histogram\n"));
    const size_t at = text.find("\nvesk_answer_bytes_total ");
    ASSERT_NE(std::string::npos, at);
    EXPECT_GT(std::stoul(text.substr(at + 25)), bytes) << "the sign-up's answer counts too";
    // Neither address is a client request: not logged, not counted.
    EXPECT_EQ("ok\n", Get("/health")->body);
    EXPECT_EQ(std::string::npos, Service().Requests().Render(false, 100).find("/metrics"));
}

TEST_F(OperationsTest, AnInstallationOverItsLimitGetsTooManyRequestsUntilTheWindowTurns)
{
    service::CServiceOptions options = Options();
    options.rateLimit = 3;
    options.rateWindow = 60;
    Restart(options);
    const Enrolment who = Enroll();
    const Enrolment other = Enroll();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(200, Post("/vesk/service", Keys("getMessages", who))->status);
    EXPECT_EQ(429, Post("/vesk/service", Keys("createSession", who))->status);
    EXPECT_EQ(200, Post("/vesk/service", Keys("getMessages", other))->status) << "its own count";
    Advance(60);
    EXPECT_EQ(200, Post("/vesk/service", Keys("getMessages", who))->status);
    EXPECT_THAT(Get("/metrics")->body, HasSubstr("\nvesk_rate_limited_total 1\n"));
}

TEST(OperationsOptionsTest, RateLimitsAreReadOrRefusedWithAReason)
{
    const auto parse = [](const std::string& value) {
        return service::CCommandLine::Parse({"--rate-limit", value}).options;
    };
    EXPECT_EQ(10u, parse("10/30").rateLimit);
    EXPECT_EQ(30, parse("10/30").rateWindow);
    EXPECT_EQ(0u, parse("0").rateLimit);
    for (const char* wrong : {"", "x", "10/", "10/0", "-1/5", "5/5s", "10/99999999"})
        EXPECT_THROW(parse(wrong), std::invalid_argument) << wrong;
}

TEST(ServiceLogTest, LinesAreOneJsonObjectWithEveryValueEscaped)
{
    EXPECT_EQ(
        "{\"time\":\"2023-11-14T22:13:20Z\",\"level\":\"info\",\"event\":\"started\","
        "\"url\":\"a\\\"b\\\\c\\u000ad\"}\n",
        service::CServiceLog::Line(1'700'000'000, "info", "started", {{"url", "a\"b\\c\nd"}}));
}

} // namespace
} // namespace vesk::test
