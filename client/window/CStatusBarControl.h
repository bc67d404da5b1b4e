#pragma once

#include <QStatusBar>

class QLabel;

namespace vesk::client
{

// The main window's status bar: one pane as wide as the window.
class CStatusBarControl : public QStatusBar
{
    Q_OBJECT
public:
    explicit CStatusBarControl(QWidget* parent = nullptr);

    void SetPaneText(const QString& text);
    QString PaneText() const;

private:
    QLabel* m_pane; // owned by the status bar
};

} // namespace vesk::client
