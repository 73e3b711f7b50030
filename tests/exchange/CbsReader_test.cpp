// The CBS reader over hand-written files: section and key matching, the header and tables, each
// object section's defaults, every encoding, and hostile numbers that must index nothing outside.
#include "document/DocumentFixture.h"

#include "core/skGroup.h"
#include "elements/door/skDoor.h"
#include "elements/door/skDoorMaster.h"
#include "elements/floor/skFloor.h"
#include "elements/leader/skLeader.h"
#include "elements/polyline/skPolyline.h"
#include "elements/string/skString.h"
#include "elements/wall/skWall.h"
#include "elements/wire/skWire.h"
#include "exchange/cbs/skCbsFile.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"
#include "platform/text/CodePage.h"

using namespace doctest;

namespace {

// Feeds short CBS texts to skCbsFile and looks at the objects, masters and header values that end
// up in the document. Read encodes the text as UTF-16, passes it to ReadBytes and returns the live
// objects; Objects picks those of one exact class in list order, so a test can refer to them by
// position. A read adds to what the list already holds, so tests that read several texts empty the
// list or the document in between.
class CbsReaderTest : public DocumentTest
{
protected:
    // Reads the text (UTF-16 in memory) into the document's list; its live objects.
    std::vector<skPrimitive*> Read(const QString& text, double* rect = nullptr)
    {
        // The reader tells the encoding from the leading bytes: FF FE marks UTF-16 with the low
        // byte first. Each QChar is two bytes, hence the size times 2.
        const QByteArray bytes = QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        skCbsFile reader(document.get());
        EXPECT_EQ(reader.ReadBytes(list(), bytes, rect), 1);
        return list().GetAliveMembers();
    }
    // The typeid test is needed besides the cast: a wall is also a skPolyline, and without it
    // Objects<skPolyline>() would return walls and wires too, and the counts would be wrong.
    template <typename T>
    std::vector<T*> Objects()
    {
        std::vector<T*> out;
        for (skPrimitive* object : list().GetAliveMembers())
            if (auto* typed = dynamic_cast<T*>(object); typed && typeid(*object) == typeid(T))
                out.push_back(typed);
        return out;
    }
};

TEST_F(CbsReaderTest, HeadersAndKeysMatchInAnyCaseButNotWithBlanksInside)
{
    // Blanks around the brackets and a different case still match, so the first section counts. "[
    // Polyline ]" with blanks inside matches no section, and its keys are dropped with it rather
    // than added to the polyline before. Two lines remain, the first and the third.
    Read(QStringLiteral("  [polyline]  \r\n  layer=3\r\nPoints=2\r\nposition=1,2,3,4\r\n"
                        "[ Polyline ]\r\nPoints=2\r\nPosition=5,6,7,8\r\n"
                        "[Polyline]\r\nLayer = 3\r\nPoints=1\r\nPosition=9,9\r\nLineColor=FF0000\r\nLineStyle=2\r\n"));
    const auto lines = Objects<skPolyline>();
    ASSERT_EQ(lines.size(), 2u);
    // Layer 3 of the file is layer 5 of the document, the same shift of two by which the writer
    // turns document layer 8 into file layer 6.
    EXPECT_EQ(lines[0]->m_layer, 5);
    ASSERT_EQ(lines[0]->Points().size(), 2u);
    EXPECT_EQ(lines[0]->Points()[1].x, 3.0);
    EXPECT_EQ(lines[1]->m_layer, 0) << "a blank before the equals sign matches no key";
    // The file writes a colour as red, green, blue, while the document keeps red in the lowest
    // byte, so FF0000 becomes 0x0000FF.
    EXPECT_EQ(lines[1]->m_lineColor, 0x0000FFu);
    EXPECT_EQ(lines[1]->m_lineStyle, 2);
}

TEST_F(CbsReaderTest, TheHeaderSetsTheDocumentAndKeepsEveryAnnouncedProperty)
{
    QString text = QStringLiteral("[Header]\r\nCBSVersion=2.000\r\nPropertyMax=18\r\nGridDisp=0\r\nGridSpan=455.5\r\n"
                                  "GridOrg=10,20\r\nCeilingHeightDefault=2700\r\n");
    // The keys carry three digits, from Property001 to Property018. The number in the key starts
    // at 1 and the array at 0, so Property018 fills index 17.
    for (int i = 1; i <= 18; ++i)
        text += QStringLiteral("Property%1=値%2\r\n").arg(i, 3, 10, QLatin1Char('0')).arg(i);
    Read(text);
    // This is a reference to the document's own state, so the checks after the later reads see the
    // new values without fetching it again.
    const CCorbelDocState& s = document->State();
    EXPECT_EQ(s.m_strFileProperty[0], QStringLiteral("値1"));
    EXPECT_EQ(s.m_strFileProperty[17], QStringLiteral("値18"));
    EXPECT_EQ(s.m_bShowGrid, 0);
    EXPECT_EQ(s.defaults.m_dGridSpan, 455.5);
    EXPECT_EQ(s.m_dGridOriginY, 20.0);
    EXPECT_EQ(document->GetDefaultCeilingHeight(), 2700.0);

    // Seventeen announced: the eighteenth is dropped; an empty header resets the values.
    Read(QStringLiteral("[Header]\r\nPropertyMax=17\r\nProperty018=単価\r\nProperty001=名\r\n"));
    EXPECT_EQ(s.m_strFileProperty[0], QStringLiteral("名"));
    EXPECT_TRUE(s.m_strFileProperty[17].isEmpty());
    // A header without keys still acts: it puts each of the checked values back to its default
    // instead of leaving what the last file had set.
    Read(QStringLiteral("[Header]\r\n"));
    EXPECT_TRUE(s.m_strFileProperty[0].isEmpty());
    EXPECT_EQ(s.m_bShowGrid, 1);
    EXPECT_EQ(s.defaults.m_dGridSpan, 1000.0);
    EXPECT_EQ(document->GetDefaultCeilingHeight(), 2800.0);
}

TEST_F(CbsReaderTest, SectionsTakeTheirDefaultsAndGroupsAreMadeOncePerFileNumber)
{
    // Group=7 appears in a wall, a polyline and a wire and must give one group object that the
    // three share. The group's number in the document may differ from 7, so the checks compare the
    // members with the group and not with the file's number. Group=0 means no group.
    Read(QStringLiteral("[Wall]\r\nPoints=2\r\nPosition=0,0,3000,0\r\nGroup=7\r\n"
                        "[Polyline]\r\nGroup=7\r\nPoints=2\r\nPosition=0,0,1,1\r\n"
                        "[Polyline]\r\nGroup=0\r\n"
                        "[String]\r\nPosition=5,6\r\n"
                        "[Leader]\r\nString=上\r\nString2=下\r\nPoints=2\r\nPosition=0,0,10,10\r\n"
                        "[Wire]\r\nPoints=2\r\nPosition=0,0,0,500\r\n"
                        "[Wire]\r\nLayer=3\r\nType=1\r\nRadius=25.5\r\nGroup=7\r\nPoints=3\r\nPosition=0,0,100,0,100,100\r\n"
                        "[Wire]\r\nType=7\r\nRadius=-4\r\n"));
    const auto walls = Objects<skWall>();
    ASSERT_EQ(walls.size(), 1u);
    // This is the default for a wall that gives no layer, already in the document's numbering; the
    // polyline and the wire without a layer go to 0 instead.
    EXPECT_EQ(walls[0]->m_layer, 1);
    EXPECT_EQ(walls[0]->m_heightMethod, skWall::HeightAuto);
    // A wall without heights reaches from its automatic method to 2800, the same value as the
    // default ceiling height checked above.
    EXPECT_EQ(walls[0]->m_top, 2800.0);
    EXPECT_EQ(walls[0]->m_thickLeft, 50.0);
    EXPECT_EQ(walls[0]->m_thickRight, 50.0);
    const auto groups = Objects<skGroup>();
    ASSERT_EQ(groups.size(), 1u);
    const auto lines = Objects<skPolyline>();
    // The second polyline gives no points, yet it is made and counted; a missing Points key does
    // not drop the object.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(walls[0]->m_group, groups[0]->m_group);
    EXPECT_EQ(lines[0]->m_group, groups[0]->m_group);
    EXPECT_EQ(lines[1]->m_group, 0);
    const auto strings = Objects<skString>();
    ASSERT_EQ(strings.size(), 1u);
    EXPECT_EQ(strings[0]->m_text, QStringLiteral("未設定"));
    EXPECT_EQ(strings[0]->m_fontFace, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(strings[0]->m_x, 5.0);
    const auto leaders = Objects<skLeader>();
    ASSERT_EQ(leaders.size(), 1u);
    // String and String2 are the two lines of one text and are joined with a line break.
    EXPECT_EQ(leaders[0]->m_text, QStringLiteral("上\r\n下"));
    const auto wires = Objects<skWire>();
    ASSERT_EQ(wires.size(), 3u);
    EXPECT_EQ(wires[0]->m_layer, 0);
    EXPECT_EQ(wires[0]->m_wireType, skWire::kFree);
    EXPECT_EQ(wires[0]->m_radius, 0.0);
    EXPECT_EQ(wires[0]->Points().size(), 2u);
    EXPECT_EQ(wires[1]->m_layer, 5);
    EXPECT_EQ(wires[1]->m_wireType, skWire::kRouted);
    EXPECT_EQ(wires[1]->m_radius, 25.5);
    EXPECT_EQ(wires[1]->m_group, groups[0]->m_group);
    EXPECT_EQ(wires[1]->Points().size(), 3u);
    EXPECT_NE(wires[0]->m_number, wires[1]->m_number) << "every wire read is a new wire";
    EXPECT_EQ(wires[2]->m_wireType, skWire::kFree) << "an unknown type";
    EXPECT_EQ(wires[2]->m_radius, 0.0) << "a radius below 0";
}

TEST_F(CbsReaderTest, HostileNumbersIndexNothingOutsideTheirTables)
{
    // The number in objects is how many live objects the text must leave. Polylines, polygons and
    // wires with bad values are still made, with the values limited; fittings and parts whose
    // number has no row in their table are dropped.
    struct Case { const char* what; QString text; std::size_t objects; };
    const Case cases[] = {
        {"a count above the pairs read", QStringLiteral("[Polyline]\r\nPoints=2000000000\r\nPosition=1,2,3\r\n"), 1},
        {"a wire's count above the pairs read", QStringLiteral("[Wire]\r\nPoints=2000000000\r\nPosition=1,2\r\nLayer=40\r\n"), 1},
        {"a layer outside the table", QStringLiteral("[Polyline]\r\nLayer=99\r\n[Polygon]\r\nLayer=-1\r\n"), 2},
        {"a door number beyond the table",
         QStringLiteral("[Header]\r\nCBSVersion=2.000\r\n[FittingTable]\r\nFittingMax=1\r\nFitting0001Path1=D\\A.M3D\r\n"
                        "Fitting0001Path2=D\\A.M3D\r\n[Fitting]\r\nNumber=2\r\n[Fitting]\r\nNumber=-5\r\n"), 0},
        {"a part number beyond the table", QStringLiteral("[Header]\r\nCBSVersion=2.000\r\n[Part]\r\nNumber=3\r\n"), 0},
        {"a table count beyond its limit",
         QStringLiteral("[PartTable]\r\nPartMax=2147483647\r\nPart99999Path=x\r\n[FittingTable]\r\nFittingMax=-3\r\n"), 0},
        {"numbers too large for a layout", QStringLiteral("[Polyline]\r\nPoints=1\r\nPosition=1e999,-1e400\r\n"), 1},
    };
    for (const Case& c : cases) {
        // The list is emptied for each case, so the count belongs to this text alone.
        list().DeleteAll();
        const std::vector<skPrimitive*> objects = Read(c.text);
        EXPECT_EQ(objects.size(), c.objects) << c.what;
        for (skPrimitive* object : objects) {
            // The layer serves as an index into a table of kLayerCount entries, so 99, -1 and 40
            // from the texts must have been replaced by a valid one before the object is kept.
            EXPECT_GE(object->m_layer, 0) << c.what;
            EXPECT_LT(object->m_layer, skLayer::kLayerCount) << c.what;
            // Numbers such as 1e999 exceed what a double can hold and would become infinite.
            // Points that are not finite must not get into an object, where they would spoil
            // bounds and later arithmetic.
            if (auto* line = dynamic_cast<skPolyline*>(object))
                for (const skPoint& point : line->Points())
                    EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y)) << c.what;
        }
    }
    list().DeleteAll();
    // The count of two billion does not decide how many points are made; the values on the line
    // do. "1,2,3" gives (1, 2) and (3, 0), the missing last number being read as 0.
    Read(QStringLiteral("[Polyline]\r\nPoints=2000000000\r\nPosition=1,2,3\r\nLineColor=F00\r\n"));
    const auto lines = Objects<skPolyline>();
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0]->Points().size(), 2u) << "only the pairs the line holds";
    EXPECT_EQ(lines[0]->Points()[1].x, 3.0);
    EXPECT_EQ(lines[0]->Points()[1].y, 0.0);
    EXPECT_EQ(lines[0]->m_lineColor, 0u) << "a colour of three digits is ignored";
}

