// Numbers as tables and dialogs show and read them.

#include "core/util/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace {

// Runs the number formatters and the text parser over tables of inputs and compares the exact text
// or value that comes back. Formatters that fill a caller's string must replace what it held, so
// the grouping loop starts from "old". One test changes the numeric locale, which is state of the
// whole process and not of that test alone.
TEST(NumberText, GroupsTheIntegerPartByThreesOnly)
{
    struct Case { std::uint8_t decimals; double value; const char16_t* suffix; const char16_t* expected; };
    // Rounding comes before grouping: 999999.5 carries to 1000000 and so gains a second separator.
    // 0.125 is exact in binary, a true tie, and must round away from zero to 0.13, where rounding
    // half to even would give 0.12.
    const Case cases[] = {
        {2, 1234567.891, u"円", u"1,234,567.89円"},
        {0, 123, u"", u"123"},
        {0, -123456, u"", u"-123,456"},
        {0, 999999.5, u"", u"1,000,000"},
        {3, -1234.5678, u"mm", u"-1,234.568mm"},
        {2, 0.125, u"", u"0.13"},
    };
    for (const Case& c : cases) {
        QString out = QStringLiteral("old");
        FormatNumberGrouped(out, c.decimals, c.value, QString::fromUtf16(c.suffix));
        EXPECT_EQ(out, QString::fromUtf16(c.expected)) << c.value;
    }
    EXPECT_EQ(FormatIntegerGrouped(-1234567.4), QStringLiteral("-1,234,567"));
    EXPECT_EQ(FormatIntegerGrouped(12), QStringLiteral("12"));
}

TEST(NumberText, ShowsTheFewestDecimalsThatHoldTheValue)
{
    struct Case { double value; const char* expected; };
    // Three decimals are the limit, so 2.1234 is cut to 2.123. 0.0000001 is not whole but too
    // small to show, and keeps all three as 0.000 instead of becoming 0.
    const Case cases[] = {
        {2.0, "2"}, {2.5, "2.5"}, {2.25, "2.25"}, {2.125, "2.125"}, {2.1234, "2.123"},
        {-2.5, "-2.5"}, {0.1, "0.1"}, {1800.3, "1800.3"}, {0.0000001, "0.000"},
    };
    for (const Case& c : cases) {
        QString out;
        EXPECT_EQ(FormatNumberAuto(c.value, out), QString::fromLatin1(c.expected)) << c.value;
        EXPECT_EQ(FormatNumberMinDecimals(c.value), QString::fromLatin1(c.expected)) << c.value;
    }
    QString out;
    EXPECT_EQ(&FormatNumberAuto(2.5, out, QStringLiteral(u"度")), &out);
    EXPECT_EQ(out, QStringLiteral(u"2.5度"));

    EXPECT_EQ(FormatNumberOneDecimal(3.0), QStringLiteral("3"));
    EXPECT_EQ(FormatNumberOneDecimal(3.25), QStringLiteral("3.3"));
    // Rounds to zero, yet the value is not whole, so both the decimal and the sign stay.
    EXPECT_EQ(FormatNumberOneDecimal(-0.04), QStringLiteral("-0.0"));
}

TEST(NumberText, FormattingIgnoresTheProcessLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    QString out;
    FormatNumberGrouped(out, 1, 1234.5, {});
    EXPECT_EQ(out, QStringLiteral("1,234.5"));
    double value = 0;
    EXPECT_TRUE(ParseDoubleText(QStringLiteral("2.5"), value));
    EXPECT_EQ(value, 2.5);
    std::setlocale(LC_NUMERIC, previous ? previous : "C");
}

TEST(NumberText, ParsesWhatTheDialogsTakeAsANumber)
{
    struct Case { const char* text; bool ok; double value; };
    // Text after the number is ignored. A zero is accepted when the text starts with the digit 0,
    // but "-0" and ".0" are refused, as is 1e999, which overflows a double.
    const Case cases[] = {
        {"0", true, 0.0},       {"12abc", true, 12.0}, {" \t1.5", true, 1.5}, {"-3", true, -3.0},
        {"0abc", true, 0.0},    {"1e3", true, 1000.0}, {"abc", false, 0.0},   {"", false, 0.0},
        {"-0", false, 0.0},     {".0", false, 0.0},    {"1e999", false, 0.0},
    };
    for (const Case& c : cases) {
        // No row expects -7, so a success that stores nothing is caught even where 0 is expected.
        double value = -7.0;
        EXPECT_EQ(ParseDoubleText(QString::fromLatin1(c.text), value), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(value, c.value) << c.text;
    }
}

} // namespace
