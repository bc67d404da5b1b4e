#include "diagnostics/CVeskException.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

using vesk::common::CVeskException;

TEST(VeskExceptionTest, MessageIsTheFormattedTextOfAnyLength)
{
    const std::string longText(20000, 'z');
    EXPECT_STREQ(CVeskException("%s %d%%", "at", 5).what(), "at 5%");
    EXPECT_STREQ(CVeskException(std::string("plain %d")).what(), "plain %d");
    EXPECT_EQ(CVeskException("%s.", longText.c_str()).what(), longText + ".");
    EXPECT_STREQ(CVeskException("%s", "").what(), "");
}

TEST(VeskExceptionTest, CopyAssignAndSwapCarryTheMessage)
{
    CVeskException a("first %d", 1);
    const CVeskException copy(a);
    EXPECT_STREQ(copy.what(), "first 1");

    CVeskException b(std::string("second"));
    b = a;
    EXPECT_STREQ(b.what(), "first 1");
    EXPECT_STREQ(a.what(), "first 1");
    b = *&b;
    EXPECT_STREQ(b.what(), "first 1");

    CVeskException c(std::string("third"));
    a.swap(c);
    EXPECT_STREQ(a.what(), "third");
    EXPECT_STREQ(c.what(), "first 1");
}

TEST(VeskExceptionTest, CaughtAsStdException)
{
    try
    {
        throw CVeskException("thrown %s", "here");
    }
    catch (const std::exception& e)
    {
        EXPECT_STREQ(e.what(), "thrown here");
    }
}
