#include "protocol/CHeadlinesUpdatesRequestMessage.h"

#include "config/CConfiguration.h"
#include "diagnostics/CFileSystem.h"
#include "diagnostics/CVeskLogger.h"
#include "protocol/CHeadlinesReader.h"
#include "protocol/CInternetRequest.h"
#include "protocol/CTranscodedString.h"

#include <cctype>
#include <cstdio>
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

int CHeadlinesUpdatesRequestMessage::ParseRetrieveMessage()
{
    int result = 0;
    const xercesc::DOMElement* root =
        FindRoot("getMessagesResponse",
                 "vesk::common::CHeadlinesUpdatesRequestMessage::ParseRetrieveMessage", result);
    if (root == nullptr)
        return result;

    for (const xercesc::DOMNode* child = root->getFirstChild(); child != nullptr && result == 0;
         child = child->getNextSibling())
    {
        const std::string name = GetNodeName(child);
        int digit = 0;
        if (name == "status")
        {
            if (ReadStatusDigit(child, digit) && digit != 0)
                result = kStatusBase + digit;
        }
        else if (name == "headlines")
        {
            ParseHeadlines(child);
        }
    }
    return result;
}

bool CHeadlinesUpdatesRequestMessage::ReadStatusDigit(const xercesc::DOMNode* element, int& digit)
{
    const xercesc::DOMNode* text = element->getFirstChild();
    if (text == nullptr || text->getNodeType() != xercesc::DOMNode::TEXT_NODE)
        return false;
    const CTranscodedString value(text->getNodeValue());
    const unsigned char first = static_cast<unsigned char>(value.c_str()[0]);
    digit = std::isdigit(first) ? first - '0' : 0;
    return true;
}

void CHeadlinesUpdatesRequestMessage::ParseHeadlines(const xercesc::DOMNode* headlinesElement)
{
    CHeadlinesReader::ParseHeadlines(headlinesElement, m_headlines);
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
