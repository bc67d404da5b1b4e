#include "page/CBrowserProcess.h"

#include "CClientTrace.h"
#include "desktop/CPlatformOptions.h"
#include "diagnostics/CVeskLogger.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace vesk::client
{
using vesk::common::CVeskLogger;

namespace
{
// How long an ended helper may take to quit by itself, then to terminate.
constexpr int QuitGraceMs = 2000;
constexpr int TerminateGraceMs = 3000;
// How long the client, when it ends, waits for a helper to quit, then to
// die once killed.
constexpr int ExitGraceMs = 1000;

class CDescriptor
{
public:
    explicit CDescriptor(int fd = -1) : m_fd(fd) {}
    ~CDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    int Get() const { return m_fd; }
    int Release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};
} // namespace

CBrowserProcess::CBrowserProcess(QObject* parent) : QObject(parent)
{
    m_answerTimer.setSingleShot(true);
    connect(&m_answerTimer, &QTimer::timeout, this,
            [this] { OnGone(QStringLiteral("does not answer"), true); });
}

CBrowserProcess::~CBrowserProcess()
{
    // The helpers end here, before their QProcess goes: the running one is
    // told by the end of its channel, and each is given a moment to quit,
    // then killed and waited for.
    if (m_process)
        Release(true);
    for (QProcess* process : findChildren<QProcess*>(Qt::FindDirectChildrenOnly))
    {
        process->disconnect();
        if (!process->waitForFinished(ExitGraceMs))
        {
            process->kill();
            process->waitForFinished(ExitGraceMs);
        }
        delete process;
    }
}

QString CBrowserProcess::ProgramFile()
{
    const QString configured = qEnvironmentVariable("VESK_BROWSER_HOST");
    if (!configured.isEmpty())
        return configured;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/VeskBrowserHost");
}

bool CBrowserProcess::IsAvailable()
{
    return QFileInfo(ProgramFile()).isFile();
}

int CBrowserProcess::AnswerTimeout()
{
    bool ok = false;
    const int configured = qEnvironmentVariableIntValue("VESK_BROWSER_ANSWER_MS", &ok);
    return ok && configured > 0 ? configured : 10000;
}

void CBrowserProcess::PreferX11()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

qint64 CBrowserProcess::ProcessId() const
{
    return m_process ? m_process->processId() : 0;
}

bool CBrowserProcess::Start()
{
    if (m_process)
        return true;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
    {
        CVeskLogger("CBrowserProcess::Start").LogEvent("Could not create the browser socket");
        return false;
    }
    CDescriptor ours(pair[0]);
    CDescriptor theirs(pair[1]);
    const int childEnd = theirs.Get();
    const pid_t client = ::getpid();
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    m_process->setInputChannelMode(QProcess::ForwardedInputChannel);
    // Runs in the child between fork and exec: only async-signal-safe calls.
    m_process->setChildProcessModifier(
        [childEnd, client]
        {
            ::fcntl(childEnd, F_SETFD, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != client)
                ::_exit(127);
        });
    connect(m_process.get(), &QProcess::finished, this,
            [this](int code, QProcess::ExitStatus status)
            {
                OnGone(status == QProcess::CrashExit ? QStringLiteral("crashed")
                                                     : QStringLiteral("ended (%1)").arg(code));
            });
    connect(m_process.get(), &QProcess::errorOccurred, this,
            [this](QProcess::ProcessError error)
            {
                if (error == QProcess::FailedToStart)
                    OnGone(QStringLiteral("could not start: ") + m_process->errorString());
            });
    // The helper draws on the display and platform the user gave the program.
    m_process->start(ProgramFile(),
                     QStringList{QStringLiteral("--channel"), QString::number(childEnd)}
                         << CPlatformOptions::Arguments());
    if (!m_process)
        return false; // failed to start, already reported
    m_channel = new CBrowserChannel(this);
    connect(m_channel, &CBrowserChannel::Received, this, &CBrowserProcess::OnMessage);
    connect(m_channel, &CBrowserChannel::Closed, this,
            [this] { OnGone(QStringLiteral("closed its channel")); });
    if (!m_channel->Open(ours.Release()))
    {
        OnGone(QStringLiteral("channel could not be opened"));
        return false;
    }
    CClientTrace::Write(QStringLiteral("browser helper started pid=%1").arg(ProcessId()));
    return true;
}

void CBrowserProcess::Check()
{
    if (!m_process || m_answerTimer.isActive())
        return;
    Send(CBrowserMessage::Ping, {QByteArray::number(++m_pings)});
    m_answerTimer.start(AnswerTimeout());
}

void CBrowserProcess::Send(quint8 kind, const QList<QByteArray>& fields)
{
    if (m_channel != nullptr)
        m_channel->Send(kind, fields);
}

void CBrowserProcess::OnMessage(const CBrowserMessage& message)
{
    if (message.kind == CBrowserMessage::Pong)
    {
        if (message.Field(0) == QByteArray::number(m_pings))
            m_answerTimer.stop();
        return;
    }
    Q_EMIT Received(message);
}

void CBrowserProcess::OnGone(const QString& why, bool unanswered)
{
    if (!m_process)
        return;
    CVeskLogger("CBrowserProcess").LogEvent("The browser helper %s", qPrintable(why));
    CClientTrace::Write(QStringLiteral("browser helper gone: ") + why);
    Release(false);
    Q_EMIT Ended(unanswered);
}

void CBrowserProcess::Stop()
{
    if (!m_process)
        return;
    CClientTrace::Write(QStringLiteral("browser helper stopped"));
    Release(true);
}

void CBrowserProcess::Release(bool ask)
{
    m_answerTimer.stop();
    if (m_channel != nullptr)
    {
        m_channel->disconnect(this);
        m_channel->Close();
        m_channel->deleteLater();
        m_channel = nullptr;
    }
    QProcess* process = m_process.release();
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning)
    {
        process->deleteLater();
        return;
    }
    // Kept as a child until it has ended, so that the client reaps it; one
    // still running when the client ends is killed by its QProcess.
    process->setParent(this);
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    if (!ask)
        process->kill();
    QTimer::singleShot(QuitGraceMs, process, [process] { process->terminate(); });
    QTimer::singleShot(QuitGraceMs + TerminateGraceMs, process, [process] { process->kill(); });
}

} // namespace vesk::client
