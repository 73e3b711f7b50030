#include "uikit/ColorPicker.h"

#include "platform/gdi/Color.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"

#include "platform/ui/Strings.h"

#include <QColorDialog>
#include <QMenu>
#include <QPainter>

CColorPicker::CColorPicker(QWidget* parent) : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, [this] { Choose(); });
}

void CColorPicker::SetColor(std::uint32_t color)
{
    m_color = color == kAutomatic && !m_automaticText.isEmpty() ? kAutomatic : color & 0xFFFFFF;
    setText(IsAutomatic() ? m_automaticText : QString());
    update();
}

void CColorPicker::SetAutomaticText(const QString& text)
{
    m_automaticText = text;
    SetColor(m_color);
}

void CColorPicker::Choose()
{
    if (!m_automaticText.isEmpty()) {
        QMenu menu(this);
        QAction* automatic = menu.addAction(m_automaticText);
        QAction* more = menu.addAction(platform::ui::LoadString(38190)); // "その他の色..."
        QAction* picked = menu.exec(mapToGlobal(rect().bottomLeft()));
        if (picked == automatic)
            SetColor(kAutomatic);
        if (picked != more)
            return;
    }
    const QColor chosen = QColorDialog::getColor(platform::gdi::ToQColor(IsAutomatic() ? 0 : m_color), this);
    if (chosen.isValid())
        SetColor(platform::gdi::FromQColor(chosen));
}

void CColorPicker::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (IsAutomatic())
        return;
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
