// What an edit mode needs of the plan view, in model coordinates: the
// document, the transform and the conversion of client pixels, the cursor and
// the modifier keys, redraws, the beep, and the small modal questions of the
// input modes (a typed position, a rectangle size). The plan view answers it;
// tests and scripted input give a view of their own, so most of a mode's
// behaviour runs without a window.
#pragma once

#include "core/ModelServices.h"
#include "core/geometry/skPoint.h"
#include "core/geometry/skRect.h"
#include "planview/PlanGrid.h"

#include "platform/gdi/DeviceContext.h"

#include <QString>

#include <memory>
#include <vector>

class CCorbelDoc;
class skPrimitive;
class skPrimitiveList;

// A size asked before a rectangle input starts.
struct RectangleSize
{
    double width = 0.0;
    double height = 0.0;
    double angle = 0.0;
};

class IModeView
{
public:
    virtual ~IModeView() = default;

    virtual CCorbelDoc* GetModeDocument() const = 0;
    virtual const ::ViewTransform& GetModeTransform() const = 0;
    // Client pixels to plan millimetres.
    virtual skPoint ClientToModel(int x, int y) const = 0;
    // The cursor in client pixels.
    virtual void GetCursorClientPos(int& x, int& y) const = 0;
    // The asynchronous state of Shift and Ctrl.
    virtual bool IsShiftDown() const = 0;
    virtual bool IsCtrlDown() const = 0;
    virtual bool IsAltDown() const = 0;
    virtual GridSettings GetModeGrid() const = 0;

    // The mode's feedback changed outside a dispatched message.
    virtual void RedrawModeFeedback() = 0;
    // A model rectangle changed (plan and feedback redrawn there).
    virtual void InvalidateModel(const skRect& rect) = 0;
    // The whole plan changed.
    virtual void RedrawWholePlan() = 0;
    // Draws a new object over the plan at once, without invalidating anything.
    virtual void DrawNewObject(skPrimitive& object) = 0;
    // Zooms to the whole drawing (the objects and the underlay).
    virtual void ZoomToDrawing() = 0;
    virtual void Beep() = 0;

    // The position dialog: false when cancelled (the point is then unchanged).
    virtual bool AskPosition(const QString& caption, skPoint& point) = 0;
    // The rectangle size dialog: false when cancelled.
    virtual bool AskRectangleSize(RectangleSize& size) = 0;
    // The numeric move dialog (offsets in mm): false when cancelled.
    virtual bool AskMoveOffset(skPoint& offset) = 0;
    // A context prepared for the client area (hit tests of handles and objects).
    virtual std::unique_ptr<platform::gdi::DeviceContext> GetPreparedDC() const = 0;
    // Shows the first pop-up of a menu resource at a client point without the given items.
    virtual void TrackContextMenu(unsigned menuId, const std::vector<unsigned>& removedItems, int x, int y) = 0;
    // Posts a command to the document's command route.
    virtual void PostModeCommand(unsigned id) = 0;

    // The document's primitive list, or null.
    skPrimitiveList* GetModeList() const;
    // The cursor in plan millimetres.
    skPoint CursorModelPoint() const;
    // The snap unit: the model length of 10 pixels.
    double GetSnapUnit() const { return GetModeTransform().scale * 10.0; }
};
