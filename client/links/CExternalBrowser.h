#pragma once

#include <QString>

namespace vesk::client
{

// Opens addresses in the user's default web browser through xdg-open, the
// address as its one argument and no shell in between.
class CExternalBrowser
{
public:
    // Web addresses only (http and https); false for anything else or
    // when the opener cannot be started.
    static bool OpenWebAddress(const QString& url);
    // One of the program's own local files (the manual).
    static bool OpenLocalFile(const QString& path);
    static bool IsWebAddress(const QString& url);
    // IsWebAddress, logging a Warning "Not a web address, not opened" under
    // the caller's name when it is not one.
    static bool CheckWebAddress(const QString& url, const char* caller);
    // An address as it may go into the log: no control characters, at most
    // a few hundred characters, "(empty)" for none.
    static QString Printable(const QString& url);

private:
    static bool Launch(const QString& argument);
};

} // namespace vesk::client
