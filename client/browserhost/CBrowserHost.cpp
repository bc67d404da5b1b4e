#include "CBrowserHost.h"

#include "CBrowserHostWindow.h"
#include "CHostAccessibility.h"
#include "CWebEngineBrowser.h"

#include <QNetworkProxy>
#include <QSize>

namespace vesk::client
{

CBrowserHost::CBrowserHost()
{
    connect(&m_channel, &CBrowserChannel::Received, this, &CBrowserHost::OnMessage);
    connect(&m_channel, &CBrowserChannel::Closed, this, &CBrowserHost::Closed);
}

CBrowserHost::~CBrowserHost()
{
    m_browser.reset();
    m_window.reset();
}

bool CBrowserHost::Open(int descriptor)
{
    return m_channel.Open(descriptor);
}

void CBrowserHost::OnMessage(const CBrowserMessage& message)
{
    switch (message.kind)
    {
    case CBrowserMessage::Start:
        StartView(message);
        break;
    case CBrowserMessage::Load:
        m_page = message.Field(0);
        m_signUpPage = message.Field(1) == "form";
        m_pageWaiting = m_browser == nullptr;
        if (m_browser)
            m_browser->Load(m_page, m_signUpPage);
        break;
    case CBrowserMessage::Resize:
        if (m_window)
            m_window->resize(message.Field(0).toInt(), message.Field(1).toInt());
        break;
    case CBrowserMessage::Focus:
        if (m_window)
            m_window->Focus(message.Field(0));
        break;
    case CBrowserMessage::Proxy:
        SetProxy(message);
        break;
    case CBrowserMessage::Ping:
        m_channel.Send(CBrowserMessage::Pong, {message.Field(0)});
        break;
    default:
        break;
    }
}

void CBrowserHost::StartView(const CBrowserMessage& message)
{
    if (m_window)
        return;
    const WId container = static_cast<WId>(message.Field(0).toULongLong());
    const QSize size(message.Field(1).toInt(), message.Field(2).toInt());
    m_window = std::make_unique<CBrowserHostWindow>(container, size);
    CHostAccessibility::SetWindow(m_window.get());
    m_window->setAccessibleName(QString::fromUtf8(message.Field(7)));
    connect(m_window.get(), &CBrowserHostWindow::ElementFocusWanted, this,
            [this](bool first)
            {
                if (m_browser)
                    m_browser->FocusElement(first);
            });
    connect(m_window.get(), &CBrowserHostWindow::FocusTaken, this,
            [this] { m_channel.Send(CBrowserMessage::FocusTaken); });
    CHeadlineBrowserSettings settings;
    settings.imagesFolder = QString::fromUtf8(message.Field(3));
    settings.serviceOrigins =
        QString::fromUtf8(message.Field(4)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    settings.caBundle = QString::fromUtf8(message.Field(5));
    settings.language = QString::fromUtf8(message.Field(6));
    m_browser = std::make_unique<CWebEngineBrowser>(m_window.get(), *this, settings);
    CHostAccessibility::NameView(m_browser->Widget(), QString::fromUtf8(message.Field(8)));
    m_window->SetView(m_browser->Widget());
    m_window->show();
    if (m_pageWaiting)
        m_browser->Load(m_page, m_signUpPage);
    m_pageWaiting = false;
    m_channel.Send(CBrowserMessage::Ready,
                   {QByteArray::number(static_cast<qulonglong>(m_window->winId()))});
}

void CBrowserHost::SetProxy(const CBrowserMessage& message)
{
    if (message.Field(0) != "http")
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
        return;
    }
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QString::fromUtf8(message.Field(1)),
                      static_cast<quint16>(message.Field(2).toUInt()),
                      QString::fromUtf8(message.Field(3)), QString::fromUtf8(message.Field(4))));
}

bool CBrowserHost::OnBeforeNavigate(const QString& url, bool formSubmission, bool byUser)
{
    // The view never leaves the page it was given: the client decides what
    // the navigation turns into.
    m_channel.Send(CBrowserMessage::Navigate,
                   {url.toUtf8(), formSubmission ? "1" : "0", byUser ? "1" : "0"});
    return false;
}

void CBrowserHost::OnFormSubmitted(const QString& action, const QString& method,
                                   const QByteArray& body)
{
    m_channel.Send(CBrowserMessage::FormSubmit, {action.toUtf8(), method.toUtf8(), body});
}

void CBrowserHost::OnFocusLeft(bool next)
{
    if (m_window)
        m_window->ReleaseKeyboard();
    m_channel.Send(CBrowserMessage::FocusLeave, {next ? "next" : "previous"});
}

void CBrowserHost::OnRendererGone(const QString& why, bool reloaded)
{
    m_channel.Send(CBrowserMessage::PageGone, {why.toUtf8(), reloaded ? "1" : "0"});
}

void CBrowserHost::OnPageLoaded(bool ok)
{
    m_channel.Send(CBrowserMessage::PageLoaded, {ok ? "1" : "0"});
}

} // namespace vesk::client
