// The administration credentials file and the check of a request's token.

#include "support/CTestEnvironment.h"

#include "alert-service/CAdminCredentials.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace vesk::test
{
namespace
{
using service::CAdminCredentials;

std::string Write(const std::string& name, const std::string& text,
                  std::filesystem::perms perms = std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_write)
{
    const std::string path = CTestEnvironment::Root() + "/" + name;
    CTestEnvironment::WriteFile(path, text);
    std::filesystem::permissions(path, perms, std::filesystem::perm_options::replace);
    return path;
}

TEST(AdminCredentialsTest, ATokenNamesItsOwnerAndNothingElsePasses)
{
    const CAdminCredentials credentials = CAdminCredentials::Load(
        Write("ok", "# operators\nops:0123456789abcdef\n\n  web:fedcba9876543210xyz  \n"));
    EXPECT_EQ("ops", credentials.Check("Bearer 0123456789abcdef"));
    EXPECT_EQ("web", credentials.Check("Bearer fedcba9876543210xyz"));
    for (const char* wrong :
         {"", "Bearer ", "Bearer 0123456789abcde", "Bearer 0123456789abcdef0",
          "bearer 0123456789abcdef", "Basic b3BzOjAxMjM0NTY3ODlhYmNkZWY=", "0123456789abcdef"})
        EXPECT_EQ(std::nullopt, credentials.Check(wrong)) << wrong;
}

TEST(AdminCredentialsTest, AFileOthersCanReadOrWithAMistakeIsRefusedWithItsLine)
{
    const auto reason = [](const std::string& path)
    {
        try
        {
            CAdminCredentials::Load(path);
        }
        catch (const std::runtime_error& error)
        {
            return std::string(error.what());
        }
        return std::string("loaded");
    };
    using std::filesystem::perms;
    EXPECT_THAT(reason(Write("shared", "ops:0123456789abcdef\n",
                             perms::owner_read | perms::owner_write | perms::group_read)),
                ::testing::HasSubstr("chmod 600"));
    EXPECT_THAT(reason(Write("short", "ops:0123456789abcdef\nweb:short\n")),
                ::testing::HasSubstr("short:2: the token is shorter than 16"));
    EXPECT_THAT(reason(Write("nocolon", "0123456789abcdef\n")),
                ::testing::HasSubstr("nocolon:1: not NAME:TOKEN"));
    EXPECT_THAT(reason(Write("empty", "# nobody\n")), ::testing::HasSubstr("no credentials"));
    EXPECT_THAT(reason(CTestEnvironment::Root() + "/missing"),
                ::testing::HasSubstr("cannot be read"));
}

} // namespace
} // namespace vesk::test
