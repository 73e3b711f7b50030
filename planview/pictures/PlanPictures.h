// The plan as picture files: a 24-bit bitmap or a JPEG of what the plan view shows, and the
// plan's drawing objects as an enhanced metafile (.emf) or as the presentation-board format
// (.mxm: a 24-byte head, then the metafile). Every file is written through a temporary file
// beside the target; a failure leaves the target as it was and is reported.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>

class CCorbelView;

namespace PlanPictures {

// What every metafile made here names as its application.
inline constexpr char16_t kMetafileApplication[] = u"Corbel";
inline constexpr std::int32_t kMxmFormat = 1000;

// The view's plan drawn into a white picture of the size, centred on the view's centre at the
// view's scale: underlay, grid, drawing objects and the current mode's feedback.
QImage RenderPlan(CCorbelView& view, int width, int height);

// The 24-byte head of an .mxm file for a metafile of the bounds' width and height (device
// units) at the scale.
QByteArray MxmHead(double width, double height);

} // namespace PlanPictures

// The plan picture at width x height as a bitmap file; false, after message 38482, when the
// file cannot be written.
bool WritePlanBitmap(int width, int height, CCorbelView& view, const QString& path);
// The same picture as a JPEG file; false, after message 38243, when it cannot be written.
bool WritePlanJpeg(CCorbelView& view, const QString& path, int width, int height);
// The plan's visible drawing objects as a metafile at one plan millimetre a unit, named with the
// picture name; an .mxm path gets the .mxm head. 1 when written; 0 for a missing path or name,
// a failed write, and an empty plan unless the target is .mxm (1, and no file is written).
int ExportPlanMetafile(const QString& path, const QString& pictureName, CCorbelView& view);
// The plan's drawing objects as the view shows them, as a metafile named after the file; false,
// after message 38400, when it cannot be written.
bool WritePlanViewMetafile(CCorbelView& view, const QString& path);
