// What a part answers about its piece: the attribute codes with their formats
// and units, named values overriding the master, the change records of the
// property dialogs, sizes and areas, and the same-product test.
#include "PartFixture.h"

#include "core/PartAttrChange.h"
#include "elements/string/skString.h"
#include "parts/part/PartAccounting.h"
#include "parts/sheets/PartChanges.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/LibraryResources.h"

#include <QFileInfo>

namespace {

using parttest::PartTest;

// Installs the library's texts as the process-wide resource source when the library has been
// built. Without it source stays null, and a test that needs unit texts has to check that and
// skip.
class PartAttributesTest : public PartTest
{
protected:
    void SetUp() override
    {
        // A missing library is no failure: the tests that use no resource texts still run.
        if (!QFileInfo::exists(QStringLiteral(TESSARO_BIN_DIR "/libRes.so")))
            return;
        library = platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR));
        source = std::make_unique<platform::ui::LibraryResources>(*library);
        // The source is global and outlives one test, so the one in place before is kept for
        // TearDown.
        previous = platform::ui::setResourceSource(source.get());
    }
    // Runs before the members are destroyed, so the global pointer is put back while source still
    // exists. If nothing was installed, nothing is restored.
    void TearDown() override
    {
        if (source)
            platform::ui::setResourceSource(previous);
    }

    // Declared before source, which is built on it. Members are destroyed in reverse order, so the
    // library outlives its reader.
    std::unique_ptr<platform::resource::ResourceLibrary> library;
    std::unique_ptr<platform::ui::LibraryResources> source;
    platform::ui::ResourceSource* previous = nullptr;
};

// Figures of the accounting side, one per code.
class FixedAccounting : public IPartAccounting
{
public:
    QString GetDepreciationMethodText(const skPart&) const override { return QStringLiteral("定額法"); }
    // The code can be read off the figure: 28 gives 2800 and 36 gives 3600, which shows that the
    // part passed its own code through.
    std::int32_t GetAccountingValue(const skPart&, std::int32_t code) const override { return code * 100; }
    // Writes a fixed rate into the part and counts the call, so a test can tell both whether the
    // calculation ran and whether its result arrived.
    int ComputeLeaseInterestRate(skPart& part) const override
    {
        ++computed;
        part.m_leaseInterestRate = 0.05;
        return 1;
    }
    // Mutable because the interface's method is const and still has to count.
    mutable int computed = 0;
};

TEST_F(PartAttributesTest, AttributeCodesGiveTheirTextsAndUnits)
{
    // Expected texts such as 円 and 年 come from the resource library, so without it the comparisons
    // mean nothing.
    if (!source)
        GTEST_SKIP() << "libRes.so is not built in this tree";
    auto part = Place(0, 0);
    // Index i holds t(i + 1), so codes 1 to 11 read indices 0 to 10 and code 42 reads index 11,
    // hence t12.
    for (int i = 0; i < skPart::kAttribTextCount; ++i)
        part->m_attribText[std::size_t(i)] = QStringLiteral("t%1").arg(i + 1);
    // 45.25 is exact in binary and lies midway between 45.2 and 45.3, so the expected 45.3 fixes
    // how a tie is rounded.
    part->m_watt = 45.25;
    part->m_price = 1234.4;
    part->m_managementID = QStringLiteral("M-1");
    part->m_currentStorage = 1.5;
    part->m_acquisitionPrice = 90000;
    part->m_acquisitionYear = 2009;
    part->m_acquisitionMonth = 4;
    part->m_acquisitionDay = 1;
    part->m_usefulLife = 6;
    part->m_residualPercent = 10;
    part->m_leaseMonths = 60;
    part->m_leaseRate = 1.85;
    part->m_tableNumber = QStringLiteral("3");
    // Doubles the storage size of code 18: the master's 10 becomes 20. The size text of code 12
    // stays W1200, as it is not derived from the scale.
    part->m_widthScale = 2.0;
    PartAttrChange remarks;
    remarks.remarks1.Set(QStringLiteral("窓際"));
    part->ApplyExtAttrChange(remarks);
    FixedAccounting accounting;
    // The accounting side is global and this one is a local object, so it has to be replaced again
    // before the test ends.
    IPartAccounting* before = SetPartAccounting(&accounting);

    struct Case
    {
        std::int32_t code;
        const char16_t* text;
        const char16_t* display;
    };
    // Where a code has no value the display text is empty as well, never a unit alone. The
    // acquisition price answers to 23 and 29, its date to 24 and 30.
    const Case cases[] = {
        {0, u"", u""},
        {1, u"t1", u"t1"},
        {11, u"t11", u"t11"},
        {12, u"W1200", u"W1200"},
        {13, u"45.3", u"45.3Ｗ"},
        {14, u"1234", u"1234円"},
        {15, u"Korvath", u"Korvath"},
        {16, u"机", u"机"},
        {17, u"D-1200", u"D-1200"},
        {18, u"20", u"20fm"},
        {19, u"窓際", u"窓際"},
        {20, u"", u""},
        {21, u"M-1", u"M-1"},
        {22, u"1.500", u"1.500fm"},
        {23, u"90000", u"90000円"},
        {24, u"2009/04/01", u"2009/04/01"},
        {25, u"定額法", u"定額法"},
        {26, u"6", u"6年"},
        {27, u"10", u"10％"},
        {28, u"2800", u"2800円"},
        {29, u"90000", u"90000円"},
        {30, u"2009/04/01", u"2009/04/01"},
        {32, u"60", u"60ヵ月"},
        {33, u"1.850", u"1.850％"},
        {36, u"3600", u"3600ヵ月"},
        {41, u"4100", u"4100円"},
        {42, u"t12", u"t12"},
        {43, u"", u""},
        {98, u"", u""},
        {99, u"3", u"3"},
        {100, u"", u""},
    };
    for (const Case& c : cases) {
        // Adds the code to any failure message, since all cases share the same two checks.
        SCOPED_TRACE(c.code);
        EXPECT_EQ(part->GetAttrText(c.code), QString::fromUtf16(c.text));
        EXPECT_EQ(part->GetAttrDisplayText(c.code), QString::fromUtf16(c.display));
    }
    // The part still holds "3" as its table number. The document's switch alone silences code 99.
    document.tableNumbers = false;
    EXPECT_EQ(part->GetAttrText(99), QString());
    SetPartAccounting(nullptr);
    EXPECT_EQ(part->GetAttrText(28), QString()) << "no accounting side, no figure";
    EXPECT_EQ(part->GetAttrDisplayText(28), QString());
    SetPartAccounting(before);
}

