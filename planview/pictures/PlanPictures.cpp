/*
 * Draws the plan onto an image or a metafile and passes the result to a file writer. The bitmap
 * and JPEG writers share RenderPlan; both metafile writers record through DrawObjects, one with a
 * transform of its own at scale 1, the other with the view's. A metafile's bytes come from Close,
 * so all drawing has to be done before the file is written.
 */
#include "planview/pictures/PlanPictures.h"

#include "core/util/PictureFiles.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "planview/CCorbelView.h"
#include "platform/gdi/MetafileDC.h"
#include "platform/gdi/PainterDC.h"
#include "platform/paths/ReplacingFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

using platform::gdi::MetafileDC;

namespace {

constexpr unsigned kSaveFailed = 38243;
constexpr unsigned kDiskFull = 38482;
constexpr unsigned kMetafileFailed = 38400;
// Drawing objects are drawn whatever part of the plan they lie in.
constexpr double kNoClip = 100000000.0;

void ShowDiskFull(qint64 bytes)
{
    // The loaded text is a printf format that must take one double, the size in megabytes: 3145728
    // bytes gives 3.0.
    const QString format = platform::ui::LoadString(kDiskFull);
    AfxMessageBox(QString::asprintf(format.toUtf8().constData(), double(bytes) / (1024.0 * 1024.0)),
                  platform::ui::MB_ICONEXCLAMATION);
}

void DrawObjects(CCorbelDoc& document, const ::ViewTransform& transform, platform::gdi::DeviceContext& dc)
{
    skPrimitiveList* list = document.GetPrimitiveList();
    if (!list)
        return;
    const skRect clip(-kNoClip, -kNoClip, kNoClip, kNoClip);
    list->Draw(transform, dc, clip, document.GetCurrentLayer(), document.GetDimOtherLayers(), nullptr,
               skPrimitiveList::FilterAll, 0);
}

} // namespace

namespace PlanPictures {

QImage RenderPlan(CCorbelView& view, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    // A new QImage has undefined pixels, so the fill has to come before any drawing.
    picture.fill(Qt::white);
    platform::gdi::PainterDC dc(&picture);
    view.DrawPicture(dc, width, height);
    return picture;
}

QByteArray MxmHead(double width, double height)
{
    // Layout, little-endian: bytes 0-3 hold "mxm" and its zero, 4-7 the format 1000 as a 32-bit
    // integer, 8-15 the width and 16-23 the height as doubles. The number of bytes written follows
    // from each argument's type, so a changed type breaks the layout.
    QByteArray head(24, '\0');
    std::memcpy(head.data(), "mxm", 4);
    qToLittleEndian(kMxmFormat, head.data() + 4);
    qToLittleEndian(width, head.data() + 8);
    qToLittleEndian(height, head.data() + 16);
    return head;
}

} // namespace PlanPictures

bool WritePlanBitmap(int width, int height, CCorbelView& view, const QString& path)
{
    const QImage picture = PlanPictures::RenderPlan(view, width, height);
    if (WriteBitmapFile(picture, path))
        return true;
    // The space the file needs: the rows of 24-bit pixels and the headers.
    const qint64 rows = qint64((std::int64_t(width) * 3 + 3) / 4 * 4) * std::max(height, 0);
    // Rows are padded to a multiple of 4: 101 pixels take 303 bytes, stored as 304, so 101 x 50
    // needs 15200 + 54 = 15254 bytes. The 54 are the 14-byte file header and the 40-byte info
    // header.
    ShowDiskFull(rows + 54);
    return false;
}

bool WritePlanJpeg(CCorbelView& view, const QString& path, int width, int height)
{
    if (SaveImageAsJpeg(PlanPictures::RenderPlan(view, width, height), path))
        return true;
    AfxMessageBox(kSaveFailed, platform::ui::MB_ICONEXCLAMATION);
    return false;
}

int ExportPlanMetafile(const QString& path, const QString& pictureName, CCorbelView& view)
{
    CCorbelDoc* document = view.GetDocument();
    if (path.isEmpty() || pictureName.isEmpty() || !document || !document->GetPrimitiveList())
        return 0;
    skRect extent;
    const int count = document->GetPrimitiveList()->GetVisibleDrawExtent(extent);
    const bool mxm = path.right(4).toLower() == QLatin1String(".mxm");
    if (count == 0)
        return mxm ? 1 : 0;
    MetafileDC dc(QString::fromUtf16(PlanPictures::kMetafileApplication), pictureName);
    view.OnPrepareDC(dc);
    // One plan millimetre a unit about the extent's centre; the view keeps its own transform.
    ::ViewTransform transform = view.Transform();
    // Only the copy is changed. An extent from 0 to 8000 in x and 0 to 6000 in y puts the origin
    // at (4000, 3000).
    transform.scale = 1.0;
    transform.originX = (extent.x1 + extent.x2) / 2;
    transform.originY = (extent.y1 + extent.y2) / 2;
    DrawObjects(*document, transform, dc);
    QByteArray bytes = dc.Close();
    if (mxm) {
        // The bounds are read once the drawing is complete. As the scale is 1.0 here, the head
        // gets their width and height unchanged.
        const platform::gdi::Rect bounds = dc.Bounds();
        bytes.prepend(PlanPictures::MxmHead(std::fabs(double(bounds.right) - bounds.left) * transform.scale,
                                            std::fabs(double(bounds.bottom) - bounds.top) * transform.scale));
    }
    return platform::paths::WriteFileReplacing(path, bytes) ? 1 : 0;
}

bool WritePlanViewMetafile(CCorbelView& view, const QString& path)
{
    CCorbelDoc* document = view.GetDocument();
    if (!document)
        return false;
    MetafileDC dc(QString::fromUtf16(PlanPictures::kMetafileApplication), QFileInfo(path).fileName());
    view.OnPrepareDC(dc);
    // Objects outside the window are recorded too, because DrawObjects passes its own huge clip.
    // Nothing counts the objects first, so an empty plan is written as well.
    DrawObjects(*document, view.Transform(), dc);
    if (platform::paths::WriteFileReplacing(path, dc.Close()))
        return true;
    AfxMessageBox(kMetafileFailed, platform::ui::MB_ICONEXCLAMATION);
    return false;
}
