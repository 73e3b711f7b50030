// What DXF entities draw on: a drawing context, and the dash painter that
// steps the lines of wide patterned pens (the painter lives above the model,
// so the program hands one in). Points reach the context in device units,
// rounded as the plan's drawing rounds them.
#pragma once

#include "core/geometry/skMatrix2D.h"
#include "platform/gdi/Types.h"

namespace platform::gdi {
class DeviceContext;
}

class DxfCanvas
{
public:
    explicit DxfCanvas(platform::gdi::DeviceContext& dc) : m_dc(dc) {}
    DxfCanvas(const DxfCanvas&) = delete;
    DxfCanvas& operator=(const DxfCanvas&) = delete;
    virtual ~DxfCanvas() = default;

    platform::gdi::DeviceContext& DC() const { return m_dc; }
    // Lengths in device units, drawn and skipped in turn from a drawn one; a count of 0
    // leaves lines to the pen. Restarts the pattern.
    virtual void SetPattern(int count, const int* lengths) = 0;
    // Moving restarts the pattern; lines carry its phase on from one to the next.
    virtual void MoveTo(const platform::gdi::Point& point) = 0;
    virtual void LineTo(const platform::gdi::Point& point) = 0;

    // Nesting of blocks being drawn; deeper insertions are left out (a drawing whose blocks
    // insert one another in a ring would never end).
    static constexpr int kMaxDepth = 64;
    int m_depth = 0;
    // Entities a drawing draws at most: the cells of insertions multiply, and a file names
    // their counts. Spend answers false once they are used up.
    static constexpr long long kMaxEntities = 20'000'000;
    bool Spend() { return ++m_drawn <= kMaxEntities; }
    long long m_drawn = 0;

private:
    platform::gdi::DeviceContext& m_dc;
};

// A point under placement in device units: each coordinate plus one half, truncated toward
// zero, kept within what the context's integers hold.
platform::gdi::Point DxfDevicePoint(const skMatrix2D& placement, double x, double y);