TEST_F(PartAttributesTest, NamedValuesWinOverTheMasterEvenWhenEmpty)
{
    auto part = Place(0, 0);
    EXPECT_EQ(*part->GetMakerText(), QStringLiteral("Korvath"));
    EXPECT_EQ(*part->GetPriceText(), QStringLiteral("12,000"));
    EXPECT_EQ(part->m_price, 12000.0) << "the master's price without its commas";
    // An empty text that has been set is a value of its own and does not fall back to the master's
    // Korvath.
    part->SetMaker(QString());
    EXPECT_EQ(part->GetMakerCopy(), QString());

    // An item of another type answers with its (empty) text.
    CPrimitiveAttribute name;
    // The key is the one the name is read from, but the item holds an integer. Its presence is
    // enough to hide the master's name, and its text is empty.
    name.key = QStringLiteral("NAME1");
    name.type = CPrimitiveAttribute::TypeInteger;
    name.intValue = 5;
    part->m_extData.SetItem(name);
    EXPECT_EQ(part->GetName1Copy(), QString());

    // Storage size: the item of the edition's unit, else the master's capacity times the scales.
    part->m_widthScale = 2.0;
    // With the master's capacity of 10 the scales give 10 x 2.0 x 1.5 = 30, the value expected
    // once the edition no longer reads the item set next.
    part->m_heightScale = 1.5;
    part->SetStorageSizeFm(7.0);
    EXPECT_EQ(part->GetStorageSize(), 7.0);
    // The 7.0 is stored for one unit only. This edition looks for another item, finds none and
    // falls back to the scaled capacity.
    application.editionType = 3;
    EXPECT_EQ(part->GetStorageSize(), 30.0);

    EXPECT_EQ(part->IsCountedInTotal(), 1);
    part->SetCountedInTotal(0);
    EXPECT_EQ(part->IsCountedInTotal(), 0);

    // Without a document the master answers nothing.
    application.document = nullptr;
    EXPECT_EQ(*part->GetProductNumberText(), QString());
    EXPECT_EQ(part->GetWidth(), 0.0);
}

