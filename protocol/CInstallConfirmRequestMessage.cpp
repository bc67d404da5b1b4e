#include "protocol/CInstallConfirmRequestMessage.h"

#include "protocol/CHeadlinesReader.h"
#include "protocol/CInternetRequest.h"

#include <memory>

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

void CInstallConfirmRequestMessage::ParseInto(const std::string& name,
                                              std::chrono::steady_clock::time_point deadline)
{
    m_response.reset();
    auto response = std::make_unique<CHeadlinesResponseReader>(std::vector<std::string>{
        "status", "installId", "checksum", "errorPage", "headlines", "welcomeUrl", "registerForm"});
    response->Parse(name, deadline);
    m_response = std::move(response);
}

int CInstallConfirmRequestMessage::ParseRetrieveMessage()
{
    m_hasErrorPage = false;
    m_hasRegisterForm = false;
    if (!m_response)
        return RETURN_MISSING_DOM;
    if (!m_response->HasRoot())
        return 0;
    int result = 0;
    if (!IsExpectedRoot(m_response->GetRootName().c_str(), "installConfirmResponse",
                        "vesk::common::CInstallConfirmRequestMessage::ParseRetrieveMessage",
                        result))
        return result;

    for (CHeadlinesResponseReader::SItem& item : m_response->Items())
        ReadElement(item, result);
    return result;
}

void CInstallConfirmRequestMessage::ReadElement(CHeadlinesResponseReader::SItem& item, int& result)
{
    // Text values are the element's first child when that is text; pages
    // its first CDATA section.
    const std::string& name = m_response->GetName(item.name);
    if (name == "status")
    {
        const int status = item.isText ? StatusValue(item.text) : 0;
        if (status != 0)
            result = kStatusBase + status;
    }
    else if (name == "installId" && item.isText)
        m_installationID = item.text;
    else if (name == "checksum" && item.isText)
        m_checksum = item.text;
    else if (name == "errorPage" && item.hasCData)
    {
        m_html = item.cdata;
        if (!m_html.empty())
            m_hasErrorPage = true;
    }
    else if (name == "headlines")
        CHeadlinesReader::ParseHeadlines(item.headlines, *m_response, m_headlines);
    else if (name == "welcomeUrl" && item.isText)
        m_welcomeUrl = item.text;
    else if (name == "registerForm" && item.hasCData)
    {
        m_html = item.cdata;
        if (!m_html.empty())
            m_hasRegisterForm = true;
    }
}

void CInstallConfirmRequestMessage::SaveHeadlines()
{
    m_headlines.Save();
}

} // namespace vesk::common
