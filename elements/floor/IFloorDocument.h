// What floors and rooms ask of the open document and of the application
// beyond the model's common services. The document implements IFloorDocument
// next to IModelDocument, the application IFloorApplication next to
// IModelApplication; without them nothing is locked, the floor-name counter
// reads 1 and does not advance, and there is no name override.
#pragma once

#include <QString>

#include <cstdint>

class IFloorDocument
{
public:
    virtual ~IFloorDocument() = default;
    // The document's floor-name counter (1 in a new document, stored with the layout file).
    virtual std::int32_t GetFloorNameCounter() const = 0;
    virtual void SetFloorNameCounter(std::int32_t value) = 0;
    // The lock switches of floors and of rooms.
    virtual bool IsFloorLocked() const = 0;
    virtual bool IsRoomLocked() const = 0;
};

class IFloorApplication
{
public:
    virtual ~IFloorApplication() = default;
    // The registry setting "FloorDispString"; empty when absent.
    virtual QString GetFloorDispString() const = 0;
};
