#pragma once

#include "VeskExport.h"
#include "engine/IClientSettings.h"

namespace vesk::common
{

// The client's settings over the process's configuration
// (CConfiguration::Instance()), which each call reaches anew, so that a
// configuration that could not be loaded is tried again at the next call.
class VESK_EXPORT CClientSettings final : public IClientSettings
{
public:
    bool IsValid() override;
    std::string GetDataPath() const override;
    std::string GetProgramPath() const override;
    std::string GetImagesFolder() const override;
    std::string GetHelpFilename() const override;
    std::string GetCABundle() const override;
    std::vector<std::string> GetServiceURLs() const override;
    std::string TakeSettingsNotice() override;

    SProxy GetProxy() const override;
    bool SetProxy(const SProxy& proxy) override;
    bool GetAudibleNotification() const override;
    bool SetAudibleNotification(bool on) override;
    bool GetMainWindowState() const override;
    int GetMainWindowLeft() const override;
    int GetMainWindowTop() const override;
    bool SetMainWindowState(bool visible) override;
    bool SetMainWindowLeft(int left) override;
    bool SetMainWindowTop(int top) override;
};

} // namespace vesk::common
