#include "CHeadlineHTMLControl.h"

#include "CBrowserModule.h"
#include "CClientStrings.h"
#include "CClientTrace.h"
#include "CExternalBrowser.h"
#include "ClientIds.h"
#include "config/CConfiguration.h"
#include "diagnostics/CVeskException.h"
#include "diagnostics/CVeskLogger.h"

#include <QMessageBox>
#include <QNetworkProxy>
#include <QResizeEvent>
#include <algorithm>
#include <cctype>

namespace vesk::client
{
using vesk::common::CConfiguration;
using vesk::common::CInternetRequest;
using vesk::common::CVeskException;
using vesk::common::CVeskLogger;

namespace
{
bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b)
                      {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

std::string FromSlot(const std::string& text, std::string::size_type from)
{
    const auto slash = text.find('/', from);
    return slash == std::string::npos ? text : text.substr(slash);
}
} // namespace

CHeadlineHTMLControl::CHeadlineHTMLControl(vesk::common::EngineAccessor engine, QWidget* parent)
    : QWidget(parent), m_engine(engine)
{
    m_releaseTimer.setSingleShot(true);
    m_releaseTimer.setInterval(ReleaseDelay());
    connect(&m_releaseTimer, &QTimer::timeout, this, &CHeadlineHTMLControl::ReleaseBrowser);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
}

CHeadlineHTMLControl::~CHeadlineHTMLControl() = default;

int CHeadlineHTMLControl::ReleaseDelay()
{
    bool ok = false;
    const int configured = qEnvironmentVariableIntValue("VESK_BROWSER_RELEASE_MS", &ok);
    return ok && configured >= 0 ? configured : 30000;
}

bool CHeadlineHTMLControl::Create(const QRect& rect, int id)
{
    m_id = id;
    setObjectName(QStringLiteral("headlineControl"));
    setGeometry(rect);
    if (!CBrowserModule::IsAvailable())
        return false;
    QMetaObject::invokeMethod(this, &CHeadlineHTMLControl::OnReady, Qt::QueuedConnection);
    return true;
}

void CHeadlineHTMLControl::OnReady()
{
    if (m_ready)
        return;
    m_ready = true;
    Q_EMIT Initialized(m_id);
}

void CHeadlineHTMLControl::Load(const std::string& html)
{
    if (!m_ready)
    {
        CVeskException e("attempt to load headline control before initialization completed");
        CVeskLogger("CHeadlineHTMLControl::Load").LogEvent(e);
        throw e;
    }
    m_page = html;
    if (m_browser)
        m_browser->Load(QByteArray::fromStdString(m_page));
}

void CHeadlineHTMLControl::OnPageLoaded(bool ok)
{
    CClientTrace::Write(QStringLiteral("page loaded ok=%1").arg(ok ? 1 : 0));
}

void CHeadlineHTMLControl::ApplyProxySettings()
{
    const CConfiguration& config = CConfiguration::Instance();
    if (!config.GetUseProxy())
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
        return;
    }
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, QString::fromStdString(config.GetProxyAddress()),
                        QString::fromStdString(config.GetProxyPort()).toUShort(),
                        QString::fromStdString(config.GetProxyUserID()),
                        QString::fromStdString(config.GetProxyPassword()));
    QNetworkProxy::setApplicationProxy(proxy);
}

void CHeadlineHTMLControl::EnsureBrowser()
{
    m_releaseTimer.stop();
    if (m_browser || !m_ready)
        return;
    IHeadlineBrowserFactory* factory = CBrowserModule::Factory();
    if (factory == nullptr)
        return;
    ApplyProxySettings();
    CHeadlineBrowserSettings settings;
    settings.imagesFolder = QString::fromStdString(CConfiguration::Instance().GetImagesFolder());
    m_browser = factory->Create(this, *this, settings);
    QWidget* view = m_browser->Widget();
    view->setGeometry(rect());
    view->show();
    m_browser->Load(QByteArray::fromStdString(m_page));
}

