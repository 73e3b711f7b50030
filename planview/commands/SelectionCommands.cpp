/*
 * Carries out the commands that turn, mirror, move, copy and scale the selected objects. They
 * follow one pattern: check the input, open a new step in the primitive list with NextStep,
 * measure the selection, change it, then mark the document modified and refresh the views. Finish
 * does the closing part for most of them, while the loops that report progress close by
 * themselves. Input is refused before NextStep, so a cancelled dialog or a bad number opens no
 * step. Copying commands end with SelectMarked, which moves the selection on after the copying.
 */
#include "planview/commands/SelectionCommands.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "planview/commands/TransformDialogs.h"
#include "planview/modes/TransformArithmetic.h"
#include "planview/PlanViewHost.h"
#include "platform/ui/WaitCursor.h"

#include "platform/text/NumberFormat.h"
#include "platform/ui/Strings.h"

#include <QApplication>
#include <QCursor>

#include <cmath>
#include <numbers>

namespace {

using namespace TransformArithmetic;

// The model's y axis points up, so Up is a positive y. A negative distance reverses the direction:
// Up with -50 gives (0, -50), the same as Down with 50.
skPoint DirectionVector(SelectionCommands::Direction direction, double d)
{
    switch (direction) {
    case SelectionCommands::Direction::Up:
        return {0.0, d};
    case SelectionCommands::Direction::Down:
        return {0.0, -d};
    case SelectionCommands::Direction::Left:
        return {-d, 0.0};
    case SelectionCommands::Direction::Right:
        return {d, 0.0};
    }
    return {};
}

bool IsVertical(SelectionCommands::Direction direction)
{
    return direction == SelectionCommands::Direction::Up || direction == SelectionCommands::Direction::Down;
}

} // namespace

SelectionCommands::SelectionCommands(CCorbelDoc& document, PlanModes& modes) : m_document(document), m_modes(modes)
{
}

QString SelectionCommands::ProgressText(unsigned stringId, int percent)
{
    return platform::text::format(platform::ui::LoadString(stringId), percent);
}

// The rectangle has to be measured before the objects change, because it stands for the area they
// covered until then.
void SelectionCommands::Finish(const skRect& redraw)
{
    m_document.SetModifiedFlag(true);
    IDocumentViews& views = DocumentHost::Views();
    views.InvalidateModelRect(redraw, false);
    views.DrawSelectionMarks();
    PlanViewHost::Get().UpdateAllBars(false);
    m_document.RefreshViews();
}

// Redraws the views completely where Finish redraws one rectangle; scaling uses it.
void SelectionCommands::RedrawAllAndRefresh()
{
    m_document.SetModifiedFlag(true);
    DocumentHost::Views().RedrawViews();
    PlanViewHost::Get().UpdateAllBars(false);
    m_document.RefreshViews();
}

void SelectionCommands::CopyLoop(unsigned progressString, int count,
                                 const std::function<void(skPrimitiveList&, int)>& step)
{
    skPrimitiveList& list = *m_document.GetPrimitiveList();
    const WaitCursor wait;
    // Called once ahead of the loop, so that all the copies belong to a single step.
    list.NextStep();
    skRect drawn;
    list.GetSelectedBounds(drawn);
    m_document.SetStatusText(ProgressText(progressString, 0));
    for (int k = 1; k <= count; ++k) {
        step(list, k);
        // Whole percent, rounded down: three copies report 33, 66 and 100.
        m_document.SetStatusText(ProgressText(progressString, k * 100 / count));
    }
    // Left until the loop is over, since each round works on the objects that are selected.
    list.SelectMarked();
    m_document.SetModifiedFlag(true);
    DocumentHost::Views().InvalidateModelRect(drawn, false);
    DocumentHost::Views().DrawSelectionMarks();
    m_document.RefreshViews();
    PlanViewHost::Get().UpdateStatusBar();
}

// --- rotations and mirrors ---

