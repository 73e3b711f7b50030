// The plan's clipboard and the paste mode on the real plan view: copy and paste one grid step on
// while the view stays and centred once it has moved, paste here at the context point, cut and
// undo, the view's picture with every copy, a table block placed through the paste mode (on the
// current layer only when this running program wrote it), and blocks that cannot be read.
#include "PlacingFixture.h"

#include "document/SelectionTransfer.h"
#include "elements/polyline/skPolyline.h"
#include "planview/commands/ClipboardCommands.h"
#include "planview/modes/skPasteMode.h"
#include "platform/classlib/MemArchive.h"
#include "platform/ui/CmdUI.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

using namespace plantest;

namespace {

using XY = std::pair<double, double>;
// A pair lets one EXPECT_EQ compare both coordinates, exactly and without a tolerance.
XY xy(const skPoint& p) { return {p.x, p.y}; }

class ClipboardTest : public PlacingViewTest
{
protected:
    // The clipboard belongs to the whole application and outlives the fixture, so it is emptied on
    // both sides of a test to keep one test's block from enabling or feeding a paste in the next.
    ClipboardTest() { QGuiApplication::clipboard()->clear(); }
    ~ClipboardTest() override { QGuiApplication::clipboard()->clear(); }

    DocCommandContext Context() { return {*document, modes, &view}; }
    skPrimitiveList& list() { return *document->GetPrimitiveList(); }

    skPolyline* AddLine(const skPoint& a, const skPoint& b, int layer = 5)
    {
        // The tests go on using this pointer after the list has it, to select the line and to
        // recognise it again after a cut and an undo.
        auto* line = new skPolyline(layer, 0, 0, 0, {a, b});
        skRect bounds;
        line->CalcBounds(bounds, nullptr);
        line->SetBounds(bounds);
        line->SetBornAtLast(list());
        list().AddTail(line);
        return line;
    }
    std::vector<skPolyline*> Lines() { return LiveOf<skPolyline>(list()); }
    static void SetBlock(const QByteArray& block)
    {
        // The clipboard takes ownership of the data object, and setting it replaces the whole
        // former content, a picture included.
        auto* data = new QMimeData;
        data->setData(QStringLiteral("TS_Native"), block);
        QGuiApplication::clipboard()->setMimeData(data);
    }
    // A table block as a table window writes it: one line from (0, 0) to (w, -h) on layer 9,
    // a block of w x h.
    static QByteArray TableBlock(std::int32_t instance, double w, double h)
    {
        skPrimitiveList scratch;
        // Layer 9 stands apart from AddLine's default of 5 and shows whether a paste kept the
        // block's layer. The end point has a negative y because y runs upwards and the table hangs
        // down from its top left corner.
        skPolyline line(9, 0, 0, 0, {skPoint(0, 0), skPoint(w, -h)});
        return StoreToBytes([&](CArchive& ar) {
            // The order and width of these fields are the block's format, hence the explicit
            // 32-bit casts. The second field tells the paste which running program wrote the
            // block.
            ar << std::int32_t(1) << instance << std::int32_t(0) << std::int32_t(3) << w << h << std::int32_t(0)
               << std::int32_t(0) << std::int32_t(1);
            ar.WriteObject(&line);
        });
    }
    // Null when some other mode, or none, is current; the tests read null as the paste mode having
    // ended.
    skPasteMode* PasteMode() { return dynamic_cast<skPasteMode*>(modes.Current()); }
    void MoveTo(double x, double y) { view.OnMouseMove(0, At(x, y).x(), At(x, y).y()); }
    void Release(Qt::MouseButton button, double x, double y)
    {
        // The button argument picks just the release; the press sent first is the left one in both
        // cases.
        view.OnLButtonDown(0, At(x, y).x(), At(x, y).y());
        if (button == Qt::LeftButton)
            view.OnLButtonUp(0, At(x, y).x(), At(x, y).y());
        else
            view.OnRButtonUp(0, At(x, y).x(), At(x, y).y());
    }
};

TEST_F(ClipboardTest, CopyThenPasteStepsOnWhileTheViewStaysAndCentresOnceItMoved)
{
    skPolyline* line = AddLine({1000, 1000}, {3000, 1000});
    line->Select();
    ClipboardCommands::OnEditCopy(Context());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(QStringLiteral("TS_Native")));
    // The view's picture goes with every copy.
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), view.size());
    EXPECT_EQ(viewHost.events.back().first, ClipboardCommands::kCopyEvent);

    const double g = document->Defaults().m_dGridSpan;
    for (int n = 1; n <= 2; ++n) {
        ClipboardCommands::OnEditPaste(Context());
        ASSERT_EQ(Lines().size(), std::size_t(n + 1));
        // Each paste goes one grid step further than the last, counted from the copied position:
        // the second puts the first point at (1000 + 2g, 1000 + 2g).
        EXPECT_EQ(xy(Lines().back()->Points()[0]), XY(1000 + n * g, 1000 + n * g)) << n;
        EXPECT_TRUE(Lines().back()->IsSelected());
        EXPECT_FALSE(line->IsSelected());
    }
    EXPECT_EQ(viewHost.events.back().first, ClipboardCommands::kPasteEvent);
    // The view moved: the copied centre (2000, 1000) lands on the view's centre.
    view.Transform().originX = 10000;
    // From the copied centre (2000, 1000) to the view's centre (10000, -5000) is a shift of (8000,
    // -6000), which takes (1000, 1000) to (9000, -5000).
    view.Transform().originY = -5000;
    ClipboardCommands::OnEditPaste(Context());
    EXPECT_EQ(xy(Lines().back()->Points()[0]), XY(9000, -5000));
    EXPECT_EQ(xy(Lines().back()->Points()[1]), XY(11000, -5000));
    // One undo takes one paste back.
    document->OnEditUndo();
    // The original and three pastes make four lines; undo removes the last paste and leaves the
    // earlier two.
    EXPECT_EQ(Lines().size(), 3u);
}

