// The document's defaults in the registry and its property texts.
#include "DocumentFixture.h"

#include "document/FileProperties.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/ui/Strings.h"

using namespace doctest;

namespace {

// Checks how defaults and property texts pass between the registry and a document. Defaults are
// read when a document is constructed and written when it is destroyed, so tests end the fixture's
// document before planting values or building the next one. Property texts are read again by
// OnNewDocument, so for them the same document can be reused. The base fixture points the registry
// at a temporary folder, which lets the first test see a registry without keys. Labels are
// separate and come from an ini file.
class DocumentDefaultsTest : public DocumentTest
{
protected:
    static std::optional<platform::registry::Key> user(const char* section)
    {
        return platform::registry::createUserSection(QString::fromLatin1(section));
    }
};

TEST_F(DocumentDefaultsTest, WithoutAnyKeyEveryMemberTakesItsDefault)
{
    const CCorbelDocState& s = document->State();
    const DocumentDefaults& d = s.defaults;
    EXPECT_EQ(document->GetPaper().m_paperType, 9);
    EXPECT_EQ(document->GetPaper().m_portrait, 0);
    EXPECT_EQ(document->GetPaper().m_marginLeft, 10.0);
    EXPECT_EQ(document->GetPaper().m_width, 297.0);
    EXPECT_EQ(document->GetPaper().m_height, 210.0);
    EXPECT_EQ(d.m_dGridSpan, 1000.0);
    EXPECT_EQ(d.m_TextSettings.size, 4.0);
    EXPECT_EQ(d.m_WallSettings.ceilingHeight, 2600.0);
    // Only the sum of the two sides is checked, so the split between left and right is left open.
    EXPECT_EQ(d.m_WallSettings.leftThickness + d.m_WallSettings.rightThickness, 100.0);
    EXPECT_EQ(d.m_FloorSettings.thickness, 100.0);
    EXPECT_EQ(d.m_RoomSettings.thickness, 100.0);
    EXPECT_EQ(d.m_BeamSettings.thickness, 500.0);
    EXPECT_EQ(d.m_RectSizes.values[9], 1000.0);
    EXPECT_EQ(d.m_RectSizes.values[10], 1000.0);
    EXPECT_EQ(d.m_EllipseSettings.width, 2000.0);
    EXPECT_EQ(d.m_DxfSettings.importUnit, 1);
    EXPECT_EQ(d.m_DxfSettings.importRatio, 1.0);
    EXPECT_EQ(d.m_nCSVHeader, 1);
    EXPECT_EQ(d.m_LeaderSettings.lineEndStyle, 5);
    EXPECT_EQ(d.m_ZoneKinds.lineColor[2], std::int32_t(RGB(0, 147, 0)));
    // A new document: layer 5 current, first new ID 2, scale 100.
    EXPECT_EQ(document->GetCurrentLayer(), 5);
    EXPECT_EQ(document->GetIDCreator().Next(), 2u);
    EXPECT_EQ(s.m_dScale, 100.0);
}

TEST_F(DocumentDefaultsTest, ValuesWrittenAtTheEndAreReadByTheNextDocumentAsTheyWere)
{
    DocumentDefaults& d = document->Defaults();
    skPaper& paper = document->GetPaper();
    paper.m_marginLeft = 23.5; // margins are kept, not reset to 10
    paper.m_marginBottom = 4.0;
    d.m_3DPrint.margins[2] = 7.0;
    d.m_EllipseSettings.hatchColor = std::int32_t(0x00C0FFEE);
    const QString longFont = QString(70, QChar(u'字')); // longer than 63 characters: kept whole
    d.m_TextSettings.font = longFont;
    d.m_FloorSettings.name2 = QStringLiteral("二階");
    // 0.25 has an exact binary form, so the exact comparison after the round trip holds.
    d.m_LineSettings.width5 = 0.25f;
    d.m_nSnapMode = 3; // a snap mode is not carried over
    d.m_DxfSettings.exportUnit = 0;
    d.m_DxfSettings.exportRatio = 1000.0;
    // Destroying the document writes its defaults. The references d and paper point into it and
    // must not be used from here on.
    document.reset();

    // Construction alone reads the stored values; OnNewDocument is not called.
    CCorbelDoc next;
    const DocumentDefaults& n = next.Defaults();
    EXPECT_EQ(next.GetPaper().m_marginLeft, 23.5);
    EXPECT_EQ(next.GetPaper().m_marginBottom, 4.0);
    EXPECT_EQ(n.m_3DPrint.margins[2], 7.0);
    EXPECT_EQ(n.m_EllipseSettings.hatchColor, std::int32_t(0x00C0FFEE));
    EXPECT_EQ(n.m_TextSettings.font, longFont);
    EXPECT_EQ(n.m_FloorSettings.name2, QStringLiteral("二階"));
    EXPECT_EQ(n.m_LineSettings.width5, 0.25f);
    EXPECT_EQ(n.m_nSnapMode, 0);
    EXPECT_EQ(n.m_DxfSettings.exportUnit, 0);
    EXPECT_EQ(n.m_DxfSettings.exportRatio, 1000.0);
}

TEST_F(DocumentDefaultsTest, ByteMembersTakeTheLowByteAndRatiosFollowTheirUnit)
{
    // Must come before the writes below, as the ending document stores its own defaults and would
    // overwrite them.
    document.reset();
    // 300 is 256 + 44, so the byte-sized member ends up as 44.
    user("LineStyle")->setDword(u"Style", 300);
    // The ratios the first document wrote at its end are removed: each follows its unit then.
    auto dxf = user("DXF");
    // With no stored ratio, the unit decides: import unit 2 gives 25.4 and export unit 3 gives
    // 304.8.
    dxf->setDword(u"DXFInCoordinate", 2);
    dxf->setDword(u"DXFOutCoordinate", 3);
    dxf->deleteValue(u"DxfInRatio");
    dxf->deleteValue(u"DXFOutRatio");
    CCorbelDoc next;
    EXPECT_EQ(next.Defaults().m_LineSettings.style[0], 44);
    // An inch is 25.4 mm and a foot 304.8 mm.
    EXPECT_EQ(next.Defaults().m_DxfSettings.importRatio, 25.4);
    EXPECT_EQ(next.Defaults().m_DxfSettings.exportRatio, 304.8);
}

TEST_F(DocumentDefaultsTest, FilePropertiesComeFromTheRegistryAndFormatTheirTwoComputedFields)
{
    auto section = user("FileProperty");
    // Max limits how many properties are read: 30 covers index 17, while the value 1 set further
    // down leaves only index 0.
    section->setDword(u"Max", 30);
    section->setString(u"FileProperty000", QStringLiteral("本社ビル"));
    section->setString(u"FileProperty017", QStringLiteral("12345.6"));
    // A text that is too long is dropped whole, not cut, so property 5 reads as empty.
    section->setString(u"FileProperty005", QString(125, u'x')); // longer than a property text may be
    section->setDword(u"SettleMonth", 2);
    section->setDword(u"SettleDay", 31);
    document->OnNewDocument();
    EXPECT_EQ(document->GetFilePropertyText(0), QStringLiteral("本社ビル"));
    EXPECT_EQ(document->GetFilePropertyText(5), QString());
    // 12345.6 is rounded to a whole number, grouped by thousands and given its unit.
    EXPECT_EQ(document->GetFilePropertyText(17), QStringLiteral("12,346円／坪"));
    // The text shows month and day as stored, even 31 February; only SettleMonthDay below brings
    // the day into range.
    EXPECT_EQ(document->GetFilePropertyText(18), QStringLiteral("2月31日"));
    EXPECT_EQ(document->GetFilePropertyText(19), QString());

    std::int32_t month = 0, day = 0;
    FileProperties::SettleMonthDay(2, 31, month, day);
    EXPECT_EQ(day, 29);
    // Month 0 means no date is set, so the day 5 passed in is ignored and 31 March comes back.
    FileProperties::SettleMonthDay(0, 5, month, day);
    EXPECT_EQ(month, 3);
    EXPECT_EQ(day, 31);

    section->setDword(u"Max", 1);
    document->OnNewDocument();
    EXPECT_EQ(document->GetFilePropertyText(0), QStringLiteral("本社ビル"));
    // Reads the raw member, because GetFilePropertyText would format this property.
    EXPECT_EQ(document->State().m_strFileProperty[17], QString()) << "beyond Max";
}

TEST_F(DocumentDefaultsTest, PropertyLabelsComeFromFpropIni)
{
    const QString ini = path(QStringLiteral("fprop.ini"));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[FileProperty]\r\nProperty02=Drawing\r\nProperty18=Rent\r\n");
    // Closing flushes the buffered text to disk before ReadLabels opens the file by its path.
    file.close();
    const QStringList labels = FileProperties::ReadLabels(ini, false);
    ASSERT_EQ(labels.size(), 18);
    // Keys count from 1 and the list from 0, so Property02 lands at index 1 and Property18 at
    // index 17.
    EXPECT_EQ(labels[1], QStringLiteral("Drawing"));
    EXPECT_EQ(labels[17], QStringLiteral("Rent"));
    // Keys the file lacks, and a missing file, keep the default labels.
    EXPECT_EQ(labels[0], platform::ui::LoadString(35900));
    // The flag selects the office edition, which replaces the first default label; the second
    // label here is the ordinary default.
    const QStringList office = FileProperties::ReadLabels(path(QStringLiteral("missing.ini")), true);
    EXPECT_EQ(office[1], platform::ui::LoadString(35901));
    EXPECT_EQ(office[0], platform::ui::LoadString(39145)) << "the office edition names the first property its own way";
}

} // namespace