TEST_F(CbsReaderTest, DoorTablesOfVersionTwoMakeReversibleMastersFromTheirPairOfFiles)
{
    // The first row names two different files, one for each hand, and its master gets M3dLR 1. The
    // second names the same file twice and gets 0, as there is no separate model for the other
    // hand.
    Read(QStringLiteral("[Header]\r\nCBSVersion=2.000\r\n[FittingTable]\r\nFittingMax=2\r\n"
                        "Fitting0001Path1=Door\\D100R.M3D\r\nFitting0001Path2=Door\\D100L.M3D\r\n"
                        "Fitting0002Path1=Win\\W1.M3D\r\nFitting0002Path2=Win\\W1.M3D\r\n"
                        "[Fitting]\r\nNumber=2\r\nPosition=100,200\r\nWidth=900\r\nHeight=2000\r\nPRO2_Angle=90\r\n"
                        "PRO2_Reverse=1\r\nAngle=0\r\nReverse=0\r\n"));
    skDoorMasterArray& masters = document->GetDoorMasters();
    ASSERT_EQ(masters.GetSize(), 2);
    EXPECT_EQ(masters.GetAt(0)->M3dLR, 1);
    // The master keeps the file name without its folder, and Path1 goes to index 1.
    EXPECT_EQ(masters.GetAt(0)->M3dFile[1], QStringLiteral("D100R.M3D"));
    EXPECT_EQ(masters.GetAt(1)->M3dLR, 0);
    const auto doors = Objects<skDoor>();
    ASSERT_EQ(doors.size(), 1u);
    // Number counts rows from 1, so Number=2 means the master at index 1.
    EXPECT_EQ(doors[0]->GetMasterIndex(), 1);
    // The section holds both sets of keys with different values. In a version 2.000 file the PRO2_
    // keys win: the angle is 90 and not 0, and the door is reversed although Reverse is 0.
    EXPECT_EQ(doors[0]->GetDoorAngle(), 90.0);
    EXPECT_EQ(doors[0]->m_reverse, 1);
}

