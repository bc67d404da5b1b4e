#include "config/CEncryptedIniFile.h"

#include "config/KeyText.h"
#include "support/CTestEnvironment.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

using vesk::common::CEncryptedIniFile;
using vesk::common::CIniFile;
using vesk::test::CTestEnvironment;

namespace
{
const std::string FixedFirst = "k3y;text01";
const std::string FixedSecond = "secondkey99";

class CEncryptedIniFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        const std::string folder = CTestEnvironment::Root() + "/enc-" + info->name();
        std::filesystem::create_directories(folder);
        m_path = folder + "/Vesk.dat";
        m_file.SetFileName(m_path);
        m_file.SetKey(FixedFirst, FixedSecond);
    }

    std::string Stored(const std::string& key) const
    {
        return CIniFile(m_path).GetValue("Settings", key);
    }
    void Store(const std::string& key, const std::string& text)
    {
        CIniFile(m_path).SetValue("Settings", key, text);
    }

    std::string m_path;
    CEncryptedIniFile m_file;
};

bool IsUpperHex(const std::string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// AES-128-ECB from OpenSSL over the value padded with zero bytes.
std::string ReferenceCipherText(const std::string& keyText, const std::string& value)
{
    unsigned char key[16] = {};
    std::copy_n(keyText.begin(), std::min<std::size_t>(keyText.size(), 16), key);
    std::vector<unsigned char> plain((value.size() + 15) / 16 * 16, 0);
    std::copy(value.begin(), value.end(), plain.begin());
    std::vector<unsigned char> out(plain.size() + 16);
    int written = 0;
    int tail = 0;
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(context, EVP_aes_128_ecb(), nullptr, key, nullptr);
    EVP_CIPHER_CTX_set_padding(context, 0);
    EVP_EncryptUpdate(context, out.data(), &written, plain.data(), static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(context, out.data() + written, &tail);
    EVP_CIPHER_CTX_free(context);
    return vesk::common::BytesToHex(out.data(), static_cast<std::size_t>(written + tail));
}
} // namespace

TEST_F(CEncryptedIniFileTest, StoresWholeBlocksAsUpperCaseHex)
{
    const struct
    {
        std::size_t length;
        std::size_t stored;
    } cases[] = {{1, 32}, {5, 32}, {15, 32}, {16, 32}, {17, 64}, {32, 64}, {100, 224}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.length);
        std::string value;
        for (std::size_t i = 0; i < c.length; ++i)
            value += static_cast<char>('!' + i % 90);
        m_file.WriteValue("Settings", "Proxy Password", value, true);
        const std::string stored = Stored("Proxy Password");
        EXPECT_EQ(c.stored, stored.size());
        EXPECT_TRUE(IsUpperHex(stored)) << stored;
        EXPECT_EQ(value, m_file.ReadValue("Settings", "Proxy Password", true));
        EXPECT_EQ(stored, m_file.ReadValue("Settings", "Proxy Password", false));
    }
}

TEST_F(CEncryptedIniFileTest, CipherTextIsAes128OfMixedKeyZeroFilled)
{
    const struct
    {
        std::string first;
        std::string second;
    } keys[] = {
        {FixedFirst, FixedSecond}, // 16 characters of key text
        {"abcdef", "ghijkl"},      // 15 characters, one zero byte of fill
        {"", ""},                  // an installation not yet registered: all zero
        {"0123456789ABCDEF", "x"}, // empty key text from a one-character checksum
    };
    for (const auto& k : keys)
    {
        SCOPED_TRACE(k.first + "/" + k.second);
        m_file.SetKey(k.first, k.second);
        m_file.WriteValue("Settings", "Proxy Password", "s3cret", true);
        EXPECT_EQ(ReferenceCipherText(vesk::common::MixKeyStrings(k.first, k.second), "s3cret"),
                  Stored("Proxy Password"));
        EXPECT_EQ("s3cret", m_file.ReadValue("Settings", "Proxy Password", true));
    }
}

