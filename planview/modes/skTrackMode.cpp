/*
 * Turns a clicked run of points into a walk-through track. BeginMode clears the way for it,
 * removing the current track if only one is allowed, and switches snapping off; the base class
 * collects the points; ExecuteInput asks for the attributes, adds the track and reports it to the
 * host. The document's snap mode is shared with the rest of the program, so it is saved at the
 * start and given back by RestoreSnap, both after a track is added and in EndMode.
 */
#include "planview/modes/skTrackMode.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/track/skTrack.h"
#include "elements/track/skTrackChangeDialogs.h"
#include "planview/PlanViewHost.h"
#include "planview/commands/ViewPointCommands.h"
#include "planview/snap/SnapList.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

TESSARO_IMPLEMENT_DYNAMIC(skTrackMode, skInputLineMode)

namespace {

constexpr unsigned kReplaceTrack = 38450;
constexpr unsigned kSingleTrackName = 38199; // "ウォークスルー"
constexpr int kTrackPen = 2;

skTrackMode::TrackQuestion& trackQuestion()
{
    static skTrackMode::TrackQuestion q;
    return q;
}

// An installed question replaces the modal run; otherwise OK is the only answer that counts as
// consent.
bool ask(skSingleTrackChangeDialog& dialog)
{
    return trackQuestion() ? trackQuestion()(dialog) : dialog.DoModal() == platform::ui::IDOK;
}

[[maybe_unused]] const bool trackModeRegistered = [] {
    ViewPointCommands::SetModeMaker(ViewPointCommands::ModeKind::Track,
                                    [](CCorbelDoc& document, const ViewPointCommands::ModeRequest& request) {
                                        return std::unique_ptr<skMode>(std::make_unique<skTrackMode>(
                                            document, request.lineStyle, request.lineWidth, request.lineColor,
                                            request.layer));
                                    });
    return true;
}();

} // namespace

void skTrackMode::SetTrackQuestion(TrackQuestion q) { trackQuestion() = std::move(q); }

// Pen and layer are set on the input polyline because ExecuteInput later builds the track from
// that polyline.
skTrackMode::skTrackMode(CCorbelDoc& document, std::uint8_t style, std::uint8_t width, platform::gdi::COLORREF color,
                         std::int32_t layer)
    : skInputLineMode(RunOfPoints, document), m_document(document)
{
    SetInputPen(style, width, color);
    InputPolyline().m_layer = layer;
}

// Returns 0 when the base refuses or the user keeps the existing track; both happen before the
// snap mode is touched, so a refused start leaves it as it was.
int skTrackMode::BeginMode()
{
    if (skInputLineMode::BeginMode() != 1)
        return 0;
    IPlanViewHost& host = PlanViewHost::Get();
    skPrimitiveList& list = *m_document.GetPrimitiveList();
    if (host.GetTrackSettings().multiple == 0)
        if (skPrimitive* current = list.GetCurrentTrack()) {
            if (AfxMessageBox(platform::ui::LoadString(kReplaceTrack), platform::ui::MB_YESNO) != platform::ui::IDYES)
                return 0;
            // The step is opened first so that the deletion belongs to it. The old track goes now,
            // before any point of the new one is clicked, and so in a step apart from the new
            // track's.
            list.NextStep();
            current->MarkDeleted(list);
            m_document.SetModifiedFlag(true);
            m_document.RefreshViews();
        }
    // Saved only after the last refusal above. Snapping is then switched off twice: in the
    // document, which the bars show, and in this mode's own copy.
    m_savedSnapMode = m_document.State().defaults.m_nSnapMode;
    m_document.State().defaults.m_nSnapMode = SnapMode::None;
    m_snapMode = SnapMode::None;
    host.UpdateAllBars(false);
    return 1;
}

// Can run twice for one input, from ExecuteInput and then EndMode. If the saved mode was a real
// snap, the second call finds it back in place and returns at once.
void skTrackMode::RestoreSnap()
{
    // A snap mode the user chose meanwhile stays.
    if (m_document.State().defaults.m_nSnapMode != SnapMode::None)
        return;
    m_document.State().defaults.m_nSnapMode = m_savedSnapMode;
    PlanViewHost::Get().UpdateAllBars(false);
}

