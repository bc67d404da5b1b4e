#include "protocol/CRegisterFormRequestMessage.h"

#include "protocol/CInternetRequest.h"

#include <xercesc/dom/DOM.hpp>

namespace vesk::common
{
namespace
{
constexpr int kStatusBase = 600;
} // namespace

CRegisterFormRequestMessage::CRegisterFormRequestMessage()
{
    m_pAddress = CInternetRequest::GetURL(CInternetRequest::INSTALLATION_FORM);
}

int CRegisterFormRequestMessage::ParseRetrieveMessage()
{
    m_html.clear();
    int result = 0;
    const xercesc::DOMElement* root =
        FindRoot("installFormResponse",
                 "vesk::common::CRegisterFormRequestMessage::ParseRetrieveMessage", result);
    if (root == nullptr)
        return result;

    for (const xercesc::DOMNode* child = root->getFirstChild(); child != nullptr;
         child = child->getNextSibling())
    {
        const std::string name = GetNodeName(child);
        int status = 0;
        if (name == "status")
        {
            if (ReadStatus(child, status) && status != 0)
                result = kStatusBase + status;
        }
        else if (name == "registerForm" || name == "errorPage")
        {
            ReadCData(child, m_html);
        }
    }
    return result;
}

} // namespace vesk::common
