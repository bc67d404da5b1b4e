#pragma once

#include <QString>

#include <functional>

namespace vesk::test
{

// The QApplication of a client unit test, on the offscreen platform, with
// the web view left out (the browser helper is a dummy) and the client's
// trace written to a file of the test's temporary tree.
class CClientTestApp
{
public:
    static void Ensure();
    static void ProcessEvents();
    // Handles events until done() holds, for at most timeoutMs; done().
    static bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000);
    static QString TracePath();
    static QString Trace();
};

} // namespace vesk::test
