#include "protocol/support/CAlertServiceFixture.h"

#include "alert-service/CAdminClient.h"
#include "config/CConfiguration.h"
#include "protocol/CInstallConfirmRequestMessage.h"
#include "protocol/CResponseLimits.h"
#include "protocol/CTransferCancellation.h"
#include "protocol/support/CClientExchange.h"
#include "protocol/support/CTestLog.h"
#include "protocol/support/CTestTrust.h"
#include "protocol/win/CVeskHttpFile.h"
#include "support/CTestEnvironment.h"

#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace vesk::test
{
namespace
{
using common::CConfiguration;

// The port of the first service of the process, which the configuration
// names for the rest of it.
int g_port = 0;

std::string Folder()
{
    const std::string folder = CTestEnvironment::Root() + "/alert-service";
    std::filesystem::create_directories(folder);
    return folder;
}

void PointClientAt(int port)
{
    const std::string base = "https://127.0.0.1:" + std::to_string(port);
    CTestEnvironment::WriteProgramIni(
        "[Configuration]\nMessage URL=" + base + "/vesk/service\nRegistration URL=" + base +
        "/vesk/register\nCA Bundle=" + CTestTrust::BundleName() + "\n");
}

void ResetTransport()
{
    common::CTransferCancellation::Reset();
    common::CResponseLimits::ResetForTesting();
    win::CVeskHttpFile::SetTimeoutsForTesting(win::CVeskHttpFile::kDefaultConnectTimeoutMs,
                                              win::CVeskHttpFile::kDefaultStallTimeoutSeconds);
}

void Require(bool ok, const std::string& what)
{
    if (!ok)
        throw std::runtime_error(what);
}
} // namespace

const char* const CAlertServiceFixture::kCatalogue = R"(# integration catalogue
[fare-sale]
type = offer
priority = 1
activation-featured = yes
activation-text = <b>Fare sale:</b> fly from $79 & save
activation-url = {service}/vesk/landing?id=fare-sale&from=vesk
expiration-text = Last hours of the fare sale
expiration-url = {service}/vesk/landing?id=fare-sale
activation-new = 0
activation-old = 90
expiration = 3m
deactivation = 5m

[gate-reminder]
type = reminder
priority = 3
activation-text = Check-in opens 24 hours before departure
activation-new = 0
activation-old = 0
expiration = 1d
deactivation = 2d

[later-offer]
type = info
priority = 5
activation-text = Coming soon
activation-new = 1h
activation-old = 2h
expiration = 3h
deactivation = 4h
)";

void CAlertServiceFixture::SetUp()
{
    ResetTransport();
    const CTestTrust& trust = CTestTrust::Instance();
    Start(trust.Trusted());
    if (g_port == 0)
    {
        g_port = m_service->Port();
        PointClientAt(g_port);
    }
    // What an earlier test of the same process left in the data folder.
    const CConfiguration& config = CConfiguration::Instance();
    std::filesystem::remove(config.Paths().GetHeadlinesFilename());
    CTestLog::Clear();
}

void CAlertServiceFixture::TearDown()
{
    m_service.reset();
    ResetTransport();
}

void CAlertServiceFixture::Start(const CTestCertificate& certificate)
{
    const std::string folder = Folder();
    CTestEnvironment::WriteFile(folder + "/catalogue.txt", kCatalogue);
    service::CServiceOptions options;
    options.cataloguePath = folder + "/catalogue.txt";
    options.certificatePath = certificate.CertificatePath();
    options.keyPath = certificate.KeyPath();
    m_service.reset();
    m_service = std::make_unique<service::CAlertService>(std::move(options));
    m_service->Start(g_port);
    m_served = &certificate;
}

void CAlertServiceFixture::Serve(const CTestCertificate& certificate)
{
    Start(certificate);
}

std::string CAlertServiceFixture::Admin(const std::string& command,
                                        const std::string& argument) const
{
    // By name: every certificate served here is issued for "localhost".
    const service::CAdminClient admin("https://localhost:" + std::to_string(m_service->Port()),
                                      m_served->CertificatePath());
    std::string answer;
    const int status = admin.Run(command, argument, answer);
    Require(status == 200, "admin " + command + " " + argument + ": " + answer);
    return answer;
}

void CAlertServiceFixture::Inject(const std::string& fault) const
{
    Admin("fault", fault);
}

void CAlertServiceFixture::Push(const std::string& catalogueText) const
{
    const std::string file = Folder() + "/push.txt";
    CTestEnvironment::WriteFile(file, catalogueText);
    Admin("push", file);
}

void CAlertServiceFixture::ResetRequests() const
{
    Admin("reset", "");
}

std::vector<std::string> CAlertServiceFixture::RequestLog(bool withValues) const
{
    std::istringstream answer(Admin("requests", withValues ? "values" : ""));
    std::vector<std::string> lines;
    for (std::string line; std::getline(answer, line);)
        lines.push_back(line);
    return lines;
}

void CAlertServiceFixture::FillValidForm(CFormSubmission& form)
{
    form.Fill("firstName", "Ann");
    form.Fill("lastName", "Lee-Smith");
    form.Fill("email", "ann.lee+vesk@example.com");
    form.Fill("homeAirport", "bos");
    form.Fill("consent", "yes");
}

std::string CAlertServiceFixture::ValidFormBody()
{
    return "os=UnknownOS&version=" + CConfiguration::Instance().GetVersion() +
           "&firstName=Ann&lastName=Lee-Smith&email=ann.lee%2Bvesk%40example.com&homeAirport=bos"
           "&flyerNumber=&consent=yes";
}

CAlertServiceFixture::SEnrolment CAlertServiceFixture::SignUp()
{
    CClientExchange form(CClientExchange::InstallForm);
    Require(form.Run() == 0, "the sign-up form was not served");
    CFormSubmission submission(form.Page());
    FillValidForm(submission);
    common::CInstallConfirmRequestMessage confirm(submission.Path(), submission.Body(),
                                                  CClientExchange::FormHeader());
    Require(confirm.RetrieveMessages(true, true) == 0, "the sign-up was not accepted");
    const SEnrolment enrolment{confirm.GetInstallationID(), confirm.GetChecksum(),
                               confirm.GetWelcomeUrl()};
    Require(!enrolment.installId.empty() && !enrolment.checksum.empty(),
            "the sign-up gave no identity");
    CConfiguration::Instance().Registration().SetNewInstallationIDChecksum(enrolment.installId,
                                                                           enrolment.checksum);
    return enrolment;
}

std::vector<std::string> CAlertServiceFixture::ResponseFiles()
{
    const std::filesystem::path messages(CConfiguration::Instance().Paths().GetMessagesFilename());
    const std::string stem = messages.stem().string();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(messages.parent_path()))
        if (entry.path().filename().string().rfind(stem, 0) == 0)
            names.push_back(entry.path().filename().string());
    return names;
}

} // namespace vesk::test
