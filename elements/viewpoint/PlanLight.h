// What the select mode asks of the plan light symbol (the drawing object of
// kind 24 that shows the light the light dialog edits): whether it shows a
// parallel light, whose whole symbol is its direction handle, and the turn of
// symbol and light toward a point. After the select mode has moved or turned a
// symbol, the 3D window rebuilds the light's marker and the light dialog takes
// the light over through the handler the program installs.
#pragma once

#include "core/geometry/skPoint.h"

#include <functional>

class skPrimitive;

class IPlanLight
{
public:
    virtual ~IPlanLight() = default;
    virtual bool IsParallelLight() const = 0;
    // Turns the symbol and its light so that the direction handle points at the point.
    virtual void RotateDirectionTo(const skPoint& point) = 0;
};

namespace PlanLights {

// The plan light interface of a drawing object of kind 24; null for any other.
IPlanLight* AsPlanLight(skPrimitive* object);

using ChangedHandler = std::function<void(skPrimitive& symbol)>;
void SetChangedHandler(ChangedHandler handler);
// The symbol was moved or turned on the plan; nothing without a handler.
void NotifyChanged(skPrimitive& symbol);

} // namespace PlanLights
