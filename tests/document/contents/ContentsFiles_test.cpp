// Importing and exporting storage-contents and extended-information files on a real document.
#include "document/DocumentFixture.h"
#include "document/LibraryResourcesScope.h"

#include "document/contents/CContentsSetManager.h"
#include "document/contents/ContentsFields.h"
#include "parts/part/skPart.h"
#include "platform/text/CodePage.h"

using namespace doctest;

namespace {

// Imports and exports CSV files through the document's contents set manager and compares three
// things: the global field definitions, the sets attached to parts, and the messages or row
// reports given to the user. Definitions and sets are turned into short strings so that a whole
// state compares at once. The sets refer to parts by ID, so the fixture first adds three parts and
// remembers them in order.
class ContentsFilesTest : public DocumentTest
{
protected:
    void SetUp() override
    {
        if (!resources.Load())
            GTEST_SKIP() << "the resource library is not built in this tree";
        // Two parts share "A-001", which shows which of them an imported row goes to. The comma in
        // "B,002" forces quoting on export.
        for (const char* id : {"A-001", "B,002", "A-001"}) {
            auto* part = new skPart();
            part->m_layer = document->GetCurrentLayer();
            part->m_managementID = QString::fromUtf8(id);
            add(part);
            // Kept in the order of adding, so that Sets() can name a part by its index: 0 and 2
            // are the two "A-001" parts.
            parts.push_back(part);
        }
    }
    ~ContentsFilesTest() override { ContentsFields::FreeAll(); }

    CContentsSetManager& sets() { return document->GetContentsSets(); }
    QString File(const QByteArray& bytes)
    {
        // The counter gives each input its own name (in1.csv, in2.csv), so a second import in one
        // test does not overwrite the first file.
        const QString name = path(QStringLiteral("in%1.csv").arg(++files));
        WriteFile(name, bytes);
        return name;
    }
    static QStringList Fields(int kind)
    {
        QStringList lines;
        for (const auto& field : ContentsFields::Array(kind))
            lines << QStringLiteral("%1:%2:%3").arg(field->m_name).arg(field->m_type).arg(field->m_width);
        return lines;
    }
    // Each set as "<index of its part> name=value;..." in list order.
    QStringList Sets()
    {
        QStringList lines;
        for (int k = 0; k < sets().Sets().GetSize(); ++k) {
            const CContentsDataSet& set = *sets().Sets().GetSet(k);
            // A set holds the ID of its part in one of two members, depending on its kind, and
            // zero in the other. The same test picks the "c" or "x" prefix below.
            const std::uint64_t id = set.m_contentsPartID ? set.m_contentsPartID : set.m_extendedInfoPartID;
            // Stays -1 when a set refers to none of the fixture's parts, which then shows up in
            // the compared string.
            qsizetype index = -1;
            for (std::size_t i = 0; i < parts.size(); ++i)
                if (parts[i]->m_id.GetValue() == id)
                    index = qsizetype(i);
            QStringList values;
            for (const CStorageContentsData* record : set.Records())
                values << QStringLiteral("%1:%2=%3").arg(record->m_name).arg(record->m_type).arg(record->m_value);
            // The records come in the map's bucket order, not in column order, so they are sorted
            // to give a stable string.
            values.sort();
            lines << QStringLiteral("%1%2 %3").arg(set.m_contentsPartID ? "c" : "x").arg(index).arg(values.join(u';'));
        }
        return lines;
    }

