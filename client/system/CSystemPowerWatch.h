#pragma once

#include <QObject>

namespace vesk::client
{

// Follows the system's sleep through the login manager's PrepareForSleep
// signal on the system bus. Only the login manager can send it there (the
// bus gives its well-known name to it alone); without a system bus or login
// manager nothing is followed. Resumed comes on each wake.
class CSystemPowerWatch : public QObject
{
    Q_OBJECT
public:
    explicit CSystemPowerWatch(QObject* parent = nullptr);

signals:
    void Resumed();

private slots:
    void OnPrepareForSleep(bool start);
};

} // namespace vesk::client
