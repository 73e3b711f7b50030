// The colour button of the text dialogs: it shows an RGB colour on its face
// and lets the user pick another with the colour dialog when clicked. With an
// automatic text, a click first offers the automatic entry (kAutomatic, shown
// as that text) beside the colour dialog.
#pragma once

#include <QPushButton>

#include <cstdint>

class CDataExchange;
class CDialog;

class CColorPicker : public QPushButton
{
public:
    static constexpr std::uint32_t kAutomatic = 0xFF000000;

    explicit CColorPicker(QWidget* parent = nullptr);
    // RGB with red in the low byte, or kAutomatic while the picker has an automatic text.
    void SetColor(std::uint32_t color);
    void SetAutomaticText(const QString& text);
    bool IsAutomatic() const { return m_color == kAutomatic; }
    std::uint32_t GetColor() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Choose();

    std::uint32_t m_color = 0;
    QString m_automaticText;
};

// Puts a picker in place of the dialog's template button id; null when the template has none.
CColorPicker* InstallColorPicker(CDialog& dialog, unsigned id);
// The picker's colour to or from the member; nothing without a picker.
void DDX_ColorPicker(CDataExchange* pDX, CColorPicker* picker, std::uint32_t& color);