    LibraryResourcesScope resources;
    std::vector<skPart*> parts;
    int files = 0;
};

TEST_F(ContentsFilesTest, ImportOfTheExampleAndItsRowReport)
{
    // Defined as a link 300 wide before the import, while the file's heading for the same name
    // carries no type.
    ContentsFields::Array(ContentsFields::StorageContents)
        .push_back(std::make_unique<CStorageContentsField>("品名", ContentsLink, 300));
    // Adding the parts may have set the flag; cleared here, it can only come from the import.
    document->SetModifiedFlag(false);
    QStringList lines;
    ASSERT_TRUE(sets().ImportText(File(QStringLiteral("管理ID,品名,数量:N,資料:S\r\n"
                                                      "A-001,ファイル,3,docs/a.pdf\r\n"
                                                      ",x\r\n"
                                                      "Z-9,y\r\n"
                                                      "A-001,棚\r\n")
                                           .toUtf8()),
                                  lines));
    // The type 3 of the earlier definition survives but its width of 300 does not: every imported
    // field is 100 wide.
    EXPECT_EQ(Fields(ContentsFields::StorageContents), (QStringList{"品名:3:100", "数量:1:100", "資料:3:100"}))
        << "an existing definition of a name gives its type";
    // Each of the two "A-001" rows makes its own set on part 0, and part 2 gets none. The short
    // last row still gets a record for every column, with empty values.
    EXPECT_EQ(Sets(), (QStringList{"c0 品名:3=ファイル;数量:1=3;資料:3=docs/a.pdf", "c0 品名:3=棚;数量:1=;資料:3="}))
        << "the first live part of an ID takes its rows";
    // Rows are counted from 1 after the heading line, and a rejected row keeps its number and does
    // not stop the import.
    EXPECT_EQ(lines, (QStringList{"1\t○\tA-001\t正常に読み込み込まれました",
                                  "2\t×\t\t管理IDが指定されていないため、読み込まれませんでした。",
                                  "3\t×\tZ-9\t図面上に管理IDを持ったパーツが見つかりませんでした",
                                  "4\t○\tA-001\t正常に読み込み込まれました"}));
    EXPECT_TRUE(document->IsModified());
    // With data rows the outcome is told by the row report alone, without a message box.
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(ContentsFilesTest, HeaderOnlyFileDefinesEveryColumnAndEmptiesItsKind)
{
    // One set of each kind, on different parts, so it shows which of them an import removes.
    auto info = std::make_unique<CContentsDataSet>(0, parts[0]->m_id.GetValue());
    sets().AddSet(std::move(info));
    sets().AddSet(std::make_unique<CContentsDataSet>(parts[1]->m_id.GetValue(), 0));
    // Content left by the caller has to be gone after the import, not added to.
    QStringList lines{"stale"};
    // With no data rows the first heading becomes a field too, so "ID" is defined. The lower-case
    // suffix in "a:d" counts as type 2.
    ASSERT_TRUE(sets().ImportText(File("ID,a:d\n"), lines));
    EXPECT_EQ(Fields(ContentsFields::StorageContents), (QStringList{"ID:0:100", "a:2:100"}));
    EXPECT_EQ(Sets(), QStringList{"x0 "}) << "the other kind stays";
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(host.messages, QStringList{"収納内容ファイルを読み込みました。"});

    host.messages.clear();
    // The extended-information import empties its own kind in turn, which leaves no set at all.
    ASSERT_TRUE(sets().ImportExtendedInfo(File("ID\n"), lines));
    EXPECT_TRUE(Sets().isEmpty());
    EXPECT_EQ(host.messages, QStringList{"拡張情報ファイルを読み込みました。"});
}

TEST_F(ContentsFilesTest, UnreadableFileChangesNothing)
{
    // A definition and a set that a failed import could lose: the file has to be opened before
    // either is cleared.
    ContentsFields::Array(ContentsFields::StorageContents).push_back(std::make_unique<CStorageContentsField>("k", 0));
    sets().AddSet(std::make_unique<CContentsDataSet>(parts[0]->m_id.GetValue(), 0));
    QStringList lines;
    const QString missing = path("missing.csv");
    EXPECT_FALSE(sets().ImportText(missing, lines));
    EXPECT_EQ(Fields(ContentsFields::StorageContents), QStringList{"k:0:100"});
    EXPECT_EQ(sets().Sets().GetSize(), 1);
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("ＣＳＶファイル %1 を開くことができません").arg(missing)});
}

