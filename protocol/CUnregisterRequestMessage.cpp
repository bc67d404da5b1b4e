#include "protocol/CUnregisterRequestMessage.h"

#include "config/CConfiguration.h"
#include "config/CPlatformPaths.h"
#include "diagnostics/DeleteDirectoryTree.h"
#include "protocol/CInternetRequest.h"

#include <xercesc/dom/DOM.hpp>

namespace vesk::common
{
namespace
{
constexpr int kStatusBase = 300;
} // namespace

CUnregisterRequestMessage::CUnregisterRequestMessage()
{
    m_pAddress = CInternetRequest::GetURL(CInternetRequest::UNREGISTER);
    if (m_pAddress)
        m_pAddress->SetHeaders("Content-Type: application/x-www-form-urlencoded");
}

int CUnregisterRequestMessage::ParseRetrieveMessage()
{
    int result = 0;
    const xercesc::DOMElement* root =
        FindRoot("unregisterResponse",
                 "vesk::common::CUnregisterRequestMessage::ParseRetrieveMessage", result);
    if (root == nullptr)
        return result;

    for (const xercesc::DOMNode* child = root->getFirstChild(); child != nullptr;
         child = child->getNextSibling())
    {
        int status = 0;
        if (GetNodeName(child) == "status" && ReadStatus(child, status))
            return status != 0 ? kStatusBase + status : 0;
    }
    return result;
}

void CUnregisterRequestMessage::CleanUpPath()
{
    try
    {
        const std::string makerFolder =
            GetMakerFolderForCleanUp(CConfiguration::Instance().Paths().GetDataPath(),
                                     CPlatformPaths::GetUserDataFolder(false));
        if (!makerFolder.empty())
            DeleteDirectoryTree(makerFolder.c_str());
    }
    catch (...)
    {
    }
}

} // namespace vesk::common
