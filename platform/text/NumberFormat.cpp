/*
 * Formats arguments by a printf-style string without consulting the locale. formatArgs walks the
 * string once, gathers each conversion into a Spec, draws its values from an ArgList and appends
 * the finished field. Integers and reals are first built as ASCII digits without a sign, and pad
 * then adds the sign or prefix and the fill. Reals pass through toChars, which settles exact ties
 * before std::to_chars rounds, and their exponents are widened before padding. Errors in the
 * format or in the argument types are thrown, so the caller gets either the whole text or none.
 */
#include "platform/text/NumberFormat.h"

#include "platform/numeric/CheckedConvert.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace platform::text {
namespace {

// Beyond this a precision only adds zeros; it also bounds the buffers below.
constexpr int kMaxPrecision = 350;

// One parsed conversion, filled by formatArgs and read by the functions that write the field. A
// precision of -1 means none was given, which is not the same as 0: it selects 6 for reals and
// leaves the zero flag in force for integers.
struct Spec {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = 0;
    int precision = -1;
    int bits = 32; // integer width taken from the length prefix
    char16_t conversion = 0;
};

// Hands out the arguments strictly in order, so a '*' width, a '*' precision and the value must be
// fetched in that sequence. The initializer_list does not own its array and next() returns a
// reference into it, so neither may be kept beyond the formatArgs call. Arguments left over at the
// end are not reported.
class ArgList
{
public:
    explicit ArgList(std::initializer_list<FormatArg> args) : m_args(args) {}

    const FormatArg::Value &next()
    {
        if (m_next == m_args.size())
            throw std::invalid_argument("format: too few arguments");
        return m_args.begin()[m_next++].value();
    }

    std::int64_t nextInt()
    {
        const FormatArg::Value &v = next();
        if (auto i = std::get_if<std::int64_t>(&v))
            return *i;
        // A value above the int64 range wraps to a negative one with the same 64 bits, and
        // formatInteger turns it back for unsigned conversions: the largest uint64 travels as -1
        // and "%llu" still prints 18446744073709551615.
        if (auto u = std::get_if<std::uint64_t>(&v))
            return std::int64_t(*u);
        if (auto d = std::get_if<double>(&v))
            return numeric::TruncatedOr(*d, std::int64_t(0)); // NaN, an infinity or beyond: 0
        throw std::invalid_argument("format: a text where a number is expected");
    }

    double nextDouble()
    {
        const FormatArg::Value &v = next();
        if (auto d = std::get_if<double>(&v))
            return *d;
        // A double holds integers exactly up to 2^53; larger ones may be rounded here.
        if (auto i = std::get_if<std::int64_t>(&v))
            return double(*i);
        if (auto u = std::get_if<std::uint64_t>(&v))
            return double(*u);
        throw std::invalid_argument("format: a text where a number is expected");
    }

