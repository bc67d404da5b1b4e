#pragma once

#include <QDialog>

class QPushButton;

namespace vesk::client
{

class CText;

// The About box: the version line, the maker's notice and OK, centred.
class CAboutWindow : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutWindow(QWidget* parent = nullptr);

    QString VersionLine() const;
    QString NoticeLine() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CText* m_version; // owned by the dialog
    CText* m_notice;  // owned by the dialog
    QPushButton* m_ok;
};

} // namespace vesk::client
