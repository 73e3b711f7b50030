#include "planview/modes/skRasterModes.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/raster/skRaster.h"
#include "planview/PlanViewHost.h"
#include "planview/ViewTransform.h"
#include "planview/modes/RasterDialogs.h"
#include "planview/modes/UnderlayHistory.h"
#include "planview/snap/SnapPoint.h"
#include "platform/ui/MessageBox.h"

#include <cmath>

TESSARO_IMPLEMENT_DYNAMIC(skRasterLineMode, skMode)
TESSARO_IMPLEMENT_DYNAMIC(skRasterAdjustMode, skRasterLineMode)
TESSARO_IMPLEMENT_DYNAMIC(skRasterAdjust2Mode, skRasterLineMode)
TESSARO_IMPLEMENT_DYNAMIC(skRasterAngleMode, skRasterLineMode)
TESSARO_IMPLEMENT_DYNAMIC(skRasterDistanceMode, skRasterLineMode)
TESSARO_IMPLEMENT_DYNAMIC(skRasterPosMode, skRasterLineMode)
TESSARO_IMPLEMENT_DYNAMIC(skRasterRhombusMode, skRasterLineMode)

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kShortest = 0.1;
constexpr double kShearLimit = 88.0;
constexpr unsigned kShearQuestion = 38438;

bool hasPicture(const IModeView& view)
{
    const CCorbelDoc* document = view.GetModeDocument();
    return document && document->GetRaster() && document->GetRaster()->HasPicture();
}

bool hasLayerZero(const IModeView& view)
{
    const skPrimitiveList* list = view.GetModeList();
    return list && list->HasCategoryZeroObject();
}

} // namespace

// --- questions ---

bool IRasterQuestions::AskAdjustLength(double& length)
{
    skRasterAdjustDialog dialog;
    dialog.m_length = length;
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;
    length = dialog.m_length;
    return true;
}

int IRasterQuestions::AskTiltLength(double& length)
{
    skRasterAdjust2Dialog dialog;
    dialog.m_length = length;
    const int result = dialog.DoModal();
    length = dialog.m_length;
    return result;
}

bool IRasterQuestions::AskDistance(double& length)
{
    skRasterDistanceDialog dialog;
    dialog.m_length = length;
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;
    length = dialog.m_length;
    return true;
}

bool IRasterQuestions::ConfirmShear()
{
    return AfxMessageBox(kShearQuestion, platform::ui::MB_OKCANCEL) == platform::ui::IDOK;
}

// --- the two-point base ---

IRasterQuestions& skRasterLineMode::Questions()
{
    static IRasterQuestions dialogs;
    return m_questions ? *m_questions : dialogs;
}

int skRasterLineMode::BeginMode()
{
    m_snapChanged = false;
    m_points.clear();
    IModeView* view = ViewOf(nullptr);
    if (view && TurnsSnapOff() && !hasLayerZero(*view))
        ChangeSnapMode(*view, SnapMode::None); // a bare underlay is not pulled to the grid or walls
    PlanViewHost::Get().UpdateAllBars(false);
    return 1;
}

void skRasterLineMode::EndMode(CCorbelView* cview)
{
    m_points.clear();
    if (IModeView* view = ViewOf(cview))
        RestoreSnap(*view);
    skMode::EndMode(cview);
}

void skRasterLineMode::ChangeSnapMode(IModeView& view, int mode)
{
    CCorbelDoc* document = view.GetModeDocument();
    if (!document)
        return;
    int& word = document->State().defaults.m_nSnapMode;
    if (!m_snapChanged) {
        m_savedSnapMode = word;
        m_snapChanged = true;
    }
    word = mode;
    PlanViewHost::Get().UpdateAllBars(false);
}

void skRasterLineMode::RestoreSnap(IModeView& view)
{
    CCorbelDoc* document = view.GetModeDocument();
    if (!m_snapChanged || !document)
        return;
    document->State().defaults.m_nSnapMode = m_savedSnapMode;
    m_snapChanged = false;
    PlanViewHost::Get().UpdateAllBars(false);
}

void skRasterLineMode::OnPointSet(IModeView&, int) {}

bool skRasterLineMode::AddPoint(IModeView& view, int x, int y)
{
    skPoint p = view.ClientToModel(x, y);
    if (skPrimitiveList* list = view.GetModeList()) {
        SnapList snap;
        snap.Init(DocumentSnapMode(view), 0);
        SnapPoint(view.GetModeGrid(), *list, p, view.GetSnapUnit(), snap);
    }
    m_points.push_back(p);
    OnPointSet(view, int(m_points.size()) - 1);
    return m_points.size() == 2;
}

