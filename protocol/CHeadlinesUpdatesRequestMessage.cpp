#include "protocol/CHeadlinesUpdatesRequestMessage.h"

#include "config/CConfiguration.h"
#include "diagnostics/CFileSystem.h"
#include "diagnostics/CVeskLogger.h"
#include "protocol/CHeadlinesReader.h"
#include "protocol/CInternetRequest.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk::common
{
namespace
{
constexpr int kStatusBase = 200;
} // namespace

CHeadlinesUpdatesRequestMessage::CHeadlinesUpdatesRequestMessage()
{
    m_pAddress = CInternetRequest::GetURL(CInternetRequest::GET_MESSAGES);
    if (m_pAddress)
        m_pAddress->SetHeaders("Content-Type: application/x-www-form-urlencoded");
}

void CHeadlinesUpdatesRequestMessage::ParseInto(const std::string& name,
                                                std::chrono::steady_clock::time_point deadline)
{
    m_response.reset();
    auto response =
        std::make_unique<CHeadlinesResponseReader>(std::vector<std::string>{"status", "headlines"});
    response->Parse(name, deadline);
    m_response = std::move(response);
}

int CHeadlinesUpdatesRequestMessage::ParseRetrieveMessage()
{
    if (!m_response)
        return RETURN_MISSING_DOM;
    if (!m_response->HasRoot())
        return 0;
    int result = 0;
    if (!IsExpectedRoot(m_response->GetRootName().c_str(), "getMessagesResponse",
                        "vesk::common::CHeadlinesUpdatesRequestMessage::ParseRetrieveMessage",
                        result))
        return result;

    for (CHeadlinesResponseReader::SItem& item : m_response->Items())
    {
        if (result != 0)
            break;
        const std::string& name = m_response->GetName(item.name);
        if (name == "status")
        {
            // Only the first character of a text counts, as one digit.
            const unsigned char first = static_cast<unsigned char>(item.text.c_str()[0]);
            const int digit = item.isText && std::isdigit(first) ? first - '0' : 0;
            if (digit != 0)
                result = kStatusBase + digit;
        }
        else if (name == "headlines")
        {
            CHeadlinesReader::ParseHeadlines(item.headlines, *m_response, m_headlines);
            m_headlines.Save();
        }
    }
    return result;
}

bool CHeadlinesUpdatesRequestMessage::CanModifyProgramFiles() const
{
    const std::string programPath = CConfiguration::Instance().Paths().GetProgramPath();
    const std::string folder = programPath + "/Temp";
    if (::mkdir(folder.c_str(), 0700) != 0 || ::rmdir(folder.c_str()) != 0)
    {
        CVeskLogger("vesk::common::CHeadlinesUpdatesRequestMessage::CanModifyProgramFiles",
                    SeverityWarning)
            .LogEvent("No permissions to install");
        return false;
    }
    const std::string file = programPath + "/Temp.txt";
    if (FILE* stream = CFileSystem::OpenFile(file.c_str(), "w"))
    {
        std::fclose(stream);
        CFileSystem::RemoveFile(file);
    }
    return true;
}

} // namespace vesk::common
