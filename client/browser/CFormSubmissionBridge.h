#pragma once

#include <QObject>

namespace vesk::client
{

class CUserActivation;
class IHeadlineBrowserHost;

// The object that the page's injected scripts reach through the web
// channel to hand over a submitted form, and to give the keyboard back when
// Tab leaves the page. A form counts only right after the user's own click
// or key in the view.
class CFormSubmissionBridge : public QObject
{
    Q_OBJECT
public:
    CFormSubmissionBridge(IHeadlineBrowserHost& host, const CUserActivation& activation,
                          QObject* parent);

public Q_SLOTS:
    void formSubmitted(const QString& action, const QString& method, const QString& body);
    void focusLeft(bool next);

private:
    IHeadlineBrowserHost& m_host;
    const CUserActivation& m_activation;
};

} // namespace vesk::client
