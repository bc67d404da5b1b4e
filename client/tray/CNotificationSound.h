#pragma once

#include <QObject>

#include <memory>

class QSoundEffect;

namespace vesk::client
{

// The short chime for new headlines, played without waiting. The audio
// back end is brought up on the first play only.
class CNotificationSound : public QObject
{
    Q_OBJECT
public:
    explicit CNotificationSound(QObject* parent = nullptr);
    ~CNotificationSound() override;

    void Play();

private:
    void OnStatusChanged();

    std::unique_ptr<QSoundEffect> m_effect;
};

} // namespace vesk::client
