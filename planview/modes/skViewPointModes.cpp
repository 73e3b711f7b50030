/*
 * Makes a 3D camera from two picked points, the eye and a point in the viewing direction.
 * BeginMode may show an explanation and then turns snapping off in the document; the line base
 * class collects the points and ExecuteLine asks for the height and builds the camera through
 * MakeCamera. One mode only hands the camera to the 3D window, the other stores it in the
 * document's view points first. RestoreSnap undoes the snap change before the dialog and again in
 * EndMode, which also covers an input broken off early.
 */
#include "planview/modes/skViewPointModes.h"

#include "document/CCorbelDoc.h"
#include "elements/viewpoint/IViewPointDocument.h"
#include "elements/viewpoint/sk3DViewPoint.h"
#include "planview/PlanViewHost.h"
#include "planview/commands/ViewPointCommands.h"
#include "planview/modes/ViewPointDialogs.h"
#include "planview/snap/SnapList.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <cmath>

TESSARO_IMPLEMENT_DYNAMIC(skSetViewAroundOrgMode, skLineMode)
TESSARO_IMPLEMENT_DYNAMIC(skViewDirMode, skSetViewAroundOrgMode)

namespace {

constexpr unsigned kNewViewPointName = 38040; // "新規視点"
constexpr double kStandingEye = 1500.0;
constexpr double kViewAngle = 60.0;
constexpr double kDistance = 6000.0;
// The look-around takes its two points by a drag of at least this length too.
constexpr double kMinDrag = 200.0;

// One question serves both modes, since each of their dialogs goes through Ask.
skSetViewAroundOrgMode::Question& lookAroundQuestion()
{
    static skSetViewAroundOrgMode::Question q;
    return q;
}

[[maybe_unused]] const bool viewPointModesRegistered = [] {
    ViewPointCommands::SetModeMaker(ViewPointCommands::ModeKind::ViewDirection,
                                    [](CCorbelDoc& document, const ViewPointCommands::ModeRequest&) {
                                        return std::unique_ptr<skMode>(std::make_unique<skViewDirMode>(&document));
                                    });
    ViewPointCommands::SetModeMaker(ViewPointCommands::ModeKind::LookAround,
                                    [](CCorbelDoc& document, const ViewPointCommands::ModeRequest&) {
                                        return std::unique_ptr<skMode>(
                                            std::make_unique<skSetViewAroundOrgMode>(&document));
                                    });
    return true;
}();

} // namespace

void skSetViewAroundOrgMode::SetQuestion(Question q) { lookAroundQuestion() = std::move(q); }

bool skSetViewAroundOrgMode::Ask(CDialog& dialog)
{
    return lookAroundQuestion() ? lookAroundQuestion()(dialog) : dialog.DoModal() == platform::ui::IDOK;
}

// Only the direction of the second point counts, not how far away it is: from (0, 0) towards (0,
// 2000) the angle is 90 degrees and the direction (0, 1, 0), the same as towards (0, 500). The
// view is level, and two equal points give a look along positive x.
void skSetViewAroundOrgMode::MakeCamera(const skPoint& eye, const skPoint& towards, double height,
                                        const QString& name, sk3DViewPoint& out)
{
    const double a = std::atan2(towards.y - eye.y, towards.x - eye.x);
    out = sk3DViewPoint(name, {eye.x, eye.y, height}, {std::cos(a), std::sin(a), 0.0}, kViewAngle, 0.0, kDistance);
}

// Without a document the line is drawn on layer 0 and snapping is left alone throughout.
skSetViewAroundOrgMode::skSetViewAroundOrgMode(CCorbelDoc* document)
    : skLineMode(document ? document->GetCurrentLayer() : 0, 0, kMinDrag), m_document(document)
{
}

// A cancel returns false, which stops the start and leaves the prompt setting as it was.
bool skSetViewAroundOrgMode::Explain()
{
    skViewAroundMessageDialog dialog;
    if (!Ask(dialog))
        return false;
    PlanViewHost::Get().SetViewDirPrompt(dialog.m_noMore == 0);
    return true;
}

