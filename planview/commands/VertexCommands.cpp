// The commands on the vertex the select mode picked last on a single selected
// polyline or polygon: move it by typed offsets, delete it, insert one on a
// side, bend a side into an arc; and the commands that only answer or convert (corner rounding, the
// polyline-polygon conversion). Each edit replaces the object by an edited
// copy in a new undo step.
#include "planview/commands/SelectionCommands.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "elements/polyline/skPolyline.h"
#include "elements/selection/ConvertPolyTypeCommand.h"
#include "planview/PlanModes.h"
#include "planview/PlanViewHost.h"
#include "planview/commands/TransformDialogs.h"
#include "planview/modes/skArcInputMode.h"
#include "planview/modes/skSelectMode.h"

#include "platform/ui/MessageBox.h"

#include <QApplication>

#include <cmath>
#include <memory>

namespace {

constexpr unsigned kRoundCornerMessage = 38205;

} // namespace

// Fills the outputs only when it returns true. It fails outside the select mode, for an object
// that is no polyline or no longer live, and for an index outside the points. The index names a
// vertex, or the side that starts there when isVertex is false.
bool SelectionCommands::PickedVertex(skPolyline*& line, int& index, skPoint& point, bool& isVertex) const
{
    const auto* select = dynamic_cast<const skSelectMode*>(m_modes.Current());
    if (!select)
        return false;
    const skSelectMode::VertexRecord& record = select->GetVertexRecord();
    line = dynamic_cast<skPolyline*>(record.object);
    skPrimitiveList& list = *m_document.GetPrimitiveList();
    // The record can outlast an edit: undo or a replacement may have taken the object off the list
    // or left it with fewer points, so it is checked anew for each command.
    if (!line || !list.IsLive(line) || record.index < 0 || record.index >= line->GetPointCount())
        return false;
    index = record.index;
    point = record.point;
    isVertex = record.isVertex != 0;
    return true;
}

// The original is never altered: undo needs it as it was. The change runs on a clone, which then
// takes the original's place in the list.
void SelectionCommands::ReplaceEdited(skPolyline& line, const std::function<void(skPolyline&)>& change)
{
    skPrimitiveList& list = *m_document.GetPrimitiveList();
    POSITION at = nullptr;
    list.ForEachAt([&](POSITION position, skPrimitive* object) {
        if (object == &line)
            at = position;
    });
    // The position is looked up before the step is opened, so an object that is not in the list
    // leaves no empty step.
    if (!at)
        return;
    list.NextStep();
    auto* copy = static_cast<skPolyline*>(line.Clone());
    change(*copy);
    list.ReplaceAt(at, &line, copy);
    // The clone came with the bounds of the old shape. They are computed again after the change,
    // or drawing and picking would work with the old extent.
    skRect bounds;
    copy->CalcBounds(bounds, nullptr);
    copy->SetBounds(bounds);
    RedrawAllAndRefresh();
}

void SelectionCommands::OnMoveVertexByValue()
{
    skPolyline* line = nullptr;
    int index = 0;
    skPoint point;
    bool isVertex = false;
    if (!PickedVertex(line, index, point, isVertex))
        return;
    ITransformDialogs::Offsets values;
    if (!TransformDialogs::Get().AskMoveByValue(values))
        return;
    // An infinite or NaN offset would spoil the coordinates and bounds, so it is refused with a
    // beep before an undo step exists.
    if (!std::isfinite(values.dx) || !std::isfinite(values.dy)) {
        QApplication::beep();
        return;
    }
    ReplaceEdited(*line, [&](skPolyline& copy) {
        // The point is read from the copy and not from the recorded pick, so the offset applies to
        // the vertex's exact position.
        const skPoint p = copy.GetPoint(index);
        copy.SetPointAt(index, skPoint(p.x + values.dx, p.y + values.dy));
    });
}

void SelectionCommands::OnDeleteVertex()
{
    skPolyline* line = nullptr;
    int index = 0;
    skPoint point;
    bool isVertex = false;
    // An object keeps the fewest points it needs.
    if (!PickedVertex(line, index, point, isVertex) || line->GetPointCount() <= line->GetMinPointCount())
        return;
    ReplaceEdited(*line, [&](skPolyline& copy) {
        copy.RemovePoints(index, 1);
        // The removal shifts the later indices, so an active handle could point at the wrong
        // vertex or past the end.
        copy.SetActiveHandle(-1);
        const int n = copy.GetPointCount();
        // Removing a vertex can leave a last side that runs straight back over the one before it.
        // From A, B, C, D, B the removal of D leaves A, B, C, B: the last point equals the one two
        // places earlier and goes too, leaving A, B, C. The minimum point count is still
        // respected.
        if (n >= 3 && n > copy.GetMinPointCount()) {
            const skPoint last = copy.GetPoint(n - 1);
            const skPoint back = copy.GetPoint(n - 3);
            if (last.x == back.x && last.y == back.y)
                copy.RemovePoints(n - 1, 1);
        }
    });
}

void SelectionCommands::OnInsertVertex()
{
    skPolyline* line = nullptr;
    int index = 0;
    skPoint point;
    bool isVertex = false;
    if (!PickedVertex(line, index, point, isVertex) || !line->CanInsertVertex())
        return;
    // The new point goes behind the start of the picked side: for the side from point 1 to point 2
    // it becomes point 2, and the old point 2 becomes point 3.
    ReplaceEdited(*line, [&](skPolyline& copy) { copy.InsertPoints(index + 1, point, 1); });
}

void SelectionCommands::OnArcDeform()
{
    skPolyline* line = nullptr;
    int index = 0;
    skPoint point;
    bool isVertex = false;
    // A pick on a vertex is refused, because the arc needs a side with two ends.
    if (!PickedVertex(line, index, point, isVertex) || isVertex || !line->CanInsertVertex())
        return;
    // The mode is started before the selection is cleared, so a refused start leaves the selection
    // as it was. The mode gets the live object and the index of the side's start.
    if (!StartGestureMode(std::make_unique<skArcInputMode>(line, index)))
        return;
    skRect formerly;
    if (m_document.GetPrimitiveList()->DeselectAll(&formerly))
        DocumentHost::Views().InvalidateModelRect(formerly, false);
    PlanViewHost::Get().UpdateAllBars(false);
}

void SelectionCommands::OnRoundCorner()
{
    // Outside the select mode the command stays silent; in it, a message is the whole answer and
    // nothing is edited.
    if (dynamic_cast<skSelectMode*>(m_modes.Current()))
        AfxMessageBox(kRoundCornerMessage, platform::ui::MB_OK);
}

void SelectionCommands::OnConvertPolyType() { RunConvertPolyTypeCommand(m_document); }