class ProbeUI : public CCmdUI
{
public:
    void Enable(bool on) override { enabled = on; }
    // Starts as true, so a command whose handler never calls Enable reads as enabled, and a false
    // result proves that the handler answered.
    bool enabled = true;
};

TEST_F(ClipboardTest, CutWantsASelectionAndPasteTheBlock)
{
    // The handlers must be mapped to the document before OnCmdMsg can reach them.
    ClipboardCommands::Map(Context());
    auto enabled = [&](unsigned id) {
        ProbeUI ui;
        ui.m_nID = id;
        document->OnCmdMsg(id, &ui);
        return ui.enabled;
    };
    document->UpdateSelectionState();
    // Copy stays available without a selection because it still puts the view's picture on the
    // clipboard.
    EXPECT_TRUE(enabled(ClipboardCommands::kCopy));
    EXPECT_FALSE(enabled(ClipboardCommands::kCut));
    EXPECT_FALSE(enabled(ClipboardCommands::kPaste));
    EXPECT_FALSE(enabled(ClipboardCommands::kPasteHere));
    AddLine({0, 0}, {1000, 0})->Select();
    document->UpdateSelectionState();
    EXPECT_TRUE(enabled(ClipboardCommands::kCut));
    ClipboardCommands::OnEditCopy(Context());
    // No UpdateSelectionState comes between the copy and this check: paste follows what the
    // clipboard holds, not the selection.
    EXPECT_TRUE(enabled(ClipboardCommands::kPaste));
    EXPECT_TRUE(enabled(ClipboardCommands::kPasteHere));
}

TEST_F(ClipboardTest, CopyWithNothingSelectedLeavesOnlyThePicture)
{
    // An old native block is planted first, so its absence afterwards shows that the copy cleared
    // it and did not merely write none of its own.
    SetBlock(QByteArray("stale"));
    ClipboardCommands::OnEditCopy(Context());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    EXPECT_FALSE(data->hasFormat(QStringLiteral("TS_Native")));
    EXPECT_TRUE(data->hasImage());
    EXPECT_EQ(viewHost.events.back().first, ClipboardCommands::kCopyEvent);
}

TEST_F(ClipboardTest, CutRemovesInOneStepAndPastesBack)
{
    skPolyline* line = AddLine({0, 0}, {2000, 0});
    line->Select();
    ClipboardCommands::OnEditCut(Context());
    EXPECT_TRUE(Lines().empty());
    // Unlike a copy, a cut leaves no picture.
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasImage());
    document->OnEditUndo();
    ASSERT_EQ(Lines().size(), 1u);
    // Undo brings back the very same object, not a copy, so pointers to it still hold.
    EXPECT_EQ(Lines()[0], line);
    // The view has not moved since the cut: the paste lands one grid step on.
    ClipboardCommands::OnEditPaste(Context());
    ASSERT_EQ(Lines().size(), 2u);
    const double g = document->Defaults().m_dGridSpan;
    EXPECT_EQ(xy(Lines().back()->Points()[0]), XY(g, g));
}

