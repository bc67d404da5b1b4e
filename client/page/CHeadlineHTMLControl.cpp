#include "page/CHeadlineHTMLControl.h"

#include "CClientTrace.h"
#include "ClientIds.h"
#include "diagnostics/CVeskException.h"
#include "diagnostics/CVeskLogger.h"
#include "keyboard/CEmbeddedKeyboard.h"
#include "keyboard/CKeyboardFocus.h"
#include "links/CExternalBrowser.h"
#include "page/CBrowserChannel.h"
#include "page/CBrowserProcess.h"
#include "page/CNavigationPolicy.h"
#include "page/CPageSecurityPolicy.h"
#include "text/CClientStrings.h"
#include "text/CTranslation.h"

#include <QFocusEvent>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QResizeEvent>
#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>
#include <vector>

namespace vesk::client
{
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

// The live controls, for proxy changes.
std::vector<CHeadlineHTMLControl*>& Controls()
{
    static std::vector<CHeadlineHTMLControl*> controls;
    return controls;
}

QByteArray Number(int n)
{
    return QByteArray::number(n);
}

std::string FromSlot(const std::string& text, std::string::size_type from)
{
    const auto slash = text.find('/', from);
    return slash == std::string::npos ? text : text.substr(slash);
}
} // namespace

CHeadlineHTMLControl::CHeadlineHTMLControl(vesk::common::EngineAccessor engine, QWidget* parent)
    : QWidget(parent), m_engine(engine), m_process(std::make_unique<CBrowserProcess>()),
      m_keyboard(std::make_unique<CEmbeddedKeyboard>(*this)),
      m_links(std::make_unique<CLinkSessionLookup>(engine))
{
    connect(m_links.get(), &CLinkSessionLookup::Answered, this,
            &CHeadlineHTMLControl::OnLinkAnswered);
    m_releaseTimer.setSingleShot(true);
    m_releaseTimer.setInterval(ReleaseDelay());
    connect(&m_releaseTimer, &QTimer::timeout, this, &CHeadlineHTMLControl::ReleaseBrowser);
    connect(m_process.get(), &CBrowserProcess::Received, this,
            &CHeadlineHTMLControl::OnBrowserMessage);
    connect(m_process.get(), &CBrowserProcess::Ended, this, &CHeadlineHTMLControl::OnBrowserEnded);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    // The stand-in for the page in the window's Tab chain.
    setFocusPolicy(Qt::StrongFocus);
    Controls().push_back(this);
}

CHeadlineHTMLControl::~CHeadlineHTMLControl()
{
    std::erase(Controls(), this);
}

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
    if (!CBrowserProcess::IsAvailable())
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
    const CPageSecurityPolicy::Kind kind = CPageSecurityPolicy::KindOf(m_navigationMode);
    m_shownPage = CPageSecurityPolicy::Prepare(
        m_page, kind, CPageSecurityPolicy::ServiceOrigins(m_engine().Settings()),
        m_engine().Settings().GetImagesFolder());
    m_signUpPage = kind == CPageSecurityPolicy::SignUpForm;
    m_refusalLogged = false;
    SendPage();
}

void CHeadlineHTMLControl::SendPage()
{
    m_process->Send(CBrowserMessage::Load,
                    {m_shownPage, m_signUpPage ? QByteArrayLiteral("form") : QByteArray()});
}

void CHeadlineHTMLControl::OnPageLoaded(bool ok)
{
    CClientTrace::Write(QStringLiteral("page loaded ok=%1").arg(ok ? 1 : 0));
}

void CHeadlineHTMLControl::ApplyProxySettings(const vesk::common::IClientSettings& settings)
{
    const vesk::common::IClientSettings::SProxy config = settings.GetProxy();
    if (!config.use)
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
    }
    else
    {
        QNetworkProxy proxy(QNetworkProxy::HttpProxy, QString::fromStdString(config.address),
                            QString::fromStdString(config.port).toUShort(),
                            QString::fromStdString(config.userID),
                            QString::fromStdString(config.password));
        QNetworkProxy::setApplicationProxy(proxy);
    }
    for (CHeadlineHTMLControl* control : Controls())
        control->SendProxy();
}

void CHeadlineHTMLControl::SendProxy()
{
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    m_process->Send(CBrowserMessage::Proxy,
                    {proxy.type() == QNetworkProxy::HttpProxy ? "http" : "default",
                     proxy.hostName().toUtf8(), Number(proxy.port()), proxy.user().toUtf8(),
                     proxy.password().toUtf8()});
}

