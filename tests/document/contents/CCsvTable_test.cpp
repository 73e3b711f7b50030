// Reading comma-separated files: header names and type suffixes, cells, trimming, encodings and
// hostile files.
#include "document/contents/CCsvTable.h"

#include "platform/classlib/Exceptions.h"
#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Feeds CCsvTable raw bytes and checks the header, column types and rows it makes of them. The
// tests go through ReadBytes on a fresh table, apart from the paths that ReadFile must refuse.
// This helper puts the bytes FF FE before the text's UTF-16 units as they lie in memory, two bytes
// a unit, which agrees with that mark on a little-endian machine.
QByteArray Utf16File(const QString& text)
{
    return QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

TEST(CCsvTableTest, HeaderTypesAndCells)
{
    const struct
    {
        QByteArray file;
        QStringList header;
        // One code for each column, from the first letter after the colon: N gives 1, D gives 2, S
        // gives 3, and a missing or unknown letter gives 0. "g:Dx" is therefore 2.
        std::vector<std::uint16_t> types;
        // The expected rows end in an extra empty cell: the four fields of the A-001 line give
        // five cells, and "1,2,3" gives four.
        std::vector<QStringList> rows;
    } cases[] = {
        // The example of the storage-contents files.
        {"\xE7\xAE\xA1\xE7\x90\x86ID,\xE5\x93\x81\xE5\x90\x8D,\xE6\x95\xB0\xE9\x87\x8F:N,\xE8\xB3\x87\xE6\x96\x99:S\r\n"
         "A-001,\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB,3,docs/a.pdf\r\n",
         {"管理ID", "品名", "数量", "資料"},
         {0, 0, 1, 3},
         {{"A-001", "ファイル", "3", "docs/a.pdf", ""}}},
        // Quoted names with a colon, suffixes in either case, no suffix letter, an unknown one.
        {"id,\"w:d\",\"n\"\"x:n\",e:,f:q,g:Dx", {"id", "w", "n\"x", "e", "f", "g"}, {0, 2, 1, 0, 0, 2}, {}},
        // An empty header token adds no column; blank lines are skipped; cells keep empties.
        {"\n  \t\na,,b\n\n x , \"y,\"\"z\" ,\n", {"a", "b"}, {0, 0}, {{"x ", " \"y", "", "z\" ", ""}}},
        {"a\n1,2,3\n\"open", {"a"}, {0}, {{"1", "2", "3", ""}, {"open", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        CCsvTable table;
        table.ReadBytes(c.file);
        EXPECT_EQ(table.m_header, c.header);
        EXPECT_EQ(table.m_types, c.types);
        EXPECT_EQ(table.m_rows, c.rows);
    }
}

// A header index past either end throws, while a cell outside the rows or columns reads as an
// empty string.
TEST(CCsvTableTest, AccessorsOutsideTheTable)
{
    CCsvTable table;
    table.ReadBytes("a,b\n1\n");
    EXPECT_EQ(table.GetHeader(1), "b");
    EXPECT_THROW(table.GetHeader(2), CInvalidArgException);
    EXPECT_THROW(table.GetHeader(-1), CInvalidArgException);
    EXPECT_EQ(table.GetCell(0, 0), "1");
    EXPECT_EQ(table.GetCell(0, 5), QString());
    EXPECT_EQ(table.GetCell(3, 0), QString());
    table.FreeRows();
    EXPECT_EQ(table.GetRowCount(), 0);
}

TEST(CCsvTableTest, EncodingsOfTheFile)
{
    const QString text = QStringLiteral("管理ID,棚\r\nA-1,書類\r\n");
    // The same text in four forms. The last two carry no byte order mark, so the reader has to
    // tell UTF-8 from the ANSI code page by the bytes alone.
    const QByteArray files[] = {Utf16File(text), QByteArray("\xEF\xBB\xBF") + text.toUtf8(), text.toUtf8(),
                                platform::text::toAnsi(text)};
    for (const QByteArray& file : files) {
        CCsvTable table;
        table.ReadBytes(file);
        EXPECT_EQ(table.m_header, (QStringList{"管理ID", "棚"})) << file.toHex().toStdString();
        EXPECT_EQ(table.GetCell(0, 1), "書類");
    }
}

TEST(CCsvTableTest, HostileFilesGiveATableOrAnError)
{
    QByteArray wide("h");
    for (int i = 0; i < 40000; ++i)
        wide.append(",c");
    // The arrays with zero bytes or broken sequences give their length, since a plain literal
    // would end at the first zero.
    const QByteArray files[] = {
        QByteArray(200000, 'x') + "\n" + QByteArray(100000, '"'),
        wide + "\n" + wide,
        QByteArray("a,b\0c\n1\0,2\n", 12),
        QByteArray("\xFF\xFE\x00\xD8,\x00", 6), // an unpaired surrogate
        QByteArray("\xC3\x28,\xE2\x82\n\x80,\xF0", 10),
    };
    // What the cells hold is left open; the reader must return, with no more columns than the
    // widest header has: "h" and 40000 times ",c" make 40001.
    for (const QByteArray& file : files) {
        CCsvTable table;
        table.ReadBytes(file);
        EXPECT_LE(table.GetColumnCount(), 40001);
    }
    CCsvTable wideTable;
    wideTable.ReadBytes(wide + "\n" + wide);
    EXPECT_EQ(wideTable.GetColumnCount(), 40001);
    EXPECT_EQ(wideTable.m_rows.front().size(), 40002);

    QTemporaryDir folder;
    CCsvTable missing;
    EXPECT_FALSE(missing.ReadFile(folder.filePath("none.csv")));
    EXPECT_FALSE(missing.ReadFile(folder.path())) << "a folder is no file";
}

} // namespace
