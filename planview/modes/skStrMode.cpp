/*
 * Puts a text on the plan in two stages: BeginMode runs the dialog and writes its answers into
 * m_preview, then mouse moves carry the preview's outline until a click or a typed position makes
 * Execute add a copy of it to the list. m_preview lives through all placements, so with continuous
 * input the next dialog opens with the last text and attributes. m_hidden decides whether the
 * outline is drawn; it is set wherever the preview has no valid position. Heights are kept in
 * drawing units in the mode, but unscaled in the dialog and the document's defaults.
 */
#include "planview/modes/skStrMode.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/string/skStringDialog.h"
#include "planview/PlanModes.h"
#include "planview/PlanViewHost.h"
#include "planview/ViewTransform.h"
#include "planview/modes/InputModeCommands.h"
#include "planview/snap/Constraints.h"
#include "planview/snap/SnapList.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "uikit/ComboFillers.h"

TESSARO_IMPLEMENT_DYNAMIC(skStrMode, skMode)

namespace {

constexpr unsigned kPositionCaption = 34419;

// A function-local static exists from its first use, whatever the order in which static objects
// are built. While it is empty, BeginMode runs the real modal dialog.
skStrMode::TextQuestion& textQuestion()
{
    static skStrMode::TextQuestion question;
    return question;
}

// The variable exists only for its initialiser, which registers both makers while static objects
// are built, before a command can ask for the mode.
[[maybe_unused]] const bool strModeRegistered = [] {
    InputModeCommands::SetMaker(InputModeKind::Text, [](CCorbelDoc& document, const InputModeRequest& request) {
        return std::unique_ptr<skMode>(std::make_unique<skStrMode>(&document, request.text));
    });
    // Result code 3 of a mode hands its text over; the document comes with the view at the start.
    PlanModes::SetTextModeFactory([](const QString& text) {
        // The null document leaves m_hasDefaults false, so BeginMode takes the defaults from the
        // attached view instead.
        return std::unique_ptr<skMode>(std::make_unique<skStrMode>(nullptr, text));
    });
    return true;
}();

} // namespace

void skStrMode::SetTextQuestion(TextQuestion question) { textQuestion() = std::move(question); }

skStrMode::skStrMode(CCorbelDoc* document, const QString& text)
{
    m_preview.m_text = text;
    m_preview.m_alignment = kAlignment;
    if (document)
        TakeDefaults(*document);
}

// Text and alignment are left alone, so a text handed to the constructor survives a later call
// from BeginMode. The stored size is multiplied by kDrawingScale here; Execute divides by it when
// it writes the size back.
void skStrMode::TakeDefaults(CCorbelDoc& document)
{
    const TextSettings& t = document.Defaults().m_TextSettings;
    m_height = t.size * skString::kDrawingScale;
    m_preview.m_style = t.attribute;
    m_preview.m_color = std::uint32_t(t.color);
    m_preview.m_fontFace = t.font;
    m_preview.m_layer = document.GetCurrentLayer();
    m_preview.m_angle = t.angle;
    m_preview.m_height = m_height;
    m_hasDefaults = true;
}

