// What walls ask of the open document beyond the model's common services: the
// primitive list in which they find their owner room and their doors, and the
// two lock switches that plug-ins set. The document implements it next to
// IModelDocument; a document without it locks nothing and has no list.
#pragma once

#include "core/geometry/skRect.h"

class skPrimitiveList;

class IWallDocument
{
public:
    virtual ~IWallDocument() = default;
    virtual skPrimitiveList* GetPrimitiveList() const = 0;
    // The lock of the walls that rooms made, and that of every other wall.
    virtual bool IsRoomWallLocked() const = 0;
    virtual bool IsFreeWallLocked() const = 0;
    // Redraws a rectangle of the plan and the selection marks (a door that
    // went with its wall); a document without views does nothing.
    virtual void RedrawRectAndSelection(const skRect& rect) { (void)rect; }
};
