// Line-oriented data files: plain line tables, ConvColor.dat, and the tables
// of the "Convert" folder loaded on use.

#include "FakeColorTableHost.h"

#include "core/CConvColorTable.h"
#include "core/ConvertTables.h"
#include "platform/text/CodePage.h"
#include "platform/text/Encoding.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Covers how text files become tables: bytes are cut into lines, a plain table keeps each line as
// a string, and a colour table splits it further into columns. Files go through a temporary
// folder, byte arrays straight into the loader. The last test reaches the tables through
// AppColorTable, whose host passes requests on to a ConvertTables object that reads its files on
// demand.
QStringList lines(const CDataArray& table)
{
    QStringList out;
    for (int i = 0; i < table.GetSize(); ++i)
        out << *table.GetString(i);
    return out;
}

// Creates the parent folders first, so a test can name a file in a folder that does not exist yet.
// An existing file is overwritten, and the path comes back for use in SetFilePath.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

TEST(CDataArray, EveryLineIsAnElementWhateverItsEnd)
{
    CDataArray table;
    // CR LF counts as one line end, and a lone LF or a lone CR as one each. The second CR LF
    // therefore closes an empty line, giving five elements in all.
    ASSERT_TRUE(LoadTextListBytes(table, "a\r\n\r\nb\nc\rd\n"));
    EXPECT_TRUE(table.IsLoaded());
    EXPECT_EQ(lines(table), QStringList({"a", "", "b", "c", "d"})); // no line after the last line end
    EXPECT_EQ(table.GetAt(5), nullptr);
    EXPECT_EQ(table.GetAt(-1), nullptr);

    ASSERT_TRUE(LoadTextListBytes(table, "x"));
    EXPECT_EQ(lines(table), QStringList({"x"})); // loading again replaces

    table.RemoveAll();
    EXPECT_EQ(table.GetSize(), 0);
    EXPECT_FALSE(table.IsLoaded());
}

TEST(CDataArray, AMissingFileLeavesTheTableAsItWas)
{
    QTemporaryDir dir;
    CDataArray table;
    EXPECT_FALSE(LoadTextListFile(table)); // no path yet
    table.SetFilePath(dir.filePath("none.dat"));
    // Filled from memory while the path names no file, so the failed load that follows has
    // contents it could wrongly clear.
    LoadTextListBytes(table, "kept");
    EXPECT_FALSE(LoadTextListFile(table));
    EXPECT_EQ(lines(table), QStringList({"kept"}));
    EXPECT_TRUE(table.IsLoaded());

    // One byte over the limit: the file exists and opens, yet is refused for its size, and the old
    // line stays.
    table.SetFilePath(writeFile(dir.filePath("big.dat"), QByteArray(kMaxTextListFileSize + 1, 'a')));
    EXPECT_FALSE(LoadTextListFile(table));
    EXPECT_EQ(lines(table), QStringList({"kept"}));
}

TEST(CDataArray, Utf16Utf8AndAnsiFilesGiveTheSameLines)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral(u"木目\\オーク\r\nstone\r\n");
    // Only the UTF-16 file carries a byte order mark; the UTF-8 and ANSI files have to be told
    // apart by their bytes alone.
    const QByteArray files[] = {
        platform::text::byteOrderMark(platform::text::TextEncoding::Utf16LE) +
            platform::text::encodeText(text, platform::text::TextEncoding::Utf16LE),
        text.toUtf8(),
        platform::text::toAnsi(text),
    };
    for (const QByteArray& bytes : files) {
        CDataArray table;
        table.SetFilePath(writeFile(dir.filePath("names.dat"), bytes));
        ASSERT_TRUE(LoadTextListFile(table));
        EXPECT_EQ(lines(table), QStringList({QStringLiteral(u"木目\\オーク"), "stone"}));
    }
}

