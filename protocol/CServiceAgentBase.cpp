#include "protocol/CServiceAgentBase.h"

#include "config/CConfiguration.h"
#include "diagnostics/CVeskLogger.h"
#include "protocol/CInternetAddress.h"
#include "protocol/CResponseFileWriter.h"
#include "protocol/CResponseLimits.h"
#include "protocol/win/CProxyInfo.h"
#include "protocol/win/CVeskHttpFile.h"

#include <optional>

namespace vesk::common
{
namespace
{
constexpr const char* kRetrieve = "vesk::common::CServiceAgentBase::Retrieve";
constexpr const char* kAgent = "Vesk";

// The extra CA bundle; a relative name is relative to the program folder.
std::string CABundlePath(const CConfiguration& config)
{
    const std::string& bundle = config.GetCABundle();
    if (bundle.empty() || bundle.front() == '/')
        return bundle;
    return config.Paths().GetProgramPath() + "/" + bundle;
}

std::optional<vesk::win::CProxyInfo> ConfiguredProxy(const CConfiguration& config)
{
    if (!config.UserSettings().GetUseProxy())
        return std::nullopt;
    return vesk::win::CProxyInfo(
        config.UserSettings().GetProxyAddress(), config.UserSettings().GetProxyPort(),
        config.UserSettings().GetProxyUserID(), config.UserSettings().GetProxyPassword());
}
} // namespace

CServiceAgentBase::CServiceAgentBase(bool binary) : m_binary(binary) {}

CServiceAgentBase::~CServiceAgentBase() = default;

std::string CServiceAgentBase::Retrieve(CInternetAddress& address, bool post, bool secure)
{
    CVeskLogger(kRetrieve, SeverityNote)
        .LogEvent("Requesting URL = %s", address.GetQualifiedAddressForLogging().c_str());

    const CConfiguration& config = CConfiguration::Instance();
    const std::optional<vesk::win::CProxyInfo> proxy = ConfiguredProxy(config);
    const SResponseLimits limits = CResponseLimits::Get(config.GetMaxResponseSize());
    vesk::win::CVeskHttpFile file;
    file.SetCABundle(CABundlePath(config));
    file.SetTimeout(static_cast<long>(limits.exchangeDeadline.count()));
    CResponseFileWriter body(*this, address.GetResource(), limits.maxBodyBytes);
    try
    {
        file.Open({.agent = kAgent,
                   .server = address.GetDomain(),
                   .resource = address.GetResource(),
                   .queryString = address.GetQueryString(),
                   .postData = address.GetPostData(),
                   .headers = address.GetHeaders(),
                   .post = post,
                   .secure = secure,
                   .proxy = proxy ? &*proxy : nullptr},
                  body);
    }
    catch (...)
    {
        body.Discard();
        throw;
    }
    file.Close();
    return body.Finish();
}

} // namespace vesk::common
