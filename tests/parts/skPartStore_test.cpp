// Placed parts in both stored forms: the archive under each schema the older
// files carry, and the document image in UTF-16 and in the ANSI code page,
// with the layout-data-only switch of one save and damaged accounting figures.
#include "PartFixture.h"

#include "core/persist/CCompoundStorage.h"
#include "platform/classlib/SchemaOverride.h"
#include "platform/storage/MemoryBlock.h"
#include "support/ArchiveBytes.h"
#include "support/HostileNumbers.h"

#include <cmath>
#include <string>

namespace {

using parttest::PartTest;
using platform::storage::MemoryBlock;

// Each case fills a part, sends it through an archive, a document image or Clone, and compares
// what comes back field by field. SaveImage and LoadImage are the two halves of one round trip:
// they share a memory block, and both run the part's LoadSaveOle, whose flag picks the direction.
// Version and layout switch travel on the storage cursor, so each half sets them itself before the
// call. The lease interest rate is left out of ExpectSame because the two stored forms treat it
// differently, so cases that care about it check it on their own.
class PartStoreTest : public PartTest
{
protected:
    // A part with every stored field set apart from its default.
    std::unique_ptr<skPart> Filled()
    {
        // The quarter turn and the unequal scales set below let the rebuilt transform be checked
        // entry by entry, since each scale shows up in a different place.
        auto part = Place(1500, -250, 90.0);
        part->m_masterIndex = 4;
        part->m_bottomHeight = 720;
        part->m_reverse = 1;
        // Each text carries its own number, index 2 holding 属性3, so texts that are swapped or
        // shifted in the stored order do not compare equal.
        for (int i = 0; i < skPart::kAttribTextCount; ++i)
            part->m_attribText[std::size_t(i)] = QStringLiteral("属性%1").arg(i + 1);
        part->m_watt = 45.5;
        part->m_price = 12000;
        part->m_widthScale = 1.5;
        part->m_depthScale = 0.75;
        part->m_heightScale = 1.25;
        part->m_color = 0x00336699;
        part->m_attrDisp.m_display1 = 16;
        part->m_attrDisp.m_display2 = 99;
        // A part that never reads this field has 1 here, so a 0 after loading proves that the
        // value was stored.
        part->m_autoHeight = 0;
        part->m_dispText1 = QStringLiteral("受付");
        part->m_dispText2 = QStringLiteral("A");
        part->m_tableNumber = QStringLiteral("7");
        part->m_dispPartsString = 0;
        part->m_managementID = QStringLiteral("M-0042");
        part->m_currentStorage = 12.345;
        part->m_acquisitionPrice = 250000;
        // The accounting figures have to be plausible as a group. One value out of range, such as
        // month 13, makes a load reset the others too, and the round trip cases would then fail
        // for the wrong reason.
        part->m_acquisitionYear = 2009;
        part->m_acquisitionMonth = 6;
        part->m_acquisitionDay = 15;
        part->m_depreciationMethod = 6;
        part->m_usefulLife = 8;
        part->m_residualPercent = 10;
        part->m_leaseMonths = 60;
        part->m_leaseRate = 1.85;
        part->m_leaseInterestRate = 0.042;
        // The maker goes into the extended data under the MAKER key. It is the only item there,
        // which the count of 1 in the schema case relies on.
        part->SetMaker(QStringLiteral("Other maker"));
        return part;
    }