// A layout written when the sample catalogue had English folders, and its doors and windows lay
// straight in the fit folder, names those places: its parts and doors open with their models from
// where the files lie now.
TEST_F(CbsReaderTest, OldPlacesOfTheSampleCatalogueOpenWithTheirModels)
{
    class SampleData : public DocumentApplication
    {
    public:
        QString GetCommonDataFolder() const override { return QStringLiteral(TESSARO_SAMPLE_DATA); }
    } sample;
    sample.document = document.get();
    // The sample folder has to be current while the file is read, as the models are loaded then.
    // The fixture's application is set again right after, since sample is a local object; the
    // checks below use what was already loaded.
    ModelServices::SetApplication(&sample);
    Read(QStringLiteral("[Header]\r\nCBSVersion=2.000\r\n[FittingTable]\r\nFittingMax=2\r\n"
                        "Fitting0001Path1=fit\\DoorSingleR.M3D\r\nFitting0001Path2=fit\\DoorSingleL.M3D\r\n"
                        "Fitting0002Path1=fit\\WindowSliding.M3D\r\nFitting0002Path2=fit\\WindowSliding.M3D\r\n"
                        "[PartTable]\r\nPartMax=2\r\nPart0001Path=parts\\Desk\\Flat\\Standard\\Desk1200x700.m3d\r\n"
                        "Part0002Path=parts\\chair\\task\\swivel\\Chair.m3d\r\n"
                        "[Part]\r\nNumber=1\r\nPosition=1000,1000\r\n[Part]\r\nNumber=2\r\nPosition=1000,2000\r\n"
                        "[Fitting]\r\nNumber=1\r\nPosition=3000,0\r\nWidth=800\r\nHeight=2000\r\n"
                        "[Fitting]\r\nNumber=2\r\nPosition=5000,0\r\nWidth=1690\r\nHeight=1100\r\n"));
    ModelServices::SetApplication(&application);

    const skPartMasterArray& parts = document->GetPartMasters();
    ASSERT_EQ(parts.GetSize(), 2);
    const QString paths[] = {QStringLiteral("parts\\デスク\\平机\\奥行700\\Desk1200x700.m3d"),
                             QStringLiteral("parts\\チェア\\事務用\\回転椅子\\Chair.m3d")};
    for (int i = 0; i < 2; ++i) {
        const skPartMaster& master = *parts.GetAt(i);
        // The master takes the new path, not the one given in the file, so a later write names the
        // place where the model now lies.
        EXPECT_EQ(master.FilePath, paths[i]);
        EXPECT_GT(master.ModelSize(), 0u) << i;
        EXPECT_FALSE(master.Symbols.IsEmpty()) << i << ": a part without its plan symbol is not drawn";
    }
    EXPECT_EQ(Objects<skPart>().size(), 2u);

    const skDoorMasterArray& doors = document->GetDoorMasters();
    ASSERT_EQ(doors.GetSize(), 2);
    EXPECT_TRUE(doors.GetAt(0)->M3dFolder.endsWith(QStringLiteral("fit\\ドア\\開き戸\\片開き"))) << doors.GetAt(0)->M3dFolder.toStdString();
    EXPECT_EQ(doors.GetAt(0)->M3dLR, 1);
    // The pair of hands needs both models loaded. The window names one file twice, so a single
    // model is checked for it.
    EXPECT_FALSE(doors.GetAt(0)->ModelData[0].isEmpty() || doors.GetAt(0)->ModelData[1].isEmpty());
    EXPECT_TRUE(doors.GetAt(1)->M3dFolder.endsWith(QStringLiteral("fit\\窓\\引違い窓\\腰窓"))) << doors.GetAt(1)->M3dFolder.toStdString();
    EXPECT_FALSE(doors.GetAt(1)->ModelData[0].isEmpty());
    EXPECT_EQ(Objects<skDoor>().size(), 2u);
}

