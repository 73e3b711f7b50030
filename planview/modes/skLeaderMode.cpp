/*
 * Finishes a run of points by asking for the text and look of a leader and then building it along
 * those points. ExecuteInput fills the dialog from the document's leader defaults and, once
 * accepted, writes the answers both to a prototype kept by the mode and back to the defaults. The
 * new leader is a copy of the prototype that receives the points of the input polyline. Gathering
 * the points is left to the base class.
 */
#include "planview/modes/skLeaderMode.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/leader/skSingleLeaderChangeDialog.h"
#include "elements/polyline/skPolyline.h"
#include "planview/modes/InputModeCommands.h"

#include "platform/ui/MessageBox.h"
#include "uikit/ComboFillers.h"

TESSARO_IMPLEMENT_DYNAMIC(skLeaderMode, skPLMode)

namespace {

// A static inside the function is built on first use, so the question can be set or read whatever
// the order of static initialisation.
skLeaderMode::LeaderQuestion& leaderQuestion()
{
    static skLeaderMode::LeaderQuestion question;
    return question;
}

[[maybe_unused]] const bool leaderModeRegistered = [] {
    InputModeCommands::SetMaker(InputModeKind::Leader, [](CCorbelDoc& document, const InputModeRequest&) {
        return std::unique_ptr<skMode>(std::make_unique<skLeaderMode>(document));
    });
    return true;
}();

// Packs the three flags as italic 1, bold 2 and underline 4, so italic with underline gives 5.
// ExecuteInput unpacks the same bits, and both places must change together.
constexpr std::uint8_t styleBits(const skSingleLeaderChangeDialog& d)
{
    return std::uint8_t((d.m_italic ? 1 : 0) | (d.m_bold ? 2 : 0) | (d.m_underline ? 4 : 0));
}

// The stored text size is multiplied by kDrawingScale for the leader, while the defaults and the
// dialog keep the unscaled value.
skLeader prototypeOf(CCorbelDoc& document)
{
    const LeaderSettings& l = document.Defaults().m_LeaderSettings;
    return skLeader(document.GetCurrentLayer(), 0, l.style, l.width, COLORREF(l.lineColor), QString(), l.font,
                    l.attribute, std::uint32_t(l.textColor), l.lineEndStyle, l.textSize * skLeader::kDrawingScale,
                    l.extension, l.lineEndSize);
}

} // namespace

void skLeaderMode::SetLeaderQuestion(LeaderQuestion question) { leaderQuestion() = std::move(question); }

// The base class gets the leader's own style, width and colour, so the input polyline carries the
// same line attributes as the prototype.
skLeaderMode::skLeaderMode(CCorbelDoc& document)
    : skPLMode(RunOfPoints, document.GetCurrentLayer(), 0, document.Defaults().m_LeaderSettings.style,
               document.Defaults().m_LeaderSettings.width,
               platform::gdi::COLORREF(document.Defaults().m_LeaderSettings.lineColor)),
      m_prototype(prototypeOf(document))
{
}

int skLeaderMode::ExecuteInput(IModeView& view)
{
    CCorbelDoc* document = view.GetModeDocument();
    if (!document)
        return 0;
    LeaderSettings& defaults = document->Defaults().m_LeaderSettings;
    skSingleLeaderChangeDialog dialog;
    dialog.m_lineStyle = defaults.style;
    dialog.m_lineWidth = defaults.width;
    dialog.m_lineColor = std::uint32_t(defaults.lineColor);
    dialog.m_fontFace = defaults.font;
    dialog.m_size = defaults.textSize;
    dialog.m_textColor = std::uint32_t(defaults.textColor);
    // The reverse of styleBits: a stored 5 sets italic and underline and leaves bold off.
    dialog.m_italic = defaults.attribute & 1;
    dialog.m_bold = (defaults.attribute >> 1) & 1;
    dialog.m_underline = (defaults.attribute >> 2) & 1;
    dialog.m_textFloat = defaults.extension;
    dialog.m_startShape = defaults.lineEndStyle;
    dialog.m_startSize = defaults.lineEndSize;
    // A question that has been set replaces the modal dialog and must fill in the same fields; its
    // result counts as OK or cancel.
    const bool ok = leaderQuestion() ? leaderQuestion()(dialog) : dialog.DoModal() == platform::ui::IDOK;
    if (!ok) {
        // On cancel the points are dropped and the plan is redrawn, which removes the input from
        // the screen. The defaults are still untouched here.
        if (PointCount() > 0) {
            ClearInput();
            view.RedrawWholePlan();
        }
        return ModeResult::SelectMode;
    }
    StringHistory::Add(dialog.m_text);
    // Prototype and defaults are updated before the edit step is requested, so the choices are
    // kept even if no step can be opened.
    m_prototype.m_text = dialog.m_text;
    m_prototype.m_fontFace = dialog.m_fontFace;
    m_prototype.m_textHeight = dialog.m_size * skLeader::kDrawingScale;
    m_prototype.m_textStyle = styleBits(dialog);
    m_prototype.m_textColor = dialog.m_textColor;
    m_prototype.m_lineStyle = dialog.m_lineStyle;
    m_prototype.m_lineColor = COLORREF(dialog.m_lineColor);
    m_prototype.m_lineWidth = dialog.m_lineWidth;
    m_prototype.m_stringDistance = dialog.m_textFloat;
    m_prototype.m_leaderEndStyle = dialog.m_startShape;
    m_prototype.m_leaderEndSize = dialog.m_startSize;
    defaults.font = dialog.m_fontFace;
    // The defaults take the size as entered; storing the scaled height would enlarge it again for
    // every further leader.
    defaults.textSize = dialog.m_size;
    defaults.attribute = m_prototype.m_textStyle;
    defaults.textColor = std::int32_t(dialog.m_textColor);
    defaults.style = dialog.m_lineStyle;
    defaults.lineColor = std::int32_t(dialog.m_lineColor);
    defaults.width = dialog.m_lineWidth;
    defaults.extension = dialog.m_textFloat;
    defaults.lineEndStyle = dialog.m_startShape;
    defaults.lineEndSize = dialog.m_startSize;

    skPrimitiveList* list = EditStep(view);
    if (!list)
        return 0;
    // The points are added to the copy and not to the prototype, so the next leader does not start
    // with old points.
    auto* leader = new skLeader(m_prototype);
    // The layer comes from the input polyline, since the prototype's layer was set when the mode
    // was built.
    leader->m_layer = InputPolyline().m_layer;
    for (const skPoint& point : InputPolyline().m_points)
        leader->AddPoint(point);
    // The text is laid out once all points are in, and before the bounds are calculated, so that
    // they are taken from the finished leader.
    leader->LayoutText(true);
    skRect bounds;
    leader->CalcBounds(bounds, nullptr);
    leader->SetBounds(bounds);
    leader->SetBornAtLast(*list);
    list->AddTail(leader);
    if (!m_continuous) {
        // Deselecting must come before SelectPrimary, or it would clear the new leader's selection
        // too.
        list->DeselectAll(nullptr);
        leader->SelectPrimary();
    }
    CommitGesture(view, false);
    return m_continuous ? ModeResult::None : ModeResult::SelectMode;
}
