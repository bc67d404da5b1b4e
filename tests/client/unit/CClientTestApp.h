#pragma once

#include <QString>

namespace vesk::test
{

// The QApplication of a client unit test, on the offscreen platform, with
// the web view left out (the browser module is a dummy) and the client's
// trace written to a file of the test's temporary tree.
class CClientTestApp
{
public:
    static void Ensure();
    static void ProcessEvents();
    static QString TracePath();
    static QString Trace();
};

} // namespace vesk::test
