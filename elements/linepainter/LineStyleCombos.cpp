/*
 * Fills two combo boxes whose entries and closed field are painted as line samples instead of
 * text. An entry's user data carries its meaning, so painting, reading and selecting go through
 * that number rather than the row. One sample function per box serves both the list delegate and
 * the closed control. A dialog first swaps a box in with an install function, then passes the
 * returned pointer to the matching DDX function, whose direction m_bSaveAndValidate decides.
 */
#include "elements/linepainter/LineStyleCombos.h"

#include "elements/linepainter/LinePainter.h"
#include "platform/gdi/PainterDC.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Strings.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include <functional>

namespace {

constexpr int kSampleItemHeight = 22;
constexpr int kWidthClasses[] = {0, 2, 3, 4, 5, 6, 8, 12, 16, 20};
// The names of the width classes 0 to 5; the heavier classes share the last five.
constexpr unsigned kFirstStyleName = 33369;
constexpr unsigned kHeaviestStyleName = 33394;
constexpr unsigned kNoneName = 33368; // "なし"
const char16_t* const kEndNames[CLineEndCB::kEndCount] = {u"1", u"2", u"3", u"4", u"5", u"6", u"7"};

using SampleDrawer = std::function<void(QPainter&, const QRect&, int data)>;

// Paints a list entry: white, framed when focused or remembered, the sample inside.
class LineSampleDelegate : public QStyledItemDelegate
{
public:
    // The remembered function is asked at each paint, so the frame follows a row that changes
    // later; an empty function means no such frame.
    LineSampleDelegate(QObject* parent, SampleDrawer draw, std::function<int()> remembered)
        : QStyledItemDelegate(parent), m_draw(std::move(draw)), m_remembered(std::move(remembered))
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->fillRect(option.rect, Qt::white);
        const bool focused = option.state & (QStyle::State_HasFocus | QStyle::State_Selected);
        if (focused || (m_remembered && index.row() == m_remembered())) {
            painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
            // An outline drawn with a one-pixel pen reaches one pixel past its rectangle at the
            // right and bottom, so the rectangle is pulled in.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        m_draw(*painter, option.rect.adjusted(2, 2, -2, -2), index.data(Qt::UserRole).toInt());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kSampleItemHeight};
    }

private:
    SampleDrawer m_draw;
    std::function<int()> m_remembered;
};

// The closed combo box: its frame and arrow, and the selected entry's sample in the edit field.
void PaintClosedCombo(QComboBox& combo, const SampleDrawer& draw)
{
    QStylePainter painter(&combo);
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = false;
    option.currentText.clear();
    // Draws the frame and arrow but not the label, so the entry's name does not show behind its
    // sample.
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (combo.currentIndex() < 0)
        return;
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    painter.fillRect(field, Qt::white);
    draw(painter, field.adjusted(2, 2, -2, -2), combo.currentData(Qt::UserRole).toInt());
}

// Undoes the packing of the item data: 2050 is 8 << 8 | 2, so it gives style 2 in width class 8.
void DrawLineStyleData(QPainter& painter, const QRect& rect, int data)
{
    CLineStyleCB::DrawSample(painter, rect, data & 0xFF, data >> 8);
}

} // namespace

const std::vector<LineStyleEntry>& LineStyleTable()
{
    static const std::vector<LineStyleEntry> table = [] {
        std::vector<LineStyleEntry> entries{{CLineStyleCB::kNoneStyle, 0, kNoneName}};
        for (std::size_t w = 0; w < std::size(kWidthClasses); ++w)
            for (int style = 0; style < 5; ++style) {
                // Width class 4 has index 3, so its style 2 is named 33369 + 15 + 2 = 33386.
                // Classes 6 and 12, at indexes 5 and 7, both give 33396 for style 2.
                const unsigned name =
                    w <= 5 ? kFirstStyleName + unsigned(w) * 5 + unsigned(style) : kHeaviestStyleName + unsigned(style);
                entries.push_back({style, kWidthClasses[w], name});
            }
        return entries;
    }();
    return table;
}

CLineStyleCB::CLineStyleCB(QWidget* parent, int mode) : ComboBox(parent), m_mode(mode)
{
    const auto& table = LineStyleTable();
    for (std::size_t i = m_mode == kNoNoneMode ? 1 : 0; i < table.size(); ++i)
        addItem(platform::ui::LoadString(table[i].name), table[i].widthClass << 8 | table[i].style);
    // The box, as its parent, deletes the delegate. The lambda reads m_remembered at paint time,
    // so the row stored by dropDown stays framed while the user moves through the list.
    setItemDelegate(new LineSampleDelegate(this, DrawLineStyleData, [this] { return m_remembered; }));
    connect(this, &ComboBox::dropDown, this, [this] { m_remembered = currentIndex(); });
    setCurrentIndex(0);
}

int CLineStyleCB::GetStyle(int& style, int& widthClass) const
{
    if (currentIndex() < 0)
        return 0;
    const int data = currentData(Qt::UserRole).toInt();
    style = data & 0xFF;
    widthClass = data >> 8;
    return 1;
}

// After -1 nothing is selected and GetStyle answers 0. A missing pair, such as style 2 with class
// 7 (1794), falls to row 0: the none entry, or the solid line of class 0 in the mode without it.
void CLineStyleCB::SetStyle(int style, int widthClass)
{
    if (style == -1 || widthClass == -1) {
        setCurrentIndex(-1);
        return;
    }
    const int found = findData(widthClass << 8 | style, Qt::UserRole);
    setCurrentIndex(found >= 0 ? found : 0);
}

