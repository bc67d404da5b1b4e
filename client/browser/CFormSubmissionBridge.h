#pragma once

#include <QObject>

namespace vesk::client
{

class IHeadlineBrowserHost;

// The object that the page's injected scripts reach through the web
// channel to hand over a submitted form, and to give the keyboard back when
// Tab leaves the page.
class CFormSubmissionBridge : public QObject
{
    Q_OBJECT
public:
    CFormSubmissionBridge(IHeadlineBrowserHost& host, QObject* parent);

public Q_SLOTS:
    void formSubmitted(const QString& action, const QString& method, const QString& body);
    void focusLeft(bool next);

private:
    IHeadlineBrowserHost& m_host;
};

} // namespace vesk::client
