#include "protocol/CInstallConfirmRequestMessage.h"

#include "protocol/CHeadlinesReader.h"
#include "protocol/CInternetRequest.h"

#include <xercesc/dom/DOM.hpp>

namespace vesk::common
{
namespace
{
constexpr int kStatusBase = 500;
} // namespace

CInstallConfirmRequestMessage::CInstallConfirmRequestMessage(const std::string& resource,
                                                             const std::string& postData,
                                                             const std::string& headers)
{
    m_pAddress = CInternetRequest::GetURL(CInternetRequest::INSTALLATION_CONFIRMATION);
    if (!m_pAddress)
        return;
    // The form gives its path from the first "/" on; an address keeps its
    // path without the leading one.
    if (!resource.empty())
        m_pAddress->SetResource(resource.front() == '/' ? resource.substr(1) : resource);
    m_pAddress->AppendPostData(postData);
    m_pAddress->SetHeaders(headers);
    m_pAddress->SetMaskPostDataValuesForLogging(true);
}

int CInstallConfirmRequestMessage::ParseRetrieveMessage()
{
    m_hasErrorPage = false;
    m_hasRegisterForm = false;
    int result = 0;
    const xercesc::DOMElement* root =
        FindRoot("installConfirmResponse",
                 "vesk::common::CInstallConfirmRequestMessage::ParseRetrieveMessage", result);
    if (root == nullptr)
        return result;

    for (const xercesc::DOMNode* child = root->getFirstChild(); child != nullptr;
         child = child->getNextSibling())
        ReadElement(child, result);
    return result;
}

void CInstallConfirmRequestMessage::ReadElement(const xercesc::DOMNode* child, int& result)
{
    const std::string name = GetNodeName(child);
    int status = 0;
    if (name == "status")
    {
        if (ReadStatus(child, status) && status != 0)
            result = kStatusBase + status;
    }
    else if (name == "installId")
        ReadText(child, m_installationID);
    else if (name == "checksum")
        ReadText(child, m_checksum);
    else if (name == "errorPage")
    {
        if (ReadCData(child, m_html) && !m_html.empty())
            m_hasErrorPage = true;
    }
    else if (name == "headlines")
        ParseHeadlines(child);
    else if (name == "welcomeUrl")
        ReadText(child, m_welcomeUrl);
    else if (name == "registerForm")
    {
        if (ReadCData(child, m_html) && !m_html.empty())
            m_hasRegisterForm = true;
    }
}

void CInstallConfirmRequestMessage::ParseHeadlines(const xercesc::DOMNode* headlinesElement)
{
    CHeadlinesReader::ParseHeadlines(headlinesElement, m_headlines);
}

void CInstallConfirmRequestMessage::SaveHeadlines()
{
    m_headlines.Save();
}

} // namespace vesk::common
