/*
 * Paints a push button in two layers: a base bitmap picked from the button's state, and over it an
 * overlay that the mouse handlers set through PaintOver. Moving over the button sets the hover
 * overlay, and a click inside replaces it with a held pressed look. Leaving clears both, so the
 * next move starts afresh. The derived class adds overlays of its own on press and release before
 * handing on to these handlers.
 */
#include "palettes/skBitmapButton.h"

#include "uikit/bars/PictureFile.h"

#include <QMouseEvent>
#include <QPainter>

skBitmapButton::skBitmapButton(QWidget* parent) : QPushButton(parent)
{
    // Without tracking, Qt sends move events just while a mouse button is held, and the hover
    // bitmap would not appear on plain pointing.
    setMouseTracking(true);
}

int skBitmapButton::LoadBitmapSet(unsigned normal, unsigned selected, unsigned focus, unsigned disabled,
                                  unsigned hover)
{
    const unsigned ids[BitmapCount] = {normal, selected, focus, disabled, hover};
    bool ok = normal != 0;
    // Cleared first, so a set loaded with hover 0 does not keep the hover picture of an earlier
    // set. The other bitmaps stay as they were when their number is 0 or their load fails.
    m_bitmaps[Hover] = QImage();
    for (int i = 0; i < BitmapCount; ++i) {
        if (ids[i] == 0)
            continue;
        const QImage image = LoadResourceBitmap(ids[i]);
        ok = ok && !image.isNull();
        if (!image.isNull() || i == Hover)
            m_bitmaps[i] = image;
    }
    updateGeometry();
    update();
    return ok ? 1 : 0;
}

QImage skBitmapButton::CurrentBitmap() const
{
    // The first matching state that has a bitmap wins: disabled, pressed, focused, then normal. A
    // state without a bitmap falls through to the next test.
    if (!isEnabled() && !m_bitmaps[Disabled].isNull())
        return m_bitmaps[Disabled];
    if ((isDown() || m_heldPressed) && !m_bitmaps[Selected].isNull())
        return m_bitmaps[Selected];
    if (hasFocus() && !m_bitmaps[Focus].isNull())
        return m_bitmaps[Focus];
    return m_bitmaps[Normal];
}

QSize skBitmapButton::sizeHint() const
{
    return m_bitmaps[Normal].isNull() ? QPushButton::sizeHint() : m_bitmaps[Normal].size();
}

void skBitmapButton::PaintOver(const QImage& bitmap)
{
    if (bitmap.isNull())
        return;
    m_overlay = bitmap;
    m_hoverShown = true;
    update();
}

void skBitmapButton::paintEvent(QPaintEvent* event)
{
    const QImage bitmap = CurrentBitmap();
    // With no bitmap to show, the standard button is drawn instead, and an overlay can still go on
    // top of it.
    if (bitmap.isNull()) {
        QPushButton::paintEvent(event);
    } else {
        QPainter painter(this);
        painter.drawImage(0, 0, bitmap);
    }
    if (m_hoverShown && !m_overlay.isNull()) {
        QPainter painter(this);
        painter.setClipRect(rect());
        painter.drawImage(0, 0, m_overlay);
    }
}

void skBitmapButton::mouseMoveEvent(QMouseEvent* event)
{
    // The held look blocks the hover bitmap, which would otherwise cover it on the first move
    // after a click.
    if (!m_hoverShown && !m_heldPressed)
        PaintOver(m_bitmaps[Hover]);
    QPushButton::mouseMoveEvent(event);
}

void skBitmapButton::leaveEvent(QEvent* event)
{
    // The full redraw removes the hover bitmap and the held pressed look.
    m_hoverShown = false;
    m_heldPressed = false;
    m_overlay = QImage();
    repaint();
    QPushButton::leaveEvent(event);
}

void skBitmapButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Read before the base handler, which resets the down state. A release outside the button, or
    // without a press on it, does not start the held look.
    const bool wasDown = isDown();
    QPushButton::mouseReleaseEvent(event);
    if (wasDown && rect().contains(event->position().toPoint())) {
        m_heldPressed = true;
        m_hoverShown = false;
        m_overlay = QImage();
        update();
    }
}

int skBitmapButtonEx::LoadImageFiles(const QString& normal, const QString& selected, const QString& focus,
                                     const QString& hover)
{
    // No file is given for the disabled bitmap, so it stays empty and a disabled button is painted
    // by the later tests of CurrentBitmap.
    for (QImage& bitmap : m_bitmaps)
        bitmap = QImage();
    const QString files[4] = {normal, selected, focus, hover};
    const Bitmap targets[4] = {Normal, Selected, Focus, Hover};
    for (int i = 0; i < 4; ++i) {
        m_bitmaps[targets[i]] = LoadPictureFile(files[i]);
        if (m_bitmaps[targets[i]].isNull()) {
            for (QImage& bitmap : m_bitmaps)
                bitmap = QImage();
            return 0;
        }
    }
    updateGeometry();
    update();
    return 1;
}

void skBitmapButtonEx::mousePressEvent(QMouseEvent* event)
{
    PaintOver(m_bitmaps[Selected]);
    skBitmapButton::mousePressEvent(event);
}

void skBitmapButtonEx::mouseReleaseEvent(QMouseEvent* event)
{
    // Set before the base handler, whose click slots may run for a while. After a click inside,
    // that handler drops this overlay in favour of the held pressed look.
    PaintOver(m_bitmaps[Hover]);
    skBitmapButton::mouseReleaseEvent(event);
}