void SelectionCommands::RotateAboutCentre(double radians)
{
    // An angle that does not count as a rotation ends the command before a step is opened.
    if (!IsRotationAngle(radians))
        return;
    skPrimitiveList& list = *m_document.GetPrimitiveList();
    list.NextStep();
    skRect outline;
    skRect drawn;
    // Two rectangles are needed: the outline gives the centre to turn about, the drawn bounds the
    // area to redraw.
    list.GetSelectedOutlineBounds(outline, &drawn);
    list.RotateSelected(0, radians, CentreOf(outline));
    Finish(drawn);
}

void SelectionCommands::OnFlipHorizontal() { Flip(true); }

void SelectionCommands::OnFlipVertical() { Flip(false); }

void SelectionCommands::Flip(bool horizontal)
{
    skPrimitiveList& list = *m_document.GetPrimitiveList();
    list.NextStep();
    skRect outline;
    skRect drawn;
    list.GetSelectedOutlineBounds(outline, &drawn);
    // Each mirroring needs one coordinate of the centre: an outline from x = 100 to x = 300 is
    // mirrored horizontally about x = 200.
    if (horizontal)
        list.MirrorSelectedHorizontally(0, CentreOf(outline).x);
    else
        list.MirrorSelectedVertically(0, CentreOf(outline).y);
    Finish(drawn);
}

// --- moves and copies by values ---

void SelectionCommands::MoveOrCopyBy(int copyFlag, double dx, double dy, bool extentBefore)
{
    // The one check for infinite and NaN offsets on the way of OnMoveByValue and ByDistance, which
    // pass their numbers on unchecked.
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        QApplication::beep();
        return;
    }
    skPrimitiveList& list = *m_document.GetPrimitiveList();
    list.NextStep();
    skRect before;
    // Decides only which area is redrawn: moves pass true and measure the extent, copies pass
    // false and measure the bounds.
    if (extentBefore)
        list.GetSelectedExtent(before);
    else
        list.GetSelectedBounds(before);
    list.MoveSelected(copyFlag, dx, dy);
    // A plain move keeps its selection, so only a copy switches it.
    if (copyFlag)
        list.SelectMarked();
    Finish(before);
}

void SelectionCommands::OnMoveByValue()
{
    ITransformDialogs::Offsets values;
    if (!TransformDialogs::Get().AskMoveByValue(values) || (values.dx == 0.0 && values.dy == 0.0))
        return;
    MoveOrCopyBy(0, values.dx, values.dy, true);
}

void SelectionCommands::OnCopyByValue()
{
    ITransformDialogs::Offsets values;
    if (!TransformDialogs::Get().AskCopyByValue(values) || (values.dx == 0.0 && values.dy == 0.0) ||
        values.countX < 1)
        return;
    // CopyLoop does not look at the offsets, so they are checked here, before it opens a step.
    if (!std::isfinite(values.dx) || !std::isfinite(values.dy)) {
        QApplication::beep();
        return;
    }
    // The offset grows with k: with dx = 100 and a count of 3 the copies are asked for at 100, 200
    // and 300.
    CopyLoop(36337, values.countX,
             [&](skPrimitiveList& list, int k) { list.MoveSelected(1, k * values.dx, k * values.dy); });
}

void SelectionCommands::OnCopyMatrix()
{
    ITransformDialogs::Offsets values;
    // Starts the dialog at two by two, since one by one would be refused by RunArrayCopy as no
    // copy at all.
    values.countX = values.countY = 2;
    if (!TransformDialogs::Get().AskArrayCopy(ITransformDialogs::ArrayKind::Matrix, values))
        return;
    RunArrayCopy(values, false);
}

void SelectionCommands::OnCopyInterval()
{
    ITransformDialogs::Offsets values;
    if (!TransformDialogs::Get().AskArrayCopy(ITransformDialogs::ArrayKind::Space, values))
        return;
    RunArrayCopy(values, true);
}

