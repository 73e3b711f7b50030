/*
 * Turns the bytes of a comma-separated file into a header and rows of text cells. Both entry
 * points empty the table first, and ReadFile hands its bytes on to ReadBytes, which trims each
 * line and skips the empty ones. The first line left goes to addHeader and the later ones to
 * addRow, both of which split through forEachToken. m_header and m_types grow together, so one
 * column index serves both.
 */
#include "document/contents/CCsvTable.h"

#include "core/util/CsvFields.h"
#include "document/contents/CStorageContentsField.h"
#include "platform/classlib/Exceptions.h"
#include "platform/classlib/TextFile.h"
#include "platform/text/BoundedRead.h"

#include <QFile>

namespace {

// The tokens of a line (already trimmed) with their doubled quotes made single; a null entry
// stands for the end of the line, where no token is left.
template <typename Take>
void forEachToken(QString& line, Take take)
{
    // data() gives a writable buffer of the line's own, which the tokens point into, so the line
    // must stay alive and unchanged until the loop ends.
    QChar* position = line.data();
    while (position) {
        QChar* field = nullptr;
        position = ReadCsvToken(position, field);
        if (!field) {
            take(nullptr);
            break;
        }
        QString text(field);
        text.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        take(&text);
    }
}

std::uint16_t typeOfSuffix(QChar suffix)
{
    switch (suffix.toUpper().unicode()) {
    case u'D':
        return ContentsReal;
    case u'N':
        return ContentsInteger;
    case u'S':
        return ContentsLink;
    default:
        return ContentsText;
    }
}

} // namespace

bool CCsvTable::ReadFile(const QString& fileName)
{
    // Cleared before the file is opened, so that a failed read leaves no earlier contents behind.
    m_header.clear();
    m_types.clear();
    FreeRows();
    QFile file(fileName);
    QByteArray bytes;
    if (!file.open(QIODevice::ReadOnly)
        || platform::text::readBounded(file, kMaxFileSize, bytes) != platform::text::BoundedRead::Ok)
        return false;
    ReadBytes(bytes);
    return true;
}

void CCsvTable::ReadBytes(const QByteArray& bytes)
{
    m_header.clear();
    m_types.clear();
    FreeRows();
    CTextFile text;
    text.AttachBuffer(bytes.constData(), bytes.size());
    bool headerRead = false;
    QString line;
    while (text.ReadString(line)) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (headerRead) {
            addRow(line);
        } else {
            addHeader(line);
            headerRead = true;
        }
    }
}

void CCsvTable::addHeader(QString line)
{
    forEachToken(line, [&](const QString* token) {
        if (!token || token->isEmpty())
            return;
        // The name ends at the first colon and only the one character after it sets the type:
        // "Price:d" gives "Price" as real, while "Size:" has nothing after the colon and is text.
        const qsizetype colon = token->indexOf(u':');
        if (colon < 0) {
            m_header << *token;
            m_types.push_back(ContentsText);
            return;
        }
        m_header << token->left(colon);
        m_types.push_back(colon + 1 < token->size() ? typeOfSuffix(token->at(colon + 1)) : std::uint16_t(ContentsText));
    });
}

void CCsvTable::addRow(QString line)
{
    QStringList cells;
    // A null token becomes an empty cell.
    forEachToken(line, [&](const QString* token) { cells << (token ? *token : QString()); });
    m_rows.push_back(std::move(cells));
}

QString CCsvTable::GetHeader(int column) const
{
    if (column < 0 || column >= m_header.size())
        throw CInvalidArgException();
    return m_header[column];
}

QString CCsvTable::GetCell(int row, int column) const
{
    if (row < 0 || row >= GetRowCount())
        return {};
    // Rows keep the number of cells their line had, so a column the header defines may be absent
    // from a row.
    const QStringList& cells = m_rows[std::size_t(row)];
    return column >= 0 && column < cells.size() ? cells[column] : QString();
}