TEST_F(ClipboardTest, PasteHereCentresOnTheContextPoint)
{
    // The factory has to be in place before SetSelectMode, which is to make the skSelectMode that
    // the cast below relies on.
    PlanModes::SetSelectModeFactory([] { return std::make_unique<skSelectMode>(); });
    modes.SetSelectMode();
    AddLine({0, 0}, {2000, 1000})->Select();
    ClipboardCommands::OnEditCopy(Context());
    list().DeselectAll(nullptr);
    ScriptedModeView scripted(document.get());
    auto* select = dynamic_cast<skSelectMode*>(modes.Current());
    ASSERT_NE(select, nullptr);
    select->AttachView(&scripted);
    // This right release sets the context point, (-3000, 4000), in the scripted view's pixels. The
    // copied box has its centre at (1000, 500), so the paste shifts by (-4000, 3500) and (2000,
    // 1000) lands on (-2000, 4500).
    select->OnRButtonUp(nullptr, 0, scripted.X(-3000), scripted.Y(4000));
    ClipboardCommands::OnEditPasteHere(Context());
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(xy(Lines().back()->Points()[0]), XY(-4000, 3500));
    EXPECT_EQ(xy(Lines().back()->Points()[1]), XY(-2000, 4500));
    EXPECT_TRUE(document->IsModified());
}

TEST_F(ClipboardTest, ATableBlockHangsFromTheCursorAndDropsInOneStep)
{
    SetBlock(TableBlock(SelectionTransfer::InstanceNumber(), 3000, 1500));
    ClipboardCommands::OnEditPaste(Context());
    skPasteMode* mode = PasteMode();
    ASSERT_NE(mode, nullptr);
    // The objects are not in the plan yet; they wait in the document's paste list until the drop.
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(mode->IsHidden());
    // A release before any move does nothing.
    Release(Qt::LeftButton, 1000, 2000);
    ASSERT_EQ(PasteMode(), mode);
    EXPECT_TRUE(Lines().empty());

    MoveTo(1000, 2000);
    EXPECT_FALSE(mode->IsHidden());
    // The corners run from the cursor at the top left down, across and up again: 2000 - 1500 = 500
    // is the lower edge and 1000 + 3000 = 4000 the right one.
    const auto& c = mode->GetCorners();
    EXPECT_EQ((std::array<XY, 4>{xy(c[0]), xy(c[1]), xy(c[2]), xy(c[3])}),
              (std::array<XY, 4>{XY(1000, 2000), XY(1000, 500), XY(4000, 500), XY(4000, 2000)}));
    const std::uint32_t before = list().GetLastStep();
    Release(Qt::LeftButton, 1000, 2000);
    EXPECT_EQ(PasteMode(), nullptr);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(xy(Lines()[0]->Points()[0]), XY(1000, 2000));
    EXPECT_EQ(xy(Lines()[0]->Points()[1]), XY(4000, 500));
    // This program's own table takes the current layer.
    EXPECT_EQ(Lines()[0]->m_layer, document->GetCurrentLayer());
    // Placing the objects and changing their layer together take exactly one step, so a single
    // undo removes the table.
    EXPECT_EQ(list().GetLastStep(), before + 1);
    document->OnEditUndo();
    EXPECT_TRUE(Lines().empty());
}

TEST_F(ClipboardTest, AnotherProgramsTableKeepsItsLayer)
{
    // Flipping bits with a nonzero constant is certain to give a number other than this program's
    // own.
    SetBlock(TableBlock(SelectionTransfer::InstanceNumber() ^ 0x5a5a, 1000, 1000));
    ClipboardCommands::OnEditPaste(Context());
    // The move is needed: a release before any move would place nothing.
    MoveTo(0, 0);
    Release(Qt::LeftButton, 0, 0);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0]->m_layer, 9);
}

TEST_F(ClipboardTest, TheBoxCornerSnapMovesTheObjectsByThePastePoint)
{
    document->Defaults().m_nSnapMode = 0;
    document->State().m_bShowGrid = 1;
    SetBlock(TableBlock(SelectionTransfer::InstanceNumber(), 3000, 1500));
    ClipboardCommands::OnEditPaste(Context());
    ASSERT_NE(PasteMode(), nullptr);
    MoveTo(1300, 2200);
    Release(Qt::LeftButton, 1300, 2200);
    ASSERT_EQ(Lines().size(), 1u);
    const skPoint p = Lines()[0]->Points()[0];
    EXPECT_NE(xy(p), XY(1300, 2200)); // a corner snapped onto the grid
    // The snapped landing point is left open; what counts is that both points moved by the same
    // amount, so the line keeps its 3000 by -1500 extent.
    EXPECT_EQ(xy(Lines()[0]->Points()[1]), XY(p.x + 3000, p.y - 1500));
}

