/*
 * Checks turning bytes into text and back. Two ways of naming an encoding are told apart: by the
 * mark alone, as for files, and by sampling a block's content. The decoding tests then feed in
 * marks, broken units and zero bytes, and the last test joins encoder and decoder, so that a fault
 * in either shows as a changed text.
 */
#include "platform/text/Encoding.h"

#include <gtest/gtest.h>

using namespace platform::text;

namespace {

// The mark has to be put in front here because encodeText writes none: "a" encodes to two bytes,
// not four.
QByteArray utf16(QStringView text, bool mark)
{
    return (mark ? byteOrderMark(TextEncoding::Utf16LE) : QByteArray())
           + encodeText(text, TextEncoding::Utf16LE);
}

} // namespace

TEST(Encoding, MarkDecidesForFiles)
{
    // The literal is split because a hex escape runs on over every hex digit after it: "\xFEa"
    // would be one escape, not a byte and a letter.
    EXPECT_EQ(encodingFromMark("\xFF\xFE" "a"), TextEncoding::Utf16LE);
    // Two of the three bytes EF BB BF are enough for UTF-8, while a lone FF below is not enough
    // for UTF-16.
    EXPECT_EQ(encodingFromMark("\xEF\xBB"), TextEncoding::Utf8);
    EXPECT_EQ(encodingFromMark("\xFE\xFF"), TextEncoding::Ansi);
    EXPECT_EQ(encodingFromMark("\xFF"), TextEncoding::Ansi);
    EXPECT_EQ(encodingFromMark(""), TextEncoding::Ansi);
    // UTF-8 without a mark is ANSI for a file: only the mark tells.
    EXPECT_EQ(encodingFromMark(QStringLiteral(u"図面").toUtf8()), TextEncoding::Ansi);
}

TEST(Encoding, DetectsBlocks)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        TextEncoding expected;
    };
    const QString japanese = u"配置図\r\nレイアウト,机,椅子\r\n"_qs;
    // Bytes that break the rules of UTF-8 anywhere (cut, overlong or surrogate sequences) fall
    // back to ANSI, and so do plain ASCII and an empty block, which give no evidence for anything
    // else.
    const Case cases[] = {
        {"utf-8 without mark", japanese.toUtf8(), TextEncoding::Utf8},
        {"utf-8 with mark", "\xEF\xBB\xBF" "abc", TextEncoding::Utf8},
        {"utf-16 with mark", utf16(japanese, true), TextEncoding::Utf16LE},
        {"utf-16 ascii without mark", utf16(u"Layer,1,2", false), TextEncoding::Utf16LE},
        {"utf-16 japanese lines without mark", utf16(japanese, false), TextEncoding::Utf16LE},
        {"cp932", encodeText(japanese, TextEncoding::Ansi), TextEncoding::Ansi},
        {"plain ascii", "a,b,c\r\n", TextEncoding::Ansi},
        {"empty", "", TextEncoding::Ansi},
        {"utf-8 lead byte cut at the end", "abc\xE3\x81", TextEncoding::Ansi},
        {"overlong utf-8", "ab\xC0\xAF", TextEncoding::Ansi},
        {"utf-8 surrogate", "ab\xED\xA0\x80", TextEncoding::Ansi},
        {"big-endian utf-16", "\xFE\xFF\x30\x42", TextEncoding::Ansi},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(detectEncoding(c.bytes), c.expected);
    }
}

TEST(Encoding, OnlyTheFirstKilobyteIsSampled)
{
    // A character cut at the sample's end is no fault.
    QByteArray block(1022, 'a');
    // 1022 + 3 + 3 bytes: the 1024-byte sample ends after two of the three bytes of the first
    // character.
    block += QStringLiteral(u"あい").toUtf8();
    EXPECT_EQ(detectEncoding(block), TextEncoding::Ansi); // no whole sequence in the sample
    // Here 24 bytes are left for the text, which is eight whole characters of three bytes each.
    block = QByteArray(1000, 'a') + QStringLiteral(u"あいうえおかきくけこ").toUtf8();
    EXPECT_EQ(detectEncoding(block), TextEncoding::Utf8);
    // What follows the sample is not looked at.
    EXPECT_EQ(detectEncoding(QByteArray(1024, 'a') + QStringLiteral(u"あ").toUtf8()), TextEncoding::Ansi);
}

TEST(Encoding, DecodeDropsMarksAndReplacesBadUnits)
{
    EXPECT_EQ(decodeText("\xEF\xBB\xBF" "ab", TextEncoding::Utf8), u"ab"_qs);
    EXPECT_EQ(decodeText("a\xFF" "b", TextEncoding::Utf8), u"a\uFFFDb"_qs);
    // The length is passed because the data holds zero bytes; without it the array would end at
    // the first of them.
    EXPECT_EQ(decodeText(QByteArray("\xFF\xFE" "a\0b\0", 6), TextEncoding::Utf16LE), u"ab"_qs);
    // The odd final byte belongs to no unit.
    EXPECT_EQ(decodeText(QByteArray("a\0b", 3), TextEncoding::Utf16LE), u"a"_qs);
    // An unpaired surrogate becomes U+FFFD; a proper pair stays.
    EXPECT_EQ(decodeText(QByteArray("\x00\xD8" "a\0", 4), TextEncoding::Utf16LE), u"\uFFFDa"_qs);
    // This character lies above U+FFFF and takes two units, D83D DE00, which must be kept
    // together.
    EXPECT_EQ(decodeText(utf16(u"\U0001F600", false), TextEncoding::Utf16LE), u"\U0001F600"_qs);
    EXPECT_EQ(decodeText("\x82\xA0", TextEncoding::Ansi), u"あ"_qs);
    EXPECT_EQ(decodeText("", TextEncoding::Utf16LE), QString());
}

TEST(Encoding, EncodeRoundTrips)
{
    // Kanji, half-width kana and ASCII all exist in code page 932, so the ANSI round trip loses
    // nothing.
    const QString text = u"机 ﾃﾞｽｸ 1,200"_qs;
    for (TextEncoding e : {TextEncoding::Ansi, TextEncoding::Utf8, TextEncoding::Utf16LE})
        EXPECT_EQ(decodeText(encodeText(text, e), e), text);
    EXPECT_EQ(encodeText(u"a", TextEncoding::Utf16LE), QByteArray("a\0", 2));
    // UTF-8 is written without a mark, although one is dropped on reading.
    EXPECT_TRUE(byteOrderMark(TextEncoding::Utf8).isEmpty());
}
