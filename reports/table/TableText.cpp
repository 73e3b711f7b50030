/*
 * Builds the separated text of a table and finds cells that the ANSI code page would alter.
 * SeparatedText first collects the exported columns, then walks the rows and hands each cell that
 * has a text to AppendQuoted. FindFirstCellOutsideAnsi leaves out the same columns, so it can be
 * asked before an ANSI export.
 */
#include "reports/table/TableText.h"

#include "platform/text/CodePage.h"
#include "reports/table/skTable.h"

#include <algorithm>

namespace {

// Quotes are doubled on the encoded bytes: in the ANSI code page a trail byte can equal the
// quote character, so the doubling goes by whole characters of the text instead.
void AppendQuoted(QByteArray& out, const QString& text, TableTextCode code)
{
    out.append('"');
    qsizetype start = 0;
    // Runs one step past the end so that the last piece is flushed too: a"b goes out as the pieces
    // a and b with two quotes between them.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QLatin1Char('"'))
            continue;
        const QStringView piece = QStringView(text).mid(start, i - start);
        out.append(code == TableTextCode::Ansi ? platform::text::toAnsi(piece) : piece.toUtf8());
        if (i < text.size())
            out.append("\"\"", 2);
        start = i + 1;
    }
    out.append('"');
}

} // namespace

QByteArray SeparatedText(const skTable& table, char separator, TableTextCode code, int firstRow)
{
    std::vector<int> columns;
    for (int c = 0; c < table.Columns(); ++c)
        if (!(table.ColumnFlagsAt(c) & kColumnNotExported))
            columns.push_back(c);
    QByteArray out;
    if (columns.empty())
        return out;
    for (int r = std::max(firstRow, 0); r < table.Rows(); ++r) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // An empty but non-null text still gives a pair of quotes; a null one gives nothing.
            if (table.HasText(columns[i], r))
                AppendQuoted(out, table.Text(columns[i], r), code);
            if (i + 1 < columns.size())
                out.append(separator);
        }
        out.append("\r\n", 2);
    }
    return out;
}

std::optional<TableCell> FindFirstCellOutsideAnsi(const skTable& table)
{
    for (int r = 0; r < table.Rows(); ++r) {
        for (int c = 0; c < table.Columns(); ++c) {
            if (table.ColumnFlagsAt(c) & kColumnNotExported)
                continue;
            const QString text = table.Text(c, r);
            // A character the code page cannot hold comes back changed from the round trip, so the
            // comparison fails.
            if (!text.isEmpty() && platform::text::fromAnsi(platform::text::toAnsi(text)) != text)
                return TableCell{c, r};
        }
    }
    return std::nullopt;
}
