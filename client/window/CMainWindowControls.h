#pragma once

#include <QObject>

#include <array>

class QWidget;

namespace vesk::client
{

class CButtonImage;
class CFocusChain;
class CHyperLinkImage;
class CHyperLinkText;
class CStaticImage;

// The main window's own controls, each in its place: the program image, the
// text links, the logo and the image buttons with their labels. They get
// their names for a screen reader and, with the page, their keyboard order;
// a click on a link or a button is reported as its command.
class CMainWindowControls : public QObject
{
    Q_OBJECT
public:
    // window: the parent of every control, which owns them.
    explicit CMainWindowControls(QWidget& window);

    // Makes the controls and loads their images; false when one did not load.
    bool Create();
    // Names the controls and the page and sets their keyboard order in
    // chain: the links, the page, the buttons, the logo. The children go
    // into the order they are seen, the program image first and the status
    // bar last.
    void SetUpKeyboardAndNames(QWidget& page, QWidget& statusBar, CFocusChain& chain);
    // The dividers between the text links and the frame around the page.
    void Paint(const QWidget& page) const;

Q_SIGNALS:
    void Command(int commandId);

private:
    void PlaceTextLinks(const QRect& update, const QRect& about, const QRect& help);

    QWidget& m_window;
    CStaticImage* m_programImage = nullptr; // child widgets: owned by the window
    CHyperLinkText* m_updateRegistration = nullptr;
    CHyperLinkText* m_about = nullptr;
    CHyperLinkText* m_help = nullptr;
    CHyperLinkImage* m_logo = nullptr;
    std::array<CButtonImage*, 10> m_buttons{};
};

} // namespace vesk::client
