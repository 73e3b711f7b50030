/*
 * Keeps a fill colour and a text colour, paints them as a button with a drop-down arrow, and lets
 * the user change the one that m_mode selects. A click opens CColorPopup with three callbacks,
 * which come back as OnHighlighted, OnAccepted or OnCancelled and leave as signals. SetColor
 * stores the colours on each of these paths. m_popup stays set from opening until the accepted or
 * cancelled callback clears it, and meanwhile the arrow looks pressed. The functions at the end
 * put a picker into a dialog and exchange its colour with a variable.
 */
#include "uikit/ColorPicker.h"

#include "platform/gdi/Color.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Strings.h"
#include "uikit/ColorPopup.h"

#include <QPainter>
#include <QStyleOption>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// The system's edge width, in pixels.
constexpr int kEdge = 2;

} // namespace

CColorPicker::CColorPicker(QWidget* parent)
    : ColorButton(parent), m_moreText(platform::ui::LoadString(38190)) // "その他の色..."
{
    connect(this, &QPushButton::clicked, this, [this] { OpenPopup(); });
}

void CColorPicker::SetColor(std::uint32_t color)
{
    // kAutomatic survives only with an automatic text to show for it. Without one the mask turns
    // 0xFF000000 into 0, which is black.
    if (color != kAutomatic || m_automaticText.isEmpty())
        color &= 0xFFFFFF;
    (m_mode == kTextColorMode ? m_textColor : m_fillColor) = color;
    update();
}

void CColorPicker::SetAutomaticText(const QString& text)
{
    m_automaticText = text;
    // Stores the edited colour again under the new text: clearing the text turns a stored
    // kAutomatic into black.
    SetColor(GetColor());
}

void CColorPicker::CreateTextFont(int height)
{
    QFont textFont(platform::ui::LoadString(33355)); // "ＭＳ Ｐゴシック"
    // QFont needs a pixel size above zero, so zero or a negative height becomes 1.
    textFont.setPixelSize(std::max(1, height));
    setFont(textFont);
}

int CColorPicker::ArrowSize() const
{
    return std::max(5 * kEdge, 17);
}

void CColorPicker::FitToArrow()
{
    const int s = ArrowSize();
    // With an arrow size of 17 and an edge of 2 this gives a height of 21 and a width of at least
    // 38.
    resize(std::max(width(), 2 * (kEdge + s)), s + 2 * kEdge);
}

void CColorPicker::OpenPopup()
{
    // One popup at a time: m_popup also stays set while the popup's colour dialog is running.
    if (m_popup)
        return;
    CColorPopup::Sink sink;
    sink.highlighted = [this](std::uint32_t color) { OnHighlighted(color); };
    sink.accepted = [this](std::uint32_t color) { OnAccepted(color); };
    sink.cancelled = [this](std::uint32_t color) { OnCancelled(color); };
    const std::uint32_t color = GetColor();
    // The popup deletes itself on closing, so m_popup is just a reference and must not be deleted
    // here.
    m_popup = new CColorPopup(color, this, std::move(sink), m_automaticText, m_moreText,
                              mapToGlobal(rect().bottomLeft()));
    m_popup->show();
    m_popup->setFocus();
    update();
    emit popupOpened(color);
}

void CColorPicker::OnAccepted(std::uint32_t color)
{
    // Cleared before the signals, so that a slot finds no open popup and can open a new one.
    m_popup = nullptr;
    const std::uint32_t before = GetColor();
    SetColor(color);
    emit popupClosed(color);
    emit colorChosen(color);
    // With track selection the highlighted colour is usually stored already, and no second report
    // is sent. A colour from the colour dialog normally differs and is reported here.
    if (color != before)
        emit colorHighlighted(color);
}

void CColorPicker::OnCancelled(std::uint32_t color)
{
    m_popup = nullptr;
    // Undoes what track selection stored while the popup was open; the popup passes back its
    // initial colour.
    SetColor(color);
    emit popupClosed(color);
    emit popupCancelled(color);
}

void CColorPicker::OnHighlighted(std::uint32_t color)
{
    if (m_trackSelection)
        SetColor(color);
    emit colorHighlighted(color);
}

void CColorPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect item = rect();
    const int s = ArrowSize();
    // QRect corners are inclusive, hence the + 1: the arrow is exactly ArrowSize() pixels wide.
    const QRect arrow(QPoint(item.right() - s - kEdge + 1, item.top() + kEdge),
                      QPoint(item.right() - kEdge, item.bottom() - kEdge));
    const bool pressed = m_popup != nullptr || isDown();

    QStyleOption option;
    option.initFrom(this);
    option.rect = arrow;
    qDrawShadePanel(&painter, arrow, palette(), pressed, 1, &palette().brush(QPalette::Button));
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);

    qDrawShadePanel(&painter, item, palette(), true, kEdge);
    const QRect box(QPoint(item.left() + kEdge, item.top() + kEdge),
                    QPoint(arrow.left() - 1, item.bottom() - kEdge));
    const bool automatic = m_fillColor == kAutomatic;
    // The box shows the fill colour even in text colour mode; the text colour appears only in the
    // automatic text.
    painter.fillRect(box, !isEnabled() || automatic ? QColor(Qt::white) : platform::gdi::ToQColor(m_fillColor));
    if (automatic && !m_automaticText.isEmpty()) {
        const int flags = Qt::AlignCenter | Qt::TextSingleLine;
        if (!isEnabled()) {
            // Disabled text looks engraved: a light copy one pixel down and right, then the dark
            // text over it.
            painter.setPen(palette().color(QPalette::Light));
            painter.drawText(box.translated(1, 1), flags, m_automaticText);
            painter.setPen(palette().color(QPalette::Dark));
        } else {
            painter.setPen(m_textColor == kAutomatic ? QColor(Qt::black) : platform::gdi::ToQColor(m_textColor));
        }
        painter.drawText(box, flags, m_automaticText);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = box.adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

CColorPicker* InstallColorPicker(CDialog& dialog, unsigned id)
{
    auto* picker = new CColorPicker;
    if (dialog.ReplaceDlgItem(id, picker)) {
        picker->FitToArrow();
        return picker;
    }
    // The dialog did not take the picker, so it is still owned here.
    delete picker;
    return nullptr;
}

void DDX_ColorPicker(CDataExchange* pDX, CColorPicker* picker, std::uint32_t& color)
{
    if (!picker)
        return;
    if (pDX->m_bSaveAndValidate)
        color = picker->GetColor();
    else
        picker->SetColor(color);
}