int skRasterLineMode::Execute(CCorbelView* cview)
{
    IModeView* view = ViewOf(cview);
    if (!view || m_points.size() != 2)
        return 0;
    const skPoint p0 = m_points[0];
    const skPoint p1 = m_points[1];
    m_points.clear();
    const int code = ExecuteLine(*view, p0, p1);
    CommitGesture(*view, false);
    return code;
}

int skRasterLineMode::OnLButtonDown(CCorbelView* cview, int, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view)
        return 0;
    m_pressX = x, m_pressY = y;
    return AddPoint(*view, x, y) ? Execute(cview) : 0;
}

int skRasterLineMode::OnLButtonUp(CCorbelView* cview, int, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view || m_points.size() != 1)
        return 0;
    const skPoint p = view->ClientToModel(x, y);
    const skPoint q = view->ClientToModel(m_pressX, m_pressY);
    // A press dragged far enough gives the line in one stroke.
    if (std::hypot(p.x - q.x, p.y - q.y) < kMinDrag)
        return 0;
    return AddPoint(*view, x, y) ? Execute(cview) : 0;
}

int skRasterLineMode::OnMouseMove(CCorbelView* cview, int, int x, int y)
{
    if (IModeView* view = ViewOf(cview))
        m_pointer = view->ClientToModel(x, y);
    return 0;
}

int skRasterLineMode::OnRButtonUp(CCorbelView*, int, int, int)
{
    if (m_points.empty())
        return ModeResult::SelectMode;
    m_points.clear();
    return 0;
}

int skRasterLineMode::OnKeyEscape(CCorbelView* view, int, int) { return OnRButtonUp(view, 0, 0, 0); }

int skRasterLineMode::GetCursorId() { return m_points.empty() ? Cursors().first : Cursors().second; }

void skRasterLineMode::DrawFeedback(const ::ViewTransform& view, DC& dc)
{
    if (m_points.size() != 1)
        return;
    const platform::gdi::Point a = WorldToDevicePoint(m_points[0], view);
    const platform::gdi::Point b = WorldToDevicePoint(m_pointer, view);
    const platform::gdi::Pen old = dc.SelectPen(platform::gdi::Pen::Create(platform::gdi::PS_DOT, 0, 0));
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, b.y);
    dc.SelectPen(old);
}

bool skRasterLineMode::SelectLayerZero(skPrimitiveList& list, skPoint& centre)
{
    list.DeselectAll(nullptr);
    if (list.SelectCategoryZeroObjects() == 0)
        return false;
    skRect bounds;
    list.GetSelectedBoundsEx(bounds, nullptr);
    centre = bounds.Center();
    return true;
}

template <class Change>
void skRasterLineMode::ChangeUnderlay(IModeView& view, Change change)
{
    CCorbelDoc* document = view.GetModeDocument();
    skPrimitiveList* list = EditStep(view);
    if (!document || !list)
        return;
    skRaster* raster = document->GetRaster();
    const QByteArray before = raster ? UnderlayHistory::Capture(*raster) : QByteArray();
    skPoint centre;
    const bool layerZero = SelectLayerZero(*list, centre);
    change(raster, *list, layerZero, centre);
    list->DeselectAll(nullptr);
    if (raster)
        UnderlayHistory::Record(*document, list->GetCurrentStep(), before, UnderlayHistory::Capture(*raster));
    view.ZoomToDrawing();
}

// --- the calibrations ---

int skRasterAdjustMode::ExecuteLine(IModeView& view, skPoint p0, skPoint p1)
{
    const double len = std::hypot(p1.x - p0.x, p1.y - p0.y);
    if (std::fabs(len) < kShortest)
        return 0;
    if (p1.x < p0.x)
        std::swap(p0, p1);
    const double rotation = -std::atan2(p1.y - p0.y, p1.x - p0.x) * 180.0 / kPi;
    if (!hasPicture(view))
        return ModeResult::PlainMode;
    double wanted = len;
    if (!Questions().AskAdjustLength(wanted))
        return ModeResult::PlainMode;
    ChangeUnderlay(view, [&](skRaster* raster, skPrimitiveList&, bool, const skPoint&) {
        skPoint p = p0;
        raster->ScaleBy(len, wanted, &p);
        raster->Rotate(&p, rotation);
        raster->SetPlacement(-p.x, -p.y, raster->m_scale);
    });
    return ModeResult::PlainMode;
}

