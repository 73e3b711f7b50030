/*
 * Steps an integer within a range by arrow clicks or by Up and Down keys taken from a buddy
 * widget. Both ways end in Step, which first reads the position back from the buddy's text when
 * SetBuddyInt is set, then announces the change, moves, rewrites the text and reports the new
 * position. The buddy is a plain pointer that is not owned, so it must stay alive while attached.
 */
#include "platform/ui/SpinButton.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

#include <algorithm>

namespace platform::ui {

SpinButton::SpinButton(unsigned style, QWidget* parent)
    : QWidget(parent), m_style(style), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    const bool horizontal = style & Horizontal;
    m_up->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
    m_down->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        // A click on an arrow leaves the keyboard focus where it was, for instance in the buddy
        // edit.
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void SpinButton::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    // Setting the position again pulls it into the new range and refreshes the buddy.
    SetPos(m_pos);
}

void SpinButton::SetPos(int pos)
{
    m_pos = std::clamp(pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    writeBuddy();
}

int SpinButton::GetPos()
{
    if ((m_style & SetBuddyInt) && m_buddy) {
        if (auto* edit = qobject_cast<QLineEdit*>(m_buddy)) {
            QString text = edit->text().trimmed();
            // writeBuddy groups thousands with commas, so "1,234" must lose its comma to parse as
            // 1234. Text that is no integer leaves the last position in force.
            text.remove(QLatin1Char(','));
            bool ok = false;
            const int value = text.toInt(&ok);
            if (ok)
                m_pos = std::clamp(value, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
        }
    }
    return m_pos;
}

void SpinButton::SetBuddy(QWidget* buddy)
{
    // The former buddy's keys must no longer step this control.
    if (m_buddy)
        m_buddy->removeEventFilter(this);
    m_buddy = buddy;
    if (!buddy)
        return;
    if (m_style & ArrowKeys)
        buddy->installEventFilter(this);
    if (m_style & (AlignRight | AlignLeft)) {
        const QRect r = buddy->geometry();
        const int w = std::min(width(), r.width() / 2);
        if (m_style & AlignRight) {
            buddy->setGeometry(r.x(), r.y(), r.width() - w, r.height());
            // QRect::right() is x + width - 1, hence the + 1. A buddy at x 10, 200 wide, with a 16
            // wide control shrinks to 184, and the control starts at 194.
            setGeometry(r.right() - w + 1, r.y(), w, r.height());
        } else {
            buddy->setGeometry(r.x() + w, r.y(), r.width() - w, r.height());
            setGeometry(r.x(), r.y(), w, r.height());
        }
    }
    writeBuddy();
}

void SpinButton::Step(int direction)
{
    const int current = GetPos();
    // With a range of 10 to 0 the sign is -1, so a step up from 4 goes to 3, towards the upper
    // end.
    const int sign = m_upper >= m_lower ? 1 : -1;
    const int delta = direction * sign;
    emit deltaPos(current, delta);
    const int lo = std::min(m_lower, m_upper), hi = std::max(m_lower, m_upper);
    int next = current + delta;
    // In a range of 0 to 100, a step up from 100 gives 101, which becomes 0 with Wrap and stays
    // 100 without.
    if (next > hi)
        next = (m_style & Wrap) ? lo : hi;
    else if (next < lo)
        next = (m_style & Wrap) ? hi : lo;
    if (next == m_pos)
        return;
    m_pos = next;
    writeBuddy();
    emit posChanged(m_pos);
}

bool SpinButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_buddy && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? +1 : -1);
            // The key is consumed here, so the buddy doesn't act on it as well; while the control
            // is disabled the buddy keeps its keys.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SpinButton::resizeEvent(QResizeEvent*)
{
    if (m_style & Horizontal) {
        m_down->setGeometry(0, 0, width() / 2, height());
        // The second arrow takes the odd pixel: a width of 17 splits into 8 and 9.
        m_up->setGeometry(width() / 2, 0, width() - width() / 2, height());
    } else {
        m_up->setGeometry(0, 0, width(), height() / 2);
        m_down->setGeometry(0, height() / 2, width(), height() - height() / 2);
    }
}

void SpinButton::writeBuddy()
{
    if (!(m_style & SetBuddyInt) || !m_buddy)
        return;
    auto* edit = qobject_cast<QLineEdit*>(m_buddy);
    if (!edit)
        return;
    QString text = QString::number(m_pos);
    if (!(m_style & NoThousands))
        text = QLocale(QLocale::English).toString(m_pos);
    edit->setText(text);
}

}  // namespace platform::ui
