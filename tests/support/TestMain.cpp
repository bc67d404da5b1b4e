#include "support/CTestEnvironment.h"

#include <gmock/gmock.h>

// The HTTP library of the test servers is not built for the thread checker.
// Under connections that arrive at the same moment it reports copies and
// compares between the library's own worker threads, in its own code;
// those calls are left unchecked, the tests' and the system's code is not.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "called_from_lib:libcpp-httplib.so\n";
}

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    vesk::test::CTestEnvironment::SetUp();
    const int rc = RUN_ALL_TESTS();
    vesk::test::CTestEnvironment::TearDown();
    return rc;
}
