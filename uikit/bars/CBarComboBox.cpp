/*
 * Puts a real Qt combo box into a tool bar: the item keeps the rectangle, flags and arrow
 * pictures, while the control draws itself from them and sends a finished choice back to the bar.
 * Until CreateControl has run, layout only reserves a place. Opening the list stores the selection
 * and a dropped flag that painting uses; closing it clears the flag and posts the report.
 */
#include "uikit/bars/CBarComboBox.h"

#include "uikit/bars/CBar3DHW.h"

#include "platform/ui/Strings.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int kDropListHeight = 300;
constexpr unsigned kMeasureText = 38014;
} // namespace

_CComboBox::_CComboBox(CBarComboBox* owner, QWidget* parent) : QComboBox(parent), m_owner(owner) {}

// The result also picks the arrow picture in paintEvent; disabled wins over an open list.
int _CComboBox::LookState() const
{
    if (m_owner && (m_owner->GetFlags() & CBarButton::FlagDisabled))
        return 2;
    return m_listDropped ? 1 : 0;
}

void _CComboBox::showPopup()
{
    // Taken before the list opens, because paintEvent shows this entry for as long as the list is
    // down.
    m_selectionAtDrop = currentIndex();
    m_listDropped = true;
    QComboBox::showPopup();
}

void _CComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // Qt may call this with no list open; the flag keeps such a call from reporting a choice.
    if (!m_listDropped)
        return;
    m_listDropped = false;
    ReportChoice();
    update();
}

void _CComboBox::ReportChoice()
{
    if (!m_owner || !m_owner->GetOwner())
        return;
    // Posted, as the list closes before the selection settles.
    QPointer<CBar3DHW> bar = m_owner->GetOwner();
    // Bar or control may be destroyed before the queued call runs, so both are held weakly and
    // tested there.
    QPointer<_CComboBox> self = this;
    const int index = m_owner->GetControlId();
    QTimer::singleShot(0, bar, [bar, self, index] {
        if (bar && self)
            bar->OnComboClosed(index, self->currentIndex());
    });
}

void _CComboBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
        // Tab gives the focus to the top-level window, not the next control, and the base class
        // never sees the key.
        if (QWidget* main = window())
            main->setFocus();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        QComboBox::keyPressEvent(event);
        ReportChoice();
        return;
    default:
        QComboBox::keyPressEvent(event);
    }
}

void _CComboBox::wheelEvent(QWheelEvent* event)
{
    // The wheel moves the focus to the bar and never scrolls the selection.
    if (m_owner && m_owner->GetOwner())
        m_owner->GetOwner()->setFocus();
    event->accept();
}

void _CComboBox::paintEvent(QPaintEvent* event)
{
    if (!m_owner) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    if (m_listDropped && m_selectionAtDrop >= 0)
        option.currentText = itemText(m_selectionAtDrop);
    if (LookState() == 2)
        option.state &= ~QStyle::State_Enabled;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QImage arrow = m_owner->GetItemPicture(LookState());
    if (!arrow.isNull()) {
        // One pixel from the right edge and centred in height: a 16 by 10 arrow in a 100 by 20
        // control goes to x 83, y 5.
        const QRect arrowRect(width() - arrow.width() - 1, (height() - arrow.height()) / 2, arrow.width(),
                              arrow.height());
        painter.drawImage(arrowRect, arrow);
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

CBarComboBox::CBarComboBox(CBar3DHW* owner, int width, bool editable, int controlId)
    : CBarButton(owner, KindCombo), m_controlId(controlId), m_width(width), m_editable(editable)
{
}

CBarComboBox::~CBarComboBox()
{
    delete m_control;
}

void CBarComboBox::CreateControl()
{
    if (!m_owner || m_control)
        return;
    m_control = new _CComboBox(this, m_owner);
    m_control->setEditable(m_editable);
    m_control->setFont(m_owner->font());
    // The flags may have been set before there was a control to disable.
    m_control->setEnabled(!(m_flags & FlagDisabled));
    m_control->show();
    CalcLayout();
}

void CBarComboBox::CalcLayout()
{
    if (!m_owner)
        return;
    const Rect place = PlaceAfterPrevious(m_width, 20, m_owner->m_gap);
    if (!m_control) {
        m_rect = place;
        return;
    }
    const int height = m_control->sizeHint().height();
    // The closed control's height stands in for an entry's: at 20 pixels the list shows 300 / 20 =
    // 15 entries. The inner max prevents a division by zero, the outer one a count of zero.
    m_control->setMaxVisibleItems(std::max(1, kDropListHeight / std::max(1, height)));
    // The control sits 3 pixels below the bar's top.
    m_rect = Rect{place.left, 3, place.left + m_width, 3 + height};
    m_control->setGeometry(m_rect.left, m_rect.top, m_width, height);
}

void CBarComboBox::SetFlags(int flags)
{
    m_flags = flags;
    if (m_control)
        m_control->setEnabled(!(flags & FlagDisabled));
}

// The taller of arrow and text, less 2: an arrow of 16 and text of 14 give 14. A missing arrow
// counts as 0.
int CBarComboBox::MeasureItem() const
{
    const QImage arrow = GetItemPicture(0);
    const QFontMetrics metrics(m_owner ? m_owner->font() : QFont());
    const int text = metrics.boundingRect(platform::ui::LoadString(kMeasureText)).height();
    return std::max(arrow.isNull() ? 0 : arrow.height(), text) - 2;
}
