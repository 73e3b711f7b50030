// The select mode, the plan editor's default: clicks select (Shift toggles,
// Ctrl changes the primary object, Alt cycles through stacked objects), a
// rubber band selects what it meets, dragging moves the selection (Ctrl at the
// release copies it) with the snap of the object's kind, and a single selected
// object's handles can be dragged (Shift constrains a vertex). Delete removes
// the selection, the plus key moves it by typed offsets. Every change is one
// undo step; a drag that changes nothing makes none.
#pragma once

#include "planview/modes/skGestureMode.h"

class skSelectMode : public skGestureMode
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
    static constexpr unsigned kDoorMenu = 317;
    static constexpr unsigned kFloorGrowItem = 33333;
    static constexpr unsigned kLockItem = 40094;
    static constexpr unsigned kUnlockItem = 40095;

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
    // Where the last context menu was asked for (paste here).
    const skPoint& GetContextPoint() const { return m_contextPoint; }

private:
    double Tolerance(const IModeView& view) const { return view.GetModeTransform().scale * kPickPixels; }
    bool BeyondThreshold(int x, int y) const;
    void UpdateSelectionInfo(IModeView& view);
    int HoverCode(IModeView& view, int x, int y);
    // The drag kind of a pressed object; may move the grab point.
    int ChooseDragKind(skPrimitive& object);
    int StartMove(IModeView& view, skPrimitiveList& list, int x, int y);
    skPoint ConstrainedMovePoint(IModeView& view, const skPoint& pointer, bool shift) const;
    skPoint ConstrainedHandlePoint(const skPoint& pointer) const;
    skPoint SnapDrop(IModeView& view, skPrimitiveList& list, const skPoint& point, bool copy);
    void ReleaseClick(IModeView& view, skPrimitiveList& list, int x, int y, bool wasSelected);
    int ReleaseMove(IModeView& view, skPrimitiveList& list, const skPoint& pointer, int flags);
    void ReleaseBand(IModeView& view, skPrimitiveList& list);
    void ReleaseHandle(IModeView& view, skPrimitiveList& list, const skPoint& pointer, bool shift);
    void CycleHitObject(IModeView& view, skPrimitiveList& list, bool clear);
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
