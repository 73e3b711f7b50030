// The part attribute CSV over a copy of the sample catalogue: the export read by Python's csv
// module, an edited file imported into only the columns it changes, an unchanged file changing
// nothing, hostile rows listed without touching a file outside the parts folders; the record
// reader, the encodings and the plan-symbol rescaling on their own.
#include "core/ModelServices.h"
#include "exchange/partsdata/PartAttrCsv.h"
#include "exchange/partsdata/PartsFolders.h"
#include "exchange/partsdata/PlanSymbolBlock.h"
#include "parts/master/skPartMaster.h"
#include "parts/partfile/PartBlockAccess.h"
#include "parts/partfile/PartBlockCodecs.h"
#include "parts/partfile/PartFileBlocks.h"
#include "platform/m3d/M3dBytes.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <map>

using namespace PartAttrCsv;

namespace {

// Tests the part attribute CSV in two ways. The plain tests hand records, encodings, symbol bytes
// and paths straight to the functions; the fixture's tests export a temporary copy of the sample
// folders, edit fields of that text, import it and compare the files with what was read before.
// Each fixture test gets its own copy, so an edit in one does not reach another. A file that
// cannot be opened reads as empty bytes here.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Copies each file to the same relative path below the target. The parent folder is made first,
// because QFile::copy does not create folders.
void copyTree(const QString& from, const QString& to)
{
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(source, target);
    }
}

// Writing a plan symbol into a part file needs an application.
class CsvApplication : public IModelApplication
{
public:
    IModelDocument* GetDocument() const override { return nullptr; }
    int GetHandleHalfSize() const override { return 3; }
    double GetRotationStepAngle() const override { return 15.0; }
};

class PartAttrCsvTest : public ::testing::Test
{
protected:
    // The services hold a pointer to the application member. A destructor's body runs before the
    // members are destroyed, so the pointer is cleared while its object still exists.
    ~PartAttrCsvTest() override { ModelServices::SetApplication(nullptr); }
    PartAttrCsvTest()
    {
        ModelServices::SetApplication(&application);
        data = dir.filePath(QStringLiteral("data"));
        for (const char* folder : {"parts", "acssry", "partition"})
            copyTree(QStringLiteral(TESSARO_SAMPLE_DATA "/") + folder, QDir(data).filePath(QString::fromLatin1(folder)));
        // Each tree is a layer number, the layer name that rows carry in their first column, and
        // the folder that holds its part files.
        trees = {{5, QStringLiteral("備品"), QDir(data).filePath(QStringLiteral("parts"))},
                 {6, QStringLiteral("小物"), QDir(data).filePath(QStringLiteral("acssry"))},
                 {12, QStringLiteral("間仕切り"), QDir(data).filePath(QStringLiteral("partition"))}};
    }

    // Every part file's bytes by its path below the data folder.
    std::map<QString, QByteArray> Snapshot() const
    {
        // The walk starts at the temporary folder itself and not at data, so files lying beside
        // the parts folders are compared too.
        std::map<QString, QByteArray> files;
        QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files[QDir(dir.path()).relativeFilePath(path)] = bytesOf(path);
        }
        return files;
    }

    // Reads the first record of the line only. Callers cut the export at every CRLF beforehand, so
    // this relies on rows without a line break inside a quoted field.
    static QStringList Fields(const QString& line)
    {
        qsizetype position = 0;
        QStringList fields;
        ReadCsvRecord(line, position, fields);
        return fields;
    }

    CsvApplication application;
    QTemporaryDir dir;
    QString data;
    std::vector<PartsLayerTree> trees;
};