TEST_F(ContentsFilesTest, ExportReadsBackAndKeepsEveryCharacter)
{
    QStringList lines;
    // Covers the quoting rules: the suffix stands inside the quotes of "a,b:N", a doubled quote
    // stands for one, so the third value of the last row starts with a quote, and the blanks
    // around "sp" belong to the value.
    ASSERT_TRUE(sets().ImportText(File(QStringLiteral("管理ID,品名,\"a,b:N\",注\r\n"
                                                      "A-001,ファイル,3,docs/a.pdf\r\n"
                                                      "\"B,002\",\"x,\"\"y\"\"\",\"\"\"q\",\" sp \"\r\n")
                                           .toUtf8()),
                                  lines));
    const QStringList imported = Sets();
    ASSERT_EQ(imported.size(), 2);
    const QString ansiFile = path("out.csv");
    ASSERT_TRUE(sets().ExportCsv(ansiFile));
    const QByteArray ansi = fileBytes(ansiFile);
    // The headings are written without their type suffix, so "a,b:N" comes out as "a,b".
    EXPECT_EQ(platform::text::fromAnsi(ansi),
              QStringLiteral("管理ID,品名,\"a,b\",注\r\n"
                             "A-001,ファイル,3,docs/a.pdf\r\n"
                             "\"B,002\",\"x,\"\"y\"\"\",\"\"\"q\",\" sp \"\r\n"))
        << "names, IDs and values are quoted where they need it";
    ASSERT_TRUE(sets().ImportText(ansiFile, lines));
    EXPECT_EQ(Sets(), imported);
    // The file no longer says that "a,b" is a number; type 1 comes from the definition still in
    // place at the second import.
    EXPECT_EQ(Fields(ContentsFields::StorageContents), (QStringList{"品名:0:100", "a,b:1:100", "注:0:100"}));

    // A character outside CP932 makes the file UTF-8 with a mark, and it survives.
    sets().Sets().GetSet(0)->SetData(std::make_unique<CStorageContentsData>("注", 0, QStringLiteral("😀 é")));
    // Taken after the value was replaced, so the last comparison covers the new characters.
    const QStringList withEmoji = Sets();
    ASSERT_TRUE(sets().ExportCsv(ansiFile));
    // These three bytes are the UTF-8 byte order mark, by which the import below can tell the
    // encoding.
    EXPECT_TRUE(fileBytes(ansiFile).startsWith("\xEF\xBB\xBF"));
    ASSERT_TRUE(sets().ImportText(ansiFile, lines));
    EXPECT_EQ(Sets(), withEmoji);
}

TEST_F(ContentsFilesTest, ExtendedInformationRoundTripAndWriteFailure)
{
    QStringList lines;
    ASSERT_TRUE(sets().ImportExtendedInfo(File("ID,w:D\nA-001,1.5\n"), lines));
    EXPECT_EQ(Sets(), QStringList{"x0 w:0=1.5"}) << "extended records keep type 0";
    // The definition takes type 2 from ":D" although the records under it have type 0.
    EXPECT_EQ(Fields(ContentsFields::ExtendedInfo), QStringList{"w:2:100"});
    const QString out = path("x.csv");
    ASSERT_TRUE(sets().ExportExtendedInfoCsv(out));
    // The ID column is always headed 管理ID, although the imported file called it "ID".
    EXPECT_EQ(fileBytes(out), platform::text::toAnsi(QStringLiteral("管理ID,w\r\nA-001,1.5\r\n")));
    // The document has no storage contents, neither fields nor sets, so the other export writes
    // just the ID heading.
    ASSERT_TRUE(sets().ExportCsv(out));
    EXPECT_EQ(fileBytes(out), platform::text::toAnsi(QStringLiteral("管理ID\r\n")));

    // A folder that is missing, or a path through a file: the reason goes on the line below.
    WriteFile(path("plain"), "x");
    // The first path lacks its folders; the second uses the file "plain" as if it were a folder.
    // Each has its own reason text.
    const std::pair<QString, const char16_t*> failures[] = {
        {path("no/such/folder/x.csv"), u"フォルダまたはファイルが見つかりません"},
        {path("plain/x.csv"), u"パスの途中にフォルダではないものがあります"},
    };
    for (const auto& [unwritable, reason] : failures) {
        // Cleared for each path, so that exactly one message per failed export is checked.
        host.messages.clear();
        EXPECT_FALSE(sets().ExportExtendedInfoCsv(unwritable));
        EXPECT_EQ(host.messages, QStringList{QStringLiteral("ファイル '%1' を作成することができません。\n%2")
                                                 .arg(unwritable, QString::fromUtf16(reason))});
    }
}

} // namespace
