#include "tools/CServiceFixture.h"

#include "support/CTestEnvironment.h"

#include <filesystem>

namespace vesk::test
{

const char* const CServiceFixture::kCatalogue = R"(# test catalogue
[alpha]
type = offer
priority = 2
activation-featured = yes
activation-text = <b>Alpha</b> fares
activation-url = {service}/vesk/landing?id=alpha&from=test
expiration-text = Alpha ends soon
activation-new = 0
activation-old = 60
expiration = 120
deactivation = 180

[beta]
type = info
priority = 5
activation-text = Beta news
activation-new = 30
activation-old = 30
expiration = 1h
deactivation = 2h
)";

void CServiceFixture::SetUp()
{
    m_dir = CTestEnvironment::Root() + "/service-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(m_dir);
    m_caPath = m_dir + "/ca.pem";
    CTestEnvironment::WriteFile(m_dir + "/catalogue.txt", kCatalogue);
    Restart(Options());
}

void CServiceFixture::TearDown()
{
    m_service.reset();
}

service::CServiceOptions CServiceFixture::Options() const
{
    service::CServiceOptions options;
    options.cataloguePath = m_dir + "/catalogue.txt";
    options.statePath = m_dir + "/state.txt";
    options.writeCaPath = m_caPath;
    options.clock = [now = m_now] { return now->load(); };
    return options;
}

void CServiceFixture::Restart(service::CServiceOptions options)
{
    m_service.reset();
    m_service = std::make_unique<service::CAlertService>(std::move(options));
    m_service->Start(0);
}

httplib::Result CServiceFixture::Get(const std::string& target) const
{
    httplib::SSLClient client("127.0.0.1", m_service->Port());
    client.set_ca_cert_path(m_caPath.c_str());
    client.enable_server_certificate_verification(true);
    client.set_read_timeout(20, 0);
    client.set_url_encode(false);
    return client.Get(target.c_str());
}

httplib::Result CServiceFixture::Post(const std::string& path, const std::string& body,
                                      const char* type) const
{
    httplib::SSLClient client("127.0.0.1", m_service->Port());
    client.set_ca_cert_path(m_caPath.c_str());
    client.enable_server_certificate_verification(true);
    client.set_read_timeout(20, 0);
    return client.Post(path.c_str(), body, type);
}

std::string CServiceFixture::ValidForm()
{
    return "firstName=Ann&lastName=Lee&email=ann%40example.com&homeAirport=bos&consent=yes"
           "&os=UnknownOS&version=1.05.005";
}

CServiceFixture::Enrolment CServiceFixture::Enroll() const
{
    const httplib::Result result = Post("/vesk/confirm", ValidForm());
    if (!result || result->status != 200)
        throw std::runtime_error("enrolment failed");
    const std::string& xml = result->body;
    const auto value = [&xml](const char* name)
    {
        const std::string open = std::string("<") + name + ">";
        const size_t at = xml.find(open);
        if (at == std::string::npos)
            throw std::runtime_error(std::string("no ") + name + " in the enrolment answer");
        const size_t from = at + open.size();
        return xml.substr(from, xml.find('<', from) - from);
    };
    return Enrolment{value("installId"), value("checksum")};
}

std::string CServiceFixture::Keys(const std::string& action, const Enrolment& who)
{
    return "action=" + action + "&installId=" + who.installId + "&cksum=" + who.checksum +
           "&os=UnknownOS&version=1.05.005";
}

} // namespace vesk::test
