#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace vesk::service
{

// Counters of the service's work since its start, read by a Prometheus
// scraper as text. Lock-free: every serving thread adds to them.
class CServiceMetrics
{
public:
    // One answered client request: its action ("" for pages), HTTP status,
    // body bytes and time taken to build.
    void Count(const std::string& action, int status, size_t bytes, std::chrono::nanoseconds took);
    void CountRateLimited() { ++m_rateLimited; }
    void CountFailure() { ++m_errors; }

    // The Prometheus text exposition format, version 0.0.4.
    std::string Render() const;

    static constexpr std::array<double, 10> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01,
                                                        0.025,  0.05,  0.1,    0.25,  1.0};

private:
    std::atomic<uint64_t> m_requests{0};
    std::atomic<uint64_t> m_polls{0};
    std::atomic<uint64_t> m_signUps{0};
    std::atomic<uint64_t> m_unregistrations{0};
    std::atomic<uint64_t> m_errors{0};
    std::atomic<uint64_t> m_rateLimited{0};
    std::atomic<uint64_t> m_answerBytes{0};
    std::array<std::atomic<uint64_t>, kBuckets.size()> m_latency{};
    std::atomic<uint64_t> m_latencyCount{0};
    std::atomic<uint64_t> m_latencyNanoseconds{0};
};

} // namespace vesk::service
