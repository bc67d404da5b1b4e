#include "protocol/CMessageServiceAgent.h"

#include "config/CConfiguration.h"
#include "diagnostics/CFileSystem.h"
#include "diagnostics/CVeskLogger.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace vesk::common
{

CMessageServiceAgent::CMessageServiceAgent() : CServiceAgentBase(false) {}

CMessageServiceAgent::~CMessageServiceAgent()
{
    RemoveBuiltFile();
}

std::string CMessageServiceAgent::MakeUniquePattern(const std::string& messagesFilename,
                                                    std::size_t& suffixLength)
{
    const std::size_t slash = messagesFilename.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = messagesFilename.find_last_of('.');
    if (dot == std::string::npos || dot <= nameStart)
        dot = messagesFilename.size();
    suffixLength = messagesFilename.size() - dot;
    return messagesFilename.substr(0, dot) + "-XXXXXX" + messagesFilename.substr(dot);
}

std::string CMessageServiceAgent::BuildFilename(const char* /*resource*/)
{
    RemoveBuiltFile();
    std::size_t suffixLength = 0;
    const std::string pattern =
        MakeUniquePattern(CConfiguration::Instance().Paths().GetMessagesFilename(), suffixLength);
    if (const int error = m_builtLock.Create(pattern, static_cast<int>(suffixLength)))
    {
        CVeskLogger("vesk::common::CMessageServiceAgent::BuildFilename", SeverityError)
            .LogEvent("mkstemps(\"%s\") failed: %s", pattern.c_str(),
                      std::generic_category().message(error).c_str());
        return std::string();
    }
    m_builtFile = m_builtLock.GetName();
    return m_builtFile;
}

void CMessageServiceAgent::RemoveBuiltFile()
{
    if (m_builtFile.empty())
        return;
    CFileSystem::RemoveFile(m_builtFile);
    m_builtFile.clear();
    m_builtLock.Release();
}

std::string CMessageServiceAgent::ReleaseBuiltFile()
{
    std::string name;
    name.swap(m_builtFile);
    return name;
}

} // namespace vesk::common
