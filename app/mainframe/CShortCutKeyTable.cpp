/*
 * Loads a tab-separated shortcut list into rows of three strings and puts layer names into its
 * texts. Load decodes the bytes, cuts them into lines and hands each to ParseLine, while
 * ReplaceLayerPlaceholder uses no table state and works on one field.
 */
#include "app/mainframe/CShortCutKeyTable.h"

#include "platform/text/Encoding.h"

#include <QFile>

namespace {

const QString kLayerMark = QStringLiteral("%$LAYER");
const QString kLayerEnd = QStringLiteral("$%");

} // namespace

void CShortCutKeyTable::ParseLine(const QString& line)
{
    // A blank line still adds a row of three empty strings; fields past the third are dropped.
    Row row;
    const QStringList fields = line.split(u'\t', Qt::SkipEmptyParts);
    for (int i = 0; i < 3 && i < fields.size(); ++i)
        row[size_t(i)] = fields[i];
    m_rows.push_back(row);
}

bool CShortCutKeyTable::Load()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // Cleared only after the file has opened, so a failed reload keeps the former rows and loaded
    // state.
    RemoveAll();
    QString text = platform::text::decodeText(bytes, platform::text::detectEncoding(bytes));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // The end of the last line is no further line.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (const QString& line : lines)
        ParseLine(line);
    m_loaded = true;
    return true;
}

void CShortCutKeyTable::RemoveAll()
{
    m_rows.clear();
    m_loaded = false;
}

QString CShortCutKeyTable::ReplaceLayerPlaceholder(const QString& field, const std::function<QString(int)>& layerName)
{
    const qsizetype at = field.indexOf(kLayerMark);
    if (at < 0)
        return field;
    const qsizetype digits = at + kLayerMark.size();
    // The first digit must be there; a second one makes the two-digit form.
    if (digits >= field.size() || !field[digits].isDigit())
        return field;
    // For "%$LAYER12$%" row 12 is looked up. For "%$LAYER123$%" the text sought is "%$LAYER12$%",
    // which does not occur there, so the field stays unchanged.
    const qsizetype count = digits + 1 < field.size() && field[digits + 1].isDigit() ? 2 : 1;
    const QString number = field.mid(digits, count);
    QString result = field;
    return result.replace(kLayerMark + number + kLayerEnd, layerName(number.toInt()));
}
