// The edits of a part file's shapes from the part commands: the plan symbol scaled to a new size
// (extended properties) and the opening shape taken from polylines drawn on the plan.
#include "palettes/PartFileEditing.h"

#include "palettes/PaletteText.h"
#include "palettes/skAttrExChangeDialog.h"
#include "palettes/skKaikoMergeDialog.h"

#include "core/ModelServices.h"
#include "elements/door/skDoorMaster.h"
#include "elements/polygon/skPolygon.h"
#include "parts/master/skPartMaster.h"
#include "parts/partfile/PartBlockAccess.h"
#include "parts/partfile/PartFileBlocks.h"
#include "platform/m3d/ModelFileAccess.h"
#include "platform/m3d/ModelUnits.h"
#include "platform/paths/FileSystemPath.h"
#include "platform/ui/MessageBox.h"

#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr unsigned kNoPropertiesBlock = 38294, kNoDefinitionBlock = 38292, kNoSymbolBlock = 38293;
constexpr unsigned kTooFewPoints = 38472, kNoPolyline = 38473, kTooManyForTwo = 38471, kTooFewForTwo = 38470;
constexpr unsigned kTooManyForOne = 38469, kOutsideThePart = 38468, kOpeningRegistered = 38355;
// Differs from the part file results so that EditPartOpeningMerge can tell that Stop has already
// shown the message and adds none of its own.
constexpr int kStopped = 10;
// The back outline is drawn this far to the right of the part's origin. For a part 900 wide, a
// back outline may span x from 2550 to 3450.
constexpr double kBackShift = 3000.0;

// Symbol block layout: the header's length at 4, the symbol record's length at 20, its box of
// four reals at 28; shape records follow the two.
constexpr qsizetype kHeaderLengthAt = 4, kRecordLengthAt = 20, kBoxAt = 28, kBoxEnd = kBoxAt + 32;
// Line records: "LINS", the point count at 10, points of 17 bytes (x, y, a flag) from 14.
// Text records: "CHAR", x at 8 and y at 16.
constexpr qsizetype kLineCountAt = 10, kLinePointsAt = 14, kLinePointSize = 17;
constexpr qsizetype kTextXAt = 8, kTextYAt = 16;

// Reads through a 64-bit integer and memcpy, because the reals lie at unaligned offsets and are
// stored little-endian whatever the host's byte order. The caller must have checked that eight
// bytes follow the offset.
double GetReal(const QByteArray& block, qsizetype at)
{
    const quint64 bits = qFromLittleEndian<quint64>(block.constData() + at);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void SetReal(QByteArray& block, qsizetype at, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian(bits, block.data() + at);
}

void ScaleReal(QByteArray& block, qsizetype at, double factor)
{
    SetReal(block, at, GetReal(block, at) * factor);
}

// The polylines selected on the plan, in list order, at most three.
std::vector<skPolyline*> SelectedPolylines(const skPrimitiveList& list)
{
    // The third polyline only proves that too many are selected; WritePartOutlineBlock never takes
    // its points. The pointers still belong to the document's list.
    std::vector<skPolyline*> taken;
    list.FindFirst([&](skPrimitive* object) {
        if (list.IsLive(object) && object->IsSelected())
            if (auto* polyline = dynamic_cast<skPolyline*>(object))
                taken.push_back(polyline);
        return taken.size() >= 3;
    });
    return taken;
}

// A polyline's points; a polygon's clockwise. The plan object is not changed.
std::vector<skPoint> OutlineOf(const skPolyline& polyline)
{
    std::vector<skPoint> points = polyline.Points();
    if (dynamic_cast<const skPolygon*>(&polyline)) {
        // Sums the cross products of neighbouring points, the modulo closing the last point to the
        // first. With y pointing up, a positive sum means counter-clockwise: (0,0), (2,0), (2,1),
        // (0,1) gives 4, so that polygon is reversed. Other polylines keep the direction in which
        // they were drawn.
        double twiceArea = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            const skPoint& a = points[i];
            const skPoint& b = points[(i + 1) % points.size()];
            twiceArea += a.x * b.y - b.x * a.y;
        }
        if (twiceArea > 0)
            std::reverse(points.begin(), points.end());
    }
    return points;
}

// Whether the outline lies in the part's plan box (moved by dx for a back outline).
bool InsidePart(const std::vector<skPoint>& points, double width, double depth, double dx)
{
    // Needs at least one point; the caller has already refused outlines of fewer than three.
    double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const skPoint& p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // Rounding towards the inside lets an outline overshoot each edge by less than one unit. With
    // a width of 900, a left edge at -450.6 rounds to -450 and passes, while -451 is refused.
    return std::ceil(minX) >= dx - width / 2 && std::floor(maxX) <= dx + width / 2 && std::ceil(minY) >= -depth / 2
        && std::floor(maxY) <= depth / 2;
}

int Stop(unsigned message)
{
    AfxMessageBox(message);
    return kStopped;
}

} // namespace

