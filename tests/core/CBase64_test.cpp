// Base64 text and the MD5 digest that the XML export writes before it.

#include "core/util/CBase64.h"
#include "core/util/MD5HexString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the Base64 encoder and the MD5 hex digest against known answers, and that neither writes
// outside the buffer it was given. Buffers are filled or ended with '#', a character neither
// output contains, so a stray write shows up. The helper sizes its buffer by RequiredSize and so
// tests that figure along with the encoding.
std::string encode(const std::string& bytes)
{
    std::vector<char> buffer(size_t(CBase64::RequiredSize(static_cast<long long>(bytes.size()))), '#');
    EXPECT_EQ(CBase64().Encode(buffer.data(), bytes.data(), int(buffer.size()), int(bytes.size())), 1);
    return buffer.data();
}

TEST(CBase64, EncodesTheStandardVectors)
{
    // The last case gives its length, 5, because the zero byte would otherwise end the string
    // there.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},         {"f", "Zg=="},        {"fo", "Zm8="},       {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {std::string("\xFF\xFE\x00\x3E\x3F", 5), "//4APj8="}, // every bit of the alphabet's ends, a zero byte
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(encode(bytes), text) << text;
}

TEST(CBase64, RefusesABufferWithoutRoomForTheTerminator)
{
    // 4 bytes give 8 characters and the terminator: 9 bytes. The old rule
    // (length / 3 * 4 + 4 = 8) let the terminator run past the buffer.
    struct Case { int length; int needed; };
    for (const Case c : {Case{0, 1}, Case{1, 5}, Case{3, 5}, Case{4, 9}, Case{6, 9}}) {
        const std::string source(size_t(c.length), 'x');
        // One byte more than needed serves as a guard: for 4 source bytes the buffer has 10, of
        // which Encode may use 9.
        std::vector<char> buffer(size_t(c.needed) + 1, '#');
        EXPECT_EQ(CBase64().Encode(buffer.data(), source.data(), c.needed - 1, c.length), 0) << c.length;
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string(buffer.size(), '#')) << "left untouched";
        EXPECT_EQ(CBase64().Encode(buffer.data(), source.data(), c.needed, c.length), 1) << c.length;
        EXPECT_EQ(buffer[size_t(c.needed) - 1], '\0');
        EXPECT_EQ(buffer[size_t(c.needed)], '#') << "nothing written past the size given";
    }
}

TEST(CBase64, TakesAStringsLengthAndRefusesNegativeSizes)
{
    char buffer[16];
    // Without a length argument the text is measured up to its terminator: 4 characters, needing 9
    // of the 16 bytes.
    EXPECT_EQ(CBase64().Encode(buffer, "foob", sizeof buffer), 1);
    EXPECT_STREQ(buffer, "Zm9vYg==");
    EXPECT_EQ(CBase64().Encode(buffer, "foob", -1, 4), 0);
    EXPECT_EQ(CBase64().Encode(buffer, "foob", sizeof buffer, -2), 0);
}

TEST(MD5HexString, GivesTheStandardDigests)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases) {
        // 32 hex digits, the terminator at index 32 and a guard byte at index 33.
        char buffer[34];
        buffer[33] = '#';
        MD5HexString(text, buffer);
        EXPECT_STREQ(buffer, digest) << text;
        EXPECT_EQ(buffer[33], '#');
    }
}

} // namespace
