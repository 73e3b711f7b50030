/*
 * Draws the button pressed while its test says the mode runs, and leaves a disabled button or one
 * whose mode is not running to the base class. The test is asked during painting, so a change of
 * mode shows at the next repaint.
 */
#include "palettes/skModeButton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

void skModeButton::paintEvent(QPaintEvent* event)
{
    if (!IsShownPressed() || !isEnabled()) {
        skBitmapButton::paintEvent(event);
        return;
    }
    if (!GetBitmap(Selected).isNull()) {
        QPainter painter(this);
        painter.drawImage(0, 0, GetBitmap(Selected));
        return;
    }
    // Without bitmaps the button's own face, sunken.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state |= QStyle::State_Sunken | QStyle::State_On;
    painter.drawControl(QStyle::CE_PushButton, option);
}