// Shared by the matrix and the interval copy; `gaps` says whether dx and dy are distances from
// copy to copy or the free space between them.
void SelectionCommands::RunArrayCopy(const ITransformDialogs::Offsets& values, bool gaps)
{
    const int nx = values.countX;
    const int ny = values.countY;
    // An offset of zero is accepted only where its count is 1, as it would otherwise lay copies on
    // top of each other. A count of 3 by 1 with dx = 500 and dy = 0 therefore passes.
    if (nx < 1 || ny < 1 || (nx == 1 && ny == 1) || (values.dx == 0.0 && nx != 1) || (values.dy == 0.0 && ny != 1))
        return;
    if (!std::isfinite(values.dx) || !std::isfinite(values.dy)) {
        QApplication::beep();
        return;
    }
    skPrimitiveList& list = *m_document.GetPrimitiveList();
    IPlanViewHost& view = PlanViewHost::Get();
    const unsigned progress = gaps ? 61447 : 36338;
    const WaitCursor wait;
    m_document.SetStatusText(ProgressText(progress, 0));
    list.NextStep();
    skRect bounds;
    double pitchX = values.dx;
    double pitchY = values.dy;
    if (gaps) {
        list.GetSelectedOutlineBounds(bounds, nullptr);
        // The free space is turned into a pitch with the size of the selection's outline, so the
        // loop below can treat both kinds alike.
        pitchX = IntervalPitch(values.dx, bounds.Width());
        pitchY = IntervalPitch(values.dy, bounds.Height());
    } else {
        list.GetSelectedBounds(bounds);
    }
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            // Cell (0, 0) is the selection itself. Three by two makes six cells and five copies,
            // with progress running 33, 50, 66, 83 and 100.
            if (i == 0 && j == 0)
                continue;
            list.MoveSelected(1, i * pitchX, j * pitchY);
            m_document.SetStatusText(ProgressText(progress, (i * ny + j + 1) * 100 / (nx * ny)));
        }
    list.SelectMarked();
    m_document.SetModifiedFlag(true);
    DocumentHost::Views().InvalidateModelRect(bounds, false);
    DocumentHost::Views().DrawSelectionMarks();
    m_document.RefreshViews();
    view.UpdateStatusBar();
}

void SelectionCommands::OnCopyAdjacent(Direction direction, bool alternateBounds)
{
    skPrimitiveList& list = *m_document.GetPrimitiveList();
    if (list.CountSelected() == 0)
        return;
    list.NextStep();
    skRect outline;
    skRect drawn;
    list.GetSelectedOutlineBounds(outline, &drawn);
    // A layout's own corners can lie outside the measured outline, so the outline is widened to
    // take them in. It is normalized first, so that it grows from ordered sides.
    if (const auto* layout = dynamic_cast<const ILayoutOutline*>(list.GetFirstSelectedLayout())) {
        outline.Normalize();
        for (const skPoint& corner : layout->GetOutlineCorners())
            outline.ExtendTo(corner.x, corner.y);
    } else if (alternateBounds && (list.GetFirstSelectedPart() || list.GetFirstSelectedGroup())) {
        // The caller can ask for the drawn bounds as the measure; this applies only when the
        // selection holds a part or a group and no layout came first.
        outline = drawn;
    }
    // The copy is shifted by exactly the selection's own size, so the two touch: an outline 600
    // wide copied to the left moves by (-600, 0).
    const double size = IsVertical(direction) ? std::fabs(outline.Height()) : std::fabs(outline.Width());
    const skPoint offset = DirectionVector(direction, size);
    list.MoveSelected(1, offset.x, offset.y);
    list.SelectMarked();
    Finish(drawn);
}

void SelectionCommands::OnMoveByDistance(Direction direction) { ByDistance(direction, 0); }

void SelectionCommands::OnCopyByDistance(Direction direction) { ByDistance(direction, 1); }

void SelectionCommands::ByDistance(Direction direction, int copyFlag)
{
    // Both tables are indexed by the number of the direction, so their entries have to keep the
    // order of the Direction enum.
    static constexpr unsigned kMoveCaptions[] = {38086, 38083, 38084, 38085};
    static constexpr unsigned kCopyCaptions[] = {38117, 38118, 38119, 38120};
    const unsigned caption = (copyFlag ? kCopyCaptions : kMoveCaptions)[static_cast<int>(direction)];
    double distance = 0.0;
    if (!TransformDialogs::Get().AskDistance(platform::ui::LoadString(caption), distance) || distance == 0.0)
        return;
    const skPoint offset = DirectionVector(direction, distance);
    // A zero distance has ended the command above. A negative one passes and works towards the
    // opposite side.
    MoveOrCopyBy(copyFlag, offset.x, offset.y, copyFlag == 0);
}

