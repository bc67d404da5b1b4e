#pragma once

#include "alert-service/CAlertService.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <ctime>
#include <memory>
#include <string>

namespace vesk::test
{

// A service started in this process on a free loopback port, with a small
// catalogue, a state file, a written CA bundle and a clock the test moves.
class CServiceFixture : public ::testing::Test
{
protected:
    static constexpr const char* kForm = "application/x-www-form-urlencoded";
    static constexpr std::time_t kStart = 1'700'000'000;

    // Two headlines: "alpha" (new, then active, expired with a follow-up,
    // gone after 180 s) and "beta" (from 30 s, expires after an hour).
    static const char* const kCatalogue;

    struct Enrolment
    {
        std::string installId;
        std::string checksum;
    };

    void SetUp() override;
    void TearDown() override;

    service::CServiceOptions Options() const;
    void Restart(service::CServiceOptions options);
    service::CAlertService& Service() { return *m_service; }

    httplib::Result Get(const std::string& target) const;
    httplib::Result Post(const std::string& path, const std::string& body,
                         const char* type = kForm) const;
    // Posts a sign-up form that the service accepts.
    Enrolment Enroll() const;
    // The body of a get-messages, create-session or unregister request.
    static std::string Keys(const std::string& action, const Enrolment& who);
    void Advance(std::time_t seconds) { *m_now += seconds; }
    std::time_t Now() const { return m_now->load(); }

    static std::string ValidForm();

    std::string m_dir;
    std::string m_caPath;
    std::shared_ptr<std::atomic<std::time_t>> m_now =
        std::make_shared<std::atomic<std::time_t>>(kStart);
    std::unique_ptr<service::CAlertService> m_service;
};

} // namespace vesk::test