void CHeadlineHTMLControl::SetNavigationMode(int mode)
{
    // The helper cancels and reports every navigation in every mode; the
    // mode decides here what becomes of it.
    m_navigationMode = mode;
}

void CHeadlineHTMLControl::SendSize()
{
    m_process->Send(CBrowserMessage::Resize, {Number(width()), Number(height())});
}

bool CHeadlineHTMLControl::HasBrowser() const
{
    return m_process->IsRunning();
}

qint64 CHeadlineHTMLControl::BrowserProcessId() const
{
    return m_process->ProcessId();
}

void CHeadlineHTMLControl::EnsureBrowser()
{
    m_releaseTimer.stop();
    if (!m_ready)
        return;
    if (m_process->IsRunning())
    {
        // A helper that hangs is ended here and started again.
        m_process->Check();
        // A page whose renderer died too often was left; a show tries again.
        if (std::exchange(m_pageLost, false))
            SendPage();
        return;
    }
    m_browserReady = false;
    m_pageLost = false;
    if (!m_process->Start())
        return;
    const vesk::common::IClientSettings& config = m_engine().Settings();
    ApplyProxySettings(config);
    std::string caBundle = config.GetCABundle();
    if (!caBundle.empty() && caBundle.front() != '/')
        caBundle = config.GetProgramPath() + "/" + caBundle;
    m_process->Send(CBrowserMessage::Start,
                    {QByteArray::number(static_cast<qulonglong>(winId())), Number(width()),
                     Number(height()), QByteArray::fromStdString(config.GetImagesFolder()),
                     CPageSecurityPolicy::ServiceOrigins(config).join(QLatin1Char(' ')).toUtf8(),
                     QByteArray::fromStdString(caBundle), CTranslation::Current().toUtf8(),
                     window()->windowTitle().toUtf8(), accessibleName().toUtf8()});
    SendPage();
}

void CHeadlineHTMLControl::ReleaseBrowser()
{
    if (isVisible())
        return;
    m_browserReady = false;
    m_keyboard->SetWindow(0);
    m_process->Stop();
}

void CHeadlineHTMLControl::OnBrowserEnded(bool unanswered)
{
    // The page is gone with the helper. While the window shows, one that
    // died is started again at once, a few times a minute at most, so that
    // a page that kills it cannot keep the client busy (then the next show
    // starts one); one that hung was found out by a show and is replaced
    // for it.
    m_browserReady = false;
    m_keyboard->SetWindow(0);
    update();
    if (isVisible() && (unanswered || m_restarts.Take()))
        EnsureBrowser();
}

void CHeadlineHTMLControl::OnRendererGone(const QString& why, bool reloaded)
{
    CVeskLogger("CHeadlineHTMLControl::OnRendererGone", vesk::common::SeverityWarning)
        .LogEvent("The page's renderer %s; %s", qPrintable(why),
                  reloaded ? "the page is loaded again"
                           : "it ended too often to load the page again now");
    CClientTrace::Write(QStringLiteral("browser renderer gone: ") + why);
    m_pageLost = !reloaded;
}

void CHeadlineHTMLControl::OnBrowserMessage(const CBrowserMessage& message)
{
    switch (message.kind)
    {
    case CBrowserMessage::Ready:
        m_browserReady = true;
        m_keyboard->SetWindow(static_cast<WId>(message.Field(0).toULongLong()));
        if (hasFocus())
            GiveFocusToPage(Qt::OtherFocusReason);
        break;
    case CBrowserMessage::Navigate:
        OnBeforeNavigate(QString::fromUtf8(message.Field(0)), message.Field(1) == "1",
                         message.Field(2) == "1");
        break;
    case CBrowserMessage::FormSubmit:
        OnFormSubmitted(QString::fromUtf8(message.Field(0)), QString::fromUtf8(message.Field(1)),
                        message.Field(2));
        break;
    case CBrowserMessage::PageLoaded:
        OnPageLoaded(message.Field(0) == "1");
        break;
    case CBrowserMessage::FocusLeave:
        OnFocusLeft(message.Field(0) == "next");
        break;
    case CBrowserMessage::PageGone:
        OnRendererGone(QString::fromUtf8(message.Field(0)), message.Field(1) == "1");
        break;
    case CBrowserMessage::FocusTaken:
        // The click was on this window: it takes the X focus if it has not
        // got it, and keeps it while the page has the keyboard. It may count
        // as inactive until then: its focus widget is set all the same and
        // has the focus when the window has it again.
        if (!window()->isActiveWindow())
            CKeyboardFocus::Give(window());
        if (window()->focusWidget() != this)
        {
            m_focusFromPage = true;
            setFocus(Qt::MouseFocusReason);
            m_focusFromPage = false;
        }
        m_keyboard->FocusIn("current");
        break;
    default:
        break;
    }
}

void CHeadlineHTMLControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    EnsureBrowser();
}

void CHeadlineHTMLControl::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_process->IsRunning())
        m_releaseTimer.start();
}

void CHeadlineHTMLControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    SendSize();
}

void CHeadlineHTMLControl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (!m_focusFromPage)
        GiveFocusToPage(event->reason());
}

void CHeadlineHTMLControl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    m_keyboard->FocusOut();
}

void CHeadlineHTMLControl::GiveFocusToPage(Qt::FocusReason reason)
{
    if (!m_browserReady)
        return;
    const char* where = reason == Qt::TabFocusReason       ? "first"
                        : reason == Qt::BacktabFocusReason ? "last"
                                                           : "current";
    CClientTrace::Write(QStringLiteral("browser focus in ") + QLatin1String(where));
    m_process->Send(CBrowserMessage::Focus, {where});
    m_keyboard->FocusIn(where);
}

void CHeadlineHTMLControl::OnFocusLeft(bool next)
{
    CClientTrace::Write(QStringLiteral("browser focus left ") +
                        (next ? QStringLiteral("next") : QStringLiteral("previous")));
    if (window()->focusWidget() != this)
        return;
    m_keyboard->FocusOut();
    m_focusFromPage = true;
    // The keyboard comes back to this window first, so that the next widget
    // gets its focus-in as the window's own.
    CKeyboardFocus::Give(window());
    focusNextPrevChild(next);
    m_focusFromPage = false;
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

bool CHeadlineHTMLControl::OnBeforeNavigate(const QString& url, bool formSubmission, bool byUser)
{
    // The engine is called from the event loop, not from inside the web
    // engine's navigation callback: the session exchange blocks and the
    // message boxes run a loop of their own.
    switch (CNavigationPolicy::Decide(m_navigationMode, formSubmission, byUser))
    {
    case CNavigationPolicy::Poll:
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
        break;
    case CNavigationPolicy::OpenLink:
        QMetaObject::invokeMethod(
            this, [this, url] { OpenHeadlineLink(url); }, Qt::QueuedConnection);
        break;
    case CNavigationPolicy::Refuse:
        LogRefused(url);
        break;
    case CNavigationPolicy::Nothing:
        // The form itself arrives through OnFormSubmitted.
        break;
    }
    return false;
}

void CHeadlineHTMLControl::LogRefused(const QString& url)
{
    // Once per page: a page that keeps trying cannot fill the log.
    if (std::exchange(m_refusalLogged, true))
        return;
    CVeskLogger log("CHeadlineHTMLControl::OnBeforeNavigate", vesk::common::SeverityWarning);
    log.LogEvent("Navigation not started by the user, cancelled: %s",
                 qPrintable(CExternalBrowser::Printable(url)));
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
                              tr("Error navigating html control."));
    }
}

void CHeadlineHTMLControl::OpenHeadlineLink(const QString& url)
{
    if (!CExternalBrowser::CheckWebAddress(url, "CHeadlineHTMLControl::OpenHeadlineLink"))
        return;
    // Only the service's and the configured links' hosts get a session.
    if (!m_sessionHosts)
        m_sessionHosts = CLinkSessionHosts::Configured(m_engine());
    if (!m_sessionHosts->Carries(url))
    {
        CExternalBrowser::OpenWebAddress(url);
        return;
    }
    // The link opens when the service's answer comes; a second click on it
    // meanwhile is not a second exchange.
    m_links->Start(CInternetRequest::HEADLINE_LINK, url);
}

void CHeadlineHTMLControl::OnLinkAnswered(const CLinkSessionLookup::SAnswer& answer)
{
    if (answer.error)
    {
        try
        {
            std::rethrow_exception(answer.error);
        }
        catch (...)
        {
            CVeskLogger("CHeadlineHTMLControl::OnBeforeNavigate")
                .LogException("Error navigating html control.");
        }
        QMessageBox::critical(window(), CClientStrings::Get(CClientStrings::Title),
                              tr("Error navigating html control."));
        return;
    }
    if (!answer.address.isEmpty())
    {
        CExternalBrowser::OpenWebAddress(answer.address);
        return;
    }
    QMessageBox::warning(window(), CClientStrings::Get(CClientStrings::Title),
                         CClientStrings::Get(CClientStrings::UnableToConnect));
    Q_EMIT LinkUnavailable();
}

} // namespace vesk::client
