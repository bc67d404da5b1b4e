#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <optional>

class QWidget;

namespace vesk::client
{

// Brings the window forward for a later start of the program. A window
// manager that guards against windows stealing the focus lets a window
// come forward only for a recent user action: the launcher's startup id
// carries its time (the "_TIME" suffix), which goes with the activation
// request, and the launcher's startup feedback is ended with it. Where the
// desktop still does not give the window the focus (some only mark it as
// urgent), the log says so and the window asks for attention.
class CWindowActivation : public QObject
{
    Q_OBJECT
public:
    explicit CWindowActivation(QWidget& window);

    // The window is shown already; startupId may be empty.
    void Activate(const QString& startupId);

    // The X server time of a startup id, when it carries one.
    static std::optional<std::uint32_t> StartupTime(const QString& startupId);

private:
    void Check();

    QWidget& m_window;
    QString m_startupId;
};

} // namespace vesk::client
