#pragma once

#include "VeskExport.h"
#include "config/CSettingsFile.h"

#include <mutex>
#include <string>

namespace vesk::common
{

class CUserSettings;

// The installation's registration: the installation ID and checksum the
// service issued (section "Registration" of the settings file, enciphered
// under the store keys), the sign-up data (the form's post data, memory
// only, and the resource the form is confirmed at) and the installation key
// made of ID and checksum, which enciphers the proxy password.
//
// While no installation ID is known, every write of the settings file first
// reads the registration again (ReloadWhileUnknown), so one that another
// process stored meanwhile is taken up.
class VESK_EXPORT CRegistration
{
public:
    // Defaults of the two key strings that encipher the registration data;
    // "Vesk.ini" may name others ("Configuration"/"Store Key 1" and "Store
    // Key 2"). Data written under one pair is readable only with that pair.
    static const char* const DefaultStoreKeyFirst;
    static const char* const DefaultStoreKeySecond;

    // Reads the registration; an ID kept in clear text (16 characters) is
    // stored enciphered from now on. An ID or checksum that does not
    // decipher to the form the service issues it in is damage: both are
    // reset (see CSettingsFile::RepairDamage) and the installation enrolls
    // again. programIniText is "Vesk.ini" as read.
    CRegistration(CSettingsFile& file, const std::string& programIniText);

    CRegistration(const CRegistration&) = delete;
    CRegistration& operator=(const CRegistration&) = delete;

    std::string GetInstallationID() const;
    std::string GetChecksum() const;
    SCipherKey GetInstallationKey() const;
    std::string GetRegisterPostData() const;
    std::string GetRegisterURLResource() const;

    void SetRegisterPostData(const std::string& postData); // memory only
    // Each setter stores at once and returns false when the file could not
    // be written (logged). A change of ID or checksum stores the new
    // value(s) and the proxy password re-enciphered under the new
    // installation key in one replace of the file.
    bool SetRegisterURLResource(const std::string& resource);
    bool SetNewInstallationID(const std::string& id);
    bool SetNewChecksum(const std::string& checksum);
    bool SetNewInstallationIDChecksum(const std::string& id, const std::string& checksum);

    // The settings whose password the installation key enciphers; they
    // hand themselves over when built.
    void AttachSettings(CUserSettings& settings) { m_settings = &settings; }
    // When no installation ID is known, reads the registration again and
    // hands the installation key to the settings.
    void ReloadWhileUnknown();

private:
    void Load();
    void ReloadLocked();
    // A null pointer keeps that value.
    bool Change(const std::string* id, const std::string* checksum);

    CSettingsFile& m_file;
    const SCipherKey m_storeKey;
    CUserSettings* m_settings = nullptr;
    // Guards every member below. Held across writes, and taken before the
    // settings' lock, never after it.
    mutable std::mutex m_mutex;
    std::string m_installationID;
    std::string m_checksum;
    std::string m_registerPostData;
    std::string m_registerURLResource;
};

} // namespace vesk::common