TEST(PartAttrCsvRecords, FieldsReadAsStandardCsv)
{
    const QString longText(10000, u'x');
    struct Case { const char* what; QString text; QStringList fields; };
    const Case cases[] = {
        {"plain", QStringLiteral("a,b,,c\r\n"), {"a", "b", "", "c"}},
        {"quotes doubled and commas inside", QStringLiteral("\"say \"\"hi\"\", you\",x\n"), {"say \"hi\", you", "x"}},
        {"a line break inside quotes", QStringLiteral("\"one\r\ntwo\",3\r\n"), {"one\r\ntwo", "3"}},
        {"an empty quoted field", QStringLiteral("\"\"\n"), {""}},
        {"a row of any length", longText + QStringLiteral(",y"), {longText, "y"}},
        {"a bare CR stays", QStringLiteral("a\rb\n"), {"a\rb"}},
    };
    for (const Case& c : cases) {
        qsizetype position = 0;
        QStringList fields;
        ASSERT_TRUE(ReadCsvRecord(c.text, position, fields)) << c.what;
        EXPECT_EQ(fields, c.fields) << c.what;
        // The reader moves position past the record and its line break, so a second call finds the
        // end. A closing CRLF must not count as one more, empty record.
        EXPECT_FALSE(ReadCsvRecord(c.text, position, fields)) << c.what << ": one record only";
    }
    qsizetype position = 0;
    QStringList fields;
    // Three records: "a", an empty line, "b". The empty line still returns true, but with no
    // fields at all, unlike a line holding just two quotes, which gives one empty field.
    const QString text = QStringLiteral("a\r\n\r\nb");
    ASSERT_TRUE(ReadCsvRecord(text, position, fields));
    ASSERT_TRUE(ReadCsvRecord(text, position, fields));
    EXPECT_TRUE(fields.isEmpty()) << "an empty line";
    ASSERT_TRUE(ReadCsvRecord(text, position, fields));
    EXPECT_EQ(fields, QStringList{"b"});
}

TEST(PartAttrCsvRecords, EveryEncodingReadsBackAndUtf8WithoutAMarkIsUtf8)
{
    using platform::text::TextEncoding;
    const QString text = QStringLiteral("NAME\r\n\"机 ①\",\"C:\\共有\"\r\n");
    for (const TextEncoding encoding : {TextEncoding::Ansi, TextEncoding::Utf8, TextEncoding::Utf16LE}) {
        // Starts at -1 so that the check for 0 also proves that the encoder set it.
        int replaced = -1;
        const QByteArray bytes = EncodeCsvFile(text, encoding, &replaced);
        EXPECT_EQ(replaced, 0);
        // The decoder is not told the encoding; it has to recognise it from the bytes.
        EXPECT_EQ(DecodeCsvFile(bytes), text) << int(encoding);
    }
    EXPECT_TRUE(EncodeCsvFile(text, TextEncoding::Utf8).startsWith("\xEF\xBB\xBF")) << "UTF-8 is written with a mark";
    EXPECT_EQ(DecodeCsvFile(text.toUtf8()), text) << "valid UTF-8 without a mark";
    int replaced = 0;
    EncodeCsvFile(QStringLiteral("a😀b"), TextEncoding::Ansi, &replaced);
    // The emoji takes two UTF-16 units but counts as one replaced character.
    EXPECT_EQ(replaced, 1);
}