void CLineStyleCB::DrawSample(QPainter& painter, const QRect& rect, int style, int widthClass)
{
    painter.save();
    // The none style would get a null pen and show nothing, so its name is drawn instead.
    if (style == kNoneStyle) {
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, platform::ui::LoadString(kNoneName));
        painter.restore();
        return;
    }
    {
        // The inner block destroys the context before painter.restore(). The pen builder may put
        // the dashes into the line painter rather than the pen, so the sample has to be drawn
        // through that same painter.
        platform::gdi::PainterDC dc(painter);
        LinePainter line(dc);
        platform::gdi::Pen pen;
        LinePainter::CreateScaledPen(&line, pen, style, widthClass, 0, false, true, false);
        dc.SelectPen(pen);
        const int y = (rect.top() + rect.bottom() + 1) / 2;
        line.MoveTo(rect.left(), y);
        line.LineTo(rect.right() + 1, y);
    }
    painter.restore();
}

void CLineStyleCB::paintEvent(QPaintEvent*)
{
    PaintClosedCombo(*this, DrawLineStyleData);
}

CLineEndCB::CLineEndCB(QWidget* parent) : ComboBox(parent)
{
    for (int id = 0; id < kEndCount; ++id)
        addItem(QString::fromUtf16(kEndNames[id]), id & 0xFF);
    setItemDelegate(new LineSampleDelegate(this, DrawSample, {}));
    setCurrentIndex(0);
}

int CLineEndCB::GetEndStyle(int& id) const
{
    if (currentIndex() < 0)
        return 0;
    id = currentData(Qt::UserRole).toInt();
    return 1;
}

// The range test uses the unmasked id: 258 masks to 2 and would be found, yet it goes to the first
// entry.
void CLineEndCB::SetEndStyle(int id)
{
    const int found = findData(id & 0xFF, Qt::UserRole);
    setCurrentIndex(id >= 0 && id < kEndCount && found >= 0 ? found : 0);
}

// Draws the line first and the mark over it. Id 1 is a single upper stroke closed by an upright, 4
// an arrow notched to x0 + 8, 5 a full triangle and 6 two open strokes; these reach 16 units in
// from the left end. Id 0 and unknown ids leave the bare line.
void CLineEndCB::DrawSample(QPainter& painter, const QRect& rect, int id)
{
    using platform::gdi::Point;
    painter.save();
    {
        platform::gdi::PainterDC dc(painter);
        dc.SelectPen(platform::gdi::Pen::Black());
        dc.SelectBrush(platform::gdi::Brush::Solid(0));
        const int x0 = rect.left();
        const int y = (rect.top() + rect.bottom() + 1) / 2;
        const int right = rect.right() + 1;
        // The circle and the square stand 4 in; the line starts there.
        dc.MoveTo(id == 2 || id == 3 ? x0 + 4 : x0, y);
        dc.LineTo(right, y);
        switch (id) {
        case 1:
            dc.MoveTo(x0 + 16, y - 4);
            dc.LineTo(x0, y);
            dc.MoveTo(x0 + 16, y - 4);
            dc.LineTo(x0 + 16, y);
            break;
        case 2:
            dc.Ellipse(x0 + 4, y - 5, x0 + 14, y + 5);
            break;
        case 3:
            dc.Rectangle(x0 + 4, y - 5, x0 + 14, y + 5);
            break;
        case 4: {
            const Point arrow[] = {{x0, y}, {x0 + 16, y + 4}, {x0 + 8, y}, {x0 + 16, y - 4}};
            dc.Polygon(arrow, 4);
            break;
        }
        case 5: {
            const Point arrow[] = {{x0, y}, {x0 + 16, y + 4}, {x0 + 16, y - 4}};
            dc.Polygon(arrow, 3);
            break;
        }
        case 6:
            dc.MoveTo(x0, y);
            dc.LineTo(x0 + 16, y + 4);
            dc.MoveTo(x0, y);
            dc.LineTo(x0 + 16, y - 4);
            break;
        default:
            break;
        }
    }
    painter.restore();
}

void CLineEndCB::paintEvent(QPaintEvent*)
{
    PaintClosedCombo(*this, DrawSample);
}

namespace {

template <typename Combo, typename... Args>
Combo* InstallCombo(CDialog& dialog, unsigned id, Args... args)
{
    // Built without a parent, so when ReplaceDlgItem refuses it, it has to be deleted here. The
    // caller then gets null, which the DDX functions accept.
    auto* combo = new Combo(nullptr, args...);
    if (dialog.ReplaceDlgItem(id, combo))
        return combo;
    delete combo;
    return nullptr;
}

} // namespace

CLineStyleCB* InstallLineStyleCombo(CDialog& dialog, unsigned id, int mode)
{
    return InstallCombo<CLineStyleCB>(dialog, id, mode);
}

CLineEndCB* InstallLineEndCombo(CDialog& dialog, unsigned id)
{
    return InstallCombo<CLineEndCB>(dialog, id);
}

void DDX_LineStyle(CDataExchange* pDX, CLineStyleCB* combo, int& style, int& widthClass)
{
    if (!combo)
        return;
    // The answer of GetStyle can be ignored: with nothing selected it writes nothing, so members
    // that came in as -1 go back out as -1.
    if (pDX->m_bSaveAndValidate)
        combo->GetStyle(style, widthClass);
    else
        combo->SetStyle(style, widthClass);
}

void DDX_LineEnd(CDataExchange* pDX, CLineEndCB* combo, int& id)
{
    if (!combo)
        return;
    // Unlike the style list, a -1 coming in selects the first entry, so saving without a user
    // choice writes 0 back.
    if (pDX->m_bSaveAndValidate)
        combo->GetEndStyle(id);
    else
        combo->SetEndStyle(id);
}
