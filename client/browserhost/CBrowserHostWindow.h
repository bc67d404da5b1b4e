#pragma once

#include <QByteArray>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace vesk::client
{

// The helper's window: placed inside the client's control window, it holds
// the web view, which has the keyboard when the client says so (XEmbed
// focus messages and the keys it sends on) or when the page is clicked.
class CBrowserHostWindow : public QWidget
{
    Q_OBJECT
public:
    CBrowserHostWindow(WId container, const QSize& size);
    ~CBrowserHostWindow() override;

    void SetView(QWidget* view);
    // Gives the view the keyboard; where is "first" or "last" when Tab or
    // Shift+Tab brought it, "current" otherwise.
    void Focus(const QByteArray& where);
    // The keyboard goes back to the client: keys under the pointer go to
    // the client's window from now on.
    void ReleaseKeyboard();

Q_SIGNALS:
    // The view has the keyboard and its first (or last) element should take it.
    void ElementFocusWanted(bool first);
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
    QWidget* m_view = nullptr;
    QByteArray m_pendingFocus;
};

} // namespace vesk::client
