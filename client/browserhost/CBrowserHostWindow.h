#pragma once

#include <QWidget>
#include <QWindow>

#include <memory>

namespace vesk::client
{

// The helper's window: placed inside the client's control window, it holds
// the web view between two focus stops that only notice Tab leaving the
// page, and takes the keyboard from the client when asked or clicked.
class CBrowserHostWindow : public QWidget
{
    Q_OBJECT
public:
    CBrowserHostWindow(WId container, const QSize& size);
    ~CBrowserHostWindow() override;

    // Places the view and puts it between the focus stops.
    void SetView(QWidget* view);
    // Gives the page the keyboard: "first" or "last" element as Tab and
    // Shift+Tab reach it, or "current".
    void Focus(const QByteArray& where);

Q_SIGNALS:
    // Tab left the page forwards (next) or Shift+Tab backwards.
    void FocusLeft(bool next);
    // The user clicked into the page.
    void FocusTaken();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void TakeKeyboard();
    void ApplyFocus();

    std::unique_ptr<QWindow> m_container;
    QWidget* m_before;
    QWidget* m_after;
    QWidget* m_view = nullptr;
    Qt::FocusReason m_pendingReason = Qt::OtherFocusReason;
    bool m_focusPending = false;
};

} // namespace vesk::client
