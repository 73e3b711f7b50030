// Plan symbols in their stored forms (archive, document storage, XML) and the symbol table
// file cbsymbol.dat, hostile values included.

#include "SymbolFixture.h"
#include "elements/ElementFixture.h"

#include "elements/symbol/skSymbolArray.h"
#include "platform/classlib/Exceptions.h"
#include "platform/text/CodePage.h"

#include <QFile>
#include <QTemporaryDir>

using namespace elementtest;
using namespace symboltest;

namespace {

// Holds at least one record of each kind, and two lines of which the first is an opening line. The
// offsets of the bound run from 1 to 8, so two fields swapped in a stored form cannot cancel out.
skSymbol Sample()
{
    skSymbol s;
    s.m_name = QStringLiteral("片開き");
    s.m_type = 3;
    s.m_bound = {At(0, 1, -0.1, 2), At(1, 3, -0.1, 4), At(1, 5, 0.1, 6), At(0, 7, 0.1, 8)};
    s.m_rects = {Rect(0, -50, 1, 50, 1)};
    s.m_lines = {Opening(0, 1), Line(At(0, 0, 0, 50), At(1, 0, 0, 50), 0x00FF00, 2, 1)};
    s.AddArc(0, 1, 0xFF, At(0, 0, 0, 50), 1, 0, 90);
    return s;
}

// Compares the records byte by byte, padding included, so the forms must bring back zero padding
// as well. The sizes are asserted first to keep the indices valid; a failed assertion leaves only
// this helper, not the test that called it.
void ExpectSame(const skSymbol& a, const skSymbol& b)
{
    EXPECT_EQ(a.m_name, b.m_name);
    EXPECT_EQ(a.m_type, b.m_type);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(a.m_bound.data()), sizeof a.m_bound),
              QByteArray(reinterpret_cast<const char*>(b.m_bound.data()), sizeof b.m_bound));
    ASSERT_EQ(a.m_rects.size(), b.m_rects.size());
    ASSERT_EQ(a.m_lines.size(), b.m_lines.size());
    ASSERT_EQ(a.m_arcs.size(), b.m_arcs.size());
    for (size_t i = 0; i < a.m_rects.size(); ++i)
        EXPECT_EQ(std::memcmp(&a.m_rects[i], &b.m_rects[i], sizeof(skSymbolRect)), 0);
    for (size_t i = 0; i < a.m_lines.size(); ++i)
        EXPECT_EQ(std::memcmp(&a.m_lines[i], &b.m_lines[i], sizeof(skSymbolLine)), 0);
    for (size_t i = 0; i < a.m_arcs.size(); ++i)
        EXPECT_EQ(std::memcmp(&a.m_arcs[i], &b.m_arcs[i], sizeof(skSymbolArc)), 0);
}

