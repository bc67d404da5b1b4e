#include "support/CTestEnvironment.h"

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    vesk::test::CTestEnvironment::SetUp();
    const int rc = RUN_ALL_TESTS();
    vesk::test::CTestEnvironment::TearDown();
    return rc;
}