TEST_F(ClipboardTest, RightButtonOrEscapeDiscardsTheWaitingObjects)
{
    SetBlock(TableBlock(SelectionTransfer::InstanceNumber(), 3000, 1500));
    ClipboardCommands::OnEditPaste(Context());
    MoveTo(0, 0);
    Release(Qt::RightButton, 0, 0);
    EXPECT_EQ(PasteMode(), nullptr);
    EXPECT_EQ(document->GetPasteState().m_pPasteList->GetCount(), 0);

    // The discard emptied the waiting list but not the clipboard, so the same block can be pasted
    // again without setting it anew.
    ClipboardCommands::OnEditPaste(Context());
    ASSERT_NE(PasteMode(), nullptr);
    const std::uint32_t steps = list().GetLastStep();
    PasteMode()->OnKeyEscape(&view, 1, 0);
    EXPECT_EQ(document->GetPasteState().m_pPasteList->GetCount(), 0);
    // A later click pastes nothing and goes back to the select mode.
    MoveTo(0, 0);
    Release(Qt::LeftButton, 0, 0);
    EXPECT_EQ(PasteMode(), nullptr);
    EXPECT_TRUE(Lines().empty());
    // The click after Escape must not leave an empty undo step behind.
    EXPECT_EQ(list().GetLastStep(), steps);
}

TEST_F(ClipboardTest, ANewLayoutDropsTheWaitingObjects)
{
    SetBlock(TableBlock(SelectionTransfer::InstanceNumber(), 3000, 1500));
    ClipboardCommands::OnEditPaste(Context());
    // Makes sure that something is waiting, as the 0 after the new layout would prove nothing
    // otherwise.
    ASSERT_EQ(document->GetPasteState().m_pPasteList->GetCount(), 1);
    document->OnNewDocument();
    EXPECT_EQ(document->GetPasteState().m_pPasteList->GetCount(), 0);
}

// The copied objects carry their masters and take new IDs as they are pasted, so they paste into
// the next layout: a new or opened layout leaves them on the clipboard.
TEST_F(ClipboardTest, ANewOrOpenedLayoutKeepsTheCopiedObjectsToPasteThere)
{
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("saved.q3d"));
    // Saved before the line is added, so opening this layout later gives a plan without lines and
    // a line found there must come from the paste.
    ASSERT_TRUE(document->DoSave(saved, false));
    AddLine({1000, 1000}, {3000, 1000})->Select();
    ClipboardCommands::OnEditCopy(Context());
    // The second pass copies nothing again: one copy has to survive the new layout, a paste and
    // then the opened layout.
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "new");
        ASSERT_TRUE(open ? document->OnOpenDocument(saved) : document->OnNewDocument());
        ASSERT_TRUE(Lines().empty());
        ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("TS_Native")));
        ClipboardCommands::OnEditPaste(Context());
        ASSERT_EQ(Lines().size(), 1u);
        EXPECT_EQ(Lines().front()->Points().size(), 2u);
    }
}

TEST_F(ClipboardTest, ABlockThatCannotBeReadIsReportedAndAddsNothing)
{
    AddLine({0, 0}, {1000, 0})->Select();
    ClipboardCommands::OnEditCopy(Context());
    const QByteArray good = QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("TS_Native"));
    QByteArray wildCount = good;
    // The count sits at byte 4 * 5 + 8 * 4 = 52. Read low byte first, these four bytes are
    // 2147483647, far more entries than the rest of the block can hold.
    wildCount.replace(4 * 5 + 8 * 4, 4, QByteArray("\xff\xff\xff\x7f", 4)); // the part master count
    // The cases are a block cut off halfway, a short one with a plausible start, the impossible
    // count, and one with every bit set. The explicit length 11 keeps the zero bytes, at which a
    // plain C string would end.
    const QByteArray cases[] = {good.left(good.size() / 2), QByteArray("\x04\0\0\0garbage", 11), wildCount,
                                QByteArray(64, '\xff')};
    for (const QByteArray& block : cases) {
        messages.clear();
        const std::uint32_t steps = list().GetLastStep();
        const auto masters = document->GetPartMasters().GetSize();
        SetBlock(block);
        ClipboardCommands::OnEditPaste(Context());
        EXPECT_EQ(messages.size(), 1) << block.toHex().toStdString();
        EXPECT_EQ(Lines().size(), 1u);
        EXPECT_EQ(list().GetLastStep(), steps);
        // Part masters read before the failure must not stay behind either, so a refused block
        // leaves lines, steps and masters as they were.
        EXPECT_EQ(document->GetPartMasters().GetSize(), masters);
    }
    // A block of the refused version is passed over without a word.
    QByteArray version3 = good;
    // Changes just the lowest byte of the leading number; the rest of the block stays as the copy
    // wrote it, so the silence below is due to the version alone.
    version3[0] = 3;
    messages.clear();
    SetBlock(version3);
    ClipboardCommands::OnEditPaste(Context());
    EXPECT_EQ(messages.size(), 0);
    EXPECT_EQ(Lines().size(), 1u);
}

} // namespace
