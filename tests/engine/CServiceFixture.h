#pragma once

#include "CRecordingClient.h"
#include "EngineTestSupport.h"

#include "alert-service/CAlertService.h"
#include "alert-service/CFault.h"
#include "alert-service/CSignUpForm.h"
#include "diagnostics/CFileSystem.h"
#include "engine/CBrowserLauncher.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vesk::test
{

// Runs the reference alert service over HTTPS on a loopback port and points
// this test process's program folder at it ("Vesk.ini" with both service
// URLs and the service's certificate as the trusted CA). The engine and the
// configuration are touched only after that, so they read this set-up.
// Web pages the engine opens go to a recording opener, never a browser.
class CServiceFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        m_service = std::make_unique<vesk::service::CAlertService>();
        m_service->Start(0);
        const std::string ca = CTestEnvironment::ProgramDir() + "/service-ca.pem";
        CTestEnvironment::WriteFile(ca, m_service->CertificatePem());
        CTestEnvironment::WriteProgramIni("[Configuration]\n"
                                          "Message URL=" +
                                          m_service->BaseUrl() +
                                          "/vesk/service\n"
                                          "Registration URL=" +
                                          m_service->BaseUrl() +
                                          "/vesk/register\n"
                                          "CA Bundle=" +
                                          ca + "\n");
        m_opened = CTestEnvironment::Root() + "/opened-urls.txt";
        const std::string opener = CTestEnvironment::Root() + "/recording-opener.sh";
        CTestEnvironment::WriteFile(opener,
                                    "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + m_opened + "'\n");
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        vesk::common::CBrowserLauncher::SetOpenerForTesting(opener);
    }

    void TearDown() override
    {
        vesk::common::CEngine::Instance().StopEngine();
        vesk::common::CFileSystem::SetFaultHook(nullptr);
        m_service->Stop();
        vesk::common::CBrowserLauncher::SetOpenerForTesting("");
    }

    static vesk::common::CEngine& Engine() { return vesk::common::CEngine::Instance(); }

    void Fault(const std::string& fault)
    {
        m_service->Faults().Add(vesk::service::CFault::Parse(fault));
    }

    // How many requests of the service's log carry this action.
    std::size_t Requests(const std::string& action) const
    {
        std::istringstream lines(m_service->Requests().Render(true, 500));
        std::size_t count = 0;
        for (std::string line; std::getline(lines, line);)
            count += line.find("action=" + action) != std::string::npos ? 1 : 0;
        return count;
    }

    // How many sign-up forms were posted to the form's target.
    std::size_t Confirmations() const
    {
        std::istringstream lines(m_service->Requests().Render(true, 500));
        std::size_t count = 0;
        for (std::string line; std::getline(lines, line);)
            count += line.rfind("POST\t/vesk/confirm\t", 0) == 0 ? 1 : 0;
        return count;
    }

    std::string RequestLog() const { return m_service->Requests().Render(true, 500); }

    // "Connect Now", then the callbacks of the poll (and of the refresh it
    // wakes) since the last mark, once the engine has settled; marks again.
    std::vector<std::string> PollAndCollect(std::size_t callbacks)
    {
        const std::size_t polls = Requests("getMessages");
        Engine().PollServer();
        EXPECT_TRUE(Eventually([&] { return Requests("getMessages") == polls + 1; }));
        EXPECT_TRUE(m_client.WaitForCount(m_mark + callbacks));
        EXPECT_TRUE(EngineSettled());
        const std::vector<std::string> names = m_client.NamesFrom(m_mark);
        m_mark = m_client.Count();
        return names;
    }

    static vesk::service::CSignUpForm Customer()
    {
        vesk::service::CSignUpForm form;
        form.firstName = "Ada";
        form.lastName = "Lovelace";
        form.email = "ada@example.org";
        form.homeAirport = "BOS";
        form.consent = true;
        return form;
    }

    // A body as a browser posts the sign-up form.
    static std::string ValidFormBody()
    {
        return "firstName=Ada&lastName=Lovelace&email=ada%40example.org&homeAirport=BOS"
               "&flyerNumber=&consent=on";
    }

    // An installation the service knows, stored in the configuration.
    std::string EnrollDirectly()
    {
        const auto registration = m_service->Registrations().Enroll(Customer(), std::time(nullptr));
        RegisterInstallation(registration.installId, registration.checksum);
        return registration.installId;
    }

    // A headline pushed to every installation, shown from now on, new for
    // `newFor` seconds and gone after `lifetime` seconds.
    void Push(const std::string& id, const std::string& text, long long newFor = 3600,
              long long lifetime = 7200, bool featured = false)
    {
        vesk::service::CHeadlineEntry entry;
        entry.id = id;
        entry.type = "info";
        entry.priority = 3;
        entry.activationText = text;
        entry.activationUrl = "https://www.larkmoor.example/" + id;
        entry.activationFeatured = featured;
        entry.activationNew = 0;
        entry.activationOld = newFor;
        entry.expiration = lifetime;
        entry.deactivation = lifetime;
        m_service->Catalogue().Push({entry}, std::time(nullptr));
    }

    // Addresses handed to the opener, one per line.
    std::string OpenedUrls() const { return CTestEnvironment::ReadFile(m_opened); }

    std::unique_ptr<vesk::service::CAlertService> m_service;
    CRecordingClient m_client;
    // Where PollAndCollect starts counting callbacks.
    std::size_t m_mark = 0;
    std::string m_opened;
};

} // namespace vesk::test