// Returns 1 when the dialog is accepted and 0 when it is cancelled; a cancel leaves the preview's
// text and attributes as they were before the dialog. Execute calls it again for the next text of
// a continuous input.
int skStrMode::BeginMode()
{
    if (!m_hasDefaults)
        if (IModeView* view = ViewOf(nullptr); view && view->GetModeDocument())
            TakeDefaults(*view->GetModeDocument());
    skStringDialog dialog;
    dialog.m_text = m_preview.m_text;
    dialog.m_fontFace = m_preview.m_fontFace;
    dialog.m_height = m_height / skString::kDrawingScale;
    dialog.m_italic = (m_preview.m_style & skString::StyleItalic) ? 1 : 0;
    dialog.m_bold = (m_preview.m_style & skString::StyleBold) ? 1 : 0;
    dialog.m_underline = (m_preview.m_style & skString::StyleUnderline) ? 1 : 0;
    dialog.m_angle = m_preview.m_angle;
    dialog.m_color = m_preview.m_color;
    const bool ok = textQuestion() ? textQuestion()(dialog) : dialog.DoModal() == platform::ui::IDOK;
    if (!ok)
        return 0;
    StringHistory::Add(dialog.m_text);
    m_preview.m_text = dialog.m_text;
    m_preview.m_fontFace = dialog.m_fontFace;
    m_height = dialog.m_height * skString::kDrawingScale;
    // The style is rebuilt from the three dialog flags alone, so any other bit the preview's style
    // held is dropped on OK.
    m_preview.m_style = std::uint8_t((dialog.m_italic ? skString::StyleItalic : 0) |
                                     (dialog.m_bold ? skString::StyleBold : 0) |
                                     (dialog.m_underline ? skString::StyleUnderline : 0));
    m_preview.m_angle = dialog.m_angle;
    m_preview.m_color = dialog.m_color;
    m_preview.m_alignment = kAlignment;
    m_preview.SetHeight(m_height);
    // The preview has no position for this text yet; the first mouse move sets one and shows the
    // outline.
    m_hidden = 1;
    return 1;
}

void skStrMode::MoveTo(const skPoint& point)
{
    m_preview.m_x = point.x;
    m_preview.m_y = point.y;
}

// The outline follows the raw pointer. Snapping happens at the click only, so the placed text can
// land a little away from the last outline.
int skStrMode::OnMouseMove(CCorbelView* cview, int, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view)
        return 0;
    MoveTo(view->ClientToModel(x, y));
    m_hidden = 0;
    view->RedrawModeFeedback();
    return 0;
}