void skTrackMode::EndMode(CCorbelView* view)
{
    RestoreSnap();
    skInputLineMode::EndMode(view);
}

int skTrackMode::ExecuteInput(IModeView& view)
{
    IPlanViewHost& host = PlanViewHost::Get();
    const TrackInputSettings settings = host.GetTrackSettings();
    auto track = std::make_unique<skTrack>(InputPolyline());
    // Null for a run without view points; the dialog then starts from the track's standard eye
    // height and view angle.
    const sk3DViewPoint* first = track->ViewPoints.GetSize() > 0 ? &track->ViewPoints.GetAt(0) : nullptr;
    std::unique_ptr<skSingleTrackChangeDialog> dialog;
    // A second pointer to the dialog that the unique_ptr owns, null with a single track; the code
    // below uses it to tell the two cases apart.
    skSingleTrackChangeDialog2* named = nullptr;
    if (settings.multiple) {
        auto second = std::make_unique<skSingleTrackChangeDialog2>(settings.dialogTitle, settings.nameLabel);
        second->m_playNow = settings.playNow;
        named = second.get();
        dialog = std::move(second);
    } else {
        dialog = std::make_unique<skSingleTrackChangeDialog>();
    }
    dialog->m_lineStyle = track->m_lineStyle;
    dialog->m_lineWidth = track->m_lineWidth;
    dialog->m_lineColor = std::uint32_t(track->m_lineColor);
    dialog->m_eyeHeight = first ? first->Eye[2] : skTrack::kEyeHeight;
    dialog->m_viewAngle = first ? first->ViewAngle : skTrack::kViewAngle;
    // Nothing in the layout or the line settings has changed yet, so a cancel only drops the
    // clicked points; the unique_ptr frees the track.
    if (!ask(*dialog)) {
        ClearInput();
        view.RedrawWholePlan();
        return ModeResult::SelectMode;
    }
    // The accepted pen goes to the track and also into the document's track slot, where it stays
    // as the setting for later tracks.
    LineSettings& pens = m_document.Defaults().m_LineSettings;
    track->m_lineStyle = pens.style[kTrackPen] = dialog->m_lineStyle;
    track->m_lineWidth = pens.width[kTrackPen] = dialog->m_lineWidth;
    track->m_lineColor = platform::gdi::COLORREF(dialog->m_lineColor);
    pens.color[kTrackPen] = std::int32_t(dialog->m_lineColor);
    // A single track is always played at once; with several, the dialog's choice decides and is
    // remembered by the host.
    const bool playNow = !named || named->m_playNow != 0;
    if (named) {
        track->Name = named->m_name;
        host.SetTrackPlayNow(named->m_playNow != 0);
    }
    // One height and one angle apply to the whole walk. Zeroing the vertical part of the direction
    // makes each camera look level.
    for (int i = 0; i < track->ViewPoints.GetSize(); ++i) {
        sk3DViewPoint& camera = track->ViewPoints.GetAt(i);
        camera.Eye[2] = dialog->m_eyeHeight;
        camera.ViewAngle = dialog->m_viewAngle;
        camera.Direction[2] = 0.0;
    }

    // The edit step is opened only after the dialog, so a cancel leaves no empty step behind.
    skPrimitiveList* list = EditStep(view);
    if (!list)
        return ModeResult::SelectMode;
    // The unique_ptr gives the track up here, after the last early return, as the list is about to
    // hold it.
    skTrack* added = track.release();
    skRect bounds;
    added->CalcBounds(bounds, nullptr);
    added->SetBounds(bounds);
    added->SetBornAtLast(*list);
    list->AddTail(added);
    // The ID is recorded only where several tracks are allowed. The current one changes only if
    // the new track is to be played, so otherwise the former choice stays.
    if (settings.multiple) {
        skTrackIDArray& ids = m_document.GetTrackIDs();
        ids.IDs.push_back(added->m_id.GetValue());
        if (playNow)
            ids.CurrentID = added->m_id.GetValue();
    }
    // Snapping returns before the commit and the host's call, so both already see the user's own
    // snap mode.
    RestoreSnap();
    list->DeselectAll(nullptr);
    added->SelectPrimary();
    CommitGesture(view, false);
    host.TrackAdded(settings.multiple ? added->Name : platform::ui::LoadString(kSingleTrackName), playNow);
    return ModeResult::SelectMode;
}
