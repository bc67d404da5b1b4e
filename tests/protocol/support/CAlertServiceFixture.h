#pragma once

#include "alert-service/CAlertService.h"
#include "protocol/support/CFormSubmission.h"
#include "protocol/support/CTestCertificate.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace vesk::test
{

// The reference alert service, started in this process on a loopback port
// with a small catalogue, and the client's configuration pointed at it: its
// "Vesk.ini" names the service and the CA bundle that trusts the service's
// certificate. The configuration is read once per process, so the service
// keeps its port for every test of the process.
class CAlertServiceFixture : public testing::Test
{
protected:
    // Three headlines: "fare-sale" (new, featured, markup in its text and an
    // address with a query), "gate-reminder" (active, not new) and
    // "later-offer" (waiting for an hour).
    static const char* const kCatalogue;

    struct SEnrolment
    {
        std::string installId;
        std::string checksum;
        std::string welcomeUrl;
    };

    void SetUp() override;
    void TearDown() override;

    service::CAlertService& Service() { return *m_service; }
    std::string BaseUrl() const { return m_service->BaseUrl(); }
    // Serves on the same port with another certificate; the client's CA
    // bundle stays as it is.
    void Serve(const CTestCertificate& certificate);
    // Closes the port.
    void StopService() { m_service->Stop(); }

    // The service's administration interface.
    void Inject(const std::string& fault) const;
    void Push(const std::string& catalogueText) const;
    // Clears the faults and the request log.
    void ResetRequests() const;
    // One line a request: method, path, query, body, content type, user
    // agent, separated by tabs; query and body as keys or as pairs.
    std::vector<std::string> RequestLog(bool withValues = false) const;

    // Fills in the sign-up form as a customer would.
    static void FillValidForm(CFormSubmission& form);
    // The body such a form gives, for exchanges run without a served form.
    static std::string ValidFormBody();
    // The whole sign-up through the client's messages (form, submission),
    // with the identity stored in the configuration as the engine stores
    // it. Throws std::runtime_error when a step does not succeed.
    SEnrolment SignUp();

    // Response files the data folder holds beside the messages file.
    static std::vector<std::string> ResponseFiles();

private:
    void Start(const CTestCertificate& certificate);
    std::string Admin(const std::string& command, const std::string& argument) const;

    std::unique_ptr<service::CAlertService> m_service;
    const CTestCertificate* m_served = nullptr;
};

} // namespace vesk::test
