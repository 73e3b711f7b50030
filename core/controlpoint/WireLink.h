// What connection points and the selection edits ask of a wire (skWire, a
// class of the architectural elements). The wire class implements it beside
// skPrimitive; the model knows wires by their kind mask and reaches them
// through this interface only.
#pragma once

#include "core/geometry/skPoint.h"
#include "core/geometry/skRect.h"

#include <cstdint>

class skPrimitive;

// A change of the selected wires: each value is set when its flag is.
struct skWireChange
{
    bool setLineStyle = false;
    std::uint8_t lineStyle = 0;
    bool setLineWidth = false;
    std::uint8_t lineWidth = 0;
    bool setColor = false;
    std::int32_t color = 0;
    bool setWireType = false;
    std::int32_t wireType = 0;
    bool setRadius = false;
    double radius = 0.0;
};

class IWireLink
{
public:
    virtual ~IWireLink() = default;
    // The number a process-wide counter gave the wire when it was made or
    // copied; connection points name the wire by it.
    virtual std::int32_t GetWireNumber() const = 0;
    // Moves the end that lies exactly at from to to, records the connection
    // rectangle (null: none) and the three connection values for that end,
    // then rebuilds the path and the bounds. Nothing when no end lies at from.
    virtual void MoveEndPoint(const skRect* connectionRect, int flagA, int flagB, int kind, const skPoint& from,
                              const skPoint& to) = 0;
    // Whether the wire's start or end is connected to an object.
    virtual bool IsEndConnected() const = 0;
    // The wire's point at index (0 the start); CInvalidArgException outside.
    virtual skPoint GetWirePoint(int index) const = 0;
    // Sets the flagged values, then rebuilds the path from the first point to the last.
    virtual void ApplyWireChange(const skWireChange& change) = 0;
};

namespace WireLinks {

// The wire interface of a drawing object of the wire kind; null for any other.
IWireLink* AsWire(skPrimitive* object);
const IWireLink* AsWire(const skPrimitive* object);

} // namespace WireLinks