// Writes the same host setting as the base version, so ticking "no more" in one mode silences the
// explanation of the other too.
bool skViewDirMode::Explain()
{
    skViewDirMessageDialog dialog;
    if (!Ask(dialog))
        return false;
    PlanViewHost::Get().SetViewDirPrompt(dialog.m_noMore == 0);
    return true;
}

int skSetViewAroundOrgMode::BeginMode()
{
    // Cleared before any refusal, so that RestoreSnap does nothing if the start fails below.
    m_snapSwitched = 0;
    IPlanViewHost& host = PlanViewHost::Get();
    if (!host.HasApplication())
        return 0;
    if (host.GetViewDirPrompt() && !Explain())
        return 0;
    if (m_document) {
        // The eye and the direction are taken where they are clicked.
        m_savedSnap = m_document->State().defaults.m_nSnapMode;
        m_snapSwitched = 1;
        m_document->State().defaults.m_nSnapMode = SnapMode::None;
        host.UpdateAllBars(false);
    }
    return 1;
}

// Acts only if BeginMode really switched snapping. The flag stays set, so the call from EndMode
// after a finished line writes the same saved value once more.
void skSetViewAroundOrgMode::RestoreSnap()
{
    if (!m_snapSwitched || !m_document)
        return;
    m_document->State().defaults.m_nSnapMode = m_savedSnap;
    PlanViewHost::Get().UpdateAllBars(false);
}

void skSetViewAroundOrgMode::EndMode(CCorbelView* view)
{
    skLineMode::EndMode(view);
    RestoreSnap();
}

int skSetViewAroundOrgMode::ExecuteLine(IModeView& view)
{
    // Both points are copied before ClearLine empties the line they are read from.
    const skPoint eye = PointAt(0), towards = PointAt(1);
    ClearLine();
    view.RedrawWholePlan();
    if (!view.GetModeDocument())
        return ModeResult::SelectMode;
    RestoreSnap();
    skViewAroundDialog dialog;
    dialog.m_height = kStandingEye;
    // A cancel goes back to the select mode: a plain mode would take no input at all.
    if (!Ask(dialog))
        return ModeResult::SelectMode;
    // Looking around changes nothing in the layout: the camera is only the 3D window's.
    sk3DViewPoint camera;
    // The camera needs no name, as it is a local object that never enters the document's view
    // points.
    MakeCamera(eye, towards, dialog.m_height, QString(), camera);
    PlanViewHost::Get().LookAroundIn3D(camera);
    return ModeResult::SelectMode;
}

// Ends in the select mode on every path. A view point is stored only after OK, so a cancel leaves
// the document unmodified.
int skViewDirMode::ExecuteLine(IModeView& view)
{
    const skPoint eye = PointAt(0), towards = PointAt(1);
    ClearLine();
    view.RedrawWholePlan();
    CCorbelDoc* document = view.GetModeDocument();
    // The cast gives null for a missing document as well as for one that keeps no view points;
    // either way the input ends without a dialog.
    auto* points = dynamic_cast<IViewPointDocument*>(document);
    if (!document || !points)
        return ModeResult::SelectMode;
    RestoreSnap();
    skViewDirDialog dialog;
    // Puts a proposed name into the dialog before it opens; the name that stands there at OK is
    // the one stored.
    points->GetViewPoints().MakeUniqueName(platform::ui::LoadString(kNewViewPointName), dialog.m_name, false);
    dialog.m_height = kStandingEye;
    if (!Ask(dialog))
        return ModeResult::SelectMode;
    auto viewPoint = std::make_unique<sk3DViewPoint>();
    MakeCamera(eye, towards, dialog.m_height, dialog.m_name, *viewPoint);
    sk3DViewPointArray& array = points->GetViewPoints();
    array.Add(std::move(viewPoint));
    document->SetModifiedFlag(true);
    // The new view point was added at the end, so its index is the size less one: with three
    // present before, the size is now 4 and the index 3.
    PlanViewHost::Get().ShowViewPointIn3D(array.GetSize() - 1);
    return ModeResult::SelectMode;
}
