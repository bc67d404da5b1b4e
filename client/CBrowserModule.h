#pragma once

#include <QString>

namespace vesk::client
{

class IHeadlineBrowserFactory;

// The headline browser module, loaded on first use and kept loaded: the
// web engine cannot be unloaded and started again in one process.
class CBrowserModule
{
public:
    // The module's file: $VESK_BROWSER_MODULE, or libVeskBrowser.so beside
    // the program.
    static QString FileName();
    static bool IsAvailable();
    // The factory; null when the module cannot be loaded (logged).
    static IHeadlineBrowserFactory* Factory();
    static bool IsLoaded();

private:
    // Chooses how the view draws and sets up the OpenGL context that the
    // web engine shares its contexts with, which it expects to exist
    // before it is loaded.
    // False when the context cannot be made (a platform without OpenGL):
    // the web engine would crash on its first view, so it is not loaded.
    static bool PrepareGraphics();
};

} // namespace vesk::client