TEST_F(PartAttributesTest, SettersReachAPartThatIsNotYetTheLiveObjectOfItsId)
{
    // A copy being prepared for a replacement carries the ID but is not in the list.
    auto live = Place(0, 0);
    list.AddTail(live.release());
    auto* inList = static_cast<skPart*>(list.GetAliveMembers().front());
    std::unique_ptr<skPart> copy(static_cast<skPart*>(inList->Clone()));
    // Gives two objects one ID while only inList is in the list. A setter that looked its target
    // up by ID would write to the wrong one.
    copy->m_id = inList->m_id;
    copy->SetMaker(QStringLiteral("New maker"));
    copy->SetSpec(QStringLiteral("W1400"));
    EXPECT_EQ(copy->GetMakerCopy(), QStringLiteral("New maker"));
    EXPECT_EQ(copy->GetSpecText(), QStringLiteral("W1400"));
    EXPECT_EQ(inList->GetMakerCopy(), QStringLiteral("Korvath")) << "the live object is left alone";

    // A property change replaces the part by such a copy: the copy carries the new value and the
    // replaced part, which undo brings back, keeps the old one.
    PartAttrChange renamed;
    renamed.maker.Set(QStringLiteral("Changed"));
    list.NextStep();
    ASSERT_TRUE(ReplacePartWithChanged(list, *inList, renamed, 2400));
    // The front of the alive members is now the new part. inList is no longer among them but is
    // still read below, so a replacement must not delete it.
    auto* successor = static_cast<skPart*>(list.GetAliveMembers().front());
    ASSERT_NE(successor, inList);
    EXPECT_EQ(successor->GetMakerCopy(), QStringLiteral("Changed"));
    EXPECT_EQ(inList->GetMakerCopy(), QStringLiteral("Korvath"));

    // A part placed before it has an ID at all.
    auto fresh = Place(0, 0);
    PartAttrChange change;
    change.maker.Set(QStringLiteral("Fresh"));
    // A price set this way is rounded and written without a comma, giving 15000, whereas the
    // master's text keeps its own form, 12,000.
    change.price.Set(15000.4);
    change.storageSize.Set(3.5);
    change.total.Set(0);
    fresh->ApplyExtAttrChange(change);
    EXPECT_EQ(fresh->GetMakerCopy(), QStringLiteral("Fresh"));
    EXPECT_EQ(*fresh->GetPriceText(), QStringLiteral("15000"));
    EXPECT_EQ(fresh->GetStorageSize(), 3.5);
    EXPECT_EQ(fresh->IsCountedInTotal(), 0);
}

TEST_F(PartAttributesTest, ChangeRecordSetsOnlyFlaggedFields)
{
    auto part = Place(0, 0);
    part->m_watt = 10;
    // A full copy taken before any change, the reference for fields that must stay as they were.
    const skPart before(*part);
    part->ApplyAttrChange(PartAttrChange());
    EXPECT_EQ(part->m_watt, 10.0);
    EXPECT_EQ(part->m_attrDisp.m_fontName, before.m_attrDisp.m_fontName) << "a new record changes nothing";

    FixedAccounting accounting;
    IPartAccounting* previousAccounting = SetPartAccounting(&accounting);
    PartAttrChange change;
    change.attribText[11].Set(QStringLiteral("十二"));
    change.usefulLife.Set(5);
    change.lock.Set(1);
    // Label fields take two steps: the flag names the field and attrDisp carries its value.
    // m_display1 is not flagged and must keep its old value whatever attrDisp holds.
    change.labelFlags[PartAttrChange::LabelFontName] = 1;
    change.attrDisp.m_fontName = QStringLiteral("IPAMincho");
    change.labelFlags[PartAttrChange::LabelDisplay2] = 1;
    change.attrDisp.m_display2 = 99;
    part->ApplyAttrChange(change);
    EXPECT_EQ(part->GetAttrText(42), QStringLiteral("十二"));
    EXPECT_EQ(part->m_usefulLife, 5);
    // The counter separates the two cases: the useful life leaves it at 0, the lease months below
    // raise it to 1.
    EXPECT_EQ(accounting.computed, 0) << "a useful life alone leaves the interest rate";
    EXPECT_EQ(part->m_locked, 1);
    EXPECT_EQ(part->m_positionLocked, 1);
    EXPECT_EQ(part->m_attrDisp.m_display2, 99);
    EXPECT_EQ(part->m_attrDisp.m_display1, before.m_attrDisp.m_display1);
    // Setting the label font also makes it the application's default, an effect that reaches
    // beyond this part.
    EXPECT_EQ(application.defaultFont, QStringLiteral("IPAMincho"));

    PartAttrChange lease;
    lease.leaseMonths.Set(48);
    part->ApplyAttrChange(lease);
    EXPECT_EQ(accounting.computed, 1);
    EXPECT_EQ(part->m_leaseInterestRate, 0.05);
    SetPartAccounting(previousAccounting);

    // Sizes become scales against the master; an axis without extent keeps its scale.
    desk->Height = 0;
    PartAttrChange size;
    size.width.Set(1800);
    size.depth.Set(300);
    size.height.Set(900);
    part->ApplyAttrChange(size);
    EXPECT_EQ(part->m_widthScale, 1.5);
    EXPECT_EQ(part->m_depthScale, 0.5);
    EXPECT_EQ(part->m_heightScale, 1.0);
    EXPECT_DOUBLE_EQ(part->m_bounds.x2, 1800.0) << "the bounds follow the new scales";
}

