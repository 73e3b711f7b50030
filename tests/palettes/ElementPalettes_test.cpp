// The element, wiring and step palettes built from their templates: tool buttons start their
// input and show pressed while it runs, lock boxes set the document's locks, layout variants hide
// what they leave out, the wiring pen goes to the selection or to the palette's own kind, and the
// underlay assistant's buttons follow its steps.
#include "CatalogueFixture.h"

#include "elements/linepainter/LineStyleCombos.h"
#include "elements/polyline/skPolyline.h"
#include "palettes/ElementPalettes.h"
#include "palettes/StepPalettes.h"
#include "palettes/WiringPalettes.h"
#include "palettes/skModeButton.h"
#include "core/plugin/CustomEvents.h"

#include <QCheckBox>
#include <QComboBox>

using namespace palettetest;

namespace {

// Keeps Param7 of each string request raised through the host, in the order raised, so a test can
// count how often a key was asked for. The record is not written to, so the sink supplies no text
// of its own.
class KeySink : public ICustomEventSink
{
public:
    void RaiseEvent(tagCUSTOMEVENT& record, int eventNumber) override
    {
        if (eventNumber == skThumbnailPalette::kGetResourceStringEvent)
            keys.push_back(record.Param7);
    }
    std::vector<int> keys;
};

// The click goes through Qt's real press and release, so a disabled button would not react, and
// processEvents runs what the click queued before the caller checks the result.
void ClickButton(QWidget* button)
{
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
}

} // namespace

TEST_F(CatalogueTest, FloorToolsStartTheirInputAndShowPressedWhileItRuns)
{
    auto* palette = Make<skFloorPalette>(194, 2);
    skModeButton* room = palette->GetToolButton(1245);
    skModeButton* wall = palette->GetToolButton(1201);
    ASSERT_TRUE(room && wall);
    ClickButton(room);
    EXPECT_EQ(services.inputs, std::vector<ElementInput>{ElementInput::RoomPolygon});
    EXPECT_TRUE(room->IsShownPressed());
    EXPECT_FALSE(wall->IsShownPressed());
    ClickButton(wall);
    // Starting the wall input must also release the room button; a button that kept its own
    // pressed state would leave both down.
    EXPECT_TRUE(wall->IsShownPressed());
    EXPECT_FALSE(room->IsShownPressed());

    QCheckBox* lock = palette->GetLockBox(1282);
    ASSERT_NE(lock, nullptr);
    lock->click();
    EXPECT_TRUE(services.locks[ElementLock::Wall]);
    EXPECT_TRUE(lock->isChecked());
    lock->click();
    EXPECT_FALSE(services.locks[ElementLock::Wall]);
    EXPECT_EQ(palette->GetCaption(1743)->text(), QStringLiteral("柱作成"));
    EXPECT_TRUE(palette->GetFolderList(0)->isHidden()) << "variant 0 has no thumbnails";
}

TEST_F(CatalogueTest, FloorVariantThreeKeepsOnlyTheFloorTools)
{
    // Set before the palette is made, so that its set-up already runs with variant 3.
    services.variant = 3;
    auto* palette = Make<skFloorPalette>(194, 2);
    for (unsigned id : {1242u, 1201u, 1243u, 1204u, 1205u, 1206u, 1244u, 1245u})
        EXPECT_TRUE(palette->GetToolButton(id)->isHidden()) << id;
    EXPECT_FALSE(palette->GetToolButton(1240)->isHidden());
    EXPECT_FALSE(palette->GetToolButton(1241)->isHidden());
    EXPECT_FALSE(palette->GetLockBox(1281)->isHidden());
    EXPECT_TRUE(palette->GetLockBox(1284)->isHidden());
}

TEST_F(CatalogueTest, ThePartitionWizardButtonShowsOnlyWithItsPicturesAndItsWizard)
{
    // Only variant 0 gives the button its pictures and its command; elsewhere it would show the
    // template's own label, a name for developers.
    for (const int variant : {0, 1, 3}) {
        services.variant = variant;
        auto* palette = Make<skPartitionPalette>(1777, 12);
        QWidget* wizard = palette->GetDlgItem(skPartitionPalette::kWizardButton);
        ASSERT_NE(wizard, nullptr);
        // The two sides must agree for each variant: 0 gives false on both, 1 and 3 give true on
        // both.
        EXPECT_EQ(wizard->isHidden(), variant != 0) << "variant " << variant;
    }
}

TEST_F(CatalogueTest, CeilingCaptionsAreBothOfferedUnderKeyForty)
{
    KeySink sink;
    // The captions are offered while the palette is set up, so the sink has to be in place before
    // Make.
    host.sink = &sink;
    auto* palette = Make<skCeilingPalette>(1600, 7);
    EXPECT_EQ(std::count(sink.keys.begin(), sink.keys.end(), 40), 2);
    EXPECT_EQ(palette->GetCaption(1747)->text(), QStringLiteral("梁作成"));
}

