/*
 * Keeps hover and press flags from the mouse events and draws the picture that matches them. The
 * handlers do not call QAbstractButton's own, so its down state stays out of use and a mouse click
 * is reported by mouseReleaseEvent alone. SetImages fills m_images and the m_table that maps a
 * state to a picture; CurrentImage reads both.
 */
#include "propwin/CImageButtonEx2.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

CImageButtonEx2::CImageButtonEx2(QWidget* parent, int id) : QAbstractButton(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    if (id)
        setObjectName(QString::number(id));
}

bool CImageButtonEx2::SetImages(const QString& normal, const QString& hover, const QString& pressed,
                                const QString& disabled)
{
    m_images = {};
    m_table = {-1, -1, -1, -1};
    const QString paths[4] = {normal, hover, pressed, disabled};
    bool all = true;
    for (int state = 0; state < 4; ++state) {
        if (paths[state].isEmpty())
            continue;
        // With normal and hover on the same path, m_table[Hover] becomes 0 and the file is loaded
        // once; an earlier path that failed is still -1 and is tried again.
        for (int earlier = 0; earlier < state && m_table[state] < 0; ++earlier)
            if (paths[earlier] == paths[state])
                m_table[state] = m_table[earlier];
        if (m_table[state] >= 0)
            continue;
        // Without the normal picture there is nothing to fall back on, so loading stops; another
        // state's failure just makes the result false.
        if (m_images[state].load(paths[state]))
            m_table[state] = state;
        else if (state == Normal)
            return false;
        else
            all = false;
    }
    update();
    return all;
}

void CImageButtonEx2::SizeToImage()
{
    if (m_table[Normal] >= 0)
        resize(m_images[m_table[Normal]].size());
}

void CImageButtonEx2::ResetState()
{
    m_hover = m_pressed = false;
    setEnabled(true);
}

const QPixmap& CImageButtonEx2::CurrentImage() const
{
    static const QPixmap none;
    int state = Normal;
    if (!isEnabled())
        state = Disabled;
    else if (m_pressed)
        state = Pressed;
    else if (m_hover)
        state = Hover;
    int index = m_table[state] >= 0 ? m_table[state] : m_table[Normal];
    return index >= 0 ? m_images[index] : none;
}

int CImageButtonEx2::LoadedImages() const
{
    int n = 0;
    for (const QPixmap& image : m_images)
        n += image.isNull() ? 0 : 1;
    return n;
}

// The whole picture in the button: a window that places the button at another size than its
// picture's (the close button stands at 64 x 18 beside a picture-less part) shows it scaled, not cut.
void CImageButtonEx2::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap& image = CurrentImage();
    if (image.isNull())
        return;
    if (image.size() == size()) {
        painter.drawPixmap(QPoint(0, 0), image);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), image);
}

void CImageButtonEx2::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_hover = m_pressed = true;
    update();
}

void CImageButtonEx2::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a fast pair as a double click; taken as a press, it gives
    // two clicks.
    mousePressEvent(event);
}

void CImageButtonEx2::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool inside = rect().contains(event->position().toPoint());
    const bool click = m_pressed && inside;
    // State is settled before the signal, because a slot may hide the window or reset this button.
    m_pressed = false;
    m_hover = inside;
    update();
    if (click)
        emit clicked();
}

void CImageButtonEx2::mouseMoveEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    if (m_hover && !inside) {
        // Leaving cancels a press; coming back does not set it again.
        m_hover = m_pressed = false;
        update();
    } else if (!m_hover && inside) {
        m_hover = true;
        m_pressed = false;
        update();
    }
}

void CImageButtonEx2::enterEvent(QEnterEvent*)
{
    if (!m_hover) {
        m_hover = true;
        m_pressed = false;
        update();
    }
}

void CImageButtonEx2::leaveEvent(QEvent*)
{
    // With the left button held the press stays alive here; mouseMoveEvent cancels it when the
    // pointer is outside.
    if (m_hover && !(QApplication::mouseButtons() & Qt::LeftButton)) {
        m_hover = m_pressed = false;
        update();
    }
}
