#pragma once

#include <string>

namespace vesk::test
{

// The library's log file as a test sees it: Clear() before the step under
// test, Text() afterwards (the archives included, oldest first, in case the
// step made the log rotate).
class CTestLog
{
public:
    static void Clear();
    static std::string Text();
};

} // namespace vesk::test
