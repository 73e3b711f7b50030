/*
 * Turns the key lines and value texts of the CBS format into numbers, colours, points and strings,
 * and builds numbered keys. MatchCbsKey cuts a line behind its key, and the converters take the
 * rest as their value. Nothing here keeps state between calls, and a number that cannot be read
 * becomes 0 instead of an error. CbsPoint and CbsNumbers both go through CbsReal, so its size
 * limit holds for them too.
 */
#include "exchange/cbs/CbsValues.h"

#include "core/util/CbsText.h"
#include "platform/text/NumberParse.h"

#include <cmath>

namespace {

// Coordinates and sizes beyond this are no layout's: such a value reads as 0.
constexpr double kLargestValue = 1e12;

QStringView stripLeading(QStringView line)
{
    qsizetype start = 0;
    while (start < line.size() && line[start].isSpace())
        ++start;
    return line.mid(start);
}

} // namespace

bool MatchCbsKey(QStringView key, QString& value, QStringView line)
{
    const QStringView stripped = stripLeading(line);
    if (!stripped.startsWith(key, Qt::CaseInsensitive))
        return false;
    value = stripped.mid(key.size()).toString();
    return true;
}

std::uint32_t ParseHexNumber(QStringView text)
{
    std::uint32_t value = 0;
    for (QChar c : text) {
        const char16_t u = c.toUpper().unicode();
        const std::uint32_t digit = (u >= u'0' && u <= u'9') ? u - u'0' : (u >= u'A' && u <= u'F') ? u - u'A' + 10 : 0;
        // An unknown character still takes up a hexadecimal place: "1G" gives 16, not 1.
        value = value * 16 + digit;
    }
    return value;
}

std::int32_t CbsInt(QStringView value)
{
    return platform::text::toInt(value);
}

double CbsReal(QStringView value)
{
    const double number = platform::text::toDouble(value);
    return std::isfinite(number) && std::fabs(number) <= kLargestValue ? number : 0.0;
}

bool CbsColor(QStringView value, std::uint32_t& out)
{
    if (value.size() != 6)
        return false;
    // "FF8000" has red FF, green 80 and blue 00, and becomes 0x0080FF.
    out = ParseHexNumber(value.mid(0, 2)) | (ParseHexNumber(value.mid(2, 2)) << 8) | (ParseHexNumber(value.mid(4, 2)) << 16);
    return true;
}

bool CbsPoint(QStringView value, skPoint& out)
{
    // "3,4" gives (3, 4), "5" gives (0, 5) and ",4" is refused.
    const qsizetype comma = value.indexOf(u',');
    if (comma == 0)
        return false;
    if (comma < 0) {
        out = skPoint(0.0, CbsReal(value));
        return true;
    }
    out = skPoint(CbsReal(value.left(comma)), CbsReal(value.mid(comma + 1)));
    return true;
}

std::vector<double> CbsNumbers(QStringView value, std::size_t count)
{
    std::vector<double> numbers;
    if (value.isEmpty())
        return numbers;
    qsizetype start = 0;
    while (numbers.size() < count && start <= value.size()) {
        qsizetype comma = value.indexOf(u',', start);
        if (comma < 0)
            comma = value.size();
        // A comma at the very end adds no number: "1,2," gives two numbers, while "1,,3" gives 1,
        // 0 and 3.
        if (comma == value.size() && start == value.size() && !numbers.empty())
            break;
        numbers.push_back(CbsReal(value.mid(start, comma - start)));
        start = comma + 1;
    }
    return numbers;
}

QString CbsNumberedKey(QStringView prefix, int number, int width, QStringView suffix)
{
    // Number 7 in width 3 between "Property" and "Name=" gives "Property007Name=".
    return prefix.toString() + QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0')) + suffix.toString();
}

QString CbsValueText(const QString& value)
{
    if (!value.contains(kCbsLineBreak))
        return value;
    QString text = value;
    return text.replace(QChar(kCbsLineBreak), QStringLiteral("\r\n"));
}