void SelectionCommands::OnIntervalCopy(Direction direction)
{
    // Indexed by the direction's number, like the captions in ByDistance.
    static constexpr unsigned kCaptions[] = {28, 30, 32, 31};
    double gap = 0.0;
    if (!TransformDialogs::Get().AskInterval(platform::ui::LoadString(kCaptions[static_cast<int>(direction)]), gap) ||
        gap == 0.0)
        return;
    if (!std::isfinite(gap)) {
        QApplication::beep();
        return;
    }
    skPrimitiveList& list = *m_document.GetPrimitiveList();
    list.NextStep();
    skRect outline;
    list.GetSelectedOutlineBounds(outline, nullptr);
    // The outline's size along the direction of copying goes into the pitch: the height for Up and
    // Down, the width for Left and Right.
    const double step = IntervalPitch(gap, IsVertical(direction) ? outline.Height() : outline.Width());
    // The pitch carries the gap's side: a negative gap puts the copy on the opposite side.
    const bool negative = direction == Direction::Down || direction == Direction::Left;
    const double signedStep = negative ? -step : step;
    const skPoint offset = IsVertical(direction) ? skPoint(0.0, signedStep) : skPoint(signedStep, 0.0);
    list.MoveSelected(1, offset.x, offset.y);
    list.SelectMarked();
    Finish(outline);
}

void SelectionCommands::OnCursorKeyMove(Direction direction)
{
    // While the document's own window is active the arrow keys are not taken for the plan.
    if (m_document.IsOwnWindowActive())
        return;
    IPlanViewHost& view = PlanViewHost::Get();
    skPrimitiveList& list = *m_document.GetPrimitiveList();
    // With nothing selected the arrow keys scroll the plan: the matching command is posted, and no
    // step is opened. This table too follows the order of the directions.
    if (list.CountSelected() == 0) {
        static constexpr unsigned kScrolls[] = {32813, 32814, 32812, 32811};
        view.PostCommand(kScrolls[static_cast<int>(direction)]);
        return;
    }
    const skPoint offset = DirectionVector(direction, view.GetCursorKeyMoveSpan());
    list.NextStep();
    skRect before;
    list.GetSelectedExtent(before);
    list.MoveSelected(0, offset.x, offset.y);
    // The same ending as Finish but without updating the bars, on a path that runs for each key
    // press.
    m_document.SetModifiedFlag(true);
    DocumentHost::Views().InvalidateModelRect(before, false);
    DocumentHost::Views().DrawSelectionMarks();
    m_document.RefreshViews();
}

void SelectionCommands::OnScaleSelection()
{
    skPrimitiveList& list = *m_document.GetPrimitiveList();
    if (list.CountSelected() <= 0)
        return;
    ITransformDialogs::Scale values;
    skRect bounds;
    // Measured once to show the present size in the dialog and again after NextStep for the
    // centre; the first result serves the dialog only.
    list.GetSelectedBoundsEx(bounds, nullptr);
    values.width = std::fabs(bounds.Width());
    values.height = std::fabs(bounds.Height());
    values.sizeX = values.width;
    values.sizeY = values.height;
    if (!TransformDialogs::Get().AskScale(values))
        return;
    // Ratios that cannot be used are refused with a beep before a step is opened, so the drawing
    // stays as it was.
    if (!AreScaleRatios(values.ratioX, values.ratioY)) {
        QApplication::beep();
        return;
    }
    list.NextStep();
    list.GetSelectedBoundsEx(bounds, nullptr);
    // The centre of the bounds is the fixed point: a selection from x = 0 to x = 200 scaled by 2
    // reaches from -100 to 300.
    list.ScaleSelected(values.ratioX, values.ratioY, CentreOf(bounds));
    RedrawAllAndRefresh();
}

void SelectionCommands::OnTurnPartsAround()
{
    skPrimitiveList& list = *m_document.GetPrimitiveList();
    list.NextStep();
    skRect outline;
    skRect drawn;
    list.GetSelectedOutlineBounds(outline, &drawn);
    // The angle is in radians, so pi is half a turn.
    list.SwapSelectedParts(std::numbers::pi);
    Finish(drawn);
}