TEST_F(PartAttributesTest, SameProductNeedsEqualTextsAndSizes)
{
    auto a = Place(0, 0);
    // Position and angle differ on purpose: where a part stands has no say in whether it is the
    // same product.
    auto b = Place(5000, 0, 90.0);
    EXPECT_TRUE(a->IsSameProduct(b.get()));
    b->m_depthScale = 1.2;
    EXPECT_FALSE(a->IsSameProduct(b.get()));
    b->m_depthScale = 1.0;
    b->SetName1(QStringLiteral("机 B"));
    EXPECT_FALSE(a->IsSameProduct(b.get()));
    EXPECT_FALSE(a->IsSameProduct(nullptr));
}

TEST_F(PartAttributesTest, SolidAreaComesFromTheMasterOrItsFilledPolygonsAndIsCached)
{
    auto part = Place(0, 0);
    part->m_widthScale = 2.0;
    EXPECT_DOUBLE_EQ(part->GetSolidArea(), 2 * 0.72) << "1200 x 600 hatched: 0.72 m2";
    part->m_widthScale = 1.0;
    // With the scale back at 1.0 a fresh calculation would give 0.72. The doubled value shows that
    // the first answer was kept.
    EXPECT_DOUBLE_EQ(part->GetSolidArea(), 2 * 0.72) << "the cache stands until a load";
    desk->SolidArea = 0.5;
    // A new part has no kept area, and ComputeSolidArea is called directly. The master's own 0.5
    // then wins over the 0.72 of its polygons.
    auto other = Place(0, 0);
    EXPECT_DOUBLE_EQ(other->ComputeSolidArea(), 0.5);
    EXPECT_DOUBLE_EQ(other->GetTopHeight(), 700.0);
}

TEST_F(PartAttributesTest, SymbolTextsArePlacedAsTextsOfTheirOwn)
{
    auto part = Place(1000, 0, 90.0);
    part->m_layer = 6;
    list.NextStep();
    // The part itself was never added to the list, so the single member found afterwards is the
    // text placed here.
    part->PlaceSymbolTexts();
    const auto members = list.GetAliveMembers();
    ASSERT_EQ(members.size(), 1u);
    const auto* text = dynamic_cast<const skString*>(members.front());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_text, QStringLiteral("DESK"));
    EXPECT_EQ(text->m_layer, 6);
    // A quarter turn takes (600, 300) to (-300, 600), and the part's position adds 1000 in x. The
    // tolerance absorbs the rounding of the rotation.
    EXPECT_NEAR(text->m_x, 700.0, 1e-9); // (600, 300) turned a quarter about the part's origin
    EXPECT_NEAR(text->m_y, 600.0, 1e-9);
    EXPECT_FALSE(text->m_id.IsNull());
    EXPECT_EQ(document.modified, 1);
}

TEST_F(PartAttributesTest, ExchangeCopiesPlacementAndTextsButNotTheProduct)
{
    auto source = Place(300, 400, 90.0);
    source->m_attribText[0] = QStringLiteral("a");
    source->m_managementID = QStringLiteral("M-9");
    source->m_price = 5;
    source->m_widthScale = 2;
    source->m_tableNumber = QStringLiteral("4");
    auto target = Place(0, 0);
    // The source comes first. Swapping the two would overwrite the part whose texts are meant to
    // be kept.
    skPart::CopyAttributes(*source, *target);
    EXPECT_EQ(target->m_position.x, 300.0);
    EXPECT_EQ(target->m_angle, 90.0);
    EXPECT_EQ(target->m_attribText[0], QStringLiteral("a"));
    EXPECT_EQ(target->m_managementID, QStringLiteral("M-9"));
    // The target keeps the price it got from its master when placed, not the source's 5. Its scale
    // and table number stay its own too.
    EXPECT_EQ(target->m_price, 12000.0);
    EXPECT_EQ(target->m_widthScale, 1.0);
    EXPECT_TRUE(target->m_tableNumber.isEmpty());
}

} // namespace
