#include "config/KeyText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vesk::common::BytesToHex;
using vesk::common::HexToBytes;
using vesk::common::MixKeyStrings;

namespace
{
// Two strings of distinct characters so that the result shows which
// position of which string each character came from.
const std::string Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string Digits = "0123456789abcdefghijklmnop";

std::vector<unsigned char> Decode(const std::string& text, std::size_t* count = nullptr)
{
    // One spare byte beyond the terminator shows that nothing more is written.
    std::vector<unsigned char> out((text.size() + 1) / 2 + 2, 0xEE);
    const std::size_t n = HexToBytes(text.data(), text.size(), out.data());
    if (count != nullptr)
        *count = n;
    return out;
}
} // namespace

TEST(KeyTextTest, MixesTenCharacterStringsByPosition)
{
    // d = 1 takes a0..a9; d = 2 takes a0 a5 b5, a1 a6 b6, ... a4 a9 b9.
    EXPECT_EQ("ABCDEFGHIJAF5BG6", MixKeyStrings(Letters.substr(0, 10), Digits.substr(0, 10)));
}

TEST(KeyTextTest, LengthOfMixFollowsShorterString)
{
    const struct
    {
        std::size_t length;
        const char* mixed;
    } cases[] = {
        {0, ""},
        {1, ""},
        {2, "AB"},
        {3, "ABC"},
        {4, "ABCD"},
        {5, "ABCDE"},
        {6, "ABCDEFAD3BE4CF5"},
        {7, "ABCDEFGA6D3BE4CF"},
        {8, "ABCDEFGHAE4BF5CG"},
        {26, "ABCDEFGHIJKLMNOP"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(c.mixed, MixKeyStrings(Letters.substr(0, c.length), Digits.substr(0, c.length)));
    }
}

TEST(KeyTextTest, LongerStringAddsOnlyFromItsOwnTail)
{
    // n = 7 either way; the long first string contributes nothing beyond a5,
    // the long second string contributes b7, b8, ... in the first pass.
    EXPECT_EQ("ABCDEFGA6D3BE4CF", MixKeyStrings(Letters.substr(0, 16), Digits.substr(0, 7)));
    EXPECT_EQ("A7B8C9DaEbFcGdA6", MixKeyStrings(Letters.substr(0, 7), Digits.substr(0, 16)));
    EXPECT_EQ("", MixKeyStrings("", Digits));
    EXPECT_EQ("", MixKeyStrings(Letters, "x"));
}

TEST(KeyTextTest, BytesToHexIsUpperCaseHighNibbleFirst)
{
    const unsigned char abc[] = {'a', 'b', 'c'};
    EXPECT_EQ("616263", BytesToHex(abc, 3));
    const unsigned char edges[] = {0x00, 0x09, 0x0A, 0xA5, 0xF0, 0xFF};
    EXPECT_EQ("00090AA5F0FF", BytesToHex(edges, sizeof edges));
    EXPECT_EQ("", BytesToHex(abc, 0));
}

TEST(KeyTextTest, HexToBytesInvertsBytesToHexForEveryByte)
{
    std::vector<unsigned char> all(256);
    for (int i = 0; i < 256; ++i)
        all[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
    const std::string hex = BytesToHex(all.data(), all.size());
    std::size_t count = 0;
    std::vector<unsigned char> back = Decode(hex, &count);
    EXPECT_EQ(256u, count);
    EXPECT_EQ(0, back[256]);
    EXPECT_EQ(0xEE, back[257]);
    back.resize(256);
    EXPECT_EQ(all, back);
}

TEST(KeyTextTest, HexToBytesOddLastDigitAndTerminator)
{
    const struct
    {
        const char* text;
        std::vector<unsigned char> bytes; // decoded bytes, then the zero byte, then untouched
    } cases[] = {
        {"", {0x00, 0xEE}},
        {"7", {0x70, 0x00, 0xEE}},
        {"ABC", {0xAB, 0xC0, 0x00, 0xEE}},
        {"616263", {0x61, 0x62, 0x63, 0x00, 0xEE}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::size_t count = 0;
        const std::vector<unsigned char> out = Decode(c.text, &count);
        EXPECT_EQ(c.bytes.size() - 2, count);
        EXPECT_EQ(c.bytes, std::vector<unsigned char>(
                               out.begin(), out.begin() + static_cast<long>(c.bytes.size())));
    }
}

TEST(KeyTextTest, HexToBytesDoesNotRecogniseLowerCase)
{
    // "a" and "b" give the digits 42 and 43, so "ab" is not 0xAB.
    EXPECT_NE(0xAB, Decode("ab")[0]);
    EXPECT_EQ(0xCB, Decode("ab")[0]);
    EXPECT_NE(0xFF, Decode("ff")[0]);
    EXPECT_EQ(0xAB, Decode("AB")[0]);
}
