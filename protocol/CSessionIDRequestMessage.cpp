#include "protocol/CSessionIDRequestMessage.h"

#include "protocol/CInternetRequest.h"

#include <xercesc/dom/DOM.hpp>

namespace vesk::common
{
namespace
{
constexpr int kStatusBase = 400;
} // namespace

CSessionIDRequestMessage::CSessionIDRequestMessage()
{
    m_pAddress = CInternetRequest::GetURL(CInternetRequest::REQUEST_SESSION_ID);
    if (m_pAddress)
        m_pAddress->SetHeaders("Content-Type: application/x-www-form-urlencoded");
}

int CSessionIDRequestMessage::ParseRetrieveMessage()
{
    m_sessionID.clear();
    int result = 0;
    const xercesc::DOMElement* root =
        FindRoot("createSessionResponse",
                 "vesk::common::CSessionIDRequestMessage::ParseRetrieveMessage", result);
    if (root == nullptr)
        return result;

    for (const xercesc::DOMNode* child = root->getFirstChild(); child != nullptr && result == 0;
         child = child->getNextSibling())
    {
        const std::string name = GetNodeName(child);
        int status = 0;
        if (name == "status" && ReadStatus(child, status) && status != 0)
            result = kStatusBase + status;
        else if (name == "disc")
            ReadText(child, m_sessionID);
    }
    return result;
}

} // namespace vesk::common
