/*
 * Ties the line and wire buttons, the style list and the colour picker to one pen. InitPalette
 * swaps the template's controls for these; until it has run, the members are null and the other
 * methods skip them. Edits flow through ApplyPen, which changes the selected lines and wires or,
 * with nothing selected, the stored pen of the kind PenKind gives. RedrawPalette carries the same
 * choice the other way, from selection or stored pen to the controls.
 */
#include "palettes/WiringPalettes.h"

#include "palettes/PaletteHost.h"
#include "palettes/skModeButton.h"

#include "document/CCorbelDoc.h"
#include "elements/polyline/skPolyline.h"
#include "elements/linepainter/LineStyleCombos.h"
#include "uikit/ColorPicker.h"

CLineStyleCB* skThumbAndLinePalette::GetStyleList() const
{
    // Null also while the template's own control still stands under this id, which is how
    // InitPalette tells that the list has yet to be installed.
    return dynamic_cast<CLineStyleCB*>(GetDlgItem(kStyleList));
}

void skThumbAndLinePalette::InitPalette()
{
    unsigned ltext = 0, string = 0;
    int key = 0;
    CaptionOf(ltext, string, key);
    // A zero ltext means this palette has no caption to make.
    if (ltext && !m_caption)
        m_caption = MakeCaption(ltext, string, key, 2, 14, QPoint(11, 47));

    const std::pair<unsigned, skModeButton**> buttons[] = {{kLineButton, &m_lineButton}, {kWireButton, &m_wireButton}};
    for (const auto& [id, member] : buttons) {
        QWidget* old = GetDlgItem(id);
        // The member is set only after a successful swap, so a repeated call skips finished
        // buttons and tries the failed ones again.
        if (!old || *member)
            continue;
        auto* button = new skModeButton(this);
        button->setText(old->property("text").toString());
        if (!ReplaceDlgItem(id, button)) {
            delete button;
            continue;
        }
        const int wireKind = id == kLineButton ? 0 : 1;
        // Two numberings meet here: the line button starts input with kind 0 and looks pressed
        // while input kind 3 runs; for the wire button these are 1 and 6.
        const int inputKind = wireKind == 0 ? 3 : 6;
        button->SetPressedWhile([inputKind] { return PaletteServices::Get().IsWireInputCurrent(inputKind); });
        MapNotify(id, platform::ui::Notify::Clicked, [this, wireKind] { OnToolButton(wireKind); });
        *member = button;
    }
    if (m_lineButton)
        m_lineButton->LoadBitmapSet(721, 724, 0, 723, 722);
    if (m_wireButton)
        m_wireButton->LoadBitmapSet(725, 715, 0, 727, 726);
    if (!m_colorButton && GetDlgItem(kColorButton)) {
        m_colorButton = new CColorPicker(this);
        if (ReplaceDlgItem(kColorButton, m_colorButton))
            MapNotify(kColorButton, platform::ui::Notify::ColorChosen, [this] { OnColorChanged(m_colorButton->GetColor()); });
        else
            m_colorButton = nullptr;
    }
    // The lines always have a style: the list leaves out "なし".
    if (!GetStyleList() && GetDlgItem(kStyleList)) {
        if (CLineStyleCB* list = InstallLineStyleCombo(*this, kStyleList, CLineStyleCB::kNoNoneMode)) {
            // Comes before the handler is mapped, so this initial setting does not reach
            // OnStyleChanged as if the user had chosen it.
            list->SetStyle(-1, -1);
            MapNotify(kStyleList, platform::ui::Notify::SelChange, [this] { OnStyleChanged(); });
        }
    }
    skThumbnailPalette::InitPalette();
}

bool skThumbAndLinePalette::SetLinePen(bool styleFlag, int style, bool widthFlag, int width, bool colorFlag,
                                       std::uint32_t color)
{
    WiringKind kind;
    if (!PenKind(kind) || !GetDocument())
        return false;
    WiringPen pen;
    // The stored pen is read first and only the flagged parts are overwritten; a colour change
    // alone thus keeps style and width. Style and width are stored in 8 bits, so they must lie
    // within 0 to 255.
    Services().GetWiringPen(kind, pen);
    if (styleFlag)
        pen.style = std::uint8_t(style);
    if (widthFlag)
        pen.width = std::uint8_t(width);
    if (colorFlag)
        pen.color = color;
    return Services().SetWiringPen(kind, pen);
}

void skThumbAndLinePalette::GetLinePen(int& style, int& width, std::uint32_t& color) const
{
    // Cleared up front, so callers get zeros rather than leftovers when there is no document, no
    // kind or no stored pen.
    style = width = 0;
    color = 0;
    WiringKind kind;
    WiringPen pen;
    if (!PenKind(kind) || !GetDocument() || !Services().GetWiringPen(kind, pen))
        return;
    style = pen.style;
    width = pen.width;
    color = pen.color;
}

