#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

#include <clocale>

using platform::text::fromAnsi;
using platform::text::toAnsi;

namespace {

struct Mapping {
    const char *bytes;
    char16_t unit;
};

// Points where the Windows table differs from JIS or from other Shift_JIS tables;
// each maps back to the same bytes.
const Mapping kWindowsMappings[] = {
    {"\x5C", u'\\'},          // backslash, not yen
    {"\x7E", u'~'},           // tilde, not overline
    {"\x82\xA0", u'\u3042'},  // hiragana a
    {"\xB1", u'\uFF71'},      // half-width katakana a
    {"\x81\x60", u'\uFF5E'},  // wave dash is the full-width tilde
    {"\x81\x5F", u'\uFF3C'},  // full-width reverse solidus
    {"\x81\x7C", u'\uFF0D'},  // minus sign is the full-width hyphen-minus
    {"\x81\x91", u'\uFFE0'},  // cent sign
    {"\x81\xCA", u'\uFFE2'},  // not sign
    {"\x87\x40", u'\u2460'},  // NEC special: circled one
    {"\xFA\x40", u'\u2170'},  // IBM extension: small roman one
    {"\x80", u'\u0080'},      // single bytes only the Windows table holds
    {"\xA0", u'\uF8F0'},
    {"\xFD", u'\uF8F1'},
    {"\xFF", u'\uF8F3'},
    {"\xF0\x40", u'\uE000'},  // user-defined area
};

} // namespace

TEST(CodePage, WindowsMappingBothWays)
{
    for (const Mapping &m : kWindowsMappings) {
        const QString text(QChar(m.unit));
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(fromAnsi(m.bytes), text);
        EXPECT_EQ(toAnsi(text), QByteArray(m.bytes));
    }
    // Duplicates encode to one form: the NEC-selected row goes back as the IBM row.
    EXPECT_EQ(fromAnsi("\xED\x40"), QStringLiteral(u"\u7E8A"));
    EXPECT_EQ(toAnsi(u"\u7E8A"), QByteArray("\xFA\x5C"));
    EXPECT_EQ(fromAnsi("\x87\x90"), QStringLiteral(u"\u2252"));
    EXPECT_EQ(toAnsi(u"\u2252"), QByteArray("\x81\xE0"));
}

TEST(CodePage, AsciiAndControlCodesMapOneToOne)
{
    // ICU's table swaps 1A, 1C and 7F among themselves; the Windows table does not.
    for (int b = 0; b < 0x80; ++b) {
        SCOPED_TRACE(b);
        const char byte = char(b);
        EXPECT_EQ(fromAnsi(QByteArrayView(&byte, 1)), QString(QChar(char16_t(b))));
        EXPECT_EQ(toAnsi(QString(QChar(char16_t(b)))), QByteArray(1, byte));
    }
    EXPECT_EQ(fromAnsi("\x82\xA0\x1A\x7F\x1C"), QStringLiteral(u"\u3042\x1A\x7F\x1C"));
}

TEST(CodePage, BestFitsOfWindows)
{
    const Mapping bestFits[] = {
        {"\x81\x91", u'\u00A2'}, {"\x81\x92", u'\u00A3'}, {"\x81\xCA", u'\u00AC'}, {"\x5C", u'\u00A5'},
    };
    for (const Mapping &m : bestFits)
        EXPECT_EQ(toAnsi(QString(QChar(m.unit))), QByteArray(m.bytes)) << int(m.unit);
}

TEST(CodePage, NoCharacterVanishes)
{
    // Every character gives at least one byte; ICU's substitution alone drops the ignorable ones.
    for (char32_t u = 1; u < 0x10000; ++u) {
        if (u >= 0xD800 && u < 0xE000)
            continue;
        const QChar c{char16_t(u)};
        ASSERT_FALSE(toAnsi(QStringView(&c, 1)).isEmpty()) << std::hex << unsigned(u);
    }
    for (const char16_t ignorable : {u'\u00AD', u'\u200B', u'\u200F', u'\u202E', u'\u2060', u'\uFE0F', u'\uFEFF'})
        EXPECT_EQ(toAnsi(QString(QChar(ignorable))), QByteArray("?")) << int(ignorable);
}

TEST(CodePage, MixedTextRoundTrips)
{
    const QString text = u"C:\\図面\\ﾃｽﾄ ①～ abc"_qs;
    const QByteArray bytes = toAnsi(text);
    EXPECT_EQ(bytes, QByteArray("C:\\\x90\x7D\x96\xCA\\\xC3\xBD\xC4 \x87\x40\x81\x60 abc"));
    EXPECT_EQ(fromAnsi(bytes), text);
}

TEST(CodePage, UnmappableBecomesDefaultCharacter)
{
    EXPECT_EQ(toAnsi(u"a\u20ACb"), QByteArray("a?b"));         // euro sign
    EXPECT_EQ(toAnsi(u"x\U0001F600y"), QByteArray("x?y"));     // outside the BMP
    EXPECT_EQ(toAnsi(QStringView(u"\xD800z")), QByteArray("?z")); // lone surrogate
    EXPECT_EQ(toAnsi(u""), QByteArray());
}

TEST(CodePage, BadBytesBecomeMiddleDot)
{
    EXPECT_EQ(fromAnsi(""), QString());
    EXPECT_EQ(fromAnsi("a\x82"), QStringLiteral(u"a\u30FB"));   // lead byte cut off at the end
    EXPECT_EQ(fromAnsi("\x85\x40z"), QStringLiteral(u"\u30FBz")); // undefined double byte
    EXPECT_EQ(fromAnsi(QByteArrayView("a\0b", 3)), QStringView(u"a\0b", 3).toString());
}

TEST(CodePage, IndependentOfLocale)
{
    const char *old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(toAnsi(u"\u3042"), QByteArray("\x82\xA0"));
    std::setlocale(LC_ALL, saved.c_str());
}
