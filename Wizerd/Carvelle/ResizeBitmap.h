#pragma once
// Area-weighted (box filter) scaling of 24-bit pictures, used to make the small
// pictures of the colour page and the parts list.

#include <QImage>

#include <vector>

namespace carvelle {

// One entry of a per-axis weight table: how much of a pixel goes to the current
// cell (w0) and to the next (w1 > 0), or that the current cell is complete after
// it (w1 = -1).
struct ResizeWeight
{
    float w0 = 0.0f;
    float w1 = 0.0f;
};

enum class ResizeMode { Reduce, Enlarge };

// The weight table of one axis: n entries, m the other size (the new size when
// reducing, the source size when enlarging).
std::vector<ResizeWeight> MakeResizeWeights(ResizeMode mode, int n, int m);

// The picture scaled to the new size as a 24-bit picture; a null picture when
// one axis would shrink while the other grows, or a size is 0.
QImage ResizeBitmap(const QImage &source, quint16 newWidth, quint16 newHeight);

} // namespace carvelle
