#pragma once

#include "VeskExport.h"
#include "config/CEncryptedIniFile.h"

#include <string>
#include <vector>

namespace vesk::common
{

class CConfiguration;

// The two INI files of a configuration, open for one read or write. Opening
// finds the program folder and the per-user data folder (creating the
// latter), keys the data file's cipher and, while the installation ID is
// still unknown, loads it (converting a clear-text ID to its enciphered
// form).
class VESK_EXPORT CConfigurationStore
{
public:
    // Defaults of the two key strings that encipher the registration data;
    // "Vesk.ini" may name others ("Configuration"/"Store Key 1" and "Store
    // Key 2"). Data written under one pair is readable only with that pair.
    static const char* const DefaultStoreKeyFirst;
    static const char* const DefaultStoreKeySecond;

    explicit CConfigurationStore(CConfiguration& configuration);

    CEncryptedIniFile& GetProgramIni() { return m_programIni; }
    CEncryptedIniFile& GetDataIni() { return m_dataIni; }

    void KeyWithStoreKeys();
    void KeyWithInstallationKey();

    // ReadValue with decryption; a value that cannot be deciphered is logged
    // (key and file), reads as "" and is remembered for RepairDamage().
    std::string ReadEncrypted(const char* section, const char* key);

    // When values could not be deciphered: keeps a copy of the damaged file,
    // resets those values in it (every other value stays), logs it and
    // leaves a notice for the user in the configuration.
    void RepairDamage();

private:
    void FindProgramFolder();
    void FindDataFolder();
    void ReadStoreKeys();
    void LoadRegistration();
    // A data file that cannot be read at all (a folder in its place, say) is
    // moved aside, once per configuration, so that settings can be saved.
    void CheckDataFileReadable();

    CConfiguration& m_configuration;
    CEncryptedIniFile m_programIni;
    CEncryptedIniFile m_dataIni;
    std::string m_storeKeyFirst;
    std::string m_storeKeySecond;
    // "section"/"key" of the values ReadEncrypted could not decipher.
    std::vector<std::pair<std::string, std::string>> m_undecipherable;
};

} // namespace vesk::common