    static void ExpectSame(const skPart& a, const skPart& b, bool accounting = true)
    {
        EXPECT_EQ(a.m_masterIndex, b.m_masterIndex);
        EXPECT_EQ(a.m_position.x, b.m_position.x);
        EXPECT_EQ(a.m_position.y, b.m_position.y);
        EXPECT_EQ(a.m_angle, b.m_angle);
        EXPECT_EQ(a.m_bottomHeight, b.m_bottomHeight);
        EXPECT_EQ(a.m_reverse, b.m_reverse);
        EXPECT_EQ(a.m_attribText, b.m_attribText);
        EXPECT_EQ(a.m_watt, b.m_watt);
        EXPECT_EQ(a.m_price, b.m_price);
        EXPECT_EQ(a.m_widthScale, b.m_widthScale);
        EXPECT_EQ(a.m_depthScale, b.m_depthScale);
        EXPECT_EQ(a.m_heightScale, b.m_heightScale);
        EXPECT_EQ(a.m_color, b.m_color);
        EXPECT_EQ(a.m_attrDisp.m_display1, b.m_attrDisp.m_display1);
        EXPECT_EQ(a.m_attrDisp.m_display2, b.m_attrDisp.m_display2);
        EXPECT_EQ(a.m_autoHeight, b.m_autoHeight);
        EXPECT_EQ(a.m_dispText1, b.m_dispText1);
        EXPECT_EQ(a.m_dispText2, b.m_dispText2);
        EXPECT_EQ(a.m_tableNumber, b.m_tableNumber);
        EXPECT_EQ(a.m_dispPartsString, b.m_dispPartsString);
        EXPECT_EQ(a.m_managementID, b.m_managementID);
        // A failed ASSERT leaves this helper only, not the calling test. It guards the dereference
        // on the next line; the accounting figures are then not compared.
        ASSERT_NE(b.m_extData.FindItem(QStringLiteral("MAKER")), nullptr);
        EXPECT_EQ(b.m_extData.FindItem(QStringLiteral("MAKER"))->textValue, QStringLiteral("Other maker"));
        if (!accounting)
            return;
        EXPECT_EQ(a.m_currentStorage, b.m_currentStorage);
        EXPECT_EQ(a.m_acquisitionPrice, b.m_acquisitionPrice);
        EXPECT_EQ(a.m_acquisitionYear, b.m_acquisitionYear);
        EXPECT_EQ(a.m_acquisitionMonth, b.m_acquisitionMonth);
        EXPECT_EQ(a.m_acquisitionDay, b.m_acquisitionDay);
        EXPECT_EQ(a.m_depreciationMethod, b.m_depreciationMethod);
        EXPECT_EQ(a.m_usefulLife, b.m_usefulLife);
        EXPECT_EQ(a.m_residualPercent, b.m_residualPercent);
        EXPECT_EQ(a.m_leaseMonths, b.m_leaseMonths);
        EXPECT_EQ(a.m_leaseRate, b.m_leaseRate);
    }

    // Saves the part as object `index` of an image of the version; layoutOnly: the save's switch.
    static std::shared_ptr<MemoryBlock> SaveImage(skPart& part, int version, int index, bool layoutOnly = false)
    {
        auto block = MemoryBlock::allocate(0);
        CCompoundStorage cs;
        EXPECT_TRUE(cs.CreateOnHGlobal(block));
        // LoadSaveOle is given only the direction and the index, so the format version and the
        // layout switch must be on the cursor before the call.
        cs.m_version = version;
        cs.m_flag = layoutOnly ? 1 : 0;
        EXPECT_TRUE(part.LoadSaveOle(cs, true, index));
        // The cursor is closed before the block is handed out, so a reader opens it with no writer
        // still on it. The shared pointer keeps the bytes alive after the cursor is gone.
        cs.Close();
        return block;
    }