TEST(PartAttrCsvRecords, TheSymbolIsRescaledRecordByRecordAndAZeroSizeIsLeftAlone)
{
    using platform::m3d::ByteWriter;
    // Builds a symbol of three records, each a four-letter tag, a 32-bit length and that many
    // bytes. The header is 8 + 36 = 44 bytes, so the text record starts at 44, its position at 52
    // and its letters at 73. The line record starts at 77 and its first point at 91. Each point
    // takes 17 bytes, two doubles and one byte, so the second is at 108. The announced count is
    // separate from the number of points really written, so that the two can disagree.
    const auto block = [](double x2, double y2, quint32 announced, int held) {
        ByteWriter w;
        w.bytes("SYMB");
        w.u32(36);
        w.u32(0);
        for (const double v : {0.0, 0.0, x2, y2})
            w.f64(v);
        // A text record whose bytes spell "LINS": it is a position and a text, nothing more.
        w.bytes("CHAR");
        w.u32(25);
        w.f64(10);
        w.f64(20);
        w.u8(0);
        w.u32(4);
        w.bytes("LINS");
        w.bytes("LINS");
        w.u32(quint32(6 + 17 * held));
        w.u8(0);
        w.u8(0);
        w.u32(announced);
        for (int i = 0; i < held; ++i) {
            w.f64(100.0 * (i + 1));
            w.f64(50.0);
            w.u8(0);
        }
        return w.data();
    };
    // Reads a double at any offset; positions such as 91 are not aligned, so the bits are
    // assembled as an integer and copied over.
    const auto f64At = [](const QByteArray& bytes, qsizetype at) {
        double v = 0;
        const quint64 bits = qFromLittleEndian<quint64>(bytes.constData() + at);
        std::memcpy(&v, &bits, 8);
        return v;
    };
    // Announces 2,000,000,000 points but holds 2. Trusting the count would mean 34,000,000,000
    // bytes, more than 32 bits can hold, so the loop has to be bounded by the record's length.
    QByteArray symbol = block(200, 100, 2000000000, 2);
    QString note;
    ASSERT_TRUE(RescalePlanSymbolBlock(symbol, 400, 300, 1.0, note)) << note.toStdString();
    // From 200 x 100 to 400 x 300 the factors are 2 and 3. The rectangle becomes -200..200 by
    // -150..150, while the points below are only multiplied and not shifted: the text goes from
    // (10, 20) to (20, 60), the first line point from (100, 50) to (200, 150).
    EXPECT_EQ(f64At(symbol, 12), -200.0) << "the rectangle centred";
    EXPECT_EQ(f64At(symbol, 36), 150.0);
    EXPECT_EQ(f64At(symbol, 52), 20.0) << "the text's x doubled";
    EXPECT_EQ(f64At(symbol, 60), 60.0) << "the text's y tripled";
    EXPECT_EQ(symbol.mid(73, 8), QByteArray("LINSLINS")) << "the text's bytes as they were";
    EXPECT_EQ(f64At(symbol, 91), 200.0) << "the line's points, only those the record holds";
    EXPECT_EQ(f64At(symbol, 99), 150.0);
    EXPECT_EQ(f64At(symbol, 108), 400.0);
    EXPECT_EQ(symbol.size(), block(200, 100, 2000000000, 2).size());

    // A width of 0 gives no factor to scale by, so the call has to refuse, say why in the note and
    // leave the bytes alone.
    QByteArray flat = block(0, 100, 2, 2);
    const QByteArray before = flat;
    EXPECT_FALSE(RescalePlanSymbolBlock(flat, 400, 300, 1.0, note));
    EXPECT_FALSE(note.isEmpty());
    EXPECT_EQ(flat, before) << "a symbol without width is left as it is";
    // The whole block is 125 bytes. Cut at 90, the line record's tag and length are still there,
    // but its 40 bytes would run from 85 to 125.
    QByteArray cut = block(200, 100, 2, 2).left(90);
    EXPECT_FALSE(RescalePlanSymbolBlock(cut, 400, 300, 1.0, note)) << "a record past the block's end";
}

TEST(PartsFolderHelpers, PathsAndComponents)
{
    // The empty component is dropped and leaves no doubled backslash.
    EXPECT_EQ(JoinRelativePartPath("Parts", "A", "", "C", "x.m3d"), QStringLiteral("Parts\\A\\C\\x.m3d"));
    EXPECT_EQ(ClassComponentsOf("/d/parts", "/d/parts"), (ClassComponents{}));
    // Missing levels are filled with empty strings at the end, so there are always three
    // components.
    EXPECT_EQ(ClassComponentsOf("/d/parts", "/d/parts/A/B"), (ClassComponents{"A", "B", ""}));
    // A folder four levels down keeps its last three names; the topmost, A, is lost.
    EXPECT_EQ(ClassComponentsOf("/d/parts", "/d/parts/A/B/C/D"), (ClassComponents{"B", "C", "D"}));
    for (const char* bad : {"..", ".", "a/b", "a\\b", "C:x", "a\nb"})
        EXPECT_FALSE(IsPlainPathComponent(QString::fromUtf8(bad))) << bad;
    // Two dots within a longer name are allowed; it is the component that is nothing but dots
    // which is refused above.
    EXPECT_TRUE(IsPlainPathComponent(QStringLiteral("机..予備")));
}

