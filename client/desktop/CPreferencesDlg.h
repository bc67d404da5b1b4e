#pragma once

#include <QDialog>

class QCheckBox;

namespace vesk::client
{

// The small preferences dialog: whether VESK! starts with the desktop
// session. OK applies the switch, Cancel and Escape leave it.
class CPreferencesDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CPreferencesDlg(QWidget* parent = nullptr);

    // False when OK was pressed and the switch could not be applied.
    bool Applied() const { return m_applied; }

private:
    void Save();

    QCheckBox* m_autostart; // owned by the dialog
    bool m_applied = true;
};

} // namespace vesk::client