    QString nextText()
    {
        const FormatArg::Value &v = next();
        if (auto s = std::get_if<QString>(&v))
            return *s;
        throw std::invalid_argument("format: a number where a text is expected");
    }

private:
    std::initializer_list<FormatArg> m_args;
    std::size_t m_next = 0;
};

// Pads a converted field: sign (or prefix) first, then zeros when asked, then digits.
QString pad(const Spec &spec, const std::string &prefix, const std::string &digits, bool zeroAllowed)
{
    const qsizetype length = qsizetype(prefix.size() + digits.size());
    // The width is a minimum: a longer field gets no fill and is not cut. For -42 in "%06d" the
    // length is 3 and the fill 3, which gives -00042. The left flag is tested before the zero
    // flag, as zeros after the digits would change the number.
    const qsizetype fill = std::max<qsizetype>(0, spec.width - length);
    std::string out;
    if (spec.left)
        out = prefix + digits + std::string(fill, ' ');
    else if (spec.zero && zeroAllowed)
        out = prefix + std::string(fill, '0') + digits;
    else
        out = std::string(fill, ' ') + prefix + digits;
    return QString::fromLatin1(out);
}

// When both flags are set, plus wins over the blank.
std::string signPrefix(const Spec &spec, bool negative)
{
    if (negative)
        return "-";
    if (spec.plus)
        return "+";
    if (spec.space)
        return " ";
    return {};
}

QString formatInteger(const Spec &spec, std::int64_t raw)
{
    const bool isSigned = spec.conversion == u'd' || spec.conversion == u'i';
    std::uint64_t magnitude;
    bool negative = false;
    // The argument is cut to the width of the length prefix before its sign is read, so 65535
    // under "%hd" prints -1, and -1 under "%hu" is masked to 65535.
    if (isSigned) {
        std::int64_t v = raw;
        if (spec.bits == 16)
            v = std::int16_t(raw);
        else if (spec.bits == 8)
            v = std::int8_t(raw);
        else if (spec.bits == 32)
            v = std::int32_t(raw);
        negative = v < 0;
        // Negated in unsigned arithmetic because the lowest int64 has no positive counterpart;
        // here it gives 2^63.
        magnitude = negative ? 0 - std::uint64_t(v) : std::uint64_t(v);
    } else {
        magnitude = std::uint64_t(raw);
        if (spec.bits < 64)
            magnitude &= (std::uint64_t(1) << spec.bits) - 1;
    }

    int base = 10;
    if (spec.conversion == u'x' || spec.conversion == u'X')
        base = 16;
    else if (spec.conversion == u'o')
        base = 8;
    // The longest text is a 64-bit value in octal, 22 digits. to_chars adds no terminator, so the
    // end comes from result.ptr.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, base);
    std::string digits(buffer, result.ptr);
    if (spec.conversion == u'X')
        std::transform(digits.begin(), digits.end(), digits.begin(), ::toupper);
    // For integers the precision is a minimum count of digits: "%.3d" of 7 gives 007, and "%.0d"
    // of 0 gives no digits at all.
    if (spec.precision >= 0) {
        if (spec.precision == 0 && magnitude == 0)
            digits.clear();
        else if (qsizetype(digits.size()) < spec.precision)
            digits.insert(0, std::size_t(spec.precision) - digits.size(), '0');
    }

    std::string prefix = isSigned ? signPrefix(spec, negative) : std::string();
    // The octal mark belongs to the digits and is added only when the precision has not already
    // put a zero in front: "%#o" of 8 gives 010, "%#.4o" gives 0010.
    if (spec.alt && magnitude != 0) {
        if (base == 16)
            prefix = spec.conversion == u'X' ? "0X" : "0x";
        else if (base == 8 && digits.front() != '0')
            digits.insert(0, "0");
    }
    // A given precision switches the zero flag off, so "%08.3d" of 5 is 005 behind five blanks.
    return pad(spec, prefix, digits, spec.precision < 0);
}

// "1.5e+03" from to_chars becomes "1.5e+003".
void widenExponent(std::string &text)
{
    const auto e = text.find_first_of("eE");
    if (e == std::string::npos)
        return;
    // The letter and the sign take one character each, and what follows is the exponent. Three
    // digits, as in 1e+100, stay as they are.
    const std::size_t digits = text.size() - (e + 2);
    if (digits < 3)
        text.insert(e + 2, 3 - digits, '0');
}

std::string exactChars(double magnitude, std::chars_format form, int precision)
{
    // The largest double has 309 digits before the point, so 400 leaves room for them and the
    // point beside the decimal places.
    char buffer[kMaxPrecision + 400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, form, precision);
    return std::string(buffer, result.ptr);
}

// Binary digits after the point that the value needs (0 for a whole number).
int fractionalBits(double magnitude)
{
    int exponent;
    const double mantissa = std::frexp(magnitude, &exponent);
    // Scaling the 53-bit mantissa by 2^53 makes it whole, and its trailing zero bits are places
    // the value does not need. For 2.5 the mantissa is 0.625 and the exponent 2; the scaled value
    // is 5 * 2^50, and 53 - 2 - 50 leaves 1.
    const auto bits = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    return std::max(0, 53 - exponent - std::countr_zero(bits));
}

// True when the value lies exactly halfway between the two texts of the precision.
bool isTie(double magnitude, std::chars_format form, int precision)
{
    if (magnitude == 0.0)
        return false;
    const int bits = fractionalBits(magnitude);
    // A value with n binary places has exactly n decimal places, the last a 5.
    if (form == std::chars_format::fixed)
        return bits == precision + 1;
    if (bits > 64)
        return false; // too many digits to sit halfway at any precision we print
    // Scientific form prints precision + 1 digits, so a tie has exactly one more and that one is a
    // 5. For 250 at precision 0 the digits shrink to 25, two long and ending in 5: halfway between
    // 2e+02 and 3e+02.
    std::string digits = exactChars(magnitude, std::chars_format::fixed, bits);
    std::erase(digits, '.');
    digits.erase(0, digits.find_first_not_of('0'));
    digits.erase(digits.find_last_not_of('0') + 1);
    return qsizetype(digits.size()) == precision + 2 && digits.back() == '5';
}

// The digits of the value, a tie rounded away from zero as the program's run time
// does (printf("%.0f", 2.5) gives 3), where to_chars would round it to even.
std::string toChars(double magnitude, std::chars_format form, int precision)
{
    if (isTie(magnitude, form, precision)) {
        // The next double above 2.5 is no longer a tie, so to_chars rounds it up to 3. An infinite
        // neighbour is not used, as it has no digits to print.
        const double above = std::nextafter(magnitude, HUGE_VAL);
        if (std::isfinite(above))
            return exactChars(above, form, precision);
    }
    return exactChars(magnitude, form, precision);
}

void stripZeros(std::string &text)
{
    const auto dot = text.find('.');
    if (dot == std::string::npos)
        return;
    const auto e = text.find_first_of("eE");
    const std::size_t end = e == std::string::npos ? text.size() : e;
    std::size_t last = end;
    while (last > dot + 1 && text[last - 1] == '0')
        --last;
    if (last == dot + 1)
        --last; // the point goes with the last zero
    text.erase(last, end - last);
}

std::string formatGeneral(double magnitude, int precision, bool alt)
{
    const int p = precision == 0 ? 1 : precision;
    // The exponent after rounding to p digits decides the style.
    const std::string probe = toChars(magnitude, std::chars_format::scientific, p - 1);
    // For 999999.5 at 6 digits the probe is 1.00000e+06, so x is 6 and the scientific style is
    // chosen. The exponent before rounding, 5, would have picked the fixed style.
    const int x = std::stoi(probe.substr(probe.find('e') + 1));
    // p - 1 - x places keep p significant digits: 0.0001 at 6 digits has x = -4, so 9 places give
    // 0.000100000, and stripZeros shortens it to 0.0001.
    std::string text = (x < -4 || x >= p)
                           ? toChars(magnitude, std::chars_format::scientific, p - 1)
                           : toChars(magnitude, std::chars_format::fixed, p - 1 - x);
    if (alt) {
        if (text.find('.') == std::string::npos) {
            const auto e = text.find('e');
            text.insert(e == std::string::npos ? text.size() : e, ".");
        }
    } else {
        stripZeros(text);
    }
    return text;
}

QString formatFloating(const Spec &spec, double value)
{
    const char16_t c = spec.conversion;
    const bool upper = c == u'F' || c == u'E' || c == u'G';
    // signbit rather than a comparison with 0, so that -0.0 keeps its minus. The sign of a NaN is
    // dropped.
    const bool negative = std::signbit(value) && !std::isnan(value);
    const double magnitude = std::fabs(value);
    std::string digits;
    if (!std::isfinite(value)) {
        digits = std::isnan(value) ? "nan" : "inf";
    } else {
        // The upper limit keeps the text within the buffer of exactChars.
        const int precision = std::min(spec.precision < 0 ? 6 : spec.precision, kMaxPrecision);
        if (c == u'f' || c == u'F') {
            digits = toChars(magnitude, std::chars_format::fixed, precision);
            if (spec.alt && precision == 0)
                digits += '.';
        } else if (c == u'e' || c == u'E') {
            digits = toChars(magnitude, std::chars_format::scientific, precision);
            if (spec.alt && precision == 0)
                digits.insert(1, ".");
        } else {
            digits = formatGeneral(magnitude, precision, spec.alt);
        }
        // Done before pad, so that the added exponent digits count towards the width.
        widenExponent(digits);
    }
    // Capitals come last because formatGeneral looks for a lower-case e. This also turns inf and
    // nan into INF and NAN.
    if (upper)
        std::transform(digits.begin(), digits.end(), digits.begin(), ::toupper);
    // Infinity and NaN are filled with blanks even under the zero flag.
    return pad(spec, signPrefix(spec, negative), digits, std::isfinite(value));
}

// The width counts UTF-16 units, so a surrogate pair takes two. The zero flag has no effect on
// text.
QString padText(const Spec &spec, const QString &text)
{
    const qsizetype fill = std::max<qsizetype>(0, spec.width - text.size());
    return spec.left ? text + QString(fill, u' ') : QString(fill, u' ') + text;
}

// Leaves i after the last digit and returns 0 when there is none. The value saturates at 2^20,
// which keeps the multiplication from overflowing however many digits follow.
int readNumber(QStringView format, qsizetype &i)
{
    long long n = 0;
    while (i < format.size() && format[i] >= u'0' && format[i] <= u'9') {
        n = std::min<long long>(n * 10 + (format[i].unicode() - u'0'), 1 << 20);
        ++i;
    }
    return int(n);
}

// Longer prefixes are tested before the shorter ones they begin with; otherwise "ll" would be
// taken as "l" and its second l as the conversion. Only formatInteger reads bits, so "%ls" and
// "%hs" act like "%s".
void readLengthPrefix(QStringView format, qsizetype &i, Spec &spec)
{
    auto at = [&](qsizetype k) { return i + k < format.size() ? format[i + k].unicode() : 0; };
    if (at(0) == u'I' && at(1) == u'6' && at(2) == u'4') {
        spec.bits = 64;
        i += 3;
    } else if (at(0) == u'I' && at(1) == u'3' && at(2) == u'2') {
        i += 3;
    } else if (at(0) == u'l' && at(1) == u'l') {
        spec.bits = 64;
        i += 2;
    } else if (at(0) == u'h' && at(1) == u'h') {
        spec.bits = 8;
        i += 2;
    } else if (at(0) == u'h') {
        spec.bits = 16;
        ++i;
    } else if (at(0) == u'z' || at(0) == u'j' || at(0) == u't' || at(0) == u'I') {
        spec.bits = 64;
        ++i;
    } else if (at(0) == u'l' || at(0) == u'L') {
        ++i; // long is 32 bits in the stored formats; L and l change nothing for reals
    }
}

} // namespace