TEST_F(PartAttrCsvTest, TheCatalogueGoesOutAndAnEditedFileChangesOnlyWhatItEdits)
{
    const int files = CountPartFiles(trees);
    ASSERT_GE(files, 20);
    int steps = 0;
    // The callback counts its calls and returns true each time, as ++steps is at least 1. One call
    // per part file is expected.
    const ExportResult exported = ExportPartAttributes(trees, [&](const QString&) { return ++steps > 0; });
    EXPECT_EQ(exported.rows, files);
    EXPECT_EQ(steps, files);
    const QString csv = dir.filePath(QStringLiteral("attributes.csv"));
    {
        // The inner block closes the file before Python opens it, so no bytes are left in the
        // buffer.
        QFile out(csv);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(EncodeCsvFile(exported.text, platform::text::TextEncoding::Utf8));
    }
    // An independent reader: Python's csv module, every row as long as its header or shorter.
    QProcess python;
    // The utf-8-sig codec removes the mark, which would otherwise stick to LAYER, and newline=''
    // leaves line breaks to the csv module. The 26 fixed columns come first, so the remarks are at
    // 26 and 27, and a row may end anywhere from the last fixed column on.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import csv,sys\n"
                                                       "rows=list(csv.reader(open(sys.argv[1],encoding='utf-8-sig',newline='')))\n"
                                                       "assert rows[0][:3]==['LAYER','CLASS1','CLASS2'], rows[0]\n"
                                                       "assert rows[0][26:28]==['REMARKS1:S','REMARKS2:S'], rows[0]\n"
                                                       "assert all(26<=len(r)<=len(rows[0]) for r in rows[1:])\n"
                                                       "print(len(rows)-1)"),
                  csv});
    // Also false when the interpreter cannot be started.
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(python.readAllStandardOutput().trimmed().toInt(), files);

    // The unchanged file changes nothing.
    const auto before = Snapshot();
    const ImportResult unchanged = ImportPartAttributes(exported.text, trees, QString());
    EXPECT_EQ(unchanged.rows, files);
    EXPECT_EQ(unchanged.changed, 0);
    EXPECT_TRUE(unchanged.notes.isEmpty()) << unchanged.notes.join(u'\n').toStdString();
    EXPECT_EQ(Snapshot(), before);

    // One row's name, price and first remark edited; its file alone changes, and in it only the
    // properties and key/value blocks.
    QStringList lines = exported.text.split(QStringLiteral("\r\n"));
    // Stays -1 when no row matches, which the assertion below catches. The search starts at 1 to
    // pass over the header, and the quotes in the pattern make it match a whole field.
    int edited = -1;
    for (int i = 1; i < lines.size() && edited < 0; ++i)
        if (lines[i].contains(QStringLiteral("\"Desk1200x700.m3d\"")))
            edited = i;
    ASSERT_GT(edited, 0);
    QStringList fields = Fields(lines[edited]);
    const QString path = FindPartFile(trees[0].root, {fields[Class1], fields[Class2], fields[Class3]}, fields[FileName]);
    ASSERT_FALSE(path.isEmpty());
    // Read before the import, as the values to compare with afterwards.
    skPartMaster old;
    ASSERT_EQ(ReadPartFileInfo(path, old), 0);
    // Quotes and a comma in the name make it pass through the quoting on the way out and the
    // unquoting on the way in.
    fields[Name] = QStringLiteral("平机 \"改\", 新");
    fields[Price] = QStringLiteral("45000");
    // A row may stop after its fixed columns, so it is padded to 28 fields before index 26, the
    // first remark, is written.
    while (fields.size() < 28)
        fields.append(QString());
    fields[26] = QStringLiteral("窓際");
    QStringList quoted;
    for (const QString& field : fields)
        quoted.append(QuotedField(field));
    lines[edited] = quoted.join(u',');
    QByteArray blocksBefore[6];
    // The blocks that must survive the import byte for byte; the ones that the edited fields live
    // in are not listed.
    const int kept[6] = {PartFileBlock::Definition, PartFileBlock::PlanSymbol, PartFileBlock::Size,
                         PartFileBlock::SolidArea, PartFileBlock::WorkArea, PartFileBlock::MovableArea};
    for (int i = 0; i < 6; ++i)
        PartBlockAccess::ReadBlock(path, kept[i], blocksBefore[i]);

    const ImportResult result = ImportPartAttributes(lines.join(QStringLiteral("\r\n")), trees, QString());
    EXPECT_EQ(result.changed, 1);
    EXPECT_TRUE(result.notes.isEmpty()) << result.notes.join(u'\n').toStdString();
    const auto after = Snapshot();
    int differing = 0;
    // The comparison adds 1 for each file that differs. A file that was not there before makes
    // at() throw, so a stray new file fails the test as well.
    for (const auto& [name, bytes] : after)
        differing += before.at(name) != bytes;
    EXPECT_EQ(differing, 1);
    for (int i = 0; i < 6; ++i) {
        QByteArray block;
        PartBlockAccess::ReadBlock(path, kept[i], block);
        EXPECT_EQ(block, blocksBefore[i]) << "block " << kept[i];
    }
    skPartMaster now;
    ASSERT_EQ(ReadPartFileInfo(path, now), 0);
    EXPECT_EQ(now.Name1, QStringLiteral("平机 \"改\", 新"));
    // Compared as numbers, so the form in which the price text is stored does not matter.
    EXPECT_EQ(PriceOfText(now.Price), 45000.0);
    for (const auto& [was, is] : {std::pair{old.Maker, now.Maker}, {old.Color, now.Color}, {old.Class1, now.Class1},
                                  {old.Number1, now.Number1}, {old.Number2, now.Number2}, {old.Spec, now.Spec}})
        EXPECT_EQ(was, is);
    // Holds whichever way the sample was: equal names must still be equal, different ones still
    // different.
    EXPECT_EQ(now.Name2 == now.Name1, old.Name2 == old.Name1) << "a second name that followed the first follows it";
    const PartAttributes attributes = ReadPartAttributes(path);
    bool remark = false;
    for (const auto& [key, item] : attributes.items)
        remark = remark || (key == u"REMARKS1" && item.second == u"窓際");
    EXPECT_TRUE(remark);
}