    static std::unique_ptr<skPart> LoadImage(const std::shared_ptr<MemoryBlock>& block, int version, int index,
                                             bool layoutOnly = false)
    {
        CCompoundStorage cs;
        EXPECT_TRUE(cs.OpenOnHGlobal(block));
        cs.m_version = version;
        cs.m_flag = layoutOnly ? 1 : 0;
        // Reading starts from a freshly constructed part, so a field the image does not supply
        // shows its constructor default, for example -1 for the master index.
        auto part = std::make_unique<skPart>();
        EXPECT_TRUE(part->LoadSaveOle(cs, false, index));
        return part;
    }
};

TEST_F(PartStoreTest, ArchiveKeepsEveryFieldButTheInterestRate)
{
    auto part = Filled();
    // The model state is set only to show that it is not stored: the loaded part must come back
    // with 0.
    part->m_modelState = 3;
    const QByteArray bytes = stored([&](CArchive& ar) { ar << part.get(); });
    skPart* loaded = nullptr;
    ASSERT_TRUE(unarchived(bytes, [&](CArchive& ar) { ar >> loaded; }));
    // Extraction creates the part and hands back a raw pointer, so the test has to take ownership
    // of it.
    std::unique_ptr<skPart> owner(loaded);
    ExpectSame(*part, *loaded);
    EXPECT_EQ(loaded->m_leaseInterestRate, 0.0);
    EXPECT_EQ(loaded->m_modelState, 0);
    // The transform is rebuilt from the placement: a quarter turn with the scales.
    EXPECT_EQ(loaded->m_transform.m0, 0.0);
    // At 90 degrees the sine is 1 and the cosine 0, so the width scale lands here as 1.5 and the
    // depth scale in m2 as -0.75. The exact 0.0 expected of m0 also means that a cosine taken from
    // a rounded pi, about 6e-17, would fail.
    EXPECT_EQ(loaded->m_transform.m1, 1.5);
    EXPECT_EQ(loaded->m_transform.m2, -0.75);
    EXPECT_EQ(loaded->m_transform.tx, 1500.0);
}

TEST_F(PartStoreTest, OlderSchemasReadWhatTheyCarryAndDefaultTheRest)
{
    auto part = Filled();
    // The older schemas come with the oldest save format, which the base follows too.
    struct Case
    {
        std::uint32_t schema;
        std::int32_t selector;
        // These flags cover what differs between the rows without a threshold of its own below:
        // the third text, the label texts, and the accounting data together with the extended
        // data.
        bool text3, labelTexts, accounting;
    };
    for (const Case c : {Case{1, SaveFormatVersion18, false, false, false},
                         Case{3, SaveFormatVersion18, true, false, false},
                         Case{6, SaveFormatVersion18, true, false, false},
                         Case{25, SaveFormatCurrent, true, true, true}}) {
        SCOPED_TRACE(c.schema);
        // The selector stays the same for the write and the read of one row, because the base
        // class chooses its own layout by it.
        document.selector = c.selector;
        QByteArray bytes;
        {
            // The override ends with this block, so only the write runs under the old schema. The
            // read has to go by the schema number kept in the archive.
            platform::classlib::SchemaOverride schema({RUNTIME_CLASS(skPart)}, c.schema);
            bytes = stored([&](CArchive& ar) { ar << part.get(); });
        }
        skPart* loaded = nullptr;
        ASSERT_TRUE(unarchived(bytes, [&](CArchive& ar) { ar >> loaded; }));
        std::unique_ptr<skPart> owner(loaded);
        EXPECT_EQ(loaded->m_attribText[2].isEmpty(), !c.text3);
        EXPECT_EQ(loaded->m_attribText[3], part->m_attribText[3]);
        // Each threshold is the first schema that carries the field. Schema 3, for example, brings
        // the colour and the display mark, but leaves the height scale at 1.0 and the automatic
        // height at 1.
        EXPECT_EQ(loaded->m_color, c.schema >= 2 ? part->m_color : -1);
        EXPECT_EQ(loaded->m_heightScale, c.schema >= 4 ? 1.25 : 1.0);
        EXPECT_EQ(loaded->m_autoHeight, c.schema >= 6 ? 0 : 1);
        EXPECT_EQ(loaded->m_attrDisp.m_display1, c.schema >= 3 ? 16 : 0);
        EXPECT_EQ(loaded->m_tableNumber, c.labelTexts ? QStringLiteral("7") : QString());
        EXPECT_EQ(loaded->m_managementID, c.accounting ? QStringLiteral("M-0042") : QString());
        EXPECT_EQ(loaded->m_extData.GetCount(), c.accounting ? 1 : 0);
    }
}

TEST_F(PartStoreTest, ImageRoundTripsInUtf16AndInTheAnsiCodePage)
{
    auto part = Filled();
    for (const int version : {103, 100}) {
        SCOPED_TRACE(version);
        const auto block = SaveImage(*part, version, 2);
        auto loaded = LoadImage(block, version, 2);
        ExpectSame(*part, *loaded);
        EXPECT_EQ(loaded->m_leaseInterestRate, 0.042);
    }
    // The byte form of the ANSI image counts bytes: "属性1" is five bytes in CP932.
    const auto block = SaveImage(*part, 100, -1);
    CCompoundStorage cs;
    ASSERT_TRUE(cs.OpenOnHGlobal(block));
    ASSERT_TRUE(cs.OpenStorage(u"Part"));
    ASSERT_TRUE(cs.OpenStream(u"Part"));
    // The first text starts after 4 + 32 + 4 = 40 bytes. A four-byte little-endian length and five
    // bytes of text follow, 49 in all: two bytes for each of the two kanji and one for the digit.
    QByteArray head(4 + 32 + 4 + 9, '\0');
    cs.m_stream->Read(head.data(), std::uint32_t(head.size()));
    // The literal is split before the 1 because a hex escape takes every hex digit that follows
    // it, so \xab1 would be read as a single escape.
    EXPECT_EQ(head.mid(40), QByteArray::fromHex("05000000") + QByteArray("\x91\xae\x90\xab" "1"));
    EXPECT_TRUE(cs.StorageExists(u"CBPrimitiveData"));
    // Part2 lies beside Part and not inside it, so the cursor has to go back up first. Only one
    // part was saved here, with index -1, so the 2 is not an object index.
    cs.LeaveStorage();
    EXPECT_TRUE(cs.StorageExists(u"Part2"));
}

TEST_F(PartStoreTest, LayoutDataOnlyBelongsToTheSaveThatAskedForIt)
{
    auto part = Filled();
    const auto layoutOnly = SaveImage(*part, 103, 0, true);
    // The image is read without the switch, so the empty texts and zero figures below come from
    // what the save left out and not from the reader skipping them.
    auto loaded = LoadImage(layoutOnly, 103, 0);
    for (const QString& text : loaded->m_attribText)
        EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(loaded->m_currentStorage, 0.0);
    EXPECT_EQ(loaded->m_acquisitionPrice, 0);
    EXPECT_EQ(loaded->m_leaseRate, 0.0);
    EXPECT_EQ(loaded->m_managementID, part->m_managementID);
    EXPECT_EQ(loaded->m_dispText1, part->m_dispText1);
    EXPECT_EQ(loaded->m_tableNumber, part->m_tableNumber);
    EXPECT_NE(loaded->m_extData.FindItem(QStringLiteral("MAKER")), nullptr);

    // A whole file is read whole, even while the cursor still carries the switch.
    const auto whole = SaveImage(*part, 103, 0);
    ExpectSame(*part, *LoadImage(whole, 103, 0, true));
}

TEST_F(PartStoreTest, ImplausibleAccountingFiguresAreReset)
{
    struct Case
    {
        const char* name;
        void (*damage)(skPart&);
        bool figuresKept;
        double storage;
    };
    // One bad date, method, price or life clears the whole group, even though the lease figures
    // themselves were good. A year of 0 is accepted, and a bad current storage resets only itself.
    const Case cases[] = {
        {"month 13", [](skPart& p) { p.m_acquisitionMonth = 13; }, false, 12.345},
        {"method 10", [](skPart& p) { p.m_depreciationMethod = 10; }, false, 12.345},
        {"year 1899", [](skPart& p) { p.m_acquisitionYear = 1899; }, false, 12.345},
        {"negative price", [](skPart& p) { p.m_acquisitionPrice = -1; }, false, 12.345},
        {"life 1001", [](skPart& p) { p.m_usefulLife = 1001; }, false, 12.345},
        {"year 0", [](skPart& p) { p.m_acquisitionYear = 0; }, true, 12.345},
        {"storage -5", [](skPart& p) { p.m_currentStorage = -5; }, true, 0.0},
        {"storage 1e14", [](skPart& p) { p.m_currentStorage = 1e14; }, true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = Filled();
        c.damage(*part);
        auto loaded = LoadImage(SaveImage(*part, 103, 1), 103, 1);
        EXPECT_EQ(loaded->m_currentStorage, c.storage);
        // The interest rate is kept in every row, so it does not belong to the group that is
        // cleared.
        EXPECT_EQ(loaded->m_leaseInterestRate, 0.042);
        EXPECT_EQ(loaded->m_leaseMonths, c.figuresKept ? 60 : 0);
        EXPECT_EQ(loaded->m_leaseRate, c.figuresKept ? 1.85 : 0.0);
        EXPECT_EQ(loaded->m_usefulLife, c.figuresKept ? 8 : 0);
    }
}

// The heights and the turn, which the part's place on the plan leaves out, read as the default
// when they are no number a part takes: in both stored forms.
TEST_F(PartStoreTest, HeightsAndTurnThatAreNoNumberAPartTakesReadAsTheDefault)
{
    struct Field
    {
        const char* name;
        // Returning a reference lets one accessor both plant the bad number and read the result
        // back.
        double& (*at)(skPart&);
        double fallback;
    };
    const Field fields[] = {
        {"turn", [](skPart& p) -> double& { return p.m_angle; }, 0.0},
        {"bottom height", [](skPart& p) -> double& { return p.m_bottomHeight; }, 0.0},
        {"height scale", [](skPart& p) -> double& { return p.m_heightScale; }, 1.0},
    };
    for (const Field& field : fields)
        for (const double value : testsupport::kHostileNumbers) {
            const std::string what = std::string(field.name) + " " + std::to_string(value);
            auto part = Filled();
            field.at(*part) = value;
            // A large turn loses its whole turns.
            const double expected =
                field.at == fields[0].at && std::isfinite(value) ? std::fmod(value, 360.0) : field.fallback;
            auto fromImage = LoadImage(SaveImage(*part, 103, 1), 103, 1);
            EXPECT_EQ(field.at(*fromImage), expected) << what;
            skPart* loaded = nullptr;
            ASSERT_TRUE(unarchived(stored([&](CArchive& ar) { ar << part.get(); }), [&](CArchive& ar) { ar >> loaded; }));
            std::unique_ptr<skPart> fromArchive(loaded);
            EXPECT_EQ(field.at(*fromArchive), expected) << what;
            // An intact neighbour shows that the bad number reset its own field without disturbing
            // the rest of the read.
            EXPECT_EQ(fromArchive->m_widthScale, 1.5) << what;
        }
}

TEST_F(PartStoreTest, MissingStoragesLeaveTheDefaults)
{
    auto part = Filled();
    const auto block = SaveImage(*part, 103, 5);
    // Saved as object 5 and read as object 6. LoadImage still expects LoadSaveOle to succeed, so
    // an absent object counts as nothing to read and not as an error.
    auto loaded = LoadImage(block, 103, 6);
    EXPECT_EQ(loaded->m_masterIndex, -1);
    EXPECT_EQ(loaded->m_widthScale, 1.0);
    EXPECT_TRUE(loaded->m_managementID.isEmpty());
}

TEST_F(PartStoreTest, CopyCarriesThePieceButNotItsChildrenIdOrHighlight)
{
    auto part = Filled();
    part->m_id = skPrimitiveID(77);
    part->m_highlightOn = true;
    // The child, the ID and the highlight are set on the source so that their absence from the
    // copy means something.
    part->m_children.push_back(std::make_unique<skPart>());
    std::unique_ptr<skPart> copy(static_cast<skPart*>(part->Clone()));
    ExpectSame(*part, *copy);
    EXPECT_EQ(copy->m_leaseInterestRate, part->m_leaseInterestRate);
    EXPECT_TRUE(copy->m_id.IsNull());
    EXPECT_FALSE(copy->m_highlightOn);
    EXPECT_TRUE(copy->m_children.empty());
    // The copy points to the same master as the source; the master is not duplicated with the
    // part.
    EXPECT_EQ(copy->m_pMaster, desk.get());
}

} // namespace
