// Reading DXF files: line ends, blanks, encodings by version and code page,
// broken and cut files, and the entity kinds with their fields.
#include "core/dxf/DxfEntities.h"

#include "platform/text/CodePage.h"
#include "platform/text/NumberParse.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A DXF text from pairs of code and value, joined by the line end.
QByteArray Dxf(std::initializer_list<std::pair<const char*, const char*>> groups, const char* eol = "\r\n")
{
    QByteArray out;
    for (const auto& [code, value] : groups)
        out += QByteArray(code) + eol + QByteArray(value) + eol;
    return out;
}

QByteArray Entities(const QByteArray& body)
{
    return Dxf({{"0", "SECTION"}, {"2", "ENTITIES"}}) + body + Dxf({{"0", "ENDSEC"}, {"0", "EOF"}});
}

QByteArray Header(const char* version, const char* codePage)
{
    QByteArray out = Dxf({{"0", "SECTION"}, {"2", "HEADER"}, {"9", "$ACADVER"}, {"1", version}});
    if (codePage)
        out += Dxf({{"9", "$DWGCODEPAGE"}, {"3", codePage}});
    return out + Dxf({{"0", "ENDSEC"}});
}

QByteArray TextEntity(const QByteArray& text, const QByteArray& layer = "0")
{
    return Dxf({{"0", "TEXT"}, {"8", layer.constData()}, {"10", "1"}, {"20", "2"}, {"40", "3"}})
           + QByteArray("  1\r\n") + text + "\r\n";
}

template <class T>
const T* Entity(const CDxfFile& file, std::size_t index)
{
    if (index >= file.GetEntities().size())
        return nullptr;
    return dynamic_cast<const T*>(file.GetEntities()[index].get());
}

} // namespace

TEST(DxfReader, EveryLineEndAndBlanksAroundCodes)
{
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        CDxfFile file;
        const QByteArray bytes = Dxf({{"0", "SECTION"}, {" 2 ", "ENTITIES"}, {"  0", "LINE"}, {"8", "A WALL"},
                                      {"10", " 1.5 "}, {"20", "2"}, {"11", "-3e2"}, {"21", "4"},
                                      {"0", "ENDSEC"}, {"0", "EOF"}},
                                     eol)
                                 + "\x1A";
        ASSERT_TRUE(file.ReadDxf(bytes)) << file.GetError().toStdString();
        const auto* line = Entity<CDxfLine>(file, 0);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->m_start, (DxfVector{1.5, 2, 0, 1}));
        EXPECT_EQ(line->m_end, (DxfVector{-300, 4, 0, 1}));
        EXPECT_EQ(line->GetLayer(), QStringLiteral("A WALL"));
        EXPECT_EQ(line->GetColor(), kDxfColorByLayer);
    }
}

TEST(DxfReader, TextsAndLayersKeepTheirBlanks)
{
    CDxfFile file;
    ASSERT_TRUE(file.ReadDxf(Entities(TextEntity(" two  words ", "A WALL") + TextEntity("x", "AWALL"))));
    ASSERT_EQ(file.GetEntities().size(), 2u);
    EXPECT_EQ(Entity<CDxfText>(file, 0)->m_text, QStringLiteral(" two  words "));
    EXPECT_EQ(Entity<CDxfText>(file, 0)->GetLayer(), QStringLiteral("A WALL"));
    EXPECT_EQ(Entity<CDxfText>(file, 1)->GetLayer(), QStringLiteral("AWALL"));
}

