// The recurring value sets of the line property dialogs (guide lines, wires):
// the pen (line style with its width class, line colour, and the line preview
// that follows both) and the pen ends (start and end marks with their sizes).
#pragma once

#include "elements/selection/SelectionChanges.h"
#include "platform/ui/Dialog.h"

#include <cstdint>

class CColorPicker;
class CLineEndCB;
class CLineStyleCB;
class skLineSample;
class skPolyline;

class skPenDialogValues
{
public:
    static constexpr unsigned IDC_LINE_STYLE = 1069;
    static constexpr unsigned IDC_LINE_COLOR = 1070;
    static constexpr unsigned IDC_PREVIEW = 1280;

    void SetPen(const skPolyline& line);
    // The pen as a change: the style and its width class under one flag, the colour under the other.
    skPenChange PenChange(bool style, bool color) const;

    int m_lineStyle = 0;
    int m_lineWidth = 0;
    std::uint32_t m_lineColor = 0;

protected:
    // The line-style list (mode 1 leaves "なし" out), the colour picker and the preview put in place.
    void InstallPen(CDialog& dialog, int styleMode);
    void ExchangePen(CDataExchange* pDX);
    void UpdatePreview();

private:
    CLineStyleCB* m_styleCombo = nullptr;
    CColorPicker* m_colorPicker = nullptr;
    skLineSample* m_preview = nullptr;
};

class skPenEndValues
{
public:
    static constexpr unsigned IDC_START_STYLE = 1071;
    static constexpr unsigned IDC_START_SIZE = 1102;
    static constexpr unsigned IDC_END_STYLE = 1635;
    static constexpr float kMaxSize = 100.0f;

    void SetEnds(const skPolyline& line);
    // The ends into a line change under their four flags.
    void WriteEnds(skLineChange& change, bool startStyle, bool startSize, bool endStyle, bool endSize) const;

    int m_startStyle = 0;
    float m_startSize = 0.0f;
    int m_endStyle = 0;
    float m_endSize = 0.0f;

protected:
    void InstallEnds(CDialog& dialog);
    // The end size sits in a different edit in the one-line and the several-line dialog.
    void ExchangeEnds(CDataExchange* pDX, unsigned endSizeEdit);

private:
    CLineEndCB* m_startCombo = nullptr;
    CLineEndCB* m_endCombo = nullptr;
};
