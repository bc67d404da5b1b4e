#include "CFormSubmissionBridge.h"

#include "CUserActivation.h"
#include "page/IHeadlineBrowser.h"

namespace vesk::client
{

CFormSubmissionBridge::CFormSubmissionBridge(IHeadlineBrowserHost& host,
                                             const CUserActivation& activation, QObject* parent)
    : QObject(parent), m_host(host), m_activation(activation)
{
}

void CFormSubmissionBridge::formSubmitted(const QString& action, const QString& method,
                                          const QString& body)
{
    if (!m_activation.IsRecent())
        return;
    m_host.OnFormSubmitted(action, method.toLower(), body.toUtf8());
}

void CFormSubmissionBridge::focusLeft(bool next)
{
    m_host.OnFocusLeft(next);
}

} // namespace vesk::client
