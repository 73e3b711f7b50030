// What walls ask of the open document beyond the model's common services: the
// primitive list in which they find their owner room and their doors, and the
// two lock switches that plug-ins set. The document implements it next to
// IModelDocument; a document without it locks nothing and has no list.
#pragma once

class skPrimitiveList;

class IWallDocument
{
public:
    virtual ~IWallDocument() = default;
    virtual skPrimitiveList* GetPrimitiveList() const = 0;
    // The lock of the walls that rooms made, and that of every other wall.
    virtual bool IsRoomWallLocked() const = 0;
    virtual bool IsFreeWallLocked() const = 0;
};
