// What the select mode tells the vertex and shape commands: the object it picked last and
// whether the pick was on one of its vertices or on a side. The select mode answers it; the
// update rules find it on the current mode.
#pragma once

class skPrimitive;

class IPickedHandle
{
public:
    enum class Kind { None, Vertex, Side };
    virtual ~IPickedHandle() = default;
    // The picked object (null when none) and where it was picked.
    virtual skPrimitive* GetPickedObject(Kind& kind) const = 0;
};