void skThumbAndLinePalette::ApplyPen(bool styleFlag, int style, bool widthFlag, int width, bool colorFlag,
                                     std::uint32_t color)
{
    CCorbelDoc* doc = GetDocument();
    skPrimitiveList* list = doc ? doc->GetPrimitiveList() : nullptr;
    if (!list)
        return;
    // The code treats the status as follows: 3 means nothing is selected and the stored pen
    // changes, 2 stops everything, and the remaining values go on to edit the selection.
    int status = 3;
    list->FindSelectedOfKind(kLineOrWire, status);
    if (status == 2)
        return;  // something else is selected: nothing at all
    if (status == 3) {
        SetLinePen(styleFlag, style, widthFlag, width, colorFlag, color);
        WiringPen pen;
        int s = 0, w = 0;
        // Only the flagged parts came in, but the input mode needs a whole pen, so the pen just
        // stored is read back in full.
        GetLinePen(s, w, pen.color);
        pen.style = std::uint8_t(s);
        pen.width = std::uint8_t(w);
        Services().SetInputModePen(pen);
        return;
    }
    // One undo step for the selected lines and wires: each is replaced by a copy with the pen.
    list->NextStep();
    // Gathered first and replaced afterwards, so that the walk over the members is finished before
    // ReplacePrimitive changes the list.
    std::vector<skPolyline*> selected;
    for (skPrimitive* object : list->GetAliveMembers())
        if (auto* line = dynamic_cast<skPolyline*>(object); line && line->IsSelected() && (line->GetKindMask() & kLineOrWire))
            selected.push_back(line);
    for (skPolyline* old : selected) {
        // The clone brings along every property of the old object, so parts without a flag keep
        // their values even when the selected lines differ from each other.
        auto* copy = static_cast<skPolyline*>(old->Clone());
        if (styleFlag)
            copy->m_lineStyle = std::uint8_t(style);
        if (widthFlag)
            copy->m_lineWidth = std::uint8_t(width);
        if (colorFlag)
            copy->m_lineColor = color;
        doc->ReplacePrimitive(*old, copy);
    }
    doc->SetModifiedFlag(true);
    Services().UpdateAllViews();
}

void skThumbAndLinePalette::OnStyleChanged()
{
    const CLineStyleCB* list = GetStyleList();
    int style = 0, width = 0;
    if (!list || !GetDocument() || !list->GetStyle(style, width))
        return;
    // Style and width go together because one list entry holds both; the colour flag stays off, so
    // the lines keep their colours.
    ApplyPen(true, style, true, width, false, 0);
}

void skThumbAndLinePalette::OnColorChanged(std::uint32_t color)
{
    ApplyPen(false, 0, false, 0, true, color);
}

void skThumbAndLinePalette::OnToolButton(int wireKind)
{
    if (!GetDocument())
        return;
    WiringPen pen;
    int style = 0, width = 0;
    GetLinePen(style, width, pen.color);
    pen.style = std::uint8_t(style);
    pen.width = std::uint8_t(width);
    // The input starts with a complete pen. The redraw must follow it, since the buttons' pressed
    // state asks which input is running.
    Services().StartWireInput(wireKind, pen);
    RedrawPalette();
    m_host.FocusMainWindow();
}

void skThumbAndLinePalette::RedrawPalette()
{
    for (skModeButton* button : {m_lineButton, m_wireButton})
        if (button)
            button->update();
    CCorbelDoc* doc = GetDocument();
    skPrimitiveList* list = doc ? doc->GetPrimitiveList() : nullptr;
    if (!list)
        return;
    CLineStyleCB* styles = GetStyleList();
    int status = 3;
    skPrimitive* found = list->FindSelectedOfKind(kLineOrWire, status);
    // These defaults remain when the status is neither 0 nor 3, or the object found is no
    // polyline: the list then gets -1 for both and the picker the automatic colour.
    int style = -1, width = -1;
    std::uint32_t color = kAutomaticColor;
    if (status == 0) {
        if (auto* line = dynamic_cast<skPolyline*>(found)) {
            style = line->m_lineStyle;
            width = line->m_lineWidth;
            color = line->m_lineColor;
        }
    } else if (status == 3) {
        GetLinePen(style, width, color);
    }
    if (styles) {
        // Without the blocker, showing a pen could raise the list's change signal and lead through
        // OnStyleChanged to an edit of the very selection being shown.
        const QSignalBlocker block(styles);
        styles->SetStyle(style, width);
    }
    if (m_colorButton)
        m_colorButton->SetColor(color);
}

void skThumbAndLinePalette::LayoutControls()
{
    auto place = [this](unsigned id, int x, int y, int w, int h) {
        if (QWidget* control = GetDlgItem(id))
            control->setGeometry(x, y, w, h);
    };
    place(kLineButton, 18, 77, 212, 26);
    place(kWireButton, 18, 107, 212, 26);
    place(kStyleList, 46, 140, 70, 21);
    place(kColorButton, 159, 140, 70, 21);
    const QWidget* background = GetDlgItem(kBackgroundPicture);
    // Without a background picture a width of 249 and a height of 0 stand in, so the folder
    // controls get 249 - 22 = 227 and 0 + 300 = 300.
    const QRect r = background ? background->geometry() : QRect(0, 0, 249, 0);
    PlaceFolderControls(11, 177, 25, r.width() - 22, r.height() + 300, 252, 282);
}
