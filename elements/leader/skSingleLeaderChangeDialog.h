// The property dialog of one leader (template 1639), also opened by the leader
// input right after the points are entered: the text (up to 202 characters,
// several lines), its font, size, colour and style, the line style and colour,
// the text's lift above the landing line and the start point's mark and size.
// It holds plain values; the opener copies them in and out.
#pragma once

#include "platform/ui/Dialog.h"

#include <QString>

#include <cstdint>

class CColorPicker;

class skSingleLeaderChangeDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 1639;
    static constexpr unsigned IDC_TEXT = 1004;
    static constexpr unsigned IDC_SIZE = 1005;
    static constexpr unsigned IDC_TEXT_COLOR = 1006;
    static constexpr unsigned IDC_BOLD = 1008;
    static constexpr unsigned IDC_ITALIC = 1012;
    static constexpr unsigned IDC_UNDERLINE = 1013;
    static constexpr unsigned IDC_FONT = 1017;
    static constexpr unsigned IDC_LINE_STYLE = 1069;
    static constexpr unsigned IDC_LINE_COLOR = 1070;
    static constexpr unsigned IDC_TEXT_FLOAT = 1633;
    static constexpr unsigned IDC_START_SHAPE = 1635;
    static constexpr unsigned IDC_START_SIZE = 1637;
    static constexpr int kMaxTextLength = 202;
    // The start point's marks: ids 0 to 6, listed by their names "1" to "7".
    static constexpr int kStartShapes = 7;

    explicit skSingleLeaderChangeDialog(QWidget* parent = nullptr);

    QString m_text;
    QString m_fontFace;
    double m_size = 0.0; // drawing millimetres; leaders store 100 times it
    std::uint32_t m_textColor = 0;
    int m_italic = 0;
    int m_bold = 0;
    int m_underline = 0;
    // The pen: the dash style (0 solid to 4 dash-dot-dot) and its width class, carried through.
    std::uint8_t m_lineStyle = 0;
    std::uint8_t m_lineWidth = 0;
    std::uint32_t m_lineColor = 0;
    double m_textFloat = 0.0;
    std::uint8_t m_startShape = 0;
    double m_startSize = 0.0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CColorPicker* m_textColorPicker = nullptr;
    CColorPicker* m_lineColorPicker = nullptr;
};