TEST(DxfReader, BrokenLinesEndTheReadingWithTheirLineNumber)
{
    const std::pair<QByteArray, const char*> cases[] = {
        {Entities(Dxf({{"0", "LINE"}, {"x8", "A"}})), "の 7 行目"},             // a code line without digits
        {Entities(Dxf({{"0", "LINE"}, {"", "A"}})), "の 7 行目"},               // an empty code line
        {Entities(Dxf({{"0", "LINE"}, {"10", "abc"}})), "の 8 行目"},           // a coordinate that is no number
        {Entities(Dxf({{"0", "CIRCLE"}, {"40", "1e999"}})), "の 8 行目"},       // out of range
        {Entities(Dxf({{"0", "ARC"}, {"50", "inf"}})), "の 8 行目"},            // not finite
        {Entities(Dxf({{"0", "ARC"}, {"51", "nan"}})), "の 8 行目"},
        {Entities(Dxf({{"0", "INSERT"}, {"70", "99999999999"}})), "の 8 行目"}, // a count beyond 32 bits
        // Codes DXF does not use: a value read as a code (swapped lines), a huge one, a negative one.
        {Entities(Dxf({{"0", "LINE"}, {"250", "A"}})), "の 7 行目"},
        {Entities(Dxf({{"0", "LINE"}, {"1072", "A"}})), "の 7 行目"},
        {Entities(Dxf({{"0", "LINE"}, {"99999999999", "A"}})), "の 7 行目"},
        {Entities(Dxf({{"0", "LINE"}, {"-1", "A"}})), "の 7 行目"},
    };
    for (const auto& [bytes, where] : cases) {
        CDxfFile file;
        EXPECT_FALSE(file.ReadDxf(bytes)) << bytes.constData();
        EXPECT_TRUE(file.GetError().contains(QString::fromUtf8(where))) << file.GetError().toStdString();
    }
}

