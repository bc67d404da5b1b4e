#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QPointer>
#include <QWidget>

namespace vesk::client
{

// Hands the keyboard to the browser helper's window embedded in a control
// as XEmbed does: the client's window keeps the X focus, the embedded
// window is told that it has the focus (XEMBED_WINDOW_ACTIVATE and
// XEMBED_FOCUS_IN) and every key the control would get is sent on to it.
// A window manager that does not let one process move the X focus into
// another process's window (the XWayland ones of wlroots compositors) has
// nothing to undo then.
class CEmbeddedKeyboard : public QAbstractNativeEventFilter
{
public:
    explicit CEmbeddedKeyboard(QWidget& control);
    ~CEmbeddedKeyboard() override;
    CEmbeddedKeyboard(const CEmbeddedKeyboard&) = delete;
    CEmbeddedKeyboard& operator=(const CEmbeddedKeyboard&) = delete;

    // The embedded window (0: none). Off X11 nothing is sent or passed on.
    void SetWindow(WId window);
    // The embedded window has the keyboard from now on; where is "first",
    // "last" or "current", as Tab, Shift+Tab or anything else brought it.
    void FocusIn(const QByteArray& where);
    // The keyboard is back with the client.
    void FocusOut();
    bool HasFocus() const { return m_focused; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void SendMessage(quint32 message, quint32 detail) const;

    QPointer<QWidget> m_control;
    quint32 m_window = 0;
    quint32 m_atom = 0;
    bool m_focused = false;
};

} // namespace vesk::client
