/*
 * Reads a number from the start of a UTF-16 text without consulting the locale, and reports how
 * far it got. The parsers share one first step that skips blanks and takes a sign, and then
 * collect ASCII digits. Reals are copied into a narrow string for std::from_chars, while integers
 * are gathered in 64 bits and then fitted to 32. An end of 0 means that no number was found, and
 * text after the number is not an error.
 */
#include "platform/text/NumberParse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace platform::text {
namespace {

// ASCII blanks only: a no-break or ideographic space is not skipped and stops the parse.
bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

// Checks the bound too, so callers may pass an index at the end of the text. Full-width digits do
// not count.
bool isDigit(QStringView text, qsizetype i)
{
    return i < text.size() && text[i] >= u'0' && text[i] <= u'9';
}

struct Head {
    qsizetype start = 0; // first digit (after the sign)
    bool negative = false;
};

// Takes at most one sign: for "+-5" start lies on the minus, and the callers then find no digit.
Head skipBlanksAndSign(QStringView text)
{
    Head head;
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        head.negative = text[i] == u'-';
        ++i;
    }
    head.start = i;
    return head;
}

} // namespace

ParsedDouble parseDouble(QStringView text)
{
    ParsedDouble result;
    const Head head = skipBlanksAndSign(text);
    qsizetype i = head.start;
    // from_chars accepts neither blanks nor a leading plus, so only the bare number is collected,
    // and the minus is applied to the result.
    std::string digits;
    while (isDigit(text, i))
        digits += char(text[i++].unicode());
    const qsizetype intDigits = i - head.start;
    qsizetype fracDigits = 0;
    if (i < text.size() && text[i] == u'.') {
        qsizetype j = i + 1;
        while (isDigit(text, j))
            ++j;
        fracDigits = j - i - 1;
        // The point is used when there is a digit on either side: "5." and ".5" are numbers, while
        // "." alone is not.
        if (intDigits > 0 || fracDigits > 0) {
            digits += '.';
            for (qsizetype k = i + 1; k < j; ++k)
                digits += char(text[k].unicode());
            i = j;
        }
    }
    if (intDigits == 0 && fracDigits == 0)
        return result; // no digits: nothing converted
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        // i moves past the e only when a digit follows it: "1e+" reads as 1 with end 1, "1e+5x" as
        // 100000 with end 4.
        if (isDigit(text, j)) {
            digits += 'e';
            if (text[i + 1] == u'-')
                digits += '-';
            while (isDigit(text, j))
                digits += char(text[j++].unicode());
            i = j;
        }
    }
    double value = 0.0;
    const std::from_chars_result parsed = std::from_chars(
        digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
    if (parsed.ec == std::errc::result_out_of_range) {
        result.outOfRange = true;
        // Out of range: a huge exponent overflows, a tiny one underflows.
        const auto e = digits.find('e');
        const bool tiny = e != std::string::npos && digits[e + 1] == '-';
        value = tiny ? 0.0 : HUGE_VAL;
    }
    // Negating the finished value lets "-0" give -0.0.
    result.value = head.negative ? -value : value;
    result.end = i;
    return result;
}

// Drops end and outOfRange, so "0" and a text without a number look the same here.
double toDouble(QStringView text)
{
    return parseDouble(text).value;
}

namespace {

// Reads the decimal digits after the sign, saturating at 2^63 - 1.
ParsedInteger readDigits(QStringView text, std::uint64_t &magnitude, bool &negative)
{
    ParsedInteger result;
    const Head head = skipBlanksAndSign(text);
    negative = head.negative;
    magnitude = 0;
    qsizetype i = head.start;
    constexpr std::uint64_t cap = std::numeric_limits<std::int64_t>::max();
    while (isDigit(text, i)) {
        const unsigned d = text[i++].unicode() - u'0';
        // The test runs before the multiplication, so the product cannot overflow. Once at the cap
        // the value stays there, and the remaining digits are still consumed.
        magnitude = magnitude > (cap - d) / 10 ? cap : magnitude * 10 + d;
    }
    // After blanks or a sign alone end stays 0, which the callers take as nothing read.
    if (i > head.start)
        result.end = i;
    return result;
}

} // namespace

ParsedInteger parseInt(QStringView text)
{
    std::uint64_t magnitude;
    bool negative;
    ParsedInteger result = readDigits(text, magnitude, negative);
    if (result.end == 0)
        return result;
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // The cap of 2^63 - 1 makes both the cast and the negation fit, and it lies far outside 32
    // bits, so a saturated value is still seen as out of range.
    std::int64_t value = negative ? -std::int64_t(magnitude) : std::int64_t(magnitude);
    if (value < lo || value > hi) {
        result.outOfRange = true;
        value = value < lo ? lo : hi;
    }
    result.value = value;
    return result;
}

int toInt(QStringView text)
{
    return int(parseInt(text).value);
}

ParsedInteger parseUInt(QStringView text)
{
    std::uint64_t magnitude;
    bool negative;
    ParsedInteger result = readDigits(text, magnitude, negative);
    if (result.end == 0)
        return result;
    constexpr std::uint64_t max = std::numeric_limits<std::uint32_t>::max();
    // The size is tested before the sign, so "-4294967296" also gives 4294967295 with outOfRange
    // set, whereas "-1" reaches the same value by wrapping, without the flag.
    if (magnitude > max) {
        result.outOfRange = true;
        result.value = std::int64_t(max);
    } else {
        result.value = std::int64_t(std::uint32_t(negative ? 0 - std::uint32_t(magnitude) : std::uint32_t(magnitude)));
    }
    return result;
}

} // namespace platform::text