// A second door table adds its masters: the fittings read before it keep theirs (a replaced
// array left them pointing at deleted masters).
TEST_F(CbsReaderTest, ASecondDoorTableLeavesTheFittingsReadBeforeItTheirMasters)
{
    // Number=1 occurs twice and means the first row of the table read last before it: index 0 for
    // the first fitting and index 1 for the second, because the second table's rows are appended
    // behind the first.
    Read(QStringLiteral("[Header]\r\nCBSVersion=2.000\r\n"
                        "[FittingTable]\r\nFittingMax=1\r\nFitting0001Path1=Door\\A.M3D\r\nFitting0001Path2=Door\\A.M3D\r\n"
                        "[Fitting]\r\nNumber=1\r\nPosition=100,200\r\n"
                        "[FittingTable]\r\nFittingMax=1\r\nFitting0001Path1=Door\\B.M3D\r\nFitting0001Path2=Door\\B.M3D\r\n"
                        "[Fitting]\r\nNumber=1\r\nPosition=900,200\r\n"));
    skDoorMasterArray& masters = document->GetDoorMasters();
    ASSERT_EQ(masters.GetSize(), 2);
    const auto doors = Objects<skDoor>();
    ASSERT_EQ(doors.size(), 2u);
    EXPECT_EQ(doors[0]->GetMasterIndex(), 0);
    EXPECT_EQ(masters.GetAt(0)->M3dFile[1], QStringLiteral("A.M3D"));
    EXPECT_EQ(doors[1]->GetMasterIndex(), 1);
    EXPECT_EQ(masters.GetAt(1)->M3dFile[1], QStringLiteral("B.M3D"));
}

