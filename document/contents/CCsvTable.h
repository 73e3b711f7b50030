// A comma-separated file read into memory: the column names and types of its first non-empty
// line, and the cells of every later non-empty line. The storage-contents imports and the field
// editor read their files through it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class CCsvTable
{
public:
    // Files larger than this are refused whole (they are held in memory).
    static constexpr qint64 kMaxFileSize = qint64(256) << 20;

    // Reads the named file, replacing what the table held. The encoding comes from the bytes
    // (a UTF-16 or UTF-8 mark, UTF-8 without one, else the ANSI code page). False, with the
    // table empty, when the file cannot be read whole.
    bool ReadFile(const QString& fileName);
    // The same over bytes already read.
    void ReadBytes(const QByteArray& bytes);

    // The header name of the column; a column outside the header throws CInvalidArgException.
    QString GetHeader(int column) const;
    // The cell, or empty text when the row or the column does not exist.
    QString GetCell(int row, int column) const;
    // Deletes every row.
    void FreeRows() { m_rows.clear(); }

    int GetColumnCount() const { return int(m_header.size()); }
    int GetRowCount() const { return int(m_rows.size()); }

    QStringList m_header;
    std::vector<std::uint16_t> m_types; // one per header name: 0 text, 1 integer, 2 real, 3 link
    std::vector<QStringList> m_rows;

private:
    void addHeader(QString line);
    void addRow(QString line);
};
