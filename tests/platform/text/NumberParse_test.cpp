#include "platform/text/NumberParse.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace platform::text;

TEST(NumberParse, DoubleLikeWcstod)
{
    // The end counts from the start of the text, skipped blanks included: "  \t-3.25mm" has three
    // blanks and five characters of number, so 8.
    struct Case {
        const char16_t *text;
        double value;
        qsizetype end;
    };
    const Case cases[] = {
        {u"12.5", 12.5, 4},
        {u"  \t-3.25mm", -3.25, 8},
        {u"+.5", 0.5, 3},
        {u"5.", 5.0, 2},
        {u"1e3", 1000.0, 3},
        {u"1E+2x", 100.0, 4},
        {u"2e", 2.0, 1},      // an exponent without digits is not part of the number
        {u"2e+", 2.0, 1},
        {u"0x1A", 0.0, 1},    // hex is refused: the 0 is read, the x stops it
        {u"12abc", 12.0, 2},
        {u"0", 0.0, 1},
        {u"-0", 0.0, 2},
        {u"1,5", 1.0, 1},     // never a decimal comma
        {u"abc", 0.0, 0},
        {u"", 0.0, 0},
        {u".", 0.0, 0},
        {u"-", 0.0, 0},
        {u"inf", 0.0, 0},
        {u"-INFINITY", 0.0, 0},
        {u"nan", 0.0, 0},
        {u"１２", 0.0, 0},    // full-width digits are not digits here
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        const ParsedDouble p = parseDouble(QStringView(c.text));
        EXPECT_EQ(p.value, c.value);
        EXPECT_EQ(p.end, c.end);
        EXPECT_FALSE(p.outOfRange);
    }
    // -0.0 equals 0.0 in the table's comparison, so the sign needs a check of its own.
    EXPECT_TRUE(std::signbit(parseDouble(u"-0").value));
    EXPECT_EQ(toDouble(u"0.1"), 0.1);
}

TEST(NumberParse, DoubleRange)
{
    // Too large gives an infinite value with the right sign, too small gives 0. Both set the flag,
    // and the digits are still read to the end.
    ParsedDouble p = parseDouble(u"1e999");
    EXPECT_TRUE(p.outOfRange);
    EXPECT_EQ(p.value, HUGE_VAL);
    EXPECT_EQ(p.end, 5);
    p = parseDouble(u"-1e999");
    EXPECT_EQ(p.value, -HUGE_VAL);
    p = parseDouble(u"1e-999");
    EXPECT_TRUE(p.outOfRange);
    EXPECT_EQ(p.value, 0.0);
    // A very long mantissa is no trouble.
    const QString longDigits = QString(5000, u'9') + u"e-5000"_qs;
    // 5000 nines times 10^-5000 is just under 1; mantissa and exponent must be weighed together,
    // as either alone is far outside a double's range.
    EXPECT_NEAR(parseDouble(longDigits).value, 1.0, 1e-12);
}

TEST(NumberParse, Integers)
{
    EXPECT_EQ(toInt(u" 42abc"), 42);
    EXPECT_EQ(toInt(u"-7"), -7);
    EXPECT_EQ(toInt(u"abc"), 0);
    EXPECT_EQ(toInt(u"0x10"), 0);
    EXPECT_EQ(toInt(u"3.9"), 3);
    // Too large a value stops at the nearest limit instead of wrapping.
    EXPECT_EQ(toInt(u"99999999999"), 2147483647);
    // Written as a difference because 2147483648 is no int, so the lowest int cannot be written as
    // a plain negated literal.
    EXPECT_EQ(toInt(u"-99999999999999999999999"), -2147483647 - 1);
    EXPECT_TRUE(parseInt(u"2147483648").outOfRange);
    EXPECT_EQ(parseInt(u"  12x").end, 4);
    // A sign without digits is not consumed either.
    EXPECT_EQ(parseInt(u"+").end, 0);

    EXPECT_EQ(parseUInt(u"4294967295").value, 4294967295);
    EXPECT_EQ(parseUInt(u"-1").value, 4294967295); // wcstoul negates modulo 2^32
    // The first value past 32 bits stays at the limit, whereas the -1 above wraps to that same
    // number without being too large.
    const ParsedInteger big = parseUInt(u"4294967296");
    EXPECT_TRUE(big.outOfRange);
    EXPECT_EQ(big.value, 4294967295);
    EXPECT_EQ(parseUInt(u"x").end, 0);
}