TEST_F(CatalogueTest, LanPenChangesWithNothingSelectedOnlyTheLanPen)
{
    auto* palette = Make<skLanPalette>(1566, 9);
    palette->OnColorChanged(0x0000FF);
    EXPECT_EQ(services.pens[WiringKind::Lan].color, 0x0000FFu);
    // count() is used because indexing the map would itself create the Power entry that must not
    // exist.
    EXPECT_EQ(services.pens.count(WiringKind::Power), 0u);
    EXPECT_TRUE(document->GetPrimitiveList()->GetAliveMembers().empty());
    ClickButton(palette->GetButton(1));
    ASSERT_EQ(services.wires.size(), 1u);
    EXPECT_EQ(services.wires[0].first, 1);
    EXPECT_EQ(services.wires[0].second.color, 0x0000FFu) << "a new LAN wire uses the LAN pen";

    services.document = nullptr;
    // The nines are markers: with no document GetLinePen must still write all three outputs, and
    // each 9 has to turn into 0.
    int style = 9, width = 9;
    std::uint32_t color = 9;
    palette->GetLinePen(style, width, color);
    EXPECT_EQ(std::tuple(style, width, color), std::tuple(0, 0, 0u));
}

TEST_F(CatalogueTest, PenChangeOfSelectedLinesIsOneUndoStepAndOtherSelectionsAreLeftAlone)
{
    auto* palette = Make<skTelPalette>(1565, 8);
    skPrimitiveList& list = *document->GetPrimitiveList();
    auto* first = new skPolyline(8, 0, 2, 0, std::vector<skPoint>{{0, 0}, {10, 10}});
    auto* second = new skPolyline(8, 0, 2, 0, std::vector<skPoint>{{0, 10}, {10, 0}});
    list.AddTail(first);
    list.AddTail(second);
    first->Select();
    second->Select();
    palette->GetStyleList()->setCurrentIndex(1);
    // Setting the index from code does not emit activated, the signal of a user's choice, so the
    // handler is called by hand.
    palette->OnStyleChanged();
    std::vector<skPolyline*> lines;
    for (skPrimitive* object : list.GetAliveMembers())
        if (auto* line = dynamic_cast<skPolyline*>(object))
            lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    for (skPolyline* line : lines) {
        // A pen change puts new objects in place of the old ones instead of altering them. The
        // originals stay with the list for undo, which is why the old pointers can still be asked
        // about below.
        EXPECT_TRUE(line != first && line != second);
        EXPECT_EQ(line->m_lineStyle, 1);
    }
    EXPECT_TRUE(services.pens.empty()) << "the palette's pen stays";
    // One Undo has to bring back both lines; a separate step for each line would leave one
    // original dead.
    list.Undo();
    EXPECT_TRUE(list.IsLive(first) && list.IsLive(second));
}

TEST_F(CatalogueTest, AssistantButtonsFollowTheSteps)
{
    auto* step1 = Make<skAssistPalette>(1571, 0, 1);
    step1->InitButtons();
    EXPECT_FALSE(step1->GetButton(1247)->isEnabled()) << "nothing to calibrate yet";
    EXPECT_FALSE(step1->GetButton(1239)->isEnabled());
    EXPECT_TRUE(step1->GetButton(1237)->isEnabled());
    services.underlay = true;
    // The underlay flag changed after InitButtons, so the button states have to be worked out
    // again.
    step1->UpdateButtons();
    EXPECT_TRUE(step1->GetButton(1247)->isEnabled());
    ClickButton(step1->GetButton(1237));
    ClickButton(step1->GetButton(1247));
    ClickButton(step1->GetButton(1));
    // 1237 loads a file without leaving the step; 1247 goes on to step 2 and the cancel button 1
    // to step 0, which gives the list 2, 0.
    EXPECT_EQ(services.actions, std::vector<UnderlayAction>{UnderlayAction::LoadFile});
    EXPECT_EQ(services.steps, (std::vector<int>{2, 0}));

    services.steps.clear();
    auto* step3 = Make<skAssistPalette>(1573, 0, 3);
    step3->InitButtons();
    ClickButton(step3->GetButton(1272));
    EXPECT_EQ(services.actions.back(), UnderlayAction::AdjustMode);
    ClickButton(step3->GetButton(1247));
    // The same button leads to different steps: 4 while the size is not corrected, 5 once it is.
    // Button 1248 then goes back to 1.
    services.sizeCorrected = true;
    ClickButton(step3->GetButton(1247));
    ClickButton(step3->GetButton(1248));
    EXPECT_EQ(services.steps, (std::vector<int>{4, 5, 1}));

    auto* step5 = Make<skAssistPalette>(1589, 0, 5);
    step5->InitButtons();
    EXPECT_EQ(step5->GetButton(1), nullptr) << "the last step cannot be cancelled";
    ClickButton(step5->GetButton(1247));
    EXPECT_EQ(services.layers, std::vector<int>{2});
}