bool RescaleSymbolBlock(QByteArray& block, double width, double depth, double sx, double sy)
{
    if (block.size() < kBoxEnd)
        return false;
    // Added in 64 bits so that two large lengths cannot wrap round to a small offset. Lengths of
    // 20 and 40 put the first shape record at byte 60.
    const quint64 start = quint64(qFromLittleEndian<quint32>(block.constData() + kRecordLengthAt))
        + qFromLittleEndian<quint32>(block.constData() + kHeaderLengthAt);
    // The work is done on a copy that replaces the block only at the end, so a damaged record
    // found halfway leaves the caller's data unchanged.
    QByteArray scaled = block;
    SetReal(scaled, kBoxAt, -width / 2);
    SetReal(scaled, kBoxAt + 8, -depth / 2);
    SetReal(scaled, kBoxAt + 16, width / 2);
    SetReal(scaled, kBoxAt + 24, depth / 2);
    const qsizetype size = scaled.size();
    // A start beyond the end is cut to the size; the loop then finds no records and only the box
    // changes.
    qsizetype at = qsizetype(std::min<quint64>(start, quint64(size)));
    while (at + 4 <= size) {
        const char* tag = scaled.constData() + at;
        if (std::memcmp(tag, "LINS", 4) == 0) {
            if (at + kLinePointsAt > size)
                return false;
            const quint32 count = qFromLittleEndian<quint32>(scaled.constData() + at + kLineCountAt);
            // The product is taken in 64 bits, so a huge count cannot wrap and pass. The check
            // above keeps the subtraction from going negative.
            if (quint64(count) * kLinePointSize > quint64(size - at - kLinePointsAt))
                return false;
            for (quint32 i = 0; i < count; ++i) {
                // Only x and y are scaled; the flag in the 17th byte stays as it is. A line of two
                // points takes 14 + 2 * 17 = 48 bytes.
                const qsizetype point = at + kLinePointsAt + qsizetype(i) * kLinePointSize;
                ScaleReal(scaled, point, sx);
                ScaleReal(scaled, point + 8, sy);
            }
            at += kLinePointsAt + qsizetype(count) * kLinePointSize;
        } else if (std::memcmp(tag, "CHAR", 4) == 0) {
            if (at + kTextYAt + 8 > size)
                return false;
            ScaleReal(scaled, at + kTextXAt, sx);
            ScaleReal(scaled, at + kTextYAt, sy);
            // Moves past the two coordinates only; whatever follows them in the record is passed
            // over by the byte steps below.
            at += kTextYAt + 8;
        } else {
            // No length is known for other content, so the search goes on byte by byte until the
            // next tag.
            ++at;
        }
    }
    block = scaled;
    return true;
}

int ChangePartFileExtAttributes(const QString& path)
{
    if (!ModelServices::Application())
        return 0;
    QString file = platform::paths::toFileSystemPath(path);
    skPartMaster master;
    if (ReadPartProperties(file, master) != PartFileOk) {
        AfxMessageBox(kNoPropertiesBlock);
        return 0;
    }
    CCWSDKApi& api = ModelFileAccess();
    Mmt_PartsDefInfo info;
    if (api.Mmi_GetPartsDefInfo(file, -1, &info) != 0) {
        AfxMessageBox(kNoDefinitionBlock);
        return 0;
    }
    // Lengths are multiplied by this factor for the dialog and divided by it again for the block.
    // With a factor of 10, a width of 600 in the dialog is stored as 60.
    const double s = ModelUnitFactor(info.unitCode);
    skAttrExChangeDialog dialog;
    dialog.m_modelWidth = (info.boundary[1].x - info.boundary[0].x) * s;
    dialog.m_modelDepth = (info.boundary[1].y - info.boundary[0].y) * s;
    dialog.m_modelHeight = (info.boundary[1].z - info.boundary[0].z) * s;
    dialog.m_symbolHeight = dialog.m_setHeight = master.Height;
    skRect box;
    // The old box must be known before the dialog opens, since the scale factors are the new size
    // divided by this one.
    switch (ReadPlanSymbolBox(file, box)) {
    case SymbolBoxRead::Missing:
        AfxMessageBox(kNoSymbolBlock);
        return 0;
    case SymbolBoxRead::Damaged:
        ReportDamagedSymbolBlock(file);
        return 0;
    case SymbolBoxRead::Read:
        break;
    }
    dialog.m_symbolWidth = dialog.m_setWidth = box.x2 - box.x1;
    dialog.m_symbolDepth = dialog.m_setDepth = box.y2 - box.y1;
    dialog.m_path = file;
    if (dialog.DoModal() != platform::ui::IDOK)
        return 0;
    // The dialog's path replaces the one passed in, so the writes below go to the file that the
    // dialog names.
    file = platform::paths::toFileSystemPath(dialog.m_path);

    master.Height = dialog.m_setHeight;
    if (const int result = WritePartProperties(master, file, false)) {
        ShowPartFileError(result, file);
        return 0;
    }
    QByteArray block;
    // If the block comes back empty, the length check in RescaleSymbolBlock refuses it and nothing
    // is written over the symbol.
    api.Mmi_GetExtendBlockData(file, -1, PartFileBlock::PlanSymbol, &block);
    // An axis of no extent cannot be scaled: it keeps its points.
    const double sx = dialog.m_symbolWidth != 0 ? dialog.m_setWidth / dialog.m_symbolWidth : 1.0;
    // Both sizes are in the dialog's unit, so the unit factor cancels out. A symbol 600 deep set
    // to 900 gives 1.5, and a point at y = 200 moves to 300.
    const double sy = dialog.m_symbolDepth != 0 ? dialog.m_setDepth / dialog.m_symbolDepth : 1.0;
    if (!RescaleSymbolBlock(block, dialog.m_setWidth / s, dialog.m_setDepth / s, sx, sy)) {
        ReportDamagedSymbolBlock(file);
        return 0;
    }
    if (const int result = api.Mmi_SetExtendBlockData(file, -1, PartFileBlock::PlanSymbol, block)) {
        ShowPartFileError(result == CCWSDKApi::kWriteProtected ? PartFileReadOnly : PartFileCannotOpen, file);
        return 0;
    }
    return 1;
}

