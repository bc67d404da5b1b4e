#pragma once

#include "VeskExport.h"

#include <string>

namespace vesk::common
{

// The installation's two folders and the full names of its files, found
// once. The program folder holds "Vesk.ini" (read only), the help file and
// the images; the per-user data folder holds the settings file "Vesk.dat",
// the log, the downloaded messages, both headline files and the updates.
// Building it creates the data folders (owner-only), the updates folder and,
// when the program folder is writable, a missing images folder; afterwards
// every value stays as built.
class VESK_EXPORT CInstallationPaths
{
public:
    // The data folder under the user's data folder.
    static constexpr const char* MakerFolderName = "Larkmoor Zerazori";
    static constexpr const char* ProductFolderName = "Vesk";

    // Names under the program folder. Some start with "./": the full names
    // have always been spelled that way, and logs and tools show them so.
    static constexpr const char* ProgramIniName = "./Vesk.ini";
    static constexpr const char* EncryptionKeyName = "./VeskD.key";
    static constexpr const char* HelpName = "hlp/Vesk.chm";
    static constexpr const char* ImagesFolderName = "Images";

    // Names under the data folder.
    static constexpr const char* SettingsName = "Vesk.dat";
    static constexpr const char* LogName = "./Vesk.log";
    static constexpr const char* MessagesName = "./systray.xml";
    static constexpr const char* HeadlinesName = "./Headlines.dat";
    static constexpr const char* DisplayableHeadlinesName = "./HeadlinesLast.dat";
    static constexpr const char* UpdatesName = "./Updates.dat";
    static constexpr const char* UpdatesFolderName = "Updates";
    // Under the updates folder.
    static constexpr const char* InstallScriptName = "Install.dat";

    // Finds the program folder (CPlatformPaths::GetProgramPath) and the data
    // folder (CPlatformPaths::GetUserDataFolder plus the two folders above)
    // and creates the folders named above. Folder creation failures are
    // ignored. Without a user data folder the data path and the settings
    // file name are empty and the other data file names start with "/".
    static CInstallationPaths Find();

    const std::string& GetProgramPath() const { return m_programPath; }
    const std::string& GetDataPath() const { return m_dataPath; }
    // "Vesk.ini" in the program folder and the settings file "Vesk.dat".
    const std::string& GetConfigurationFilename() const { return m_programIniFilename; }
    const std::string& GetConfiguration2Filename() const { return m_settingsFilename; }
    const std::string& GetEncryptionKeyFilename() const { return m_encryptionKeyFilename; }
    const std::string& GetHelpFilename() const { return m_helpFilename; }
    const std::string& GetImagesFolder() const { return m_imagesFolder; }
    const std::string& GetLogFilename() const { return m_logFilename; }
    const std::string& GetMessagesFilename() const { return m_messagesFilename; }
    const std::string& GetHeadlinesFilename() const { return m_headlinesFilename; }
    const std::string& GetDisplayableHeadlinesFilename() const
    {
        return m_displayableHeadlinesFilename;
    }
    const std::string& GetUpdatesFilename() const { return m_updatesFilename; }
    const std::string& GetUpdatesFolder() const { return m_updatesFolder; }
    const std::string& GetInstallScriptFilename() const { return m_installScriptFilename; }

    // Makes the data folder again when it is gone (removed while the program
    // runs); nothing when it is there or no data folder is known. Failures
    // are ignored: the write that follows reports them.
    void RestoreDataFolder() const;

private:
    CInstallationPaths() = default;
    void BuildNames();
    void CreateFolders() const;

    std::string m_programPath;
    std::string m_dataPath;
    std::string m_programIniFilename;
    std::string m_settingsFilename;
    std::string m_encryptionKeyFilename;
    std::string m_helpFilename;
    std::string m_imagesFolder;
    std::string m_logFilename;
    std::string m_messagesFilename;
    std::string m_headlinesFilename;
    std::string m_displayableHeadlinesFilename;
    std::string m_updatesFilename;
    std::string m_updatesFolder;
    std::string m_installScriptFilename;
};

} // namespace vesk::common
