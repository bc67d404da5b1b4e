#include "CCheckedUnregister.h"

#include "protocol/CXercesPlatform.h"

#include <exception>
#include <xercesc/dom/DOM.hpp>

namespace vesk::tools
{

CCheckedUnregister::EOutcome CCheckedUnregister::Run()
{
    const EOutcome outcome = Exchange();
    CleanUpPath();
    return outcome;
}

CCheckedUnregister::EOutcome CCheckedUnregister::Exchange()
{
    // Held beyond the handlers below: a parser exception from the exchange
    // must be destroyed while the XML library is still up.
    const vesk::common::CXercesPlatform xml;
    try
    {
        m_code = RetrieveMessages(true, true);
        return m_code == 0 && m_hasStatus ? Confirmed : NotConfirmed;
    }
    catch (const std::exception& e)
    {
        m_failure = e.what();
    }
    catch (...)
    {
        m_failure = "unknown failure";
    }
    return NoAnswer;
}

int CCheckedUnregister::ParseRetrieveMessage()
{
    const int code = CUnregisterRequestMessage::ParseRetrieveMessage();
    m_hasStatus = HasStatus();
    return code;
}

// Whether the unregister response carries a status the exchange could read:
// an empty body or a response without one also gives the code 0.
bool CCheckedUnregister::HasStatus() const
{
    const xercesc::DOMDocument* document = GetDocument();
    const xercesc::DOMElement* root = document ? document->getDocumentElement() : nullptr;
    if (root == nullptr || GetNodeName(root) != "unregisterResponse")
        return false;
    for (const xercesc::DOMNode* child = root->getFirstChild(); child != nullptr;
         child = child->getNextSibling())
    {
        int status = 0;
        if (GetNodeName(child) == "status" && ReadStatus(child, status))
            return true;
    }
    return false;
}

} // namespace vesk::tools
