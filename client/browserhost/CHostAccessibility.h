#pragma once

#include <QString>

class QWidget;

namespace vesk::client
{

// What a screen reader finds of the browser helper: its one window, the one
// placed inside the client's window, holding the web view and through it
// the page's own tree (document, texts, links, form fields). The toolkit
// alone would list only the web view's offscreen render window, which never
// shows and holds nothing, since the window inside the client's is a child
// window and not a top-level one.
class CHostAccessibility
{
public:
    // Installs the helper's application interface, before anything asks
    // for it; once per process.
    static void Install();
    // The window inside the client's, named by its accessible name.
    static void SetWindow(QWidget* window);
    // Names the web view and the widgets it makes to draw the page (which
    // take the keyboard focus, and come anew with each renderer), so that
    // the focus on the view is heard by name.
    static void NameView(QWidget* view, const QString& name);
};

} // namespace vesk::client
