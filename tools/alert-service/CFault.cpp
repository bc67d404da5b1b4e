#include "alert-service/CFault.h"

#include <array>
#include <charconv>
#include <set>
#include <stdexcept>

namespace vesk::service
{
namespace
{
constexpr std::array<std::pair<EFaultMode, std::string_view>, 14> kModes = {{
    {EFaultMode::Maintenance, "maintenance"},
    {EFaultMode::StatusValue, "status-value"},
    {EFaultMode::HttpStatus, "http-status"},
    {EFaultMode::Redirect, "redirect"},
    {EFaultMode::SlowBody, "slow-body"},
    {EFaultMode::StalledBody, "stalled-body"},
    {EFaultMode::TruncatedBody, "truncated-body"},
    {EFaultMode::MalformedXml, "malformed-xml"},
    {EFaultMode::WrongRoot, "wrong-root"},
    {EFaultMode::EmptyBody, "empty-body"},
    {EFaultMode::PaddedBody, "padded-body"},
    {EFaultMode::DeepNesting, "deep-nesting"},
    {EFaultMode::ManyAttributes, "many-attributes"},
    {EFaultMode::ManyHeadlines, "many-headlines"},
}};

const std::set<std::string, std::less<>> kKeys = {
    "mode",    "action", "times", "code", "location", "value", "chunk",     "interval-ms",
    "seconds", "ms",     "bytes", "root", "depth",    "count", "text-bytes"};

long long Number(const CFormData& spec, std::string_view key, long long low, long long high)
{
    const std::string text = spec.Get(key);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low ||
        value > high)
        throw std::invalid_argument(std::string(key) + " must be a whole number from " +
                                    std::to_string(low) + " to " + std::to_string(high));
    return value;
}

EFaultMode ModeOf(const std::string& name)
{
    for (const auto& [mode, text] : kModes)
    {
        if (text == name)
            return mode;
    }
    std::string known;
    for (const auto& item : kModes)
        known += (known.empty() ? "" : ", ") + std::string(item.second);
    throw std::invalid_argument("unknown fault mode \"" + name + "\" (known: " + known + ")");
}

void ReadRedirect(const CFormData& spec, CFault& fault)
{
    fault.code = spec.Has("code") ? static_cast<int>(Number(spec, "code", 300, 399)) : 302;
    fault.location = spec.Get("location");
}

// The setting that sizes a fault that makes a body too big to be real.
const char* BulkKey(EFaultMode mode)
{
    if (mode == EFaultMode::PaddedBody)
        return "bytes";
    return mode == EFaultMode::DeepNesting ? "depth" : "count";
}

void ReadBulkSettings(const CFormData& spec, CFault& fault)
{
    constexpr long long kMany = 10'000'000;
    const char* key = BulkKey(fault.mode);
    if (spec.Has(key))
        fault.count =
            Number(spec, key, 1, fault.mode == EFaultMode::PaddedBody ? 1LL << 30 : kMany);
    if (fault.mode == EFaultMode::ManyHeadlines && spec.Has("text-bytes"))
        fault.textBytes = Number(spec, "text-bytes", 1, 1 << 24);
}

void ReadModeSettings(const CFormData& spec, CFault& fault)
{
    switch (fault.mode)
    {
    case EFaultMode::StatusValue:
        fault.value = static_cast<int>(Number(spec, "value", 0, 999));
        break;
    case EFaultMode::HttpStatus:
        fault.code = spec.Has("code") ? static_cast<int>(Number(spec, "code", 200, 599)) : 500;
        break;
    case EFaultMode::Redirect:
        ReadRedirect(spec, fault);
        break;
    case EFaultMode::SlowBody:
        if (spec.Has("chunk"))
            fault.chunk = static_cast<size_t>(Number(spec, "chunk", 1, 1 << 20));
        if (spec.Has("interval-ms"))
            fault.intervalMs = static_cast<int>(Number(spec, "interval-ms", 0, 600'000));
        break;
    case EFaultMode::StalledBody:
        if (spec.Has("seconds"))
            fault.stallMs = static_cast<int>(Number(spec, "seconds", 0, 3600)) * 1000;
        if (spec.Has("ms"))
            fault.stallMs = static_cast<int>(Number(spec, "ms", 0, 3'600'000));
        break;
    case EFaultMode::TruncatedBody:
        if (spec.Has("bytes"))
            fault.bytes = Number(spec, "bytes", 0, 1LL << 30);
        break;
    case EFaultMode::PaddedBody:
    case EFaultMode::DeepNesting:
    case EFaultMode::ManyAttributes:
    case EFaultMode::ManyHeadlines:
        ReadBulkSettings(spec, fault);
        break;
    case EFaultMode::WrongRoot:
        if (spec.Has("root"))
            fault.root = spec.Get("root");
        if (fault.root.empty() || fault.root.find_first_of(" <>&\"'/") != std::string::npos)
            throw std::invalid_argument("root must be an element name");
        break;
    default:
        break;
    }
}
} // namespace

CFault CFault::Parse(const CFormData& spec)
{
    for (const auto& [key, value] : spec.Pairs())
    {
        if (kKeys.find(key) == kKeys.end())
            throw std::invalid_argument("unknown fault setting \"" + key + "\"");
    }
    if (!spec.Has("mode"))
        throw std::invalid_argument("a fault needs a mode");
    CFault fault;
    fault.mode = ModeOf(spec.Get("mode"));
    fault.action = spec.Get("action");
    if (spec.Has("times"))
        fault.times = static_cast<int>(Number(spec, "times", 1, 1'000'000));
    ReadModeSettings(spec, fault);
    return fault;
}

CFault CFault::Parse(std::string_view spec)
{
    return Parse(CFormData::Parse(spec, true));
}

std::string_view CFault::ModeName(EFaultMode mode)
{
    for (const auto& [known, text] : kModes)
    {
        if (known == mode)
            return text;
    }
    return "unknown";
}

bool CFault::Matches(const std::string& requestAction) const
{
    return action.empty() || action == requestAction;
}

std::string CFault::Describe() const
{
    CFormData spec;
    spec.Add("mode", std::string(ModeName(mode)));
    if (!action.empty())
        spec.Add("action", action);
    if (times > 0)
        spec.Add("times", std::to_string(times));
    switch (mode)
    {
    case EFaultMode::StatusValue:
        spec.Add("value", std::to_string(value));
        break;
    case EFaultMode::HttpStatus:
        spec.Add("code", std::to_string(code));
        break;
    case EFaultMode::Redirect:
        spec.Add("code", std::to_string(code));
        if (!location.empty())
            spec.Add("location", location);
        break;
    case EFaultMode::SlowBody:
        spec.Add("chunk", std::to_string(chunk));
        spec.Add("interval-ms", std::to_string(intervalMs));
        break;
    case EFaultMode::StalledBody:
        spec.Add("ms", std::to_string(stallMs));
        break;
    case EFaultMode::TruncatedBody:
        if (bytes >= 0)
            spec.Add("bytes", std::to_string(bytes));
        break;
    case EFaultMode::WrongRoot:
        spec.Add("root", root);
        break;
    case EFaultMode::PaddedBody:
    case EFaultMode::DeepNesting:
    case EFaultMode::ManyAttributes:
        spec.Add(BulkKey(mode), std::to_string(count));
        break;
    case EFaultMode::ManyHeadlines:
        spec.Add("count", std::to_string(count));
        spec.Add("text-bytes", std::to_string(textBytes));
        break;
    default:
        break;
    }
    return spec.ToEncodedString();
}

} // namespace vesk::service
