#include "uikit/ColorPicker.h"

#include "platform/gdi/Color.h"

#include <QColorDialog>
#include <QPainter>

CColorPicker::CColorPicker(QWidget* parent) : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, [this] { Choose(); });
}

void CColorPicker::SetColor(std::uint32_t color)
{
    m_color = color & 0xFFFFFF;
    update();
}

void CColorPicker::Choose()
{
    const QColor chosen = QColorDialog::getColor(platform::gdi::ToQColor(m_color), this);
    if (chosen.isValid())
        SetColor(platform::gdi::FromQColor(chosen));
}

void CColorPicker::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect().adjusted(4, 4, -4, -4), platform::gdi::ToQColor(m_color));
}
