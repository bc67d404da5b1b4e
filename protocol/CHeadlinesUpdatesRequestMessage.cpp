#include "protocol/CHeadlinesUpdatesRequestMessage.h"

#include "config/CConfiguration.h"
#include "diagnostics/CFileSystem.h"
#include "diagnostics/CVeskLogger.h"
#include "protocol/CHeadlinesReader.h"
#include "protocol/CInternetRequest.h"
#include "protocol/CResponseLimits.h"
#include "protocol/CTranscodedString.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <xercesc/dom/DOM.hpp>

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
    auto response = std::make_unique<CHeadlinesResponseReader>();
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
        if (item.isStatus)
        {
            // Only the first character of a text counts, as one digit.
            const unsigned char first = static_cast<unsigned char>(item.status.first);
            const int digit = item.status.isText && std::isdigit(first) ? first - '0' : 0;
            if (digit != 0)
                result = kStatusBase + digit;
        }
        else
        {
            ParseHeadlines(item.headlines);
        }
    }
    return result;
}

void CHeadlinesUpdatesRequestMessage::ParseHeadlines(
    std::vector<CHeadlinesResponseReader::SHeadline>& read)
{
    // The rules of CHeadlinesReader::ParseHeadlines: the cap on headlines,
    // values cut to the longest kept, IDs taken once.
    const SResponseLimits limits = CResponseLimits::Get();
    CHeadlinesReader::SDropped dropped;
    dropped.maxTextBytes = limits.maxTextBytes;
    for (CHeadlinesResponseReader::SHeadline& record : read)
    {
        // Once read, a record's pieces are let go, so that the answer is not
        // held twice. Reading again finds every ID taken anyway.
        std::vector<std::pair<std::size_t, std::string>> pieces;
        pieces.swap(record.pieces);
        if (m_headlines.size() >= limits.maxHeadlines)
        {
            ++dropped.headlines;
            continue;
        }
        const std::string id = dropped.Kept(record.id);
        if (id.empty() || m_headlines.Contains(id))
            continue;
        auto headline = std::make_unique<CHeadline>();
        headline->SetID(id);
        for (auto& [field, value] : pieces)
            CHeadlinesReader::SetHeadlineAttributeValue(*headline, m_response->GetName(field),
                                                        dropped.Kept(std::move(value)));
        m_headlines.Append(std::move(headline));
    }
    CHeadlinesReader::LogDropped(dropped, limits.maxHeadlines);
    m_headlines.Save();
}

bool CHeadlinesUpdatesRequestMessage::CanModifyProgramFiles() const
{
    const std::string programPath = CConfiguration::Instance().GetProgramPath();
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
