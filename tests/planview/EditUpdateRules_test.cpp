// The enabling and check rules of the edit commands over the real document: the selection's
// size, kinds and locks, the frame's assist step and palette mode, the current mode, the
// document's switches.
#include "PlanViewDoubles.h"

#include "document/DocCommandIds.h"
#include "document/DocumentFixture.h"
#include "elements/image/skImage.h"
#include "elements/polyline/skPolyline.h"
#include "elements/viewpoint/sk2DLight.h"
#include "planview/PickedHandle.h"
#include "planview/commands/EditUpdateRules.h"
#include "platform/ui/CmdUI.h"

#include <QString>

using namespace plantest;

namespace {

class RulesProbeUI : public CCmdUI
{
public:
    void Enable(bool on) override
    {
        enabled = on;
        // Marks the enabling as decided, which the base Enable would otherwise have to do.
        m_bEnableChanged = true;
    }
    void SetCheck(int check) override { checked = check; }
    bool enabled = true;
    int checked = -1;
};

// A mode of a named class, with a variant and a picked handle where given.
class NamedMode : public FakeMode, public IModeVariant, public IPickedHandle
{
public:
    NamedMode(const char* className, CallLog& log, int variant = 0)
        : FakeMode("named", log), m_record(Record(className)), m_variant(variant)
    {
    }
    // Gives the rules the class the test named, so a check by class sees, say, skSelectMode while
    // the object is only this double.
    const CRuntimeClass* GetRuntimeClass() const override { return m_record; }
    int GetModeVariant() const override { return m_variant; }
    skPrimitive* GetPickedObject(Kind& kind) const override
    {
        kind = pickedKind;
        return picked;
    }
    skPrimitive* picked = nullptr;
    // None together with a null object stands for a mode in which no handle is picked.
    Kind pickedKind = Kind::None;

private:
    // One record per class name for the whole run (a name registers once).
    static const CRuntimeClass* Record(const char* className)
    {
        // A name that is already registered, by a real mode or an earlier test, is reused; a
        // second record under the same name is never made here.
        if (const CRuntimeClass* known = CRuntimeClass::FromName(className))
            return known;
        // Static, because modes hand out plain pointers to these records and later lookups by name
        // find them again. Holding them through unique_ptr keeps their addresses fixed when the
        // vector grows.
        static std::vector<std::unique_ptr<CRuntimeClass>> records;
        records.push_back(
            std::make_unique<CRuntimeClass>(className, skMode::GetThisClass(), nullptr, CRuntimeClass::kNoSchema));
        return records.back().get();
    }

    const CRuntimeClass* m_record;
    int m_variant;
};

class FrameHost : public doctest::RecordingHost
{
public:
    bool IsAssistStepRunning() const override { return assist; }
    int GetPaletteMode() const override { return paletteMode; }
    bool assist = false;
    int paletteMode = 0;
};

class EditUpdateRulesTest : public doctest::DocumentTest
{
protected:
    // The context has no view: these rules are mapped on the document and tested there without
    // one.
    EditUpdateRulesTest() : scope(viewHost, log), context{*document, modes, nullptr}
    {
        // The rules ask the host about the assist step and the palette mode, so the tests steer
        // them through frameHost. The destructor restores the former host before this one is gone.
        doctest::UseHost(frameHost);
        EditUpdateRules::Map(context);
    }
    ~EditUpdateRulesTest() override { doctest::UseHost(host); }

    RulesProbeUI Update(unsigned id)
    {
        RulesProbeUI ui;
        ui.m_nID = id;
        // Goes to the document directly, not along a route, so an id without an update step fails
        // here instead of passing with the probe's default of enabled.
        EXPECT_TRUE(document->OnCmdMsg(id, &ui)) << id << " has an update step";
        return ui;
    }
    template <typename T>
    T* Select(T* object, bool locked = false)
    {
        add(object);
        object->Select();
        if (locked)
            object->SetLocked(1);
        // Comes last so that the refreshed state takes in both the new selection and the lock.
        document->UpdateSelectionState();
        return object;
    }
    skPolyline* Line() { return new skPolyline(document->GetCurrentLayer(), 0, 0, 0, {{0, 0}, {100, 100}}); }

