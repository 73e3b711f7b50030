// Where the 3D view goes on a printed page: the margins widened to the printer's unprintable
// border, the view's aspect fitted into the margin area, and the picture rendered at a size the
// resolution allows and stretched by a whole factor onto the page.
#pragma once

#include "platform/print/Printer.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

struct Print3DPage
{
    QSize picture;   // the rendered picture
    QRect target;    // where it is stretched to, in printer pixels from the printable corner
    QPoint corner;   // the margin area's corner, where the title goes
    int factor = 1;  // target = picture x factor
    bool IsEmpty() const { return picture.isEmpty(); }
};

// The picture's edge limit of a resolution: 768 (0, "普通"), 2048 (1, "精細") or 4096 (other).
int Print3DPictureLimit(int resolution);

// margins: left, top, right, bottom in millimetres; position 0 centres the picture in the
// margin area, 1 puts it at the area's top left. An empty page when the margins leave no area.
Print3DPage ComputePrint3DPage(const platform::print::PageMetrics& page, const std::array<double, 4>& margins,
                               int resolution, int viewWidth, int viewHeight, int position);