// Whether a door stands in a wall is found once the whole file is read, so a fitting listed
// before its wall is in it too.
TEST_F(CbsReaderTest, DoorsAreInTheirWallsWhicheverComesFirst)
{
    const QString table = QStringLiteral("[Header]\r\nCBSVersion=2.000\r\n[FittingTable]\r\nFittingMax=1\r\n"
                                         "Fitting0001Path1=Door\\A.M3D\r\nFitting0001Path2=Door\\A.M3D\r\n");
    const QString wall = QStringLiteral("[Wall]\r\nPoints=2\r\nPosition=0,0,6000,0\r\n");
    const QString doors = QStringLiteral("[Fitting]\r\nNumber=1\r\nPosition=3000,0\r\nWidth=900\r\nHeight=2000\r\n"
                                         "[Fitting]\r\nNumber=1\r\nPosition=3000,5000\r\nWidth=900\r\nHeight=2000\r\n");
    // Both orders must give the same result. The first door stands at (3000, 0), on the wall
    // running from (0, 0) to (6000, 0); the second, at (3000, 5000), lies 5000 away from it.
    for (const QString& text : {table + wall + doors, table + doors + wall}) {
        // A new document on each turn drops the masters as well as the objects; emptying the list
        // alone would leave the door table of the first turn.
        document->InitDocument();
        Read(text);
        const auto read = Objects<skDoor>();
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(read[0]->m_inWall, 1);
        EXPECT_EQ(read[1]->m_inWall, 0);
    }
}

