// The service's database on both back ends: schema steps, registrations
// and their sessions, published headlines with segments, the audit log, and
// two service processes sharing one PostgreSQL database.

#include "support/CTestEnvironment.h"

#include "alert-service/CAlertService.h"
#include "alert-service/CAuditLog.h"
#include "alert-service/CCatalogue.h"
#include "alert-service/CHeadlineStore.h"
#include "alert-service/CRegistrationStore.h"
#include "alert-service/CSessionTable.h"
#include "alert-service/store/CPostgresConnection.h"
#include "alert-service/store/CSchemaMigrations.h"
#include "alert-service/store/CServiceDatabase.h"
#include "alert-service/store/CSqliteConnection.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

namespace vesk::test
{
namespace
{
using service::CServiceDatabase;
using ::testing::HasSubstr;

// Set by the test set-up that starts the private PostgreSQL cluster.
std::string PostgresAddress()
{
    const char* address = std::getenv("VESK_TEST_POSTGRESQL");
    return address ? address : "";
}

std::string FreshSchema()
{
    std::random_device random;
    return "store_test_" + std::to_string(random());
}

service::CSignUpForm Customer(const std::string& airport, const std::string& flyer)
{
    service::CSignUpForm form;
    form.firstName = "Ada";
    form.lastName = "Lovelace";
    form.email = "ada@example.org";
    form.homeAirport = airport;
    form.flyerNumber = flyer;
    form.os = "Linux";
    form.version = "5.0";
    return form;
}

service::CHeadlineEntry Headline(const std::string& id, service::CSegment segment = {})
{
    service::CHeadlineEntry e;
    e.id = id;
    e.type = "info";
    e.priority = 3;
    e.activationText = "<b>" + id + "</b> & more";
    e.activationOld = 60;
    e.expiration = 120;
    e.deactivation = 180;
    e.segment = std::move(segment);
    return e;
}

std::vector<std::string> Ids(const std::vector<service::CScheduledHeadline>& due)
{
    std::vector<std::string> ids;
    for (const auto& h : due)
        ids.push_back(h.entry.id);
    return ids;
}

// One database per case: an SQLite file, or a schema of its own on the
// test cluster (dropped at the end).
class ServiceStoreTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        if (IsPostgres())
        {
            if (PostgresAddress().empty())
                GTEST_SKIP() << "no PostgreSQL test cluster (VESK_TEST_POSTGRESQL)";
            m_address = PostgresAddress();
            m_schema = FreshSchema();
        }
        else
        {
            std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            std::replace(name.begin(), name.end(), '/', '-');
            m_address = "sqlite:" + CTestEnvironment::Root() + "/" + name + ".db";
        }
        m_db = std::make_unique<CServiceDatabase>(m_address, m_schema);
    }

    void TearDown() override
    {
        if (m_db)
        {
            m_db->Close();
            m_db->DropSchema();
        }
    }

    bool IsPostgres() const { return std::string(GetParam()) == "postgresql"; }
    std::unique_ptr<CServiceDatabase> Reopened() const
    {
        auto db = std::make_unique<CServiceDatabase>(m_address, m_schema);
        db->Open();
        return db;
    }

    std::string m_address;
    std::string m_schema;
    std::unique_ptr<CServiceDatabase> m_db;
};

TEST_P(ServiceStoreTest, SchemaStepsRunOnceAndANewerSchemaIsRefused)
{
    const int latest = service::CSchemaMigrations::Latest();
    EXPECT_EQ(std::make_pair(0, latest), m_db->Open());
    EXPECT_EQ(std::make_pair(latest, latest), Reopened()->Open());

    m_db->Run("INSERT INTO schema_version (version) VALUES ($1)", {std::to_string(latest + 1)});
    CServiceDatabase newer(m_address, m_schema);
    try
    {
        newer.Open();
        ADD_FAILURE() << "a schema newer than the program was opened";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_THAT(error.what(), HasSubstr("newer than this program"));
    }
}

TEST_P(ServiceStoreTest, AnEarlierSchemaIsBroughtUpToDateAndKeepsItsRows)
{
    std::unique_ptr<service::ISqlConnection> old;
    if (IsPostgres())
        old = std::make_unique<service::CPostgresConnection>(m_address, m_schema);
    else
        old = std::make_unique<service::CSqliteConnection>(m_address.substr(7));
    EXPECT_EQ(std::make_pair(0, 1), service::CSchemaMigrations::ApplyUpTo(*old, 1));
    old->Run("INSERT INTO registrations (install_id, checksum, first_name, last_name, email, "
             "home_airport, flyer_number, os, version, enrolled_at) VALUES ('ABCDEFGHIJKLMNOP', "
             "'0123456789ab', 'Ann', 'Lee', 'ann@example.com', 'BOS', '', 'Linux', '5.0', 7)",
             {});
    old.reset();

    EXPECT_EQ(std::make_pair(1, service::CSchemaMigrations::Latest()), m_db->Open());
    service::CRegistrationStore registrations(*m_db);
    EXPECT_EQ(service::ECredentials::Valid,
              registrations.Check("ABCDEFGHIJKLMNOP", "0123456789ab"));
    EXPECT_EQ(7, registrations.Find("ABCDEFGHIJKLMNOP")->enrolledAt);
}

