#include "palettes/WiringPalettes.h"

#include "palettes/PaletteHost.h"
#include "palettes/skModeButton.h"

#include "document/CCorbelDoc.h"
#include "elements/polyline/skPolyline.h"
#include "uikit/ColorPicker.h"

#include <QComboBox>

namespace {

// The entries of the line-style list: the five dash styles at the thinnest width ("なし" is
// left out), then solid lines of the wider width classes.
struct StyleEntry
{
    int style, width;
    const char16_t* text;
};
constexpr StyleEntry kStyleEntries[] = {
    {0, 0, u"実線"}, {1, 0, u"破線"}, {2, 0, u"点線"}, {3, 0, u"一点鎖線"}, {4, 0, u"二点鎖線"},
    {0, 2, u"実線 2"}, {0, 3, u"実線 3"}, {0, 4, u"実線 4"}, {0, 5, u"実線 5"}, {0, 6, u"実線 6"},
};

int EntryOf(int style, int width)
{
    for (int i = 0; i < int(std::size(kStyleEntries)); ++i)
        if (kStyleEntries[i].style == style && kStyleEntries[i].width == width)
            return i;
    return -1;
}

} // namespace

std::pair<int, int> skThumbAndLinePalette::StyleOfEntry(int index)
{
    if (index < 0 || index >= int(std::size(kStyleEntries)))
        return {-1, -1};
    return {kStyleEntries[index].style, kStyleEntries[index].width};
}

QComboBox* skThumbAndLinePalette::GetStyleList() const
{
    return qobject_cast<QComboBox*>(GetDlgItem(kStyleList));
}

void skThumbAndLinePalette::InitPalette()
{
    unsigned ltext = 0, string = 0;
    int key = 0;
    CaptionOf(ltext, string, key);
    if (ltext && !m_caption)
        m_caption = MakeCaption(ltext, string, key, 2, 14, QPoint(11, 47));

    const std::pair<unsigned, skModeButton**> buttons[] = {{kLineButton, &m_lineButton}, {kWireButton, &m_wireButton}};
    for (const auto& [id, member] : buttons) {
        QWidget* old = GetDlgItem(id);
        if (!old || *member)
            continue;
        auto* button = new skModeButton(this);
        button->setText(old->property("text").toString());
        if (!ReplaceDlgItem(id, button)) {
            delete button;
            continue;
        }
        const int wireKind = id == kLineButton ? 0 : 1;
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
            MapNotify(kColorButton, platform::ui::Notify::Clicked, [this] { OnColorChanged(m_colorButton->GetColor()); });
        else
            m_colorButton = nullptr;
    }
    if (QComboBox* list = GetStyleList()) {
        const QSignalBlocker block(list);
        list->clear();
        for (const StyleEntry& entry : kStyleEntries)
            list->addItem(QString::fromUtf16(entry.text));
        list->setCurrentIndex(-1);
        connect(list, qOverload<int>(&QComboBox::activated), this, &skThumbAndLinePalette::OnStyleChanged);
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
    int status = 3;
    list->FindSelectedOfKind(kLineOrWire, status);
    if (status == 2)
        return;  // something else is selected: nothing at all
    if (status == 3) {
        SetLinePen(styleFlag, style, widthFlag, width, colorFlag, color);
        WiringPen pen;
        int s = 0, w = 0;
        GetLinePen(s, w, pen.color);
        pen.style = std::uint8_t(s);
        pen.width = std::uint8_t(w);
        Services().SetInputModePen(pen);
        return;
    }
    // One undo step for the selected lines and wires: each is replaced by a copy with the pen.
    list->NextStep();
    std::vector<skPolyline*> selected;
    for (skPrimitive* object : list->GetAliveMembers())
        if (auto* line = dynamic_cast<skPolyline*>(object); line && line->IsSelected() && (line->GetKindMask() & kLineOrWire))
            selected.push_back(line);
    for (skPolyline* old : selected) {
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
    const QComboBox* list = GetStyleList();
    if (!list || !GetDocument())
        return;
    const auto [style, width] = StyleOfEntry(list->currentIndex());
    if (style < 0)
        return;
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
    QComboBox* styles = GetStyleList();
    int status = 3;
    skPrimitive* found = list->FindSelectedOfKind(kLineOrWire, status);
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
        const QSignalBlocker block(styles);
        styles->setCurrentIndex(style < 0 ? -1 : EntryOf(style, width));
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
    const QRect r = background ? background->geometry() : QRect(0, 0, 249, 0);
    PlaceFolderControls(11, 177, 25, r.width() - 22, r.height() + 300, 252, 282);
}
