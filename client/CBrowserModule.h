#pragma once

#include <QString>

namespace vesk::client
{

// Where the headline browser module is: the helper process loads it.
class CBrowserModule
{
public:
    // The module's file: $VESK_BROWSER_MODULE, or libVeskBrowser.so beside
    // the program.
    static QString FileName();
    static bool IsAvailable();
};

} // namespace vesk::client