void CHeadlineHTMLControl::ReleaseBrowser()
{
    if (isVisible())
        return;
    m_browser.reset();
}

void CHeadlineHTMLControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    EnsureBrowser();
}

void CHeadlineHTMLControl::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_browser)
        m_releaseTimer.start();
}

void CHeadlineHTMLControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_browser)
        m_browser->Widget()->setGeometry(rect());
}

std::string CHeadlineHTMLControl::ResourcePart(const std::string& target)
{
    const auto control = std::find_if(target.begin(), target.end(),
                                      [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    const std::string text(target.begin(), control);
    if (!text.empty() && text.front() == '/')
        return text;
    if (text.size() >= 9 && StartsWithNoCase(text, "https://"))
        return FromSlot(text, 8);
    if (text.size() >= 8 && StartsWithNoCase(text, "http://"))
        return FromSlot(text, 7);
    return FromSlot(text, 0);
}

bool CHeadlineHTMLControl::OnBeforeNavigate(const QString& url, bool)
{
    // The engine is called from the event loop, not from inside the web
    // engine's navigation callback: the session exchange blocks and the
    // message boxes run a loop of their own.
    switch (m_navigationMode)
    {
    case NavRegisterFormCommError:
    case NavConfirmInstallCommError:
        QMetaObject::invokeMethod(
            this,
            [this]
            {
                try
                {
                    m_engine().PollServer();
                }
                catch (...)
                {
                    CVeskLogger("CHeadlineHTMLControl::OnBeforeNavigate")
                        .LogException("Error navigating html control.");
                }
            },
            Qt::QueuedConnection);
        return false;
    case NavRegistrationForm:
        // The form itself arrives through OnFormSubmitted.
        return false;
    case NavHeadlines:
        QMetaObject::invokeMethod(
            this, [this, url] { OpenHeadlineLink(url); }, Qt::QueuedConnection);
        return false;
    default:
        return true;
    }
}

void CHeadlineHTMLControl::OnFormSubmitted(const QString& action, const QString& method,
                                           const QByteArray& body)
{
    if (m_navigationMode != NavRegistrationForm || method != QLatin1String("post"))
        return;
    QMetaObject::invokeMethod(
        this, [this, action, body] { SubmitForm(action, body); }, Qt::QueuedConnection);
}

void CHeadlineHTMLControl::SubmitForm(const QString& action, const QByteArray& body)
{
    try
    {
        const std::string resource = ResourcePart(action.toStdString());
        if (resource.empty())
            return;
        const std::string postData(body.constData(), qstrnlen(body.constData(), body.size()));
        m_engine().ConfirmInstallation(resource, postData,
                                       "Content-Type: application/x-www-form-urlencoded\r\n");
    }
    catch (...)
    {
        CVeskLogger("CHeadlineHTMLControl::OnBeforeNavigate")
            .LogException("Error navigating html control.");
        QMessageBox::critical(window(), CClientStrings::Get(CClientStrings::Title),
                              QStringLiteral("Error navigating html control."));
    }
}

void CHeadlineHTMLControl::OpenHeadlineLink(const QString& url)
{
    try
    {
        const std::string link = m_engine().GetInternetRequestURLWithSessionID(
            CInternetRequest::HEADLINE_LINK, url.toStdString());
        if (!link.empty())
        {
            CExternalBrowser::OpenWebAddress(QString::fromStdString(link));
            return;
        }
        QMessageBox::warning(window(), CClientStrings::Get(CClientStrings::Title),
                             CClientStrings::Get(CClientStrings::UnableToConnect));
        Q_EMIT LinkUnavailable();
    }
    catch (...)
    {
        CVeskLogger("CHeadlineHTMLControl::OnBeforeNavigate")
            .LogException("Error navigating html control.");
        QMessageBox::critical(window(), CClientStrings::Get(CClientStrings::Title),
                              QStringLiteral("Error navigating html control."));
    }
}

} // namespace vesk::client
