/*
 * Creates a 3D view point from a selected seat, applies a new room height, and starts the modes
 * for viewing directions and tracks. Modes are built by makers kept in a static table, so this
 * code needs no knowledge of their classes. The makers must be installed before Map runs, since a
 * command whose maker is missing is not mapped. The seat and height commands ask a dialog first
 * and then change the document, mark it modified and refresh the views.
 */
#include "planview/commands/ViewPointCommands.h"

#include "planview/DocumentCommands.h"
#include "core/LayerNumbers.h"
#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "document/DocumentHost.h"
#include "elements/viewpoint/IViewPointDocument.h"
#include "elements/viewpoint/sk3DViewPoint.h"
#include "parts/part/skPart.h"
#include "planview/CCorbelView.h"
#include "planview/dialogs/skSheetDialogs.h"
#include "planview/dialogs/skViewPointNameDialog.h"
#include "planview/PlanModes.h"
#include "planview/PlanViewHost.h"
#include "planview/skMode.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <array>
#include <cmath>
#include <map>
#include <numbers>

namespace ViewPointCommands {

namespace {

constexpr unsigned kNewViewPoint = 38040; // "新規視点"
constexpr unsigned kViewPointOf = 38041;  // "の視点"
constexpr int kPersonText = 4;
constexpr int kTitleText = 3;
constexpr int kCentre = 8;
constexpr double kSeatedEyeHeight = 1150.0;
constexpr double kSeatViewAngle = 60.0;
constexpr double kSeatDistance = 6000.0;
constexpr int kTrackLineIndex = 2;
// Layers whose 3D objects depend on the room height: walls, floors and pillars; ceilings.
constexpr int kWallLayer = 2;

// Kept in a function so that the table exists as soon as the first maker is installed, even during
// start-up.
std::map<ModeKind, ModeMaker>& Makers()
{
    static std::map<ModeKind, ModeMaker> makers;
    return makers;
}

std::unique_ptr<skMode> Make(const DocCommandContext& context, ModeKind kind)
{
    const auto it = Makers().find(kind);
    if (it == Makers().end())
        return nullptr;
    // Only a track takes the pen and the current layer from the document. The other kinds receive
    // the request with its default values. The pen is read at each start, so changed settings
    // apply to the next track.
    ModeRequest request;
    if (kind == ModeKind::Track) {
        const LineSettings& pen = context.document.Defaults().m_LineSettings;
        request.lineStyle = pen.style[kTrackLineIndex];
        request.lineWidth = pen.width[kTrackLineIndex];
        request.lineColor = platform::gdi::COLORREF(pen.color[kTrackLineIndex]);
        request.layer = context.document.GetCurrentLayer();
    }
    return it->second(context.document, request);
}

} // namespace

QString ProposeSeatName(const sk3DViewPointArray& points, const skPart& part)
{
    const QString person = part.GetAttrText(kPersonText);
    const QString title = part.GetAttrText(kTitleText);
    QString name;
    // A part without person and title gets the general name for a new view point. Otherwise both
    // texts are joined, with no separator, in front of the suffix. MakeUniqueName checks the
    // result against the existing points in both cases.
    if (person.isEmpty() && title.isEmpty())
        points.MakeUniqueName(platform::ui::LoadString(kNewViewPoint), name, true);
    else
        points.MakeUniqueName(person + title + platform::ui::LoadString(kViewPointOf), name, false);
    return name;
}

bool MakeSeatViewPoint(const skPart& part, const QString& name, sk3DViewPoint& out)
{
    std::array<skPoint, 9> points;
    // Without reference points there is no centre to stand on; out is then left untouched.
    if (!part.GetReferencePoints(points))
        return false;
    // The view direction lies 90 degrees clockwise from the part's angle. A part at 0 looks along
    // (0, -1), a part at 90 gives a = 0 and looks along (1, 0). The third component is 0, so the
    // gaze is level.
    const double a = (part.m_angle - 90.0) * std::numbers::pi / 180.0;
    out = sk3DViewPoint(name, {points[kCentre].x, points[kCentre].y, kSeatedEyeHeight},
                        {std::cos(a), std::sin(a), 0.0}, kSeatViewAngle, 0.0, kSeatDistance);
    return true;
}

void RegisterSeatViewPoint(const DocCommandContext& context)
{
    CCorbelDoc& doc = context.document;
    auto* viewDocument = dynamic_cast<IViewPointDocument*>(&doc);
    const skPrimitiveList& list = *doc.GetPrimitiveList();
    // Exactly one selected object is accepted, and it must be a part; with several selected, the
    // primary one is not used in their place.
    const auto* part = list.CountSelected() == 1 ? dynamic_cast<const skPart*>(list.GetPrimarySelected()) : nullptr;
    if (!viewDocument || !part)
        return;
    sk3DViewPointArray& points = viewDocument->GetViewPoints();
    // The dialog receives the existing points along with the proposed name, so it has the list at
    // hand when the user types another one.
    skViewPointNameDialog dialog(&points, context.view);
    dialog.m_name = ProposeSeatName(points, *part);
    if (dialog.DoModal() != platform::ui::IDOK)
        return;
    auto viewPoint = std::make_unique<sk3DViewPoint>();
    // The point is built completely before it is added, so a part without reference points changes
    // neither the list nor the modified flag.
    if (!MakeSeatViewPoint(*part, dialog.m_name, *viewPoint))
        return;
    points.Add(std::move(viewPoint));
    doc.SetModifiedFlag(true);
    // Add appends, so the new point has the last index: with three points before, the count is now
    // 4 and index 3 is shown.
    PlanViewHost::Get().ShowViewPointIn3D(points.GetSize() - 1);
    doc.RefreshViews();
}

void ApplyRoomHeight(const DocCommandContext& context, double height)
{
    CCorbelDoc& doc = context.document;
    // The height is stored even without a 3D window, so that 3D objects built later use it.
    doc.Defaults().m_WallSettings.ceilingHeight = height;
    doc.SetModifiedFlag(true);
    if (!DocumentHost::Window3D().Has3DWindow())
        return;
    skPrimitiveList& list = *doc.GetPrimitiveList();
    // Only the 3D forms of these two layers are dropped, so they can be built again with the new
    // height; the plan objects themselves stay in the list. Other layers keep their forms, which
    // saves rebuilding them.
    for (skPrimitive* object : list.GetAliveMembers())
        if (object->m_layer == kWallLayer || object->m_layer == kCeilingLayer)
            object->Delete3DObject(&list);
    doc.RefreshViews();
}

void SetModeMaker(ModeKind kind, ModeMaker maker)
{
    // An empty maker removes the entry rather than storing it, so a kind found in the table can
    // always be called.
    if (maker)
        Makers()[kind] = std::move(maker);
    else
        Makers().erase(kind);
}

bool StartViewMode(const DocCommandContext& context, ModeKind kind)
{
    std::unique_ptr<skMode> mode = Make(context, kind);
    // False means that no maker is installed, that the maker gave no mode, or that the mode was
    // refused.
    return mode && context.modes.StartMode(std::move(mode));
}

bool StartTrackInput(const DocCommandContext& context)
{
    // The mode is made first, so a missing maker leaves the display and the selection alone.
    std::unique_ptr<skMode> mode = Make(context, ModeKind::Track);
    if (!mode)
        return false;
    CCorbelDoc& doc = context.document;
    std::int32_t& showTracks = doc.State().m_bShowTracks;
    // Hidden tracks are switched on for the input, since the user could not see what is being
    // drawn. The former state is remembered because a refused start must not leave the setting
    // changed.
    const bool wereHidden = showTracks == 0;
    if (wereHidden) {
        showTracks = 1;
        DocumentCommands::RedrawViews(context);
    }
    if (!context.modes.StartMode(std::move(mode))) {
        if (wereHidden) {
            DocumentCommands::RedrawViews(context);
            showTracks = 0;
        }
        return false;
    }
    // The selection is cleared only once the mode runs. The rectangle is filled by DeselectAll and
    // is worth repainting only if something was selected.
    skRect cleared;
    if (doc.GetPrimitiveList()->DeselectAll(&cleared) > 0)
        DocumentHost::Views().InvalidateModelRect(cleared, false);
    doc.UpdateSelectionState();
    DocumentHost::Views().RefreshBars(false);
    return true;
}

void Map(const DocCommandContext& context)
{
    CCorbelDoc& doc = context.document;
    doc.MapCommand(DocCmd::SeatViewpoint, [context] { RegisterSeatViewPoint(context); });
    doc.MapCommand(DocCmd::RoomHeight, [context] {
        skCeilHeightDialog dialog(context.view);
        // The dialog starts with the height in force at the time of the command. Cancel skips
        // ApplyRoomHeight, so the document is not marked modified.
        dialog.m_height = context.document.Defaults().m_WallSettings.ceilingHeight;
        if (dialog.DoModal() == platform::ui::IDOK)
            ApplyRoomHeight(context, dialog.m_height);
    });
    const std::pair<unsigned, ModeKind> modes[] = {{DocCmd::TwoPointViewpoint, ModeKind::ViewDirection},
                                                   {DocCmd::LookAroundIn3D, ModeKind::LookAround}};
    // The table is consulted once, here: a maker installed later does not add its command. One
    // removed later leaves the command mapped, but StartViewMode then returns false and does
    // nothing.
    for (const auto& [id, kind] : modes)
        if (Makers().count(kind))
            doc.MapCommand(id, [context, kind = kind] { StartViewMode(context, kind); });
    if (Makers().count(ModeKind::Track))
        doc.MapCommand(DocCmd::WalkThroughTrack, [context] { StartTrackInput(context); });
}

} // namespace ViewPointCommands
