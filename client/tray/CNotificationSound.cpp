#include "tray/CNotificationSound.h"

#include "CClientResources.h"
#include "CClientTrace.h"
#include "diagnostics/CVeskLogger.h"

#include <QSoundEffect>

namespace vesk::client
{

CNotificationSound::CNotificationSound(QObject* parent) : QObject(parent) {}

CNotificationSound::~CNotificationSound() = default;

void CNotificationSound::Play()
{
    CClientTrace::Write(QStringLiteral("sound"));
    if (!m_effect)
    {
        m_effect = std::make_unique<QSoundEffect>();
        connect(m_effect.get(), &QSoundEffect::statusChanged, this,
                &CNotificationSound::OnStatusChanged);
        m_effect->setSource(CClientResources::NotificationSound());
    }
    m_effect->play();
}

void CNotificationSound::OnStatusChanged()
{
    if (m_effect->status() != QSoundEffect::Error)
        return;
    vesk::common::CVeskLogger log("CMainWindow::OnHeadlineChange");
    log.LogEvent("PlaySound() failed. GetLastError() returned %d",
                 static_cast<int>(m_effect->status()));
}

} // namespace vesk::client