TEST_F(CEncryptedIniFileTest, LowerCaseHexDoesNotDecryptToTheValue)
{
    m_file.WriteValue("Settings", "Proxy Password", "password", true);
    std::string stored = Stored("Proxy Password");
    std::transform(stored.begin(), stored.end(), stored.begin(),
                   [](char c)
                   { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    ASSERT_NE(stored, Stored("Proxy Password")) << "cipher text without letters";
    Store("Proxy Password", stored);
    EXPECT_NE("password", m_file.ReadValue("Settings", "Proxy Password", true));
}

TEST_F(CEncryptedIniFileTest, EmptyValueStaysEmpty)
{
    m_file.WriteValue("Settings", "Proxy Password", "x", true);
    m_file.WriteValue("Settings", "Proxy Password", "", true);
    EXPECT_NE(std::string::npos, CTestEnvironment::ReadFile(m_path).find("Proxy Password=\n"));
    EXPECT_EQ("", m_file.ReadValue("Settings", "Proxy Password", true));
    EXPECT_EQ("", m_file.ReadValue("Settings", "Proxy Password", false));
    EXPECT_EQ("", m_file.ReadValue("Settings", "Missing", true));
}

TEST_F(CEncryptedIniFileTest, PlainValuesPassThrough)
{
    m_file.WriteValue("Settings", "Proxy Port", "8080", false);
    EXPECT_EQ("8080", Stored("Proxy Port"));
    EXPECT_EQ("8080", m_file.ReadValue("Settings", "Proxy Port", false));
}

TEST_F(CEncryptedIniFileTest, TextThatIsNotWholeBlocksThrows)
{
    // Hex digits decode two to a byte, an odd last one to one more byte.
    const struct
    {
        const char* stored;
        bool throws;
    } cases[] = {
        {"ABCD", true},
        {"0123456789ABCDEF0123456789ABCDE", false}, // 31 digits: 16 bytes
        {"0123456789ABCDEF0123456789ABCDEF0", true},
        {"not hex at all", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        Store("Proxy Password", c.stored);
        if (c.throws)
            EXPECT_THROW(m_file.ReadValue("Settings", "Proxy Password", true),
                         std::invalid_argument);
        else
            EXPECT_NO_THROW(m_file.ReadValue("Settings", "Proxy Password", true));
        EXPECT_EQ(c.stored, m_file.ReadValue("Settings", "Proxy Password", false));
    }
}

TEST_F(CEncryptedIniFileTest, OtherKeyGivesOtherText)
{
    const std::string value = "a password of some length";
    m_file.WriteValue("Settings", "Proxy Password", value, true);
    for (const auto& other : {std::pair<std::string, std::string>{"0123456789ABCDEF", "checksum"},
                              {FixedSecond, FixedFirst},
                              {"", ""}})
    {
        CEncryptedIniFile reader(m_path);
        reader.SetKey(other.first, other.second);
        std::string text;
        EXPECT_NO_THROW(text = reader.ReadValue("Settings", "Proxy Password", true));
        EXPECT_NE(value, text);
        EXPECT_LE(text.size(), 32u); // ends at the first zero byte, if any
    }
}

TEST_F(CEncryptedIniFileTest, DecryptingWithoutKeyThrows)
{
    m_file.WriteValue("Settings", "Proxy Password", "secret", true);
    const CEncryptedIniFile unkeyed(m_path);
    EXPECT_THROW(unkeyed.ReadValue("Settings", "Proxy Password", true), std::logic_error);
    EXPECT_EQ(Stored("Proxy Password"), unkeyed.ReadValue("Settings", "Proxy Password", false));
    CEncryptedIniFile writer(m_path);
    EXPECT_THROW(writer.WriteValue("Settings", "Proxy Password", "x", true), std::logic_error);
    EXPECT_EQ("secret", m_file.ReadValue("Settings", "Proxy Password", true));
}
