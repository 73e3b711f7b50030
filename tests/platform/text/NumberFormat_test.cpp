/*
 * Pins down the text that a printf-like formatter gives for its format string and arguments.
 * Expected values cover rounding from the exact binary value with halves going away from zero,
 * exponents of at least three digits, and integer conversions cut to the width their length prefix
 * names. Arguments that do not fit the format either throw or are converted by fixed rules, and
 * the last test separates the two.
 */
#include "platform/text/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using platform::text::format;

TEST(NumberFormat, FormsTheStoredFormatsUse)
{
    // The results are computed while the table is built, so a format that throws ends the test
    // before the first comparison.
    struct Case {
        QString got;
        const char16_t *expected;
    };
    // Integers are cut to the conversion's width and then read with its sign: -1 as %u is 2^32 -
    // 1, and 2^31 as %ld wraps to -2^31. A width counts the sign too, so -3.5 in %08.2f gets three
    // zeros to fill eight places. In "%+d % d" one of the two blanks is literal, the other stands
    // for the missing sign.
    const Case cases[] = {
        {format(u"%.6lf", 1234.5), u"1234.500000"},
        {format(u"%.3lf", -0.0005), u"-0.001"},       // the exact binary value decides the rounding
        {format(u"%.3lf", 1.0005), u"1.000"},         // 1.0005 lies just below in binary
        {format(u"%.0lf", 2.5), u"3"},                // exactly halfway: away from zero
        {format(u"%.0lf", -0.5), u"-1"},
        {format(u"%.2lf", 0.125), u"0.13"},
        {format(u"%.lf", 7.5), u"8"},
        {format(u"%.lf", 8.5), u"9"},
        {format(u"%.1lf", 0.25000000000000006), u"0.3"}, // just above halfway
        {format(u"%.1lf", 0.35), u"0.3"},             // 0.35 lies below halfway in binary
        {format(u"%lf", 1.0 / 3), u"0.333333"},
        {format(u"%.*lf", 2, 3.14159), u"3.14"},
        {format(u"%.1lf度", -180.0), u"-180.0度"},
        {format(u"%d", -42), u"-42"},
        {format(u"%02X%02x", 255, 10), u"FF0a"},
        {format(u"#%02x%02x%02x", 1, 171, 255), u"#01abff"},
        {format(u"%04d%02d%02d", 2024, 3, 7), u"20240307"},
        {format(u"%03i", 7), u"007"},
        {format(u"%6d|%-4d|", 12, 3), u"    12|3   |"},
        {format(u"%I64u", 18446744073709551615ull), u"18446744073709551615"},
        {format(u"%u", -1), u"4294967295"},
        {format(u"%x", -1), u"ffffffff"},
        {format(u"%ld", 2147483648ll), u"-2147483648"}, // long is 32 bits
        {format(u"%luMB", 4096u), u"4096MB"},
        {format(u"%+d % d", 5, 5), u"+5  5"},
        {format(u"%s(&%c):", u"品番"_qs, QChar(u'A')), u"品番(&A):"},
        {format(u"%.2s|%5s", u"abc"_qs, u"ab"_qs), u"ab|   ab"},
        {format(u"100%%"), u"100%"},
        {format(u"%08.2f", -3.5), u"-0003.50"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, QString::fromUtf16(c.expected));
}

TEST(NumberFormat, GeneralAndExponentForms)
{
    EXPECT_EQ(format(u"%g㎡", 12.5), u"12.5㎡"_qs);
    EXPECT_EQ(format(u"%g", 100000.0), u"100000"_qs);
    // The plain form ends where the exponent reaches the precision, 6 by default: 100000 has
    // exponent 5, this one 6.
    EXPECT_EQ(format(u"%g", 1000000.0), u"1e+006"_qs);
    EXPECT_EQ(format(u"%g", 0.0001), u"0.0001"_qs);
    // At the small end, exponent -4 is still written plainly and -5 is not.
    EXPECT_EQ(format(u"%g", 0.00001), u"1e-005"_qs);
    EXPECT_EQ(format(u"%g", 0.0), u"0"_qs);
    EXPECT_EQ(format(u"%.*g", 15, 0.1), u"0.1"_qs);
    EXPECT_EQ(format(u"%.*g", 15, 1234.5678), u"1234.5678"_qs);
    EXPECT_EQ(format(u"%.*g%s", 15, 90.0, u"度"_qs), u"90度"_qs);
    // The form is chosen after rounding: to three digits 99999 becomes 1.00e5, and exponent 5 is
    // not below precision 3. The trailing zeros are then dropped.
    EXPECT_EQ(format(u"%.3g", 99999.0), u"1e+005"_qs);
    EXPECT_EQ(format(u"%g", 1234565.0), u"1.23457e+006"_qs); // halfway: away from zero
    EXPECT_EQ(format(u"%g", 0.0001234565), u"0.000123457"_qs); // just above halfway in binary
    // 250 is exactly 2.5e2, a true half, so it goes up to 3; rounding to even would give 2.
    EXPECT_EQ(format(u"%.0e", 250.0), u"3e+002"_qs);
    // The # flag keeps the trailing zeros that %g drops, here up to six significant digits.
    EXPECT_EQ(format(u"%#g", 2.0), u"2.00000"_qs);
    EXPECT_EQ(format(u"%e", 1234.5), u"1.234500e+003"_qs);
    EXPECT_EQ(format(u"%E", 1e-300), u"1.000000E-300"_qs);
    EXPECT_EQ(format(u"%.2f", std::numeric_limits<double>::infinity()), u"inf"_qs);
    EXPECT_EQ(format(u"%f", -std::numeric_limits<double>::infinity()), u"-inf"_qs);
    EXPECT_EQ(format(u"%f", std::nan("")), u"nan"_qs);
    // One digit and 300 more before the point, with no exponent form and no cut.
    EXPECT_EQ(format(u"%.0f", 1e300).size(), 301);
}

TEST(NumberFormat, MisuseIsReported)
{
    // These throw: too few arguments, text and number mixed up, an unknown conversion letter, and
    // a percent sign with nothing after it.
    EXPECT_THROW(format(u"%d %d", 1), std::invalid_argument);
    EXPECT_THROW(format(u"%s", 1), std::invalid_argument);
    EXPECT_THROW(format(u"%d", u"x"_qs), std::invalid_argument);
    EXPECT_THROW(format(u"%q", 1), std::invalid_argument);
    EXPECT_THROW(format(u"abc%"), std::invalid_argument);
    // A real number given to an integer conversion is cut toward zero; one that is not a
    // number, or lies beyond 64 bits, is 0 (as a width, none).
    EXPECT_EQ(format(u"%d", 2.9), u"2"_qs);
    const double inf = std::numeric_limits<double>::infinity();
    // 0x1p63 is 2^63, one more than the largest signed 64-bit value, so it counts as out of range
    // like the infinities.
    for (const double value : {std::nan(""), inf, -inf, 1e300, -1e300, 0x1p63}) {
        EXPECT_EQ(format(u"%lld", value), u"0"_qs) << value;
        EXPECT_EQ(format(u"%*d|", value, 7), u"7|"_qs) << value;
    }
    // Both limits of int are exact as doubles, so the range check must let them through unchanged.
    EXPECT_EQ(format(u"%lld", double(std::numeric_limits<int>::max())), u"2147483647"_qs);
    EXPECT_EQ(format(u"%d", double(std::numeric_limits<int>::min())), u"-2147483648"_qs);
    // The widest width asked for, either way, is the widest there is.
    EXPECT_EQ(format(u"%*d", std::numeric_limits<long long>::min(), 7).size(), 1 << 20);
    // -2^63 still fits in 64 bits, so unlike +2^63 it is not taken as 0. As a width it is negative
    // and is held to 1048576 characters.
    EXPECT_EQ(format(u"%*d", -0x1p63, 7).size(), 1 << 20);
}