TEST_F(PartAttrCsvTest, HostileRowsAreListedAndNothingOutsideThePartsFoldersIsTouched)
{
    const ExportResult exported = ExportPartAttributes(trees);
    const QStringList lines = exported.text.split(QStringLiteral("\r\n"));
    const QStringList good = Fields(lines[1]);
    const QString outside = dir.filePath(QStringLiteral("outside.m3d"));
    QFile::copy(QDir(data).filePath(QStringLiteral("parts/デスク/平机/奥行700/Desk1000x700.m3d")), outside);
    const auto before = Snapshot();
    // Changes one field of a row that is otherwise as exported, so a note about it can only come
    // from that field.
    const auto row = [&](int column, const QString& value) {
        QStringList fields = good;
        fields[column] = value;
        QStringList quoted;
        for (const QString& field : fields)
            quoted.append(QuotedField(field));
        return quoted.join(u',');
    };
    // Among the broken values, 1e999 is written like a number but is too large for a double, and
    // the last row has 2 fields where 26 are fixed.
    const QString rows[] = {
        row(Class1, QStringLiteral("..")),
        row(FileName, QStringLiteral("../../../outside.m3d")),
        row(Class3, QStringLiteral("a/b")),
        row(Layer, QStringLiteral("存在しない")),
        row(Price, QStringLiteral("1e999")),
        row(Total, QStringLiteral("多数")),
        row(SymbolName, QStringLiteral("../sym")),
        row(HeightMethod, QStringLiteral("9")),
        QStringLiteral("\"備品\",\"Desk\""),
    };
    QString text = lines[0] + QStringLiteral("\r\n");
    for (const QString& line : rows)
        text += line + QStringLiteral("\r\n");
    const ImportResult result = ImportPartAttributes(text, trees, QString());
    EXPECT_EQ(result.rows, int(std::size(rows)));
    EXPECT_EQ(result.changed, 0);
    ASSERT_EQ(result.notes.size(), qsizetype(std::size(rows))) << result.notes.join(u'\n').toStdString();
    for (int i = 0; i < result.notes.size(); ++i)
        EXPECT_TRUE(result.notes[i].startsWith(QStringLiteral("%1行目").arg(i + 2))) << result.notes[i].toStdString();
    EXPECT_TRUE(result.notes[3].contains(QStringLiteral("は存在しません")));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(PartAttrCsvTest, ANamedStandardSymbolBecomesThePlanSymbolAndAResizedOneIsScaled)
{
    const ExportResult exported = ExportPartAttributes(trees);
    const QStringList lines = exported.text.split(QStringLiteral("\r\n"));
    const QStringList original = Fields(lines[1]);
    const QString path =
        FindPartFile(trees[0].root, {original[Class1], original[Class2], original[Class3]}, original[FileName]);
    const QString symbols = dir.filePath(QStringLiteral("stdsym"));
    QDir().mkpath(symbols);
    // The three points are given as six numbers, x and y in turn.
    const QString symbol = QStringLiteral("[General]\r\nRect=0,0,300,200\r\n[Polyline]\r\nPoints=3\r\nPosition=0,0,300,0,300,200\r\n");
    QFile file(QDir(symbols).filePath(QStringLiteral("Cross.oss")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(EncodeCsvFile(symbol, platform::text::TextEncoding::Utf16LE));
    // Closed here so that the import finds the complete file on disk.
    file.close();
    // Every row starts again from the exported fields, so an edit of one import is not carried
    // into the text of the next.
    const auto rowWith = [&](int column, const QString& value) {
        QStringList fields = original;
        fields[column] = value;
        QStringList quoted;
        for (const QString& field : fields)
            quoted.append(QuotedField(field));
        return lines[0] + QStringLiteral("\r\n") + quoted.join(u',') + QStringLiteral("\r\n");
    };
    QByteArray before;
    PartBlockAccess::ReadBlock(path, PartFileBlock::PlanSymbol, before);
    // The file is Cross.oss and the row says "cross": the extension is added and the case of the
    // letters ignored.
    ImportResult result = ImportPartAttributes(rowWith(SymbolName, QStringLiteral("cross")), trees, symbols);
    EXPECT_TRUE(result.notes.isEmpty()) << result.notes.join(u'\n').toStdString();
    QByteArray after;
    PartBlockAccess::ReadBlock(path, PartFileBlock::PlanSymbol, after);
    EXPECT_NE(after, before) << "the standard symbol's shapes are the plan symbol now";

    // The symbol made twice as wide: the stored rectangle follows.
    const double width = ReadPartAttributes(path).fixed[SymbolWidth].toDouble();
    // The row names the exported symbol again, and an import without a symbol folder must accept
    // that without a note.
    result = ImportPartAttributes(rowWith(SymbolWidth, QString::number(2 * width)), trees, QString());
    EXPECT_TRUE(result.notes.isEmpty()) << result.notes.join(u'\n').toStdString();
    // The width passes through decimal text on its way in and out, hence the tolerance.
    EXPECT_NEAR(ReadPartAttributes(path).fixed[SymbolWidth].toDouble(), 2 * width, 1e-6);

    result = ImportPartAttributes(rowWith(SymbolName, QStringLiteral("missing")), trees, symbols);
    ASSERT_EQ(result.notes.size(), 1);
    EXPECT_TRUE(result.notes[0].contains(QStringLiteral("missing")));
}

TEST_F(PartAttrCsvTest, RowsWithoutValuesAreTakenAndValueColumnsGoByTheHeadersPositions)
{
    const ExportResult exported = ExportPartAttributes(trees);
    const QStringList lines = exported.text.split(QStringLiteral("\r\n"));
    QStringList fields = Fields(lines[1]);
    const QString path = FindPartFile(trees[0].root, {fields[Class1], fields[Class2], fields[Class3]}, fields[FileName]);
    // Drops all value columns, leaving the 26 fixed ones; the new header and values are attached
    // to these below.
    fields = fields.mid(0, FixedColumns);
    fields[Maker] = QStringLiteral("新メーカー");
    QStringList quoted;
    for (const QString& field : fields)
        quoted.append(QuotedField(field));
    // A header column without a type between two typed ones: each still reads its own field.
    QString header = Fields(lines[0]).mid(0, FixedColumns).join(u',') + QStringLiteral(",REMARKS1:S,MEMO,LEVEL:N");
    const ImportResult result = ImportPartAttributes(
        header + QStringLiteral("\r\n") + quoted.join(u',') + QStringLiteral(",窓際,無視,7\r\n"), trees, QString());
    EXPECT_TRUE(result.notes.isEmpty()) << result.notes.join(u'\n').toStdString();
    EXPECT_EQ(result.changed, 1);
    const PartAttributes attributes = ReadPartAttributes(path);
    EXPECT_EQ(attributes.fixed[Maker], QStringLiteral("新メーカー"));
    std::map<QString, QString> items;
    for (const auto& [key, item] : attributes.items)
        items[key] = item.second;
    EXPECT_EQ(items[QStringLiteral("REMARKS1")], QStringLiteral("窓際"));
    EXPECT_EQ(items[QStringLiteral("LEVEL")], QStringLiteral("7"));
    // Asked with count, because operator[] would insert the missing key.
    EXPECT_EQ(items.count(QStringLiteral("MEMO")), 0u);

    // 26 fields of a part left as it is: taken, nothing changes.
    const auto before = Snapshot();
    // The fixed fields, including the new maker, now match the file. The value columns named in
    // the header have no fields in this row, and that must leave the stored remark and level as
    // they are instead of clearing them.
    const ImportResult again = ImportPartAttributes(
        header + QStringLiteral("\r\n") + quoted.join(u',') + QStringLiteral("\r\n"), trees, QString());
    EXPECT_TRUE(again.notes.isEmpty());
    EXPECT_EQ(again.changed, 0);
    EXPECT_EQ(Snapshot(), before);
}

} // namespace
