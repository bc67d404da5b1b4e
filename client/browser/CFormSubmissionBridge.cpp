#include "CFormSubmissionBridge.h"

#include "IHeadlineBrowser.h"

namespace vesk::client
{

CFormSubmissionBridge::CFormSubmissionBridge(IHeadlineBrowserHost& host, QObject* parent)
    : QObject(parent), m_host(host)
{
}

void CFormSubmissionBridge::formSubmitted(const QString& action, const QString& method,
                                          const QString& body)
{
    m_host.OnFormSubmitted(action, method.toLower(), body.toUtf8());
}

void CFormSubmissionBridge::focusLeft(bool next)
{
    m_host.OnFocusLeft(next);
}

} // namespace vesk::client