QString formatArgs(QStringView format, std::initializer_list<FormatArg> argList)
{
    ArgList args(argList);
    QString out;
    out.reserve(format.size() + 16);
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar ch = format[i++];
        if (ch != u'%') {
            out.append(ch);
            continue;
        }
        // Tested before the flags, so only an immediate "%%" prints a percent sign and uses no
        // argument; "%-%" ends in the unknown conversion error.
        if (i < format.size() && format[i] == u'%') {
            out.append(u'%');
            ++i;
            continue;
        }
        Spec spec;
        // Flags may come in any order and repeat. A leading 0 is taken here, so in "%08d" the 0 is
        // the flag and the 8 is the width.
        for (; i < format.size(); ++i) {
            const char16_t f = format[i].unicode();
            if (f == u'-')
                spec.left = true;
            else if (f == u'+')
                spec.plus = true;
            else if (f == u' ')
                spec.space = true;
            else if (f == u'#')
                spec.alt = true;
            else if (f == u'0')
                spec.zero = true;
            else
                break;
        }
        if (i < format.size() && format[i] == u'*') {
            ++i;
            const std::int64_t w = args.nextInt();
            // A negative '*' width means left alignment in the width without its sign: -5 acts
            // like "%-5d".
            spec.left = spec.left || w < 0;
            // The magnitude unsigned: the lowest int64 has no positive counterpart.
            const std::uint64_t magnitude = w < 0 ? 0 - std::uint64_t(w) : std::uint64_t(w);
            spec.width = int(std::min<std::uint64_t>(magnitude, 1 << 20));
        } else {
            spec.width = readNumber(format, i);
        }
        // A point with no digits after it gives precision 0, while a negative '*' precision counts
        // as none given.
        if (i < format.size() && format[i] == u'.') {
            ++i;
            if (i < format.size() && format[i] == u'*') {
                ++i;
                const std::int64_t p = args.nextInt();
                spec.precision = p < 0 ? -1 : int(std::min<std::int64_t>(p, 1 << 20));
            } else {
                spec.precision = readNumber(format, i);
            }
        }
        readLengthPrefix(format, i, spec);
        if (i >= format.size())
            throw std::invalid_argument("format: conversion cut off at the end");
        spec.conversion = format[i++].unicode();
        switch (spec.conversion) {
        case u'd': case u'i': case u'u': case u'o': case u'x': case u'X':
            out += formatInteger(spec, args.nextInt());
            break;
        case u'f': case u'F': case u'e': case u'E': case u'g': case u'G':
            out += formatFloating(spec, args.nextDouble());
            break;
        case u'c':
            out += padText(spec, QString(QChar(char16_t(args.nextInt()))));
            break;
        case u's': {
            QString text = args.nextText();
            // For text the precision is a maximum: "%.3s" of abcdef gives abc, and the width is
            // then filled from the shortened text.
            if (spec.precision >= 0 && spec.precision < text.size())
                text.truncate(spec.precision);
            out += padText(spec, text);
            break;
        }
        default:
            throw std::invalid_argument("format: unknown conversion");
        }
    }
    return out;
}

} // namespace platform::text
