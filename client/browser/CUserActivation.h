#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace vesk::client
{

// Whether the user has just acted on the view: a click, or Return, Enter
// or Space, that came from the window system into the view. Page script
// can fake neither. A link the page follows counts as the user's only
// right after such an action, and uses it up.
class CUserActivation : public QObject
{
    Q_OBJECT
public:
    // How long after the action it counts.
    static constexpr qint64 WindowMs = 3000;

    CUserActivation();
    ~CUserActivation() override;

    void Watch(QWidget* view);
    bool IsRecent() const;
    // IsRecent, and the action cannot count for anything else.
    bool Consume();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_view;
    QElapsedTimer m_since;
};

} // namespace vesk::client