TEST_F(CbsReaderTest, APartPathGivenInFullIsTakenAsItStands)
{
    Read(QStringLiteral("[Header]\r\nCBSVersion=2.000\r\n[PartTable]\r\nPartMax=1\r\nPart0001Path=/opt/models/desk.m3d\r\n"
                        "[Part]\r\nNumber=1\r\nPosition=10,20\r\nAutoHeight=0\r\nAttrib01=山田\r\n"));
    ASSERT_EQ(document->GetPartMasters().GetSize(), 1);
    // A path that is already complete is neither placed under the data folder nor rewritten with
    // backslashes.
    EXPECT_EQ(document->GetPartMasters().GetAt(0)->FilePath, QStringLiteral("/opt/models/desk.m3d"));
    const auto parts = Objects<skPart>();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0]->m_position.x, 10.0);
    EXPECT_EQ(parts[0]->m_autoHeight, 0);
    // The digits in Attrib01 are the attribute's number as GetAttrText takes it, without the shift
    // by one that the file properties have.
    EXPECT_EQ(parts[0]->GetAttrText(1), QStringLiteral("山田"));
}

TEST_F(CbsReaderTest, EveryEncodingReadsTheSameTextsAndLineBreaksInValuesComeBack)
{
    // U+2028 stands for a line break inside a value, since a real one would end the line. On
    // reading it becomes CR LF, so 一 and 二 come back as two lines. The string with a backslash
    // checks that this character stays as it is.
    const QString text = QStringLiteral("[String]\r\nString=会議室\\東\r\nPosition=1,2\r\n"
                                        "[Floor]\r\nName1=一\u2028二\r\nPoints=3\r\nPosition=0,0,1,0,1,1\r\n");
    const QByteArray utf16 = QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QString ansiText = text;
    ansiText.replace(QChar(u'\u2028'), QStringLiteral("\r\n"));
    // The same text is given as UTF-16 with a byte order mark, as UTF-8 with one, and as UTF-8
    // without one. The last has to be recognised from its bytes alone.
    const QByteArray encodings[] = {
        QByteArray("\xFF\xFE") + utf16,
        QByteArray("\xEF\xBB\xBF") + text.toUtf8(),
        text.toUtf8(),
    };
    for (const QByteArray& bytes : encodings) {
        list().DeleteAll();
        // Each encoding gets a reader of its own and an empty list, so nothing found for one can
        // carry over to the next.
        skCbsFile reader(document.get());
        ASSERT_EQ(reader.ReadBytes(list(), bytes), 1);
        const auto strings = Objects<skString>();
        ASSERT_EQ(strings.size(), 1u);
        EXPECT_EQ(strings[0]->m_text, QStringLiteral("会議室\\東"));
        const auto floors = Objects<skFloor>();
        ASSERT_EQ(floors.size(), 1u);
        EXPECT_EQ(floors[0]->m_name1, QStringLiteral("一\r\n二"));
    }
    // A file of another writer in the ANSI code page keeps its backslash and its "\n".
    list().DeleteAll();
    skCbsFile reader(document.get());
    // "\new" starts with a backslash and an n, which must not be turned into a line break. These
    // bytes have no mark and are not UTF-8, so they are read in the ANSI code page.
    reader.ReadBytes(list(), platform::text::toAnsi(u"[String]\r\nString=C:\\new\\年\r\n"));
    ASSERT_EQ(Objects<skString>().size(), 1u);
    EXPECT_EQ(Objects<skString>()[0]->m_text, QStringLiteral("C:\\new\\年"));
}

TEST_F(CbsReaderTest, AStandardSymbolGivesItsRectangleAndShapes)
{
    double rect[4] = {};
    // The rectangle of the General section goes to the caller's array of four doubles, which must
    // have room for them. The section makes no object, so the polygon is the only one in the list.
    Read(QStringLiteral("[General]\r\nRect=-10.5,-20,30,40\r\n[Polygon]\r\nPoints=3\r\nPosition=0,0,1,0,1,1\r\n"), rect);
    EXPECT_EQ(rect[0], -10.5);
    EXPECT_EQ(rect[3], 40.0);
    EXPECT_EQ(list().GetAliveMembers().size(), 1u);
}

} // namespace
