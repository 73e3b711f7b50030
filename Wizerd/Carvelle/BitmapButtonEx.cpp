/*
 * Draws a button from up to four pictures, picked by a state that is separate from Qt's own
 * checked and enabled flags. Mouse events move the state between pressed and normal, and the owner
 * sets the other looks with setState. CurrentPicture turns the state into a picture at each paint.
 */
#include "Wizerd/Carvelle/BitmapButtonEx.h"

#include "Wizerd/Carvelle/ResourcePictures.h"

#include <QMouseEvent>
#include <QPainter>

namespace carvelle {

CBitmapButtonEx::CBitmapButtonEx(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

bool CBitmapButtonEx::LoadBitmaps(unsigned normal, unsigned selected, unsigned focused, unsigned disabled)
{
    const unsigned ids[PictureCount] = {normal, selected, focused, disabled};
    // An id of 0 also empties the slot, so nothing stays from an earlier load.
    for (int i = 0; i < PictureCount; ++i)
        m_pictures[i] = ids[i] ? LoadWizardBitmap(ids[i]) : QImage();
    updateGeometry();
    update();
    return !m_pictures[NormalPicture].isNull();
}

void CBitmapButtonEx::SetPicture(Picture which, const QImage &picture)
{
    m_pictures[which] = picture;
    update();
}

void CBitmapButtonEx::SizeToContent() { resize(sizeHint()); }

void CBitmapButtonEx::setState(int state)
{
    m_state = state;
    update();
}

const QImage &CBitmapButtonEx::CurrentPicture() const
{
    // The pressed look is the selected picture, shown only when a focused one exists.
    if (m_state == On && !m_pictures[SelectedPicture].isNull())
        return m_pictures[SelectedPicture];
    if (m_state == Pressed && !m_pictures[FocusedPicture].isNull())
        return m_pictures[SelectedPicture];
    if (m_state == DisabledLook && !m_pictures[DisabledPicture].isNull())
        return m_pictures[DisabledPicture];
    // Also the fallback for a state whose own picture is missing.
    return m_pictures[NormalPicture];
}

QSize CBitmapButtonEx::sizeHint() const
{
    const QImage &normal = m_pictures[NormalPicture];
    // Without a normal picture the button keeps 24 by 24 pixels, so it can still be seen by the
    // layout and clicked.
    return normal.isNull() ? QSize(24, 24) : normal.size();
}

void CBitmapButtonEx::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_state = Pressed;
    QAbstractButton::mousePressEvent(event);
}

void CBitmapButtonEx::mouseReleaseEvent(QMouseEvent *event)
{
    // The state is reset before the base class runs, because that call emits clicked(). A click
    // handler that sets the state to On therefore has the last word; in the reverse order its
    // choice would be overwritten.
    if (event->button() == Qt::LeftButton)
        m_state = Normal;
    QAbstractButton::mouseReleaseEvent(event);
}

void CBitmapButtonEx::paintEvent(QPaintEvent *)
{
    // Unscaled, at the top-left corner, clipped to the button.
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), CurrentPicture());
}

} // namespace carvelle
