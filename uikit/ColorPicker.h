// The colour button of the dialogs and palettes: it shows a colour (or, when
// automatic, its automatic text on white) beside a drop-down arrow, and its
// click drops down the colour popup. The popup's outcome comes as signals; a
// dialog hears the accepted colour as the picker's ColorChosen notification,
// never the click itself.
#pragma once

#include "platform/ui/ColorButton.h"

#include <cstdint>

class CColorPopup;
class CDataExchange;
class CDialog;

class CColorPicker : public platform::ui::ColorButton
{
    Q_OBJECT
public:
    static constexpr std::uint32_t kAutomatic = 0xFF000000;
    // Mode 1 edits the text colour; any other mode the fill colour.
    static constexpr int kTextColorMode = 1;
    // The resource string of the usual automatic text, "自動".
    static constexpr unsigned kIdsAutomatic = 38021;

    explicit CColorPicker(QWidget* parent = nullptr);
    // The colour being edited: RGB with red in the low byte, or kAutomatic while the picker has an
    // automatic text.
    void SetColor(std::uint32_t color);
    std::uint32_t GetColor() const { return m_mode == kTextColorMode ? m_textColor : m_fillColor; }
    bool IsAutomatic() const { return GetColor() == kAutomatic; }
    void SetAutomaticText(const QString& text);
    void SetMoreColorsText(const QString& text) { m_moreText = text; }
    void SetMode(int mode) { m_mode = mode; }
    // With track selection every colour highlighted in the popup is taken over at once.
    void SetTrackSelection(bool track) { m_trackSelection = track; }
    // The font of the automatic text: the application's face at the given height.
    void CreateTextFont(int height);
    // Keeps the position, takes the arrow's height and at least room for the box and the arrow.
    void FitToArrow();
    // The open popup, or null.
    CColorPopup* Popup() const { return m_popup; }

signals:
    void popupOpened(quint32 color);
    void colorHighlighted(quint32 color);
    void popupClosed(quint32 color);
    void popupCancelled(quint32 color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OpenPopup();
    void OnAccepted(std::uint32_t color);
    void OnCancelled(std::uint32_t color);
    void OnHighlighted(std::uint32_t color);
    int ArrowSize() const;

    std::uint32_t m_fillColor = 0;
    std::uint32_t m_textColor = 0;
    int m_mode = 2;
    bool m_trackSelection = false;
    QString m_automaticText;
    QString m_moreText;
    CColorPopup* m_popup = nullptr;
};

// Puts a picker in place of the dialog's template button id; null when the template has none.
CColorPicker* InstallColorPicker(CDialog& dialog, unsigned id);
// The picker's colour to or from the member; nothing without a picker.
void DDX_ColorPicker(CDataExchange* pDX, CColorPicker* picker, std::uint32_t& color);
