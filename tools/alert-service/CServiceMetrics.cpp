#include "alert-service/CServiceMetrics.h"

#include <cstdio>

namespace vesk::service
{
namespace
{
void Counter(std::string& text, const char* name, const char* help, uint64_t value)
{
    text += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " counter\n" + name +
            " " + std::to_string(value) + "\n";
}

std::string Seconds(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}
} // namespace

void CServiceMetrics::Count(const std::string& action, int status, size_t bytes,
                            std::chrono::nanoseconds took)
{
    ++m_requests;
    if (action == "getMessages")
        ++m_polls;
    else if (action == "installConfirm" && status == 200)
        ++m_signUps;
    else if (action == "unregister")
        ++m_unregistrations;
    if (status >= 500)
        ++m_errors;
    m_answerBytes += bytes;
    const double seconds = std::chrono::duration<double>(took).count();
    for (size_t i = 0; i < kBuckets.size(); ++i)
    {
        if (seconds <= kBuckets[i])
        {
            ++m_latency[i];
            break;
        }
    }
    ++m_latencyCount;
    m_latencyNanoseconds += static_cast<uint64_t>(took.count());
}

std::string CServiceMetrics::Render() const
{
    std::string text;
    Counter(text, "vesk_requests_total", "Client requests answered.", m_requests);
    Counter(text, "vesk_polls_total", "Headline polls (getMessages) answered.", m_polls);
    Counter(text, "vesk_signups_total", "Sign-up forms posted and answered.", m_signUps);
    Counter(text, "vesk_unregistrations_total", "Unregistrations answered.", m_unregistrations);
    Counter(text, "vesk_errors_total", "Requests answered with a server error.", m_errors);
    Counter(text, "vesk_rate_limited_total", "Requests refused by the per-installation limit.",
            m_rateLimited);
    Counter(text, "vesk_answer_bytes_total", "Bytes of answer bodies.", m_answerBytes);
    text += "# HELP vesk_request_seconds Time to build an answer.\n"
            "# TYPE vesk_request_seconds histogram\n";
    // Buckets are cumulative in the exposition format.
    uint64_t cumulative = 0;
    for (size_t i = 0; i < kBuckets.size(); ++i)
    {
        cumulative += m_latency[i];
        text += "vesk_request_seconds_bucket{le=\"" + Seconds(kBuckets[i]) + "\"} " +
                std::to_string(cumulative) + "\n";
    }
    const uint64_t count = m_latencyCount;
    text += "vesk_request_seconds_bucket{le=\"+Inf\"} " + std::to_string(count) + "\n";
    text += "vesk_request_seconds_sum " + Seconds(static_cast<double>(m_latencyNanoseconds) / 1e9) +
            "\n";
    text += "vesk_request_seconds_count " + std::to_string(count) + "\n";
    return text;
}

} // namespace vesk::service
