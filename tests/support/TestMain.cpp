#include "support/CTestEnvironment.h"

#include <gmock/gmock.h>

// The HTTP library of the test servers is not built for the thread checker.
// Under connections that arrive at the same moment it reports copies and
// compares between the library's own worker threads, in its own code;
// those calls are left unchecked, the tests' and the system's code is not.
// The TLS library is not built for it either: its reads and writes on
// sockets whose making the checker did not see are taken for races with a
// later file that gets the same descriptor number. Only reports with one of
// its frames are dropped; its locks still order the other threads.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "called_from_lib:libcpp-httplib.so\n"
           "race:libcrypto.so.3\n";
}

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    vesk::test::CTestEnvironment::SetUp();
    const int rc = RUN_ALL_TESTS();
    vesk::test::CTestEnvironment::TearDown();
    return rc;
}
