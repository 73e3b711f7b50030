#include "uikit/ColorPicker.h"

#include "platform/gdi/Color.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"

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

CColorPicker* InstallColorPicker(CDialog& dialog, unsigned id)
{
    auto* picker = new CColorPicker;
    if (dialog.ReplaceDlgItem(id, picker))
        return picker;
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