TEST(CConvColorTable, ColumnsAreSplitAtRunsOfTabs)
{
    // Builds a complete row: file name, second text, sixteen values from 0.5 to 8.0, the flags
    // value 7 and one surplus column that must be ignored.
    QString full = QStringLiteral(u"赤.cwc\tred");
    for (int i = 1; i <= 16; ++i)
        full += u'\t' + QString::number(i * 0.5);
    full += QStringLiteral("\t7\textra");

    CConvColorTable table;
    // Four lines: the full row, the same row with a doubled tab before "red", an empty line and a
    // short row. The doubled tab must not create an empty column, or each later value would move
    // by one.
    ASSERT_TRUE(LoadTextListBytes(table, (full + u'\n' + QString(full).replace(QStringLiteral("\tred"), QStringLiteral("\t\tred")) +
                                          QStringLiteral("\n\nshort\tx\t1.5\tabc\n"))
                                             .toUtf8()));
    ASSERT_EQ(table.GetSize(), 4);
    for (int row : {0, 1}) {
        const ConvColorEntry& entry = *table.GetEntry(row);
        EXPECT_EQ(entry.fileName, QStringLiteral(u"赤.cwc"));
        EXPECT_EQ(entry.secondText, QStringLiteral("red"));
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(entry.values[i], float((i + 1) * 0.5));
        EXPECT_EQ(entry.flags, 7);
    }
    EXPECT_TRUE(table.GetEntry(2)->fileName.isEmpty()); // an empty line is an entry too

    const ConvColorEntry& shortEntry = *table.GetEntry(3);
    EXPECT_EQ(shortEntry.values[0], 1.5f);
    EXPECT_EQ(shortEntry.values[1], 0.0f); // unreadable
    EXPECT_EQ(shortEntry.values[15], 0.0f); // missing
    EXPECT_EQ(shortEntry.flags, 0);

    CConvColorTable huge;
    // Both numbers fit a double but not a float. The positive one has to become infinity; for the
    // negative one only the sign is checked.
    huge.AddLine(QStringLiteral("a\tb\t1e300\t-1e300"));
    EXPECT_TRUE(std::isinf(huge.GetEntry(0)->values[0]));
    EXPECT_LT(huge.GetEntry(0)->values[1], 0.0f);
}

// The application's colour-table host hands out the tables of the Convert folder.
class ConvertFolderHost : public FakeColorTableHost
{
public:
    // The base class is constructed first, so its temporary folders already exist when folder() is
    // called here.
    ConvertTables tables{folder("program")};
    CConvColorTable& GetConvColorTable() override { return tables.ConvColors(); }
    CDataArray& GetTextureNameTable(TextureNameTable which) override { return tables.TextureNames(which); }
};

TEST(ConvertTables, TablesAreReadFromTheConvertFolderOnUseUntilOneLoads)
{
    ConvertFolderHost host;
    const QString convert = host.folder("program") + QStringLiteral("/convert");
    EXPECT_EQ(AppColorTable::ConvColors()->GetSize(), 0);
    EXPECT_FALSE(host.tables.ConvColors().IsLoaded()); // tried again next time

    // One file name is in capitals and the other in small letters, and both tables have to be
    // found.
    writeFile(convert + QStringLiteral("/CONVCOLOR.DAT"), "a.cwc\tx\n");
    writeFile(convert + QStringLiteral("/oldname18.dat"), "OAK18\n");
    const CConvColorTable* colors = AppColorTable::ConvColors();
    ASSERT_EQ(colors->GetSize(), 1);
    EXPECT_EQ(colors->GetEntry(0)->fileName, QStringLiteral("a.cwc"));
    EXPECT_EQ(lines(*AppColorTable::TextureNames(TextureNameTable::OldName18)), QStringList({"OAK18"}));
    EXPECT_EQ(AppColorTable::TextureNames(TextureNameTable::NewName8)->GetSize(), 0);

    // Once loaded, the file is not read again.
    writeFile(convert + QStringLiteral("/CONVCOLOR.DAT"), "b.cwc\nc.cwc\n");
    // The file now has two lines, so a size of 1 shows that the loaded table was reused.
    EXPECT_EQ(AppColorTable::ConvColors()->GetSize(), 1);
}

} // namespace
