/*
 * Edits one selected track through a dialog whose form depends on the application's track
 * settings. The dialog is filled from the track and its first camera; on OK the values go into the
 * pen defaults and into a changed copy that replaces the track, and then the host is told about a
 * named track.
 */
#include "app/program/PropertiesCommandTrack.h"

#include "elements/selection/PropertyEdit.h"
#include "elements/track/skTrack.h"
#include "elements/track/skTrackChangeDialogs.h"
#include "planview/PlanViewHost.h"

#include <memory>

namespace {

bool isTrack(const skPrimitive& object) { return dynamic_cast<const skTrack*>(&object) != nullptr; }

void fillFrom(skSingleTrackChangeDialog& dialog, const skTrack& track)
{
    // Only the first camera fills the dialog, with the class constants standing in when there is
    // none.
    const sk3DViewPoint* first = track.ViewPoints.GetSize() > 0 ? &track.ViewPoints.GetAt(0) : nullptr;
    dialog.m_lineStyle = track.m_lineStyle;
    dialog.m_lineWidth = track.m_lineWidth;
    dialog.m_lineColor = std::uint32_t(track.m_lineColor);
    dialog.m_eyeHeight = first ? first->Eye[2] : skTrack::kEyeHeight;
    dialog.m_viewAngle = first ? first->ViewAngle : skTrack::kViewAngle;
}

void applyTo(skTrack& track, const skSingleTrackChangeDialog& dialog, const skSingleTrackChangeDialog2* named)
{
    track.m_lineStyle = dialog.m_lineStyle;
    track.m_lineWidth = dialog.m_lineWidth;
    track.m_lineColor = platform::gdi::COLORREF(dialog.m_lineColor);
    if (named)
        track.Name = named->m_name;
    // The dialog has one height and one angle for the whole track: cameras at heights 1500 and
    // 1800 both end at 1500 when OK is pressed without an edit. Clearing the direction's third
    // component makes each camera look level.
    for (int i = 0; i < track.ViewPoints.GetSize(); ++i) {
        sk3DViewPoint& camera = track.ViewPoints.GetAt(i);
        camera.Eye[2] = dialog.m_eyeHeight;
        camera.ViewAngle = dialog.m_viewAngle;
        camera.Direction[2] = 0.0;
    }
    // A camera in hand on the plan shows its cone with the new angle.
    track.UpdateViewCone();
}

} // namespace

bool EditTrackProperties(const PropertyEditContext& context)
{
    bool several = false;
    const skTrack* track = FirstSelectedOf<skTrack>(context.list, several);
    if (!track || several || track->GetPointCount() < 1)
        return false;
    IPlanViewHost& host = PlanViewHost::Get();
    const TrackInputSettings settings = host.GetTrackSettings();
    std::unique_ptr<skSingleTrackChangeDialog> dialog;
    // Points into the dialog owned by the unique_ptr, and stays null for the plain dialog; later
    // steps use it to tell the two forms apart.
    skSingleTrackChangeDialog2* named = nullptr;
    if (settings.multiple == 1) {
        auto second =
            std::make_unique<skSingleTrackChangeDialog2>(settings.dialogTitle, settings.nameLabel, context.parent);
        if (!track->GetName().isEmpty())
            second->m_name = track->GetName();
        second->m_playNow = settings.playNow;
        named = second.get();
        dialog = std::move(second);
    } else {
        dialog = std::make_unique<skSingleTrackChangeDialog>(context.parent);
    }
    fillFrom(*dialog, *track);
    if (dialog->DoModal() != platform::ui::IDOK)
        return false;
    if (named)
        host.SetTrackPlayNow(named->m_playNow != 0);
    // The ID is read now because the original track is replaced below and must not be used after
    // that.
    const std::uint64_t id = track->m_id.GetValue();
    ApplyConfirmedProperties(
        context,
        [&](IPropertyDefaults& defaults) {
            defaults.SetTrackPen(dialog->m_lineStyle, dialog->m_lineWidth, std::int32_t(dialog->m_lineColor));
        },
        [&] {
            context.list.ReplaceSelectedWithChanged(isTrack, [&](skPrimitive& copy) {
                applyTo(static_cast<skTrack&>(copy), *dialog, named);
            });
        });
    if (named) {
        const bool play = named->m_playNow != 0 && host.HasMainFrame();
        // Playing needs a main frame, so without one the tick is stored but nothing starts. The
        // current ID is set before TrackAdded, which is told whether to play.
        if (skTrackIDArray* ids = ITrackDocument::OpenTrackIDs(); ids && play)
            ids->CurrentID = id; // the copy carries the track's ID
        host.TrackAdded(named->m_name, play);
    }
    return true;
}
