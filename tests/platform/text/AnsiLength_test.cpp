#include "platform/text/AnsiLength.h"

#include <gtest/gtest.h>

using namespace platform::text;

TEST(AnsiLength, FullWidthCountsTwo)
{
    EXPECT_EQ(ansiByteLength(u"abc"), 3);
    EXPECT_EQ(ansiByteLength(u"あいう"), 6);
    EXPECT_EQ(ansiByteLength(u"ﾃｽﾄ"), 3);         // half-width katakana: one byte each
    EXPECT_EQ(ansiByteLength(u"x\U0001F600"), 2); // the pair becomes one '?'
    // A title of 25 full-width characters takes 50 half-width places, 40 narrow ones 40.
    EXPECT_EQ(ansiByteLength(QString(25, QChar(u'あ'))), 50);
}

TEST(AnsiLength, TruncationKeepsDoubleByteCharactersWhole)
{
    struct Case {
        const char16_t *text;
        qsizetype limit;
        const char16_t *expected;
    };
    const Case cases[] = {
        {u"aあb", 2, u"a"},    // the second byte of あ would not fit
        {u"aあb", 3, u"aあ"},
        {u"aあb", 10, u"aあb"},
        {u"あ", 1, u""},
        {u"abc", 0, u""},
        {u"abc", -5, u""},
        {u"\U0001F600\U0001F600z", 2, u"\U0001F600\U0001F600"}, // surrogate pairs stay whole
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString() + " / " + std::to_string(c.limit));
        EXPECT_EQ(truncateToAnsiBytes(QStringView(c.text), c.limit), QString::fromUtf16(c.expected));
    }
}

TEST(AnsiLength, NarrowBytes)
{
    const QByteArray bytes("a\x82\xA0\xB1z"); // a, あ, half-width ｱ, z
    EXPECT_EQ(truncateAnsiBytes(bytes, 2), QByteArrayView("a"));
    EXPECT_EQ(truncateAnsiBytes(bytes, 3), QByteArrayView("a\x82\xA0"));
    EXPECT_EQ(truncateAnsiBytes(bytes, 4), QByteArrayView("a\x82\xA0\xB1"));
    EXPECT_EQ(ansiCharCount(bytes), 4);
    // A lead byte at the end stands alone and is counted as one character.
    EXPECT_EQ(ansiCharCount(QByteArrayView("ab\x82")), 3);
    EXPECT_EQ(ansiCharSize(QByteArrayView("ab\x82"), 2), 1);
    EXPECT_TRUE(isAnsiLeadByte(0x81));
    EXPECT_TRUE(isAnsiLeadByte(0xFC));
    EXPECT_FALSE(isAnsiLeadByte(0xA0));
    EXPECT_FALSE(isAnsiLeadByte(0xDF));
}
