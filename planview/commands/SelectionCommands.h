// The document's commands on the selection as a whole: move, copy, rotate,
// mirror and scale it (by dialogs, keys or a mode that picks the points),
// align and arrange it, move it to other layers, delete it, select all or
// the parts and doors of one kind, and turn a selected door. Each command that
// changes objects opens exactly one undo step before its first change, so one
// undo reverts it whole; a Cancel, a zero value or a refused value leaves the
// model and the undo history untouched.
#pragma once

#include "planview/commands/TransformDialogs.h"

#include <cstdint>
#include <functional>
#include <memory>

class CCorbelDoc;
class skDoor;
class skPolyline;
struct skPoint;
class skGestureMode;
class skPrimitiveList;
class PlanModes;
class QString;
struct skRect;

class SelectionCommands
{
public:
    enum class Direction { Up, Down, Left, Right };
    enum class Alignment { Left, Right, Top, Bottom, CenterX, CenterY, LeftToRight, TopToBottom };
    enum class SameKind { Parts, Doors, PartsAndDoors };

    SelectionCommands(CCorbelDoc& document, PlanModes& modes);

    // Runs the command of the number; false for a number that is not one of these.
    bool OnCommand(unsigned id);
    static bool Handles(unsigned id);

    // --- interactive variants: start a mode ---
    void OnMoveTwoPoints();
    void OnCopyTwoPoints();
    void OnOffsetAdjustMove();
    void OnMirrorMoveAxis();
    void OnMirrorCopyAxis();
    void OnParallelMove();
    void OnParallelCopy();
    // A picture file placed as an image (the file is asked first).
    void OnInputImage();
    // The primary selected floor's name label follows the pointer (the select mode's click on it).
    void OnStartFloorLabelMove();

    // --- rotations and mirrors ---
    void OnRotateByAngle();
    void OnRotateCopy();
    // Turns the selection about the centre of its outline bounds (radians, counter-clockwise).
    void RotateAboutCentre(double radians);
    void OnFlipHorizontal();
    void OnFlipVertical();

    // --- moves and copies by values ---
    void OnMoveByValue();
    void OnCopyByValue();
    void OnCopyMatrix();
    void OnCopyInterval();
    void OnCopyAdjacent(Direction direction, bool alternateBounds);
    void OnMoveByDistance(Direction direction);
    void OnCopyByDistance(Direction direction);
    void OnIntervalCopy(Direction direction);
    void OnCursorKeyMove(Direction direction);
    void OnScaleSelection();
    void OnTurnPartsAround();

    // --- alignment, layers, deletion and selection ---
    void OnAlign(Alignment alignment);
    void OnArrange();
    void OnMoveToLayer();
    void OnCopyToLayer();
    void OnDeleteSelection();
    // The selection deleted in a step of its own (notification as skPrimitiveList::DeleteSelected:
    // 1 delete, 2 cut), the table numbers renumbered, the views and bars refreshed.
    static void DeleteSelectedInStep(CCorbelDoc& document, int notification);
    void OnDeselectAll();
    void OnSelectAll();
    void OnSelectSame(SameKind kind);
    // In the select mode: the next object under the last pressed point in front of the selected
    // one, or behind it.
    void OnSelectFrontObject();
    void OnSelectBackObject();

    // --- the vertex the select mode picked ---
    void OnMoveVertexByValue();
    void OnDeleteVertex();
    void OnInsertVertex();
    // The picked side bent into an arc (the arc input mode on it).
    void OnArcDeform();
    void OnRoundCorner();
    void OnConvertPolyType();

    // --- the selected door ---
    void OnFlipDoorLeftRight();
    void OnFlipDoorFrontBack();

    // The progress text of the copy loops: the string with the percentage.
    static QString ProgressText(unsigned stringId, int percent);
    // A door turned front to back: its angle in degrees plus 180, or minus 180 above 180.
    static double FlippedDoorAngle(double degrees);
    // Alt or Shift held: the adjacent copies of parts and groups go by their drawn rectangle.
    static bool AlternateBoundsHeld();

private:
    // The closing steps of an edit: modified, the rectangle and the selection
    // redrawn, the bars refreshed, the views and 3D objects brought up to date.
    void Finish(const skRect& redraw);
    // The copies made with k = 1..count by step(k), in one undo step, then selected.
    void CopyLoop(unsigned progressString, int count, const std::function<void(skPrimitiveList&, int)>& step);
    void MoveOrCopyBy(int copyFlag, double dx, double dy, bool extentBefore);
    // The direction moves and copies: the distance asked with the direction's caption.
    void ByDistance(Direction direction, int copyFlag);
    // Mirrors the selection about its outline centre: horizontally (a vertical axis) or vertically.
    void Flip(bool horizontal);
    // Array copies: pitches as typed, or (gaps) the typed gaps beside the selection's outline.
    void RunArrayCopy(const ITransformDialogs::Offsets& values, bool gaps);
    void RedrawAllAndRefresh();
    // Installs a mode that edits through the first view; whether it started.
    bool StartGestureMode(std::unique_ptr<skGestureMode> mode);
    // A rotation about a centre picked on the plan (count copies when above 1).
    void StartRotateMode(double radians, int count);
    // The select mode's picked vertex on a live polyline or polygon; false without one.
    bool PickedVertex(skPolyline*& line, int& index, skPoint& point, bool& isVertex) const;
    // The polyline replaced by an edited copy in a new undo step.
    void ReplaceEdited(skPolyline& line, const std::function<void(skPolyline&)>& change);
    // The door replaced by a changed copy in a new undo step.
    void ReplaceDoor(skDoor& door, const std::function<void(skDoor&)>& change);

    CCorbelDoc& m_document;
    PlanModes& m_modes;
};
