// The select mode, the plan editor's default: clicks select (Shift toggles,
// Ctrl changes the primary object, Alt cycles through stacked objects), a
// rubber band selects what it meets, dragging moves the selection (Ctrl at the
// release copies it) with the snap of the object's kind, and a single selected
// object's handles can be dragged (Shift constrains a vertex). Delete removes
// the selection, the plus key moves it by typed offsets. Every change is one
// undo step; a drag that changes nothing makes none.
#pragma once

#include "planview/PickedHandle.h"
#include "planview/modes/skGestureMode.h"

class skSelectMode : public skGestureMode, public IPickedHandle
{
    TESSARO_DECLARE_DYNAMIC(skSelectMode)
public:
    enum State {
        Idle = 0,
        PressedEmpty = 1,
        PressedSelected = 2,
        PressedUnselected = 3,
        RubberBand = 5,
        Moving = 6,
        PressedHandle = 7,
        DraggingHandle = 8,
        PressedTrackHandle = 9,
        DraggingTrackHandle = 10,
        LightArmed = 11,
        TurningLight = 12,
    };
    // How a dragged object snaps at the drop.
    enum DragKind { DragPoint = 1, DragPart = 2, DragRectangle = 3, DragText = 4, DragVertices = 5,
                    DragDimension = 6, DragGroup = 7 };
    static constexpr int kPickPixels = 10;
    static constexpr int kCyclePixels = 30;
    static constexpr int kDragThreshold = 3;
    static constexpr unsigned kLabelMoveCommand = 40019;
    static constexpr unsigned kPropertiesCommand = 32855;
    static constexpr unsigned kContextMenu = 518;
    static constexpr unsigned kContextMenuEdition2 = 906;
    static constexpr unsigned kNoSelectionMenu = 316;
    static constexpr unsigned kOneSelectedMenu = 317;
    static constexpr unsigned kFloorGrowItem = 33333;
    static constexpr unsigned kLockItem = 40094;
    static constexpr unsigned kUnlockItem = 40095;
    // Cursors of the resource library: a vertex, a handle, an edge under the pointer; a copying drag.
    static constexpr int kVertexCursor = 500;
    static constexpr int kHandleCursor = 501;
    static constexpr int kEdgeCursor = 272;
    static constexpr int kCopyCursor = 363;

    // Codes 5 and 9 of a door drag hand the selected door to the door input mode, which
    // follows the pointer (5: placed anew where the button is released; 9: its direction).
    static void InstallDoorReplacer();

    int OnLButtonDown(CCorbelView* view, int flags, int x, int y) override;
    int OnLButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnLButtonDblClk(CCorbelView* view, int flags, int x, int y) override;
    int OnRButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnMouseMove(CCorbelView* view, int flags, int x, int y) override;
    int OnKeyPlus(CCorbelView* view, int repeat, int keyFlags) override;
    int OnKeyEscape(CCorbelView* view, int repeat, int keyFlags) override;
    int OnKeyDown(CCorbelView* view, int key, int repeat, int keyFlags) override;
    int OnKeyUp(CCorbelView* view, int key, int repeat, int keyFlags) override;
    void DrawFeedback(const ::ViewTransform& view, DC& dc) override;
    int BeginMode() override;
    void EndMode(CCorbelView* view) override;
    void GetGuideTexts(QString& first, QString& second) override;
    int GetCursorId() override;
    void DrawRubberBand(const ::ViewTransform& view, DC& dc) override;
    void DrawRubberBandXor(const ::ViewTransform& view, DC& dc) override;

    int GetState() const { return m_state; }
    int GetDragKind() const { return m_dragKind; }
    int GetHoverCode() const { return m_hoverCode; }
    const QString& GetSelectionInfo() const { return m_info; }

    // The context menu's vertex record, read by the vertex commands.
    struct VertexRecord
    {
        skPoint point;
        skPrimitive* object = nullptr;
        int index = -1;
        int isVertex = 0;
    };
    const VertexRecord& GetVertexRecord() const { return m_vertex; }
    // The object of the vertex record while it is live: a vertex or a side of it.
    skPrimitive* GetPickedObject(Kind& kind) const override;
    // Where the last context menu was asked for (paste here).
    const skPoint& GetContextPoint() const { return m_contextPoint; }

    // The selection steps through the objects under the last pressed point: to the next one in
    // front of the selected object (drawn after it) or behind it; nothing changes without one.
    void SelectFrontObject(CCorbelView* view);
    void SelectBackObject(CCorbelView* view);

protected:
    double Tolerance(const IModeView& view) const { return view.GetModeTransform().scale * kPickPixels; }
    bool BeyondThreshold(int x, int y) const;
    void UpdateSelectionInfo(IModeView& view);
    int HoverCode(IModeView& view, int x, int y);
    // The drag kind of a pressed object; may move the grab point.
    int ChooseDragKind(skPrimitive& object);
    int StartMove(IModeView& view, skPrimitiveList& list, int x, int y);
    skPoint ConstrainedMovePoint(IModeView& view, const skPoint& pointer, bool shift) const;
    skPoint ConstrainedHandlePoint(const skPoint& pointer) const;
    // A turn the part snap asks for after the move (radians about the pivot).
    struct Turn
    {
        bool requested = false;
        double angle = 0.0;
        skPoint pivot;
    };
    skPoint SnapDrop(IModeView& view, skPrimitiveList& list, const skPoint& point, bool copy, Turn& turn);
    void ReleaseClick(IModeView& view, skPrimitiveList& list, int x, int y, bool wasSelected);
    int ReleaseMove(IModeView& view, skPrimitiveList& list, const skPoint& pointer, int flags);
    void ReleaseBand(IModeView& view, skPrimitiveList& list);
    // A dragged wire end snaps to connection candidates; the object found is the end's target.
    skPoint SnapWireEnd(IModeView& view, skPrimitiveList& list, const skPoint& point, skPrimitive*& target);
    void DragHandleTo(IModeView& view, skPrimitiveList& list, const skPoint& pointer, bool shift);
    void ReleaseHandle(IModeView& view, skPrimitiveList& list, const skPoint& pointer, bool shift);
    void ReleaseTrackHandle(IModeView& view, skPrimitiveList& list, const skPoint& pointer);
    // The light symbol turns toward the snapped point (no undo step: the light dialog owns the light).
    void ReleaseLightTurn(IModeView& view, skPrimitiveList& list, const skPoint& pointer);
    void ArmLightTurn(skPrimitive& light, const skPoint& point);
    void CycleHitObject(IModeView& view, skPrimitiveList& list, bool clear);
    void SelectNextHit(CCorbelView* view, bool front);
    void CancelDrag();

    int m_state = Idle;
    int m_count = 0;
    skPoint m_bandStart;
    skPoint m_bandEnd;
    skRect m_moveBounds;
    skPoint m_grab;
    skPoint m_movePoint;
    int m_dragKind = DragPoint;
    skPrimitive* m_handleObject = nullptr;
    int m_handleIndex = -1;
    skPoint m_handlePoint;
    skPrimitive* m_wireTarget = nullptr;
    int m_pressFlags = 0;
    int m_pressX = 0;
    int m_pressY = 0;
    bool m_pressAlt = false;
    skPrimitive* m_pressed = nullptr;
    QString m_info;
    bool m_bandIntersects = false;
    int m_hoverCode = 0;
    bool m_ctrlHeld = false;
    skPoint m_pointer;
    VertexRecord m_vertex;
    skPoint m_contextPoint;
};
