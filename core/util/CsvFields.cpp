/*
 * Cuts comma-separated fields out of a mutable line and quotes texts for writing one. ReadCsvToken
 * overwrites the separator or closing quote with a terminator, so a line can be read through once;
 * the typed readers call it and convert the field it found. The caller hands each returned
 * position to the next call until null comes back.
 */
#include "core/util/CsvFields.h"

#include "platform/text/NumberParse.h"

#include <algorithm>

namespace {

bool endsLine(QChar c)
{
    return c.isNull() || c == u'\n' || c == u'\r';
}

QStringView fieldText(const QChar* field)
{
    if (!field)
        return {};
    qsizetype length = 0;
    while (!field[length].isNull())
        ++length;
    return QStringView(field, length);
}

} // namespace

// With "a,b" the first call yields a and returns the position of b. The second yields b and
// returns the terminator itself, where a third finds no field and returns null.
QChar* ReadCsvToken(QChar* position, QChar*& field)
{
    field = nullptr;
    if (!position || endsLine(*position))
        return nullptr;
    if (*position == u'"') {
        QChar* p = position + 1;
        field = p;
        for (; !p->isNull(); ++p) {
            if (*p != u'"')
                continue;
            // Reading one past a quote stays in the buffer, since at least the terminator follows
            // it.
            const QChar next = p[1];
            if (next == u'"') {
                ++p; // a doubled quote stays in the field
                continue;
            }
            *p = QChar();
            // The separator behind the closing quote is stepped over too, or the next call would
            // take it for an empty field.
            if (next == u'\n' || next == u'\r' || next == u',')
                return p + 2;
            return p + 1;
        }
        return p; // unclosed: the field runs to the end
    }
    field = position;
    QChar* p = position;
    while (!p->isNull() && *p != u',')
        ++p;
    if (p->isNull())
        return p;
    *p = QChar();
    return p + 1;
}

QChar* ReadCsvString(QString& text, QChar* position)
{
    text.clear();
    QChar* field = nullptr;
    QChar* next = ReadCsvToken(position, field);
    if (field)
        text = fieldText(field).toString().replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return next;
}

QChar* ReadCsvInt(QChar* position, int& value)
{
    QChar* field = nullptr;
    QChar* next = ReadCsvToken(position, field);
    value = field ? platform::text::toInt(fieldText(field)) : 0;
    return next;
}

QChar* ReadCsvDouble(QChar* position, double& value)
{
    QChar* field = nullptr;
    QChar* next = ReadCsvToken(position, field);
    value = field ? platform::text::toDouble(fieldText(field)) : 0.0;
    return next;
}

QChar* ReadCsvUInt(QChar* position, std::uint32_t& value)
{
    QChar* field = nullptr;
    QChar* next = ReadCsvToken(position, field);
    value = field ? std::uint32_t(platform::text::parseUInt(fieldText(field)).value) : 0u;
    return next;
}

QString QuoteCsvField(const QString& text)
{
    // RFC 4180: a field holding a separator, a quote or a line break is quoted.
    const auto needsQuotes = [](QChar c) { return c == u',' || c == u'"' || c == u'\n' || c == u'\r'; };
    if (std::none_of(text.begin(), text.end(), needsQuotes))
        return text;
    QString quoted = text;
    // Doubling comes before the outer quotes are added, so that those stay single: a"b becomes
    // "a""b".
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}