TEST_P(ServiceStoreTest, RegistrationsAndSessionsLastAndUnregistrationDeletesBoth)
{
    m_db->Open();
    service::CRegistrationStore registrations(*m_db);
    service::CSessionTable sessions(*m_db, 60);
    const auto ada = registrations.Enroll(Customer("BOS", ""), 1000);
    const auto bob = registrations.Enroll(Customer("SFO", "1234567"), 1001);
    // Values travel as parameters: quotes and markup are kept as they are.
    service::CSignUpForm changed = Customer("JFK", "");
    changed.lastName = "O'Brien'); DROP TABLE registrations; --";
    EXPECT_TRUE(registrations.Update(ada.installId, changed));
    const std::string disc = sessions.Open(ada.installId, 1000);

    auto db = Reopened();
    service::CRegistrationStore again(*db);
    service::CSessionTable sessionsAgain(*db, 60);
    ASSERT_EQ(2u, again.Count());
    EXPECT_EQ(changed.lastName, again.Find(ada.installId)->lastName);
    EXPECT_EQ("JFK", again.Find(ada.installId)->homeAirport);
    EXPECT_EQ(1000, again.Find(ada.installId)->enrolledAt);
    EXPECT_EQ(service::ECredentials::Valid, again.Check(bob.installId, bob.checksum));
    EXPECT_EQ(service::ECredentials::Mismatch, again.Check(bob.installId, ada.checksum));
    EXPECT_EQ(service::ECredentials::Unknown, again.Check("0000000000000000", ""));
    EXPECT_EQ(ada.installId, sessionsAgain.Resolve(disc, 1059));
    EXPECT_EQ(std::nullopt, sessionsAgain.Resolve(disc, 1060)) << "expired";

    EXPECT_TRUE(again.Remove(ada.installId));
    EXPECT_FALSE(again.Remove(ada.installId));
    EXPECT_EQ(std::nullopt, registrations.Find(ada.installId));
    EXPECT_EQ(std::nullopt, sessions.Resolve(disc, 1001));
    EXPECT_EQ(1u, registrations.Count());
}

TEST_P(ServiceStoreTest, PublishedHeadlinesKeepTheirOrderAndReachTheirSegmentOnly)
{
    m_db->Open();
    service::CHeadlineStore store(*m_db);
    service::CCatalogue catalogue(store);
    service::CRegistrationStore registrations(*m_db);
    const auto bostonMember = registrations.Enroll(Customer("BOS", "1234567"), 0);
    const auto bostonOther = registrations.Enroll(Customer("BOS", ""), 0);
    const auto sanFrancisco = registrations.Enroll(Customer("SFO", ""), 0);

    catalogue.Push({Headline("all"), Headline("boston", {"BOS", "", ""}),
                    Headline("members", {"", "yes", ""})},
                   100);
    catalogue.Push({Headline("later"), Headline("all")}, 150); // "all" starts again

    service::CCatalogue other(store); // another process's view, read afresh
    other.Refresh();
    EXPECT_THAT(Ids(other.Due(0, 160, &bostonMember)),
                ::testing::ElementsAre("boston", "members", "later", "all"));
    EXPECT_THAT(Ids(other.Due(0, 160, &bostonOther)),
                ::testing::ElementsAre("boston", "later", "all"));
    EXPECT_THAT(Ids(other.Due(0, 160, &sanFrancisco)), ::testing::ElementsAre("later", "all"));
    EXPECT_EQ(150, other.Due(0, 160, nullptr).back().anchor);
    EXPECT_EQ("<b>all</b> & more", other.Find("all")->activationText);
    EXPECT_THAT(Ids(other.Due(0, 281, &bostonMember)), ::testing::ElementsAre("later", "all"))
        << "the first three are gone 180 s after their publication";

    EXPECT_TRUE(catalogue.Withdraw("later"));
    EXPECT_FALSE(catalogue.Withdraw("later"));
    other.Refresh();
    EXPECT_THAT(Ids(other.Due(0, 160, &sanFrancisco)), ::testing::ElementsAre("all"));
}

TEST_P(ServiceStoreTest, TheAuditLogListsTheNewestFirst)
{
    m_db->Open();
    service::CAuditLog audit(*m_db);
    audit.Record(1, "ops", "push", "pushed a\tb\nc");
    audit.Record(2, "ops", "withdraw", "id=a");
    const std::string text = audit.Render(10);
    EXPECT_LT(text.find("withdraw\tid=a"), text.find("push\tpushed a b c")) << text;
    EXPECT_EQ(std::string::npos, audit.Render(1).find("push\t"));
}

INSTANTIATE_TEST_SUITE_P(Backends, ServiceStoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

// Two service processes on one database: a publication through one reaches
// the other's answers by notification, without a poll of the database.
TEST(SharedDatabaseTest, APublicationThroughOneServiceIsServedByTheOtherWithinASecond)
{
    if (PostgresAddress().empty())
        GTEST_SKIP() << "no PostgreSQL test cluster (VESK_TEST_POSTGRESQL)";
    service::CServiceOptions options;
    options.database = PostgresAddress();
    options.databaseSchema = FreshSchema();
    service::CAlertService first(options);
    service::CAlertService second(options);
    first.Start(0);
    second.Start(0);
    const unsigned long long before = second.Catalogue().Generation();

    const auto published = std::chrono::steady_clock::now();
    first.Catalogue().Push({Headline("flash-sale")}, std::time(nullptr));
    while (!second.Catalogue().Find("flash-sale") &&
           std::chrono::steady_clock::now() - published < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - published);
    std::printf("publication served by the other service after %lld ms\n",
                static_cast<long long>(delay.count()));
    EXPECT_TRUE(second.Catalogue().Find("flash-sale"));
    EXPECT_GT(second.Catalogue().Generation(), before);
    EXPECT_LT(delay, std::chrono::seconds(1));
    second.Stop();
    first.Stop();
    CServiceDatabase(options.database, options.databaseSchema).DropSchema();
}

} // namespace
} // namespace vesk::test
