// Drawing a wire between two objects with two clicks: a free wire becomes one
// straight segment, a routed wire follows the wire routing while the pointer
// moves. Each click snaps to connection candidates (snap mode 7); the objects
// at the two ends receive connection points that name the new wire, in the
// same undo step as the wire.
#pragma once

#include "planview/modes/skInputShapeModes.h"

class skWireMode : public skInputLineMode
{
    TESSARO_DECLARE_DYNAMIC(skWireMode)
public:
    // Input kind 3 (Segment) for a free wire, 6 (Wire) for a routed one; the wire type of the
    // wires made (0 free, 1 routed).
    skWireMode(CCorbelDoc& document, int inputKind, std::int32_t wireType, std::uint8_t lineStyle,
               std::uint8_t lineWidth, platform::gdi::COLORREF lineColor);

    // Every click snaps to connections, with the document's snap option.
    void TakeSnapSettings(const IModeView& view) override;
    std::int32_t GetWireType() const { return m_wireType; }

protected:
    int ExecuteInput(IModeView& view) override;

private:
    std::int32_t m_wireType;
};
