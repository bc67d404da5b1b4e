#include "protocol/CInternetAddress.h"

#include "support/CTestEnvironment.h"

#include <gtest/gtest.h>

using vesk::common::CInternetAddress;

namespace
{
struct SParseCase
{
    const char* url;
    const char* protocol;
    const char* domain;
    const char* resource;
    const char* query;
    const char* qualified;
};

class InternetAddressParse : public testing::TestWithParam<SParseCase>
{
};

TEST_P(InternetAddressParse, SplitsAndRebuilds)
{
    const SParseCase& c = GetParam();
    const CInternetAddress address(c.url);
    EXPECT_EQ(address.GetProtocol(), c.protocol);
    EXPECT_EQ(address.GetDomain(), c.domain);
    EXPECT_EQ(address.GetResource(), c.resource);
    EXPECT_EQ(address.GetQueryString(), c.query);
    EXPECT_EQ(address.GetQualifiedAddress(), c.qualified);
    EXPECT_FALSE(address.HasQueryString());
}

INSTANTIATE_TEST_SUITE_P(
    Urls, InternetAddressParse,
    testing::Values(
        SParseCase{"HTTP://Host/Path", "http", "Host", "Path", "", "http://Host/Path"},
        SParseCase{"host/a/b", "http", "host", "a/b", "", "http://host/a/b"},
        SParseCase{"http://host", "http", "host", "", "", "http://host"},
        SParseCase{"http://host/", "http", "host", "", "", "http://host"},
        SParseCase{"http:\\\\host\\cgi\\x", "http", "host", "cgi/x", "", "http://host/cgi/x"},
        SParseCase{"http://host/?a=b", "http", "host", "", "?a=b", "http://host?a=b"},
        SParseCase{"http://host?x=1", "http", "host?x=1", "", "", "http://host?x=1"},
        SParseCase{"https://127.0.0.1:8443/svc?", "https", "127.0.0.1:8443", "svc", "",
                   "https://127.0.0.1:8443/svc"},
        SParseCase{"HTTPS://h/p?a=b&c=d", "https", "h", "p", "?a=b&c=d", "https://h/p?a=b&c=d"}));

TEST(InternetAddress, RejectsEmptyAndHostlessUrlsAndLogsThem)
{
    CInternetAddress address("http://keep/this");
    try
    {
        address.SetURL("http:///x");
        FAIL() << "no exception";
    }
    catch (const std::exception& e)
    {
        EXPECT_STREQ(e.what(), "Unable to create CInternetAddress object with an invalid URL: "
                               "missing domain: \"http:///x\"");
    }
    try
    {
        address.SetURL("");
        FAIL() << "no exception";
    }
    catch (const std::exception& e)
    {
        EXPECT_STREQ(e.what(),
                     "Invalid attempt to create CInternetAddress object with an empty URL");
    }
    EXPECT_EQ(address.GetQualifiedAddress(), "http://keep/this");

    const std::string log = vesk::test::CTestEnvironment::ReadFile(
        vesk::test::CTestEnvironment::DataPath() + "/Vesk.log");
    EXPECT_NE(log.find("Error <vesk::common::CInternetAddress::SetURL()>: Unable to create"),
              std::string::npos);
    EXPECT_NE(log.find("Error <vesk::common::CInternetAddress::SetURL()>: Invalid attempt"),
              std::string::npos);
}

TEST(InternetAddress, AddedPairReplacesTheUrlQueryAndFirstValueStays)
{
    CInternetAddress address("http://host/p?a=b");
    EXPECT_EQ(address.GetQualifiedAddress(), "http://host/p?a=b");
    address.AddQueryStringKeyValuePair("k", "v");
    address.AddQueryStringKeyValuePair("k", "other");
    address.AddQueryStringKeyValuePair("n", "2");
    EXPECT_TRUE(address.HasQueryString());
    EXPECT_EQ(address.GetQueryString(), "?k=v&n=2");
    EXPECT_EQ(address.GetQualifiedAddress(), "http://host/p?k=v&n=2");
}

TEST(InternetAddress, SetResourceKeepsABuiltAddress)
{
    CInternetAddress address("http://host/old");
    EXPECT_EQ(address.GetQualifiedAddress(), "http://host/old");
    address.SetResource("new");
    EXPECT_EQ(address.GetResource(), "new");
    EXPECT_EQ(address.GetQualifiedAddress(), "http://host/old");
}

TEST(InternetAddress, PostDataJoinsPiecesWithAmpersands)
{
    CInternetAddress address("https://h/svc");
    EXPECT_FALSE(address.HasPostData());
    address.AddPostDataKeyValuePair("action", "x");
    address.AppendPostData("raw");
    address.AddPostDataKeyValuePair("action", "again");
    EXPECT_EQ(address.GetPostData(), "action=x&raw&action=again");
    address.SetPostData("");
    address.AppendPostData("only");
    EXPECT_EQ(address.GetPostData(), "only");
}

TEST(InternetAddress, LogFormHidesIdentityAndUrlQuery)
{
    CInternetAddress post("https://h/svc");
    post.AddPostDataKeyValuePair("action", "x");
    post.AddPostDataKeyValuePair("installId", "ABCDEF0123456789");
    post.AddPostDataKeyValuePair("cksum", "secret");
    post.AppendPostData("dropped");
    post.AddPostDataKeyValuePair("os", "WinXP");
    EXPECT_EQ(post.GetQualifiedAddressForLogging(), "https://h/svc?action=x&os=WinXP");

    CInternetAddress query("http://h/p?a=b");
    EXPECT_EQ(query.GetQueryString(), "?a=b");
    EXPECT_EQ(query.GetQualifiedAddressForLogging(), "http://h/p");
    query.AddQueryStringKeyValuePair("installId", "x");
    query.AddQueryStringKeyValuePair("action", "y");
    query.AddPostDataKeyValuePair("cksum", "z");
    query.AddPostDataKeyValuePair("b", "1");
    EXPECT_EQ(query.GetQualifiedAddressForLogging(), "http://h/p?action=y&b=1");
}

TEST(InternetAddress, CopiesAreDeepAndAssignmentSwaps)
{
    CInternetAddress a("http://a/x");
    a.AddQueryStringKeyValuePair("k", "1");
    a.SetHeaders("Content-Type: text/plain");
    CInternetAddress b("http://b/y");
    b = a;
    a.AddQueryStringKeyValuePair("m", "2");
    EXPECT_EQ(b.GetQualifiedAddress(), "http://a/x?k=1");
    EXPECT_EQ(b.GetHeaders(), "Content-Type: text/plain");
    EXPECT_EQ(a.GetQualifiedAddress(), "http://a/x?k=1&m=2");
}
} // namespace