int skStrMode::OnLButtonDown(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view)
        return 0;
    // Read anew at each click, so the flags of this very click decide whether another text
    // follows.
    m_continuous = IsContinuousInput(flags);
    const skPoint click = view->ClientToModel(x, y);
    // The preview has to stand at the click before its corners are read, since the snap works on
    // the box at that place.
    MoveTo(click);
    // The text box snaps by its reference points; the anchor follows the box's centre.
    if (skPrimitiveList* list = view->GetModeList()) {
        skString::Corners corners;
        m_preview.GetTextRect(corners);
        // Corners 0 and 2 lie opposite each other, so their midpoint is the centre of a rotated
        // box too.
        skPoint centre((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
        const skPoint before = centre;
        SnapList snap;
        snap.Init(DocumentSnapMode(*view), DocumentSnapFilter(*view));
        SnapToRectPoints(corners, snap, view->GetModeGrid(), *list, centre);
        // Only the shift of the centre is applied to the click. With a click at (100, 100) and a
        // centre snapped from (100, 100) to (112, 95), the anchor becomes (112, 95); without a
        // shift it stays at the click.
        MoveTo(skPoint(click.x + centre.x - before.x, click.y + centre.y - before.y));
    }
    return Place(*view);
}

// The typed position is used exactly, without snapping. A cancelled question returns 0 and the
// mode goes on unchanged.
int skStrMode::OnKeyReturn(CCorbelView* cview, int, int)
{
    IModeView* view = ViewOf(cview);
    skPoint point(0.0, 0.0);
    if (!view || !view->AskPosition(platform::ui::LoadString(kPositionCaption), point))
        return 0;
    MoveTo(point);
    // A typed position counts as continuous input whatever the last click set, so Execute goes on
    // to the next text or back to the measuring mode.
    m_continuous = 1;
    return Place(*view);
}

int skStrMode::Place(IModeView& view)
{
    const int code = Execute(nullptr);
    // Set after Execute and before the redraw, so the outline disappears even when Execute stopped
    // early without placing a text.
    m_hidden = 1;
    view.RedrawModeFeedback();
    PlanViewHost::Get().UpdateStatusBar();
    return code;
}

// Adds a copy of the preview in an edit step and returns the code that tells which mode comes
// next. Without a view, a list or a document it returns 0 and adds nothing.
int skStrMode::Execute(CCorbelView* cview)
{
    IModeView* view = ViewOf(cview);
    skPrimitiveList* list = view ? EditStep(*view) : nullptr;
    CCorbelDoc* document = view ? view->GetModeDocument() : nullptr;
    if (!list || !document)
        return 0;
    auto* text = new skString(m_preview);
    skRect bounds;
    text->CalcBounds(bounds, nullptr);
    text->SetBounds(bounds);
    text->SetBornAtLast(*list);
    list->AddTail(text);

    // The placed text's attributes become the document's defaults, so the next text input starts
    // from them. The layer is not among them.
    TextSettings& defaults = document->Defaults().m_TextSettings;
    defaults.size = m_height / skString::kDrawingScale;
    defaults.angle = m_preview.m_angle;
    defaults.attribute = m_preview.m_style;
    defaults.alignment = kAlignment;
    defaults.color = std::int32_t(m_preview.m_color);
    defaults.font = m_preview.m_fontFace;

    // The old selection is cleared first; the other way round, the new text would lose its
    // selection as well.
    if (!m_continuous) {
        list->DeselectAll(nullptr);
        text->SelectPrimary();
        CommitGesture(*view, false);
        return ModeResult::SelectMode;
    }
    CommitGesture(*view, false);
    // The flag is cleared before the return so that it holds for one text only; a later text is
    // then not mistaken for a measurement.
    if (InputModeCommands::IsMeasuringText()) {
        InputModeCommands::SetMeasuringText(false);
        return InputModeCommands::LastMeasureKind();
    }
    // The text is already committed here, so cancelling the next dialog only ends the input and
    // keeps what was placed.
    return BeginMode() == 1 ? ModeResult::None : ModeResult::SelectMode;
}

// Escape comes here too. The outline is hidden before the redraw, because DrawRubberBand draws
// nothing once m_hidden is set.
int skStrMode::OnRButtonUp(CCorbelView* cview, int, int, int)
{
    m_hidden = 1;
    if (IModeView* view = ViewOf(cview))
        view->RedrawModeFeedback();
    return ModeResult::SelectMode;
}

int skStrMode::OnKeyEscape(CCorbelView* view, int, int) { return OnRButtonUp(view, 0, 0, 0); }

// With the outline already hidden there is nothing to erase, so the redraw is skipped.
void skStrMode::EndMode(CCorbelView* cview)
{
    if (m_hidden)
        return;
    m_hidden = 1;
    if (IModeView* view = ViewOf(cview))
        view->RedrawModeFeedback();
}

// Takes over style, colour and layer only; text, font, height and angle keep what the dialog gave.
void skStrMode::OnInputSettingsChanged(IModelDocument* document, int)
{
    auto* doc = dynamic_cast<CCorbelDoc*>(document);
    if (!doc)
        return;
    m_preview.m_style = doc->Defaults().m_TextSettings.attribute;
    m_preview.m_color = std::uint32_t(doc->Defaults().m_TextSettings.color);
    m_preview.m_layer = doc->GetCurrentLayer();
    if (IModeView* view = ViewOf(nullptr); view && !m_hidden)
        view->RedrawModeFeedback();
}

void skStrMode::GetGuideTexts(QString& first, QString& second)
{
    first = platform::ui::LoadString(38158);
    second.clear();
}

void skStrMode::DrawRubberBand(const ::ViewTransform& view, DC& dc)
{
    if (m_hidden)
        return;
    skString::Corners corners;
    m_preview.GetTextRect(corners);
    platform::gdi::Point outline[5];
    for (int i = 0; i < 4; ++i)
        outline[i] = WorldToDevicePoint(corners[std::size_t(i)], view);
    // The fifth point repeats the first to close the outline, as Polyline does not close a figure
    // itself.
    outline[4] = outline[0];
    // With this raster operation a second drawing of the same outline restores the pixels beneath,
    // which is why the Xor variant can share this method. The old pen and operation are put back
    // for the next user of the DC.
    const int oldRop = dc.SetROP2(platform::gdi::R2_NOTXORPEN);
    const platform::gdi::Pen oldPen = dc.SelectPen(platform::gdi::Pen::Create(platform::gdi::PS_SOLID, 0, m_preview.m_color));
    dc.Polyline(outline, 5);
    dc.SelectPen(oldPen);
    dc.SetROP2(oldRop);
}