// Each test gets a temporary folder of its own, which is removed together with the fixture object.
class SymbolStoreTest : public ElementTest
{
protected:
    // Returns the folder and not the file, because that is what the application reports to the
    // loader. Opening for writing empties the file, so a later case replaces the text of an
    // earlier one, and the file is closed when the function returns.
    QString WriteSymbolFile(const QByteArray& text)
    {
        EXPECT_TRUE(folder.isValid());
        QFile f(folder.filePath("cbsymbol.dat"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return folder.path();
    }

    QTemporaryDir folder;
};

// LoadSymbolFile takes no path; it finds cbsymbol.dat through the application's program folder,
// which a test can point anywhere by setting the member.
class ProgramFolderApplication : public ElementApplication
{
public:
    QString GetProgramFolder() const override { return folder; }
    QString folder;
};

} // namespace

TEST_F(SymbolStoreTest, ArchiveFormKeepsBoundOffsetsFirstAndRawRecords)
{
    skSymbol s = Sample();
    const QByteArray bytes = archived(s);
    // Four bytes introduce the name: the mark FF FE FF of a Unicode string and the length, 3
    // characters. The type follows the characters as a 32-bit number.
    QByteArray expected = QByteArray("\xFF\xFE\xFF\x03", 4);
    for (QChar c : s.m_name)
        expected += QByteArray(reinterpret_cast<const char*>(&c), 2);
    expected += QByteArray("\x03\x00\x00\x00", 4);
    // The bound is written number by number with each offset before its ratio, the reverse of the
    // order in memory, whereas the records below are copied as they lie in memory.
    for (const skSymbolPoint& p : s.m_bound)
        expected += doubles({p.xOffset, p.xRatio, p.yOffset, p.yRatio});
    // Each list starts with a 16-bit count. A rectangle takes 144 bytes: 16 for pen and fill and 4
    // * 32 for the corners. A line takes 72, so the two lines also make 144.
    expected += QByteArray("\x01\x00", 2) + QByteArray(reinterpret_cast<const char*>(&s.m_rects[0]), 144);
    expected += QByteArray("\x02\x00", 2) + QByteArray(reinterpret_cast<const char*>(s.m_lines.data()), 144);
    expected += QByteArray("\x01\x00", 2) + QByteArray(reinterpret_cast<const char*>(&s.m_arcs[0]), 64);
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
    // The record bytes themselves: pen fields, padding zero, the colour at 4, the fill at 8 and 12.
    EXPECT_EQ(bytes.mid(4 + 6 + 4 + 128 + 2, 16).toHex(' '), "00 01 00 00 30 20 10 00 01 09 00 00 60 50 40 00");

    skSymbol read;
    ASSERT_TRUE(fromArchive(bytes, read));
    ExpectSame(read, s);

    // A count beyond the data is refused before anything is allocated.
    QByteArray cut = bytes.left(4 + 6 + 4 + 128);
    // FF FF in the 16-bit count says that a 32-bit count follows, here 0x7FFFFFFF. It stands where
    // the number of rectangles is expected, and no data comes after it.
    cut += QByteArray("\xFF\xFF\xFF\xFF\xFF\x7F", 6);
    EXPECT_THROW(fromArchive(cut, read), CArchiveException);
}

TEST_F(SymbolStoreTest, StorageFormWritesEachElementInItsOwnStorage)
{
    for (int version : {103, 100}) {
        SCOPED_TRACE(version);
        modeltest::Image image(version);
        skSymbol s = Sample();
        ASSERT_TRUE(s.LoadSaveOle(image.cs, true, 2));
        ASSERT_TRUE(image.cs.OpenStorage(u"Symbol.2"));
        // The main stream holds the name, the type, the bound and the three counts; the records
        // lie in storages of their own beside it.
        const QByteArray main = image.Stream(QStringLiteral("Symbol.2"));
        // The name: UTF-16 above version 100, the ANSI code page up to it.
        const QByteArray name = version > 100 ? QByteArray("\x03\x00\x00\x00", 4) + QByteArray(reinterpret_cast<const char*>(s.m_name.utf16()), 6)
                                              : QByteArray("\x06\x00\x00\x00\x95\xd0\x8a\x4a\x82\xab", 10);
        EXPECT_EQ(main.left(name.size()).toHex(' '), name.toHex(' '));
        // Skips the 4 bytes of the type. The first point of the bound has its offsets before its
        // ratios, as in the archive.
        EXPECT_EQ(main.mid(name.size() + 4, 32), doubles({1, 0, 2, -0.1}));
        // The stream ends with the counts as 32-bit numbers: 1 rectangle, 2 lines, 1 arc.
        EXPECT_EQ(main.right(12), QByteArray("\x01\x00\x00\x00\x02\x00\x00\x00\x01\x00\x00\x00", 12));
        // Storages are numbered from 0, so this is the second line: style 1, width 2 and the
        // colour in four bytes. Unlike in the archive there is no padding between the width and
        // the colour.
        EXPECT_EQ(streamBytes(image, QStringLiteral("SymbolLine.1"), QStringLiteral("SymbolLine.1")),
                  QByteArray("\x01\x02\x00\xFF\x00\x00", 6));
        image.cs.LeaveStorage();
        image.Reopen();
        skSymbol read;
        ASSERT_TRUE(read.LoadSaveOle(image.cs, false, 2));
        ExpectSame(read, s);
    }
}

// Ratios are taken along the rectangle of 800 by 100 and offsets added to them: x ratio 1 becomes
// 800, y offset -50 stays -50. One of the two lines is an opening line, so a single polyline is
// left.
TEST_F(SymbolStoreTest, XmlLeavesOutOpeningLinesAndEndsWithTheCentre)
{
    skSymbol s = Sample();
    modeltest::TestXmlWriter writer;
    auto root = std::make_shared<modeltest::TestXmlElement>(QStringLiteral("root"));
    const XmlElementPtr symbols = s.WriteXml(root, writer, skRect(0, 0, 800, 100));
    const auto& e = dynamic_cast<modeltest::TestXmlElement&>(*symbols);
    EXPECT_EQ(e.name, "Symbols");
    QStringList names;
    for (const auto& child : e.children)
        names << child->name;
    EXPECT_EQ(names, (QStringList{"polygon", "polyline", "arc", "center"}));
    const auto& polygon = *e.children[0];
    EXPECT_EQ(polygon.attributes[0].second, "0.000000,-50.000000 800.000000,-50.000000 800.000000,50.000000 0.000000,50.000000");
    // The pen colour 0x102030 has red in its low byte, while the XML form writes red first.
    EXPECT_EQ(polygon.attributes[1].second, "#302010");
    const auto& arc = *e.children[2];
    // Start (800, 50) and end (0, 850): the end lies higher, so "begin" is the end point.
    EXPECT_EQ(arc.attributes[2], (std::pair<QString, QString>{"begin", "0.000000,850.000000"}));
    // The radius is the ratio 1 times the width of 800.
    EXPECT_EQ(arc.attributes[4], (std::pair<QString, QString>{"radius", "800.000000"}));
    const auto& centre = *e.children[3];
    // The centre is the starting corner of the rectangle, not its middle at (400, 50).
    EXPECT_EQ(centre.attributes[0].second, "0.000000,0.000000");
}

TEST_F(SymbolStoreTest, SymbolArrayFormsHoldEverySymbol)
{
    skSymbolArray array;
    array.Add(new skSymbol(Sample()));
    // An empty symbol must survive as an entry too, or the sizes checked below would be 1.
    array.Add(new skSymbol);
    skSymbolArray read;
    ASSERT_TRUE(fromArchive(archived(array), read));
    ASSERT_EQ(read.GetSize(), 2);
    ExpectSame(*read.GetAt(0), Sample());

    modeltest::Image image;
    array.LoadSaveOle(image.cs, true);
    image.Reopen();
    skSymbolArray fromStorage;
    fromStorage.LoadSaveOle(image.cs, false);
    ASSERT_EQ(fromStorage.GetSize(), 2);
    ExpectSame(*fromStorage.GetAt(0), Sample());
}

TEST_F(SymbolStoreTest, SymbolFileWithOrdinaryAndHostileValues)
{
    ProgramFolderApplication app;
    app.document = &document;
    ModelServices::SetApplication(&app);
    struct Case
    {
        const char* name;
        QByteArray text;
        qsizetype symbols;
        size_t rects, lines, arcs;
    };
    // Number alone decides how many symbols there are: a section that is not in the file gives an
    // empty symbol. In the same way RectNumber=1 gives one rectangle even though no key describes
    // it. Negative counts give none.
    const Case cases[] = {
        {"missing second section", "[Symbol]\r\nNumber=2\r\n[Symbol1]\r\nName=A\r\nRectNumber=1\r\nLineNumber=2\r\n", 2, 1, 2, 0},
        {"no file", QByteArray(), 0, 0, 0, 0},
        {"huge counts are cut", "[Symbol]\r\nNumber=999999999\r\n[Symbol1]\r\nRectNumber=2000000000\r\nArcNumber=-3\r\n",
         skSymbolArray::kMaxSymbols, size_t(skSymbolArray::kMaxElements), 0, 0},
        {"negative number", "[Symbol]\r\nNumber=-1\r\n", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null array stands for the case without a file and points the application at a folder
        // that does not exist.
        app.folder = c.text.isNull() ? folder.filePath("none") : WriteSymbolFile(c.text);
        skSymbolArray table;
        // The result is 1 for every case, even without a file, so it says nothing about what was
        // read; the size of the table does.
        EXPECT_EQ(table.LoadSymbolFile(), 1);
        ASSERT_EQ(table.GetSize(), c.symbols);
        if (c.symbols) {
            EXPECT_EQ(table.GetAt(0)->m_rects.size(), c.rects);
            EXPECT_EQ(table.GetAt(0)->m_lines.size(), c.lines);
            EXPECT_EQ(table.GetAt(0)->m_arcs.size(), c.arcs);
            EXPECT_EQ(table.GetAt(1)->m_name, QString());
            EXPECT_TRUE(table.GetAt(1)->m_lines.empty());
        }
    }
}

// Each key holds comma-separated fields that are read from left to right, and blanks before a
// number are skipped. Pos keys count from 1, so Rect1_Pos3 fills corners[2], and a corner without
// a key stays zero.
TEST_F(SymbolStoreTest, SymbolFileValuesParseAsTheFormattedScanDoes)
{
    ProgramFolderApplication app;
    app.document = &document;
    ModelServices::SetApplication(&app);
    // In the ANSI code page, as the program's data files are.
    app.folder = WriteSymbolFile(platform::text::toAnsi(u"[Symbol]\r\nVersion=1.00\r\nNumber=1\r\n[Symbol1]\r\nName=引戸\r\nType=4\r\n"
                                 "BoundRect1=0, 10, -0.5, -60\r\nBoundRect2=1,x,2,3\r\n"
                                 "RectNumber=1\r\nRect1_Pos3=1,0,0,50\r\nRect1_Attr=0,1,4278190335,258,300,16711680\r\n"
                                 "LineNumber=1\r\nLine1_Begin=0,0,0,0\r\nLine1_End=1,0,0,0\r\nLine1_Attr=0,5,16777215\r\n"
                                 "ArcNumber=1\r\nArc1_Center=0,0,0,0\r\nArc1_Param=1,0 ,90\r\nArc1_Attr=2,1,255\r\n"));
    skSymbolArray table;
    table.LoadSymbolFile();
    ASSERT_EQ(table.GetSize(), 1);
    const skSymbol& s = *table.GetAt(0);
    EXPECT_EQ(s.m_name, QStringLiteral("引戸"));
    EXPECT_EQ(s.m_type, 4);
    EXPECT_EQ(s.m_bound[0].xOffset, 10);
    EXPECT_EQ(s.m_bound[0].yOffset, -60);
    // A field that does not parse ends the reading: the fields before it are kept.
    EXPECT_EQ(s.m_bound[1].xRatio, 1);
    EXPECT_EQ(s.m_bound[1].xOffset, 0);
    EXPECT_EQ(s.m_bound[1].yRatio, 0);
    EXPECT_EQ(s.m_rects[0].corners[2].yOffset, 50);
    EXPECT_EQ(s.m_rects[0].corners[0].xRatio, 0);
    // Byte fields keep the low 8 bits.
    EXPECT_EQ(s.m_rects[0].penWidth, 1);
    // The attributes hold 258 and 300 for two byte fields: 258 - 256 = 2 and 300 - 256 = 44.
    EXPECT_EQ(s.m_rects[0].fillKind, 2);
    EXPECT_EQ(s.m_rects[0].fillExtra, 44);
    EXPECT_EQ(s.m_rects[0].fillColor, 0xFF0000);
    // Width 5 and colour 16777215, which is 0xFFFFFF, are the values the fixture's Opening gives
    // its lines.
    EXPECT_TRUE(s.m_lines[0].IsOpeningLine());
    // "0 ,90": the blank before the comma stops the scan after the second number.
    EXPECT_EQ(s.m_arcs[0].radiusRatio, 1);
    EXPECT_EQ(s.m_arcs[0].endAngle, 0);
    EXPECT_EQ(s.m_arcs[0].color, 255);
}