int skRasterAdjust2Mode::ExecuteLine(IModeView& view, skPoint p0, skPoint p1)
{
    const double len = std::hypot(p1.x - p0.x, p1.y - p0.y);
    if (std::fabs(len) < kShortest || !view.GetModeDocument())
        return 0;
    if (p1.x < p0.x)
        std::swap(p0, p1);
    const double angle = std::atan2(p1.y - p0.y, p1.x - p0.x);
    if (hasPicture(view)) {
        double wanted = std::trunc(len);
        const int answer = Questions().AskTiltLength(wanted);
        if (answer == skRasterAdjust2Dialog::kLater)
            wanted = len;
        if (answer == platform::ui::IDOK || answer == skRasterAdjust2Dialog::kLater) {
            ChangeUnderlay(view, [&](skRaster* raster, skPrimitiveList& list, bool layerZero, const skPoint& c) {
                skPoint p = p0;
                raster->ScaleBy(len, wanted, &p);
                raster->Rotate(&p, -angle * 180.0 / kPi);
                raster->SetPlacement(-p.x, -p.y, raster->m_scale);
                if (layerZero) {
                    list.ScaleSelected(wanted / len, wanted / len, c);
                    list.RotateSelected(0, -angle, c);
                }
            });
            m_assistFlag = answer == platform::ui::IDOK ? 1 : 0;
        }
    }
    RestoreSnap(view);
    return ModeResult::PlainMode;
}

int skRasterAngleMode::ExecuteLine(IModeView& view, skPoint p0, skPoint p1)
{
    const double angle = std::atan2(p1.y - p0.y, p1.x - p0.x);
    if (hasPicture(view) || hasLayerZero(view)) {
        ChangeUnderlay(view, [&](skRaster* raster, skPrimitiveList& list, bool layerZero, const skPoint& c) {
            if (raster)
                raster->Rotate(nullptr, -angle * 180.0 / kPi);
            if (layerZero)
                list.RotateSelected(0, -angle, c);
        });
        RestoreSnap(view);
    }
    return ModeResult::PlainMode;
}

int skRasterDistanceMode::ExecuteLine(IModeView& view, skPoint p0, skPoint p1)
{
    const double len = std::hypot(p1.x - p0.x, p1.y - p0.y);
    if (std::fabs(len) < kShortest || !view.GetModeDocument())
        return 0;
    if (hasPicture(view) || hasLayerZero(view)) {
        double wanted = len;
        if (Questions().AskDistance(wanted)) {
            ChangeUnderlay(view, [&](skRaster* raster, skPrimitiveList& list, bool layerZero, const skPoint& c) {
                if (raster && raster->HasPicture() && std::fabs(len) >= 0.0001)
                    raster->SetPlacement(raster->m_originX, raster->m_originY, raster->m_scale * (wanted / len));
                if (layerZero)
                    list.ScaleSelected(wanted / len, wanted / len, c);
            });
        }
        RestoreSnap(view);
    }
    return ModeResult::SelectMode;
}

void skRasterPosMode::OnPointSet(IModeView& view, int index)
{
    if (index == 0)
        ChangeSnapMode(view, SnapMode::Automatic);
}

int skRasterPosMode::ExecuteLine(IModeView& view, skPoint p0, skPoint p1)
{
    if (hasPicture(view)) {
        ChangeUnderlay(view, [&](skRaster* raster, skPrimitiveList& list, bool layerZero, const skPoint&) {
            raster->SetPlacement(raster->m_originX + (p1.x - p0.x), raster->m_originY + (p1.y - p0.y),
                                 raster->m_scale);
            if (layerZero)
                list.DragMoveSelectedByValue(0, p0, p1);
        });
    }
    RestoreSnap(view);
    return ModeResult::SelectMode;
}

int skRasterRhombusMode::ExecuteLine(IModeView& view, skPoint p0, skPoint p1)
{
    const double shear = 90.0 - std::atan2(p1.y - p0.y, p1.x - p0.x) * 180.0 / kPi;
    if (std::fabs(shear) > kShearLimit)
        return 0;
    if (!hasPicture(view))
        return ModeResult::PlainMode;
    if (Questions().ConfirmShear())
        ChangeUnderlay(view, [&](skRaster* raster, skPrimitiveList&, bool, const skPoint&) { raster->Shear(shear); });
    return ModeResult::PlainMode;
}
