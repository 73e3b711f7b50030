/*
 * Builds number texts by formatting first and editing the result, so separators and suffixes are
 * applied to digits that are already rounded. Parsing goes the other way and tells a typed zero
 * from text that is no number.
 */
#include "core/util/NumberText.h"

#include "platform/text/NumberFormat.h"
#include "platform/text/NumberParse.h"

#include <cmath>

namespace {

// Puts "," between the groups of three digits of the integer part of a
// formatted number; a leading sign stays in front of the first group.
QString groupThousands(const QString& formatted)
{
    qsizetype start = 0;
    if (start < formatted.size() && (formatted[start] == u'-' || formatted[start] == u'+'))
        ++start;
    qsizetype end = start;
    while (end < formatted.size() && formatted[end].isDigit())
        ++end;
    QString result = formatted.left(start);
    for (qsizetype i = start; i < end; ++i) {
        // A comma goes where the digits left are a multiple of three, but not before the first:
        // 1234567.5 becomes 1,234,567.5. Text without leading digits passes unchanged.
        if (i > start && (end - i) % 3 == 0)
            result += u',';
        result += formatted[i];
    }
    return result + formatted.mid(end);
}

// Tries one more decimal at a time: 2.5 gives 25 and needs one, 0.25 gives 2.5, then 25, and needs
// two. Values that pass no test get three.
int fewestDecimals(double value)
{
    if (value == std::floor(value))
        return 0;
    if (std::fabs(10.0 * value - std::floor(10.0 * value)) < 1e-6)
        return 1;
    if (std::fabs(100.0 * value - std::floor(100.0 * value)) < 1e-6)
        return 2;
    return 3;
}

} // namespace

void FormatNumberGrouped(QString& out, std::uint8_t decimals, double value, const QString& suffix)
{
    // Grouping after rounding matters at a carry: 999.999 with two decimals is first 1000.00, then
    // 1,000.00.
    out = groupThousands(platform::text::format(u"%.*lf", int(decimals), value)) + suffix;
}

QString FormatIntegerGrouped(double value)
{
    return groupThousands(platform::text::format(u"%.0lf", value));
}

QString& FormatNumberAuto(double value, QString& out, const QString& suffix)
{
    out = platform::text::format(u"%.*lf", fewestDecimals(value), value) + suffix;
    return out;
}

QString FormatNumberMinDecimals(double value)
{
    return platform::text::format(u"%.*lf", fewestDecimals(value), value);
}

QString FormatNumberOneDecimal(double value)
{
    return platform::text::format(value == std::floor(value) ? u"%.0lf" : u"%.1lf", value);
}

bool ParseDoubleText(const QString& text, double& value)
{
    qsizetype first = 0;
    while (first < text.size() && (text[first] == u' ' || text[first] == u'\t'))
        ++first;
    const QStringView rest = QStringView(text).mid(first);
    const platform::text::ParsedDouble parsed = platform::text::parseDouble(rest);
    // Refused before value is assigned, so the caller keeps its number. In the other cases value
    // is overwritten, even when the result is false.
    if (parsed.outOfRange && std::isinf(parsed.value))
        return false;
    value = parsed.value;
    return value != 0.0 || (!rest.isEmpty() && rest[0] == u'0');
}