    RecordingViewHost viewHost;
    CallLog log;
    HostScope scope;
    PlanModes modes;
    FrameHost frameHost;
    DocCommandContext context;
};

// Commands of each condition family, checked together against each selection.
const unsigned kDelete = DocCmd::EditDelete;
const unsigned kMove = DocCmd::MoveTwoPoints;
const unsigned kCopy = DocCmd::CopyMatrix;
const unsigned kAlign = DocCmd::AlignLeft;
const unsigned kOrder = DocCmd::BringToFront;
const unsigned kRotate = DocCmd::Rotate180;
const unsigned kProperties = DocCmd::Properties;

TEST_F(EditUpdateRulesTest, EnablingFollowsTheSelection)
{
    struct Case
    {
        const char* what;
        // A function and not a ready object: the selection is made when its case runs. Built with
        // the table, the objects of all cases would be selected together.
        std::function<void()> select;
        std::vector<std::pair<unsigned, bool>> expected;
    };
    // The locked cases show two kinds of rule. Delete needs at least one unlocked object, so it is
    // on with one of two locked and off with both; alignment goes by the number selected and stays
    // on even with both locked.
    const std::vector<Case> cases = {
        {"nothing", [] {},
         {{kDelete, false}, {kMove, false}, {kCopy, false}, {kAlign, false}, {kOrder, false}, {kProperties, false}}},
        {"one line", [&] { Select(Line()); },
         {{kDelete, true}, {kMove, true}, {kCopy, true}, {kAlign, false}, {kRotate, true}, {kProperties, true}}},
        {"two lines, one locked", [&] { Select(Line()); Select(Line(), true); },
         {{kDelete, true}, {kAlign, true}, {DocCmd::Group, true}}},
        {"two lines, both locked", [&] { Select(Line(), true); Select(Line(), true); },
         {{kDelete, false}, {DocCmd::MoveByValue, false}, {kAlign, true}, {DocCmd::UnlockParts, true}}},
        {"only a 2D light", [&] { { auto* light = new sk2DLight; light->m_layer = document->GetCurrentLayer(); Select(light); } },
         {{kDelete, false}, {kMove, false}, {kCopy, false}, {kOrder, false}, {kRotate, false}, {kProperties, true}}},
        {"an image and a line", [&] { Select(new skImage(document->GetCurrentLayer(), 0)); Select(Line()); },
         {{kRotate, false}, {DocCmd::FlipHorizontal, false}, {kMove, true}, {kAlign, true}, {kProperties, false}}},
    };
    for (const Case& c : cases) {
        // Objects of earlier cases stay in the document, so they have to be deselected or they
        // would count in the next case.
        list().DeselectAll(nullptr);
        c.select();
        // The "nothing" case never calls the Select helper, so without this its state would still
        // be that of the selection before.
        document->UpdateSelectionState();
        for (const auto& [id, enabled] : c.expected)
            EXPECT_EQ(Update(id).enabled, enabled) << c.what << ": command " << id;
    }
}

TEST_F(EditUpdateRulesTest, TheAssistStepAndTheFrameLayerTurnCommandsOff)
{
    Select(Line());
    // Shows the command on before the assist step starts, so the false below is due to that step.
    EXPECT_TRUE(Update(DocCmd::SelectAll).enabled);
    frameHost.assist = true;
    for (unsigned id : {unsigned(DocCmd::SelectAll), kDelete, kMove, unsigned(DocCmd::InputLine), unsigned(DocCmd::PageSetup)})
        EXPECT_FALSE(Update(id).enabled) << id;
    // Ended first, so that what is off below is due to the palette mode alone.
    frameHost.assist = false;
    // While the drawing frame's layer is current: point, pillar, wiring, snap point, track, viewpoints.
    frameHost.paletteMode = 10;
    for (unsigned id : {DocCmd::InputPoint, DocCmd::InputPrism, DocCmd::InputWiring, DocCmd::InputSnapPoint,
                        DocCmd::WalkThroughTrack, DocCmd::TwoPointViewpoint, DocCmd::LookAroundIn3D})
        EXPECT_FALSE(Update(id).enabled) << id;
    // Line input stays on in the same palette mode: the rule turns off particular commands and not
    // input as a whole.
    EXPECT_TRUE(Update(DocCmd::InputLine).enabled);
}

TEST_F(EditUpdateRulesTest, CheckMarksFollowTheModeAndTheSwitches)
{
    modes.StartMode(std::make_unique<NamedMode>("skInputLineMode", log));
    EXPECT_EQ(Update(DocCmd::InputLine).checked, 1);
    EXPECT_EQ(Update(DocCmd::InputPolygon).checked, 0);
    // The dimension commands share one mode class, so the variant decides which item is checked; 2
    // belongs to the parallel dimension.
    modes.StartMode(std::make_unique<NamedMode>("skDimInputMode", log, 2));
    EXPECT_EQ(Update(DocCmd::InputDimension).checked, 0);
    EXPECT_EQ(Update(DocCmd::InputParallelDimension).checked, 1);
    // The same holds for the page zooms: variant -1 checks ZoomOutPage and leaves ZoomInPage
    // unchecked.
    modes.StartMode(std::make_unique<NamedMode>("skRatioMode", log, -1));
    EXPECT_EQ(Update(DocCmd::ZoomInPage).checked, 0);
    EXPECT_EQ(Update(DocCmd::ZoomOutPage).checked, 1);
    // Select and angle measuring show their running mode; select is off during an assist step.
    EXPECT_EQ(Update(DocCmd::ModeSelect).checked, 0);
    modes.StartMode(std::make_unique<NamedMode>("skSelectMode", log));
    EXPECT_EQ(Update(DocCmd::ModeSelect).checked, 1);
    EXPECT_TRUE(Update(DocCmd::ModeSelect).enabled);
    // The select mode is still running here, so the item goes off because of the assist step and
    // not because of a mode change.
    frameHost.assist = true;
    EXPECT_FALSE(Update(DocCmd::ModeSelect).enabled);
    frameHost.assist = false;
    EXPECT_EQ(Update(DocCmd::MeasureAngle).checked, 0);
    modes.StartMode(std::make_unique<NamedMode>("skAngleMode", log));
    EXPECT_EQ(Update(DocCmd::MeasureAngle).checked, 1);
    EXPECT_TRUE(Update(DocCmd::MeasureAngle).enabled);
    EXPECT_EQ(Update(DocCmd::ModeSelect).checked, 0);

    // Goes through the values between the two ends as well: from 1 to 5 neither item may be
    // checked.
    for (int value = 0; value <= 6; ++value) {
        document->Defaults().m_nSnapMode = value;
        EXPECT_EQ(Update(DocCmd::SnapAuto).checked, value == 0 ? 1 : 0);
        EXPECT_EQ(Update(DocCmd::SnapNone).checked, value == 6 ? 1 : 0);
    }
    document->State().m_bShowGrid = 0;
    EXPECT_EQ(Update(DocCmd::ToggleGrid).checked, 0);
    document->State().m_bShowGrid = 1;
    EXPECT_EQ(Update(DocCmd::ToggleGrid).checked, 1);
}

TEST_F(EditUpdateRulesTest, VertexCommandsFollowTheSelectModesPickedHandle)
{
    // Move vertex is on in every mode other than the select mode.
    modes.StartMode(std::make_unique<NamedMode>("skInputLineMode", log));
    EXPECT_TRUE(Update(DocCmd::VertexMoveByValue).enabled);
    EXPECT_FALSE(Update(DocCmd::VertexDelete).enabled);

    auto select = std::make_unique<NamedMode>("skSelectMode", log);
    // Taken before the move, because StartMode receives the ownership. The pointer serves as long
    // as this mode is the running one, so no other mode is started below.
    NamedMode* mode = select.get();
    modes.StartMode(std::move(select));
    skPolyline* triangle = Select(new skPolyline(document->GetCurrentLayer(), 0, 0, 0, {{0, 0}, {100, 0}, {0, 100}}));
    mode->picked = triangle;
    // With a side picked, only inserting can be on. The expected value is asked of the triangle,
    // so the test follows the element's own rule.
    mode->pickedKind = IPickedHandle::Kind::Side;
    EXPECT_FALSE(Update(DocCmd::VertexMoveByValue).enabled);
    EXPECT_FALSE(Update(DocCmd::VertexDelete).enabled);
    EXPECT_EQ(Update(DocCmd::VertexInsert).enabled, triangle->CanInsertVertex());
    // Takes effect without restarting the mode, since the update steps ask for the picked handle
    // each time.
    mode->pickedKind = IPickedHandle::Kind::Vertex;
    EXPECT_TRUE(Update(DocCmd::VertexMoveByValue).enabled);
    // The polyline has 3 points, so deleting is allowed only if its minimum is lower: a minimum of
    // 2 gives true, one of 3 gives false.
    EXPECT_EQ(Update(DocCmd::VertexDelete).enabled, 3 > triangle->GetMinPointCount());
    EXPECT_TRUE(Update(DocCmd::RoundCorner).enabled);
    EXPECT_FALSE(Update(DocCmd::VertexInsert).enabled);
}

TEST_F(EditUpdateRulesTest, UnderlayAndOutputCommandsNeedSomethingToWorkOn)
{
    // Nothing has been added to the document yet, which is the state in which these commands must
    // be off.
    EXPECT_FALSE(Update(DocCmd::UnderlayErase).enabled);
    EXPECT_FALSE(Update(DocCmd::UnderlayAdjustTilt).enabled);
    EXPECT_FALSE(Update(DocCmd::DxfWrite).enabled);
    // A top-level object on the underlay layer counts for erase and rotation, not for calibration.
    add(new skPolyline(0, 0, 0, 0, {{0, 0}, {10, 10}}));
    EXPECT_TRUE(Update(DocCmd::UnderlayErase).enabled);
    EXPECT_TRUE(Update(DocCmd::UnderlayRotateLeft90).enabled);
    EXPECT_FALSE(Update(DocCmd::UnderlayAdjustTilt).enabled);
    // The one object on the underlay layer is also enough to turn DXF output on.
    EXPECT_TRUE(Update(DocCmd::DxfWrite).enabled);
}

} // namespace