// A record cut by a bad code line, by a code without its value or by the end of the text is
// dropped, whether the file is read whole or handed on entity by entity: no object made of its
// defaults (a line at the origin) or of the groups read so far follows the ones read before it.
TEST(DxfReader, ARecordCutByAFaultIsDroppedAndWhatCameBeforeStays)
{
    const QByteArray before = Dxf({{"0", "SECTION"}, {"2", "ENTITIES"}, {"0", "LINE"}, {"8", "W"}, {"10", "1"},
                                   {"20", "2"}, {"11", "3"}, {"21", "4"}});
    const std::pair<QByteArray, const char*> cases[] = {
        {before + Dxf({{"0", "LINE"}, {"8", "X"}}) + "10\r\n", "の 21 行目"},
        {before + Dxf({{"0", "LINE"}, {"8", "X"}}) + " 10", "の 21 行目"},
        {before + Dxf({{"0", "LINE"}, {"8", "X"}, {"1O", "5"}, {"0", "ENDSEC"}, {"0", "EOF"}}), "の 21 行目"},
        {before + Dxf({{"0", "LINE"}, {"8", "X"}, {"5", "A"}}) + "80\r\nEOF\r\n", "の 23 行目"},
        {before + Dxf({{"0", "POLYLINE"}, {"0", "VERTEX"}, {"10", "1"}, {"0", "VERTEX"}}) + "20\n", "の 25 行目"},
        // The text ends: in a value, after a whole group, between two vertices, after ENDSEC.
        {before + Dxf({{"0", "LINE"}, {"10", "0"}, {"20", "0"}, {"11", "0"}}) + " 21\r\n5", "の 26 行目"},
        {before + Dxf({{"0", "CIRCLE"}, {"8", "W"}}), "の 20 行目"},
        {before + Dxf({{"0", "ARC"}, {"40", "2"}, {"50", "0"}}), "の 22 行目"},
        {before + Dxf({{"0", "POLYLINE"}, {"0", "VERTEX"}, {"10", "1"}, {"0", "VERTEX"}, {"10", "2"}}), "の 26 行目"},
        {before + Dxf({{"0", "ENDSEC"}}), "の 18 行目"},
        {before + Dxf({{"0", "ENDSEC"}}) + "  \r\n", "の 19 行目"},
        {before + Dxf({{"0", "ENDSEC"}, {"0", "SECTION"}, {"2", "OBJECTS"}, {"0", "DICTIONARY"}}), "の 24 行目"},
        // The drawing's end before the section's.
        {before + Dxf({{"0", "EOF"}}), "ENTITIES"},
    };
    QTemporaryDir folder;
    for (const auto& [bytes, where] : cases) {
        CDxfFile whole;
        EXPECT_FALSE(whole.ReadDxf(bytes)) << bytes.constData();
        EXPECT_TRUE(whole.StoppedEarly());
        EXPECT_TRUE(whole.GetError().contains(QString::fromUtf8(where))) << whole.GetError().toStdString();
        QFile out(folder.filePath(QStringLiteral("cut.dxf")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        std::vector<std::unique_ptr<CDxfPrimitive>> taken;
        CDxfFile streamed;
        EXPECT_FALSE(streamed.ReadDxfFile(out.fileName(), [&taken](std::unique_ptr<CDxfPrimitive> entity) {
            taken.push_back(std::move(entity));
            return true;
        }));
        using EntityList = std::vector<std::unique_ptr<CDxfPrimitive>>;
        for (const EntityList* entities : {static_cast<const EntityList*>(&whole.GetEntities()), &std::as_const(taken)}) {
            ASSERT_EQ(entities->size(), 1u) << bytes.constData();
            const auto* line = dynamic_cast<const CDxfLine*>(entities->front().get());
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->m_end, (DxfVector{3, 4, 0, 1}));
            EXPECT_EQ(line->GetLayer(), QStringLiteral("W"));
        }
    }
    // A last line of blanks or an end-of-file mark after EOF, and anything after it, are no fault.
    for (const QByteArray& tail : {QByteArray("  \r\n"), QByteArray("\x1A"), QByteArray("junk")}) {
        CDxfFile file;
        EXPECT_TRUE(file.ReadDxf(before + Dxf({{"0", "ENDSEC"}, {"0", "EOF"}}) + tail)) << file.GetError().toStdString();
        EXPECT_EQ(file.GetEntities().size(), 1u);
    }
}

TEST(DxfReader, EncodingsFollowTheVersionAndTheCodePage)
{
    const QString japanese = QStringLiteral("会議室");
    const QByteArray cp932 = platform::text::toAnsi(japanese);
    const QByteArray utf8 = japanese.toUtf8();
    const struct
    {
        QByteArray header;
        QByteArray text;
        QString expected;
    } cases[] = {
        {Header("AC1009", "ANSI_932"), cp932, japanese},
        {Header("AC1009", nullptr), cp932, japanese},           // no code page: CP932
        {Header("AC1015", "ANSI_XYZ"), cp932, japanese},        // unknown code page: CP932
        {Header("AC1015", "ANSI_1252"), "Caf\xE9", QStringLiteral("Café")},
        {Header("AC1021", "ANSI_1252"), utf8, japanese},        // R2007: UTF-8 without a mark
        {Header("AC1032", nullptr), utf8, japanese},
        {Header("AC1009", "ANSI_932"), "\\U+4F1A\\u+8b70\\U+5BA4", japanese},
        {Header("AC1009", "ANSI_932"), "\\U+12", QStringLiteral("\\U+12")}, // too short: kept as written
        // An escaped line break stays inside its value: the lines around it keep their places.
        {Header("AC1009", "ANSI_932"), "A\\U+000AB\\U+000D", QStringLiteral("A\nB\r")},
    };
    for (const auto& c : cases) {
        CDxfFile file;
        ASSERT_TRUE(file.ReadDxf(c.header + Entities(TextEntity(c.text)))) << c.header.constData();
        ASSERT_NE(Entity<CDxfText>(file, 0), nullptr);
        EXPECT_EQ(Entity<CDxfText>(file, 0)->m_text, c.expected) << c.header.constData();
    }
    // UTF-8 with a mark, and UTF-16 with a mark.
    const QByteArray plain = Entities(TextEntity(utf8));
    CDxfFile marked;
    ASSERT_TRUE(marked.ReadDxf("\xEF\xBB\xBF" + plain));
    EXPECT_EQ(Entity<CDxfText>(marked, 0)->m_text, japanese);
    QStringEncoder toUtf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    CDxfFile wide;
    ASSERT_TRUE(wide.ReadDxf(toUtf16.encode(QString::fromUtf8(plain))));
    EXPECT_EQ(Entity<CDxfText>(wide, 0)->m_text, japanese);
}

TEST(DxfReader, UnmarkedWideFilesAreRefused)
{
    QStringEncoder toUtf16(QStringEncoder::Utf16LE);
    CDxfFile wide;
    EXPECT_FALSE(wide.ReadDxf(toUtf16.encode(QString::fromUtf8(Entities(TextEntity("x"))))));
    EXPECT_FALSE(wide.GetError().isEmpty());
}

// Cut at any line short of its EOF a file is reported and keeps whole records only: the entities
// read never lose ground as the cut moves on, and a polyline comes whole or not at all.
TEST(DxfReader, FilesCutAnywhereAreReportedAndKeepWholeRecords)
{
    // A file with every structure that must close: a section, a block, a polyline, attributes.
    const QByteArray whole =
        Dxf({{"0", "SECTION"}, {"2", "TABLES"}, {"0", "TABLE"}, {"2", "LAYER"}, {"0", "LAYER"}, {"2", "W"},
             {"62", "3"}, {"0", "ENDTAB"}, {"0", "ENDSEC"}, {"0", "SECTION"}, {"2", "BLOCKS"}, {"0", "BLOCK"},
             {"2", "B"}, {"10", "0"}, {"20", "0"}, {"0", "LINE"}, {"10", "0"}, {"11", "1"}, {"0", "ENDBLK"},
             {"0", "ENDSEC"}, {"0", "SECTION"}, {"2", "ENTITIES"}, {"0", "POLYLINE"}, {"66", "1"}, {"0", "VERTEX"},
             {"10", "1"}, {"0", "VERTEX"}, {"10", "2"}, {"0", "SEQEND"}, {"0", "INSERT"}, {"2", "B"}, {"66", "1"},
             {"0", "ATTRIB"}, {"1", "v"}, {"0", "SEQEND"}, {"0", "LINE"}, {"10", "5"}, {"0", "ENDSEC"},
             {"0", "EOF"}});
    const QList<QByteArray> lines = whole.split('\n');
    std::size_t most = 0;
    for (qsizetype cut = 0; cut + 1 < lines.size(); ++cut) {
        CDxfFile file;
        EXPECT_FALSE(file.ReadDxf(lines.mid(0, cut).join('\n'))) << cut;
        EXPECT_TRUE(file.StoppedEarly()) << cut;
        if (cut > 0)
            EXPECT_TRUE(file.GetError().contains(QStringLiteral("行目"))) << file.GetError().toStdString();
        EXPECT_GE(file.GetEntities().size(), most) << cut;
        most = file.GetEntities().size();
        if (const auto* polyline = Entity<CDxfPolyline>(file, 0))
            EXPECT_EQ(polyline->m_vertices.size(), 2u) << cut;
    }
    EXPECT_EQ(most, 3u);
    CDxfFile file;
    ASSERT_TRUE(file.ReadDxf(whole));
    ASSERT_EQ(file.GetEntities().size(), 3u);
    EXPECT_EQ(Entity<CDxfPolyline>(file, 0)->m_vertices.size(), 2u);
    EXPECT_EQ(Entity<CDxfInsert>(file, 1)->m_block, file.GetBlocks()[0].get());
    ASSERT_NE(file.FindLayer(QStringLiteral("W")), nullptr);
    EXPECT_EQ(file.FindLayer(QStringLiteral("W"))->color, 3);
    EXPECT_EQ(file.GetSkippedKinds(), (std::vector<std::pair<QString, int>>{{QStringLiteral("ATTRIB"), 1}}));
}

TEST(DxfReader, APolylineWithoutSeqendLeavesTheNextEntityWhole)
{
    CDxfFile file;
    ASSERT_TRUE(file.ReadDxf(Entities(Dxf({{"0", "POLYLINE"}, {"0", "VERTEX"}, {"10", "1"}, {"0", "LINE"},
                                           {"10", "7"}, {"0", "CIRCLE"}, {"40", "2"}}))));
    ASSERT_EQ(file.GetEntities().size(), 3u);
    EXPECT_EQ(Entity<CDxfLine>(file, 1)->m_start.x, 7.0);
    EXPECT_EQ(Entity<CDxfCircle>(file, 2)->m_radius, 2.0);
}

TEST(DxfReader, EntityFieldsAndBlockLinks)
{
    const QByteArray blocks =
        Dxf({{"0", "SECTION"}, {"2", "BLOCKS"}, {"0", "BLOCK"}, {"2", "SELF"}, {"0", "INSERT"}, {"2", "SELF"},
             {"0", "ENDBLK"}, {"0", "ENDSEC"}});
    const QByteArray entities = Entities(Dxf({
        {"0", "LWPOLYLINE"}, {"8", "L"}, {"90", "3"}, {"70", "1"}, {"38", "4"}, {"10", "0"}, {"20", "0"},
        {"42", "0.5"}, {"10", "5"}, {"20", "0"}, {"10", "5"}, {"20", "5"}, {"210", "0"}, {"220", "0"},
        {"230", "-1"},
        {"0", "INSERT"}, {"2", "LATER"}, {"10", "1"}, {"41", "2"}, {"50", "30"}, {"70", "3"}, {"71", "2"},
        {"44", "10"}, {"45", "20"}, {"62", "0"},
        {"0", "MTEXT"}, {"10", "3"}, {"20", "4"}, {"40", "2.5"}, {"71", "5"}, {"3", "{\\fArial|b1;Two"},
        {"1", "\\Plines\\~\\S1^2;}"},
        {"0", "DIMENSION"}, {"2", "*D1"}, {"70", "33"}, {"12", "0"}, {"13", "1"}, {"14", "5"},
        {"0", "SOLID"}, {"10", "0"}, {"11", "1"}, {"12", "0"}, {"22", "1"},
    }));
    const QByteArray later =
        Dxf({{"0", "SECTION"}, {"2", "BLOCKS"}, {"0", "BLOCK"}, {"2", "LATER"}, {"10", "1"}, {"20", "2"},
             {"0", "ENDBLK"}, {"0", "ENDSEC"}, {"0", "EOF"}});
    CDxfFile file;
    ASSERT_TRUE(file.ReadDxf(blocks + entities.chopped(Dxf({{"0", "EOF"}}).size()) + later));
    ASSERT_EQ(file.GetEntities().size(), 5u);
    const auto* lw = Entity<CDxfLWPolyline>(file, 0);
    ASSERT_NE(lw, nullptr);
    ASSERT_EQ(lw->m_vertices.size(), 3u);
    EXPECT_EQ(lw->m_flags, 1);
    EXPECT_EQ(lw->m_vertices[0]->m_bulge, 0.5);
    EXPECT_EQ(lw->m_vertices[2]->m_position, (DxfVector{5, 5, 4, 1}));
    EXPECT_EQ(lw->GetExtrusion(), (DxfVector{0, 0, -1, 1}));
    const auto* insert = Entity<CDxfInsert>(file, 1);
    EXPECT_EQ(insert->m_block, file.GetBlocks()[1].get()); // defined after the entities
    EXPECT_EQ(insert->m_scale, (DxfVector{2, 1, 1, 1}));
    EXPECT_EQ(insert->m_columnCount, 3);
    EXPECT_EQ(insert->m_rowSpacing, 20.0);
    EXPECT_EQ(insert->GetColor(), kDxfColorByBlock);
    const auto* self = dynamic_cast<const CDxfInsert*>(file.GetBlocks()[0]->m_entities[0].get());
    EXPECT_EQ(self->m_block, nullptr); // a block never places itself
    const auto* mtext = Entity<CDxfText>(file, 2);
    EXPECT_EQ(mtext->m_text, QStringLiteral("Two\r\nlines 1/2"));
    EXPECT_EQ(mtext->m_hAlign, 1);
    EXPECT_EQ(mtext->m_vAlign, 2);
    const auto* dimension = Entity<CDxfDimension>(file, 3);
    EXPECT_EQ(dimension->m_type, 1);
    EXPECT_EQ(dimension->m_block, nullptr); // no block of that name
    const auto* solid = Entity<CDxfSolid>(file, 4);
    EXPECT_EQ(solid->m_corners[3], solid->m_corners[2]); // three corners: a triangle
}

TEST(DxfReader, EmptyAndMinimalFiles)
{
    for (const QByteArray& bytes : {QByteArray("  0\r\nEOF\r\n"),
                                    Dxf({{"0", "section"}, {"2", "ENTITIES"}, {"0", "LINE"}, {"0", "EOF"}})}) {
        CDxfFile file;
        EXPECT_TRUE(file.ReadDxf(bytes)) << bytes.constData();
        EXPECT_TRUE(file.GetEntities().empty());
    }
    CDxfFile empty;
    EXPECT_FALSE(empty.ReadDxf(QByteArray()));
    EXPECT_EQ(empty.GetError(), QStringLiteral("DXFファイルが空です"));
}

// A file is read a block at a time: lines and line ends cut by the block boundaries, a value
// longer than a block and a header that ends far into the file read as they would whole.
// Through a taker the entities of the ENTITIES section go on as they are read, linked to their
// blocks, and are not kept.
TEST(DxfReader, AFileReadInBlocksReadsAsTheWholeText)
{
    QTemporaryDir folder;
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        QByteArray header = Dxf({{"0", "SECTION"}, {"2", "HEADER"}}, eol);
        for (int i = 0; i < 20000; ++i)
            header += Dxf({{"9", "$X"}, {"1", "padding"}}, eol);
        header += Dxf({{"9", "$DWGCODEPAGE"}, {"3", "ANSI_1252"}, {"0", "ENDSEC"}}, eol);
        QByteArray body = Dxf({{"0", "SECTION"}, {"2", "BLOCKS"}, {"0", "BLOCK"}, {"2", "B"}, {"0", "LINE"},
                               {"0", "ENDBLK"}, {"0", "ENDSEC"}, {"0", "SECTION"}, {"2", "ENTITIES"}},
                              eol);
        for (int i = 0; i < 30000; ++i)
            body += Dxf({{"0", "LINE"}, {"8", "\xC4"}, {"10", QByteArray::number(i).constData()}}, eol);
        body += Dxf({{"0", "TEXT"}, {"1", QByteArray(600000, 'x').constData()}, {"0", "INSERT"}, {"2", "B"},
                     {"0", "ENDSEC"}, {"0", "EOF"}},
                    eol);
        QFile out(folder.filePath(QStringLiteral("blocks.dxf")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(header + body);
        out.close();

        CDxfFile file;
        ASSERT_TRUE(file.ReadDxfFile(out.fileName())) << file.GetError().toStdString();
        ASSERT_EQ(file.GetEntities().size(), 30002u);
        EXPECT_EQ(Entity<CDxfLine>(file, 29999)->m_start.x, 29999.0);
        EXPECT_EQ(Entity<CDxfLine>(file, 29999)->GetLayer(), QStringLiteral("Ä")); // the code page of the far header
        EXPECT_EQ(Entity<CDxfText>(file, 30000)->m_text.size(), 600000);

        std::vector<std::unique_ptr<CDxfPrimitive>> taken;
        CDxfFile streamed;
        ASSERT_TRUE(streamed.ReadDxfFile(out.fileName(), [&taken](std::unique_ptr<CDxfPrimitive> entity) {
            taken.push_back(std::move(entity));
            return true;
        }));
        EXPECT_TRUE(streamed.GetEntities().empty());
        ASSERT_EQ(taken.size(), 30002u);
        EXPECT_EQ(dynamic_cast<const CDxfLine&>(*taken[29999]).m_start.x, 29999.0);
        EXPECT_EQ(dynamic_cast<const CDxfInsert&>(*taken.back()).m_block, streamed.GetBlocks().front().get());
        EXPECT_FALSE(streamed.HasLateDefinitions());
    }
}

// Numbers in every form read as the general number reader reads them: the plain forms straight
// from their bytes, the others through it.
TEST(DxfReader, NumbersReadAsTheGeneralReaderReadsThem)
{
    for (const char* text : {"1.", ".5", "-.5", "-0", "1E2", "1e+2", "1e-2", "+3", "7x", "  4.25  ", "1e", "2.e3",
                             "153422.45638920204", "-0.000000000000000000001", "1e-320"}) {
        CDxfFile file;
        ASSERT_TRUE(file.ReadDxf(Entities(Dxf({{"0", "POINT"}, {"10", text}})))) << text;
        const auto* point = Entity<CDxfPoint>(file, 0);
        ASSERT_NE(point, nullptr) << text;
        const double expected = platform::text::parseDouble(QString::fromLatin1(text)).value;
        EXPECT_EQ(point->m_position.x, expected) << text;
        EXPECT_EQ(std::signbit(point->m_position.x), std::signbit(expected)) << text;
    }
    for (const char* text : {"1e999", "-", ".", "e5", "x"}) {
        CDxfFile file;
        EXPECT_FALSE(file.ReadDxf(Entities(Dxf({{"0", "POINT"}, {"10", text}})))) << text;
        EXPECT_TRUE(file.GetError().contains(QStringLiteral("数値ではありません"))) << text;
    }
}