int WritePartOutlineBlock(const QString& path, int mode)
{
    if (!QFileInfo::exists(path))
        return PartFileMissing;
    IModelDocument* document = ModelServices::Document();
    skPrimitiveList* list = document ? document->GetPrimitiveList() : nullptr;
    // A file that cannot be written, no application and no open document all give the same
    // read-only result.
    if (PartBlockAccess::CheckWritable(path) != PartFileOk || !ModelServices::Application() || !list)
        return PartFileReadOnly;
    const std::vector<skPolyline*> taken = SelectedPolylines(*list);
    std::vector<std::vector<skPoint>> outlines;
    // Runs before the checks on the number of polylines, so a polyline with too few points is
    // reported first even when too many are selected.
    for (size_t i = 0; i < taken.size() && i < 2; ++i) {
        if (taken[i]->Points().size() < 3)
            return Stop(kTooFewPoints);
        outlines.push_back(OutlineOf(*taken[i]));
    }
    if (taken.empty())
        return Stop(kNoPolyline);
    if (mode == OutlineFrontAndBack && taken.size() >= 3)
        return Stop(kTooManyForTwo);
    if (mode == OutlineFrontAndBack && taken.size() == 1)
        return Stop(kTooFewForTwo);
    // Once this check is passed, the front and back mode has exactly two outlines and the other
    // modes exactly one. The indexing below relies on that.
    if (mode != OutlineFrontAndBack && taken.size() > 1)
        return Stop(kTooManyForOne);

    const skDoorMaster entry(path, false, false);
    const double width = entry.Width, depth = entry.Depth;
    // The first outline is the front (the back in mode 1); the second the back.
    for (size_t i = 0; i < outlines.size(); ++i) {
        const bool back = mode == OutlineBack || i == 1;
        // Every outline is checked before the write, so a back outline outside the box also keeps
        // the front from being stored.
        if (!InsidePart(outlines[i], width, depth, back ? kBackShift : 0.0))
            return Stop(kOutsideThePart);
    }
    const std::vector<skPoint> none;
    // In mode 1 the single outline goes to the back and the front stays empty. In mode 2 it is
    // passed as the front only, and the mode passed along tells that both sides share it.
    const std::vector<skPoint>& front = mode == OutlineBack ? none : outlines[0];
    const std::vector<skPoint>& back = mode == OutlineBack ? outlines[0] : mode == OutlineFrontAndBack ? outlines[1] : none;
    return WritePartOutlineBlock(path, mode, front, back, width, depth) == PartFileOk ? PartFileOk : PartFileReadOnly;
}

// For a pair, the "?" in the path is replaced by L and R, so "A?" stands for the files "AL" and
// "AR". Both get their shape from the same selection and mode.
int EditPartOpeningMerge(const QString& path, bool pair)
{
    skKaikoMergeDialog dialog;
    dialog.m_path = path;
    if (dialog.DoModal() != platform::ui::IDOK)
        return 0;
    int result = 0;
    if (!pair) {
        result = WritePartOutlineBlock(platform::paths::toFileSystemPath(path), dialog.m_mode);
    } else {
        // Both files are written; the pair counts as registered only when both were.
        result = WritePartOutlineBlock(platform::paths::toFileSystemPath(QString(path).replace('?', 'L')), dialog.m_mode);
        // After a refusal the right file is not tried, which would evaluate the same selection
        // again. After other failures it is still tried.
        if (result != kStopped) {
            const int right =
                WritePartOutlineBlock(platform::paths::toFileSystemPath(QString(path).replace('?', 'R')), dialog.m_mode);
            // The left file's error is kept when both fail; otherwise the right file's result
            // decides.
            result = result != PartFileOk ? result : right;
        }
        if (result == PartFileOk)
            AfxMessageBox(kOpeningRegistered);
    }
    if (result == PartFileOk)
        return 1;
    if (result != kStopped)
        ShowPartFileError(result, path);
    return 0;
}
