// The pen and fill that the property dialogs of polygons and ellipses show,
// for one object and for several: the line style with its width class (the
// list includes "なし"), the line colour, the hatch style and the face colour,
// with their controls and a preview of the rectangle they draw. The hatch
// width has no control: it is carried through.
#pragma once

#include "elements/shell/PenFillPickers.h"
#include "elements/selection/SelectionChanges.h"
#include "platform/ui/Dialog.h"

#include <cstdint>

class CLineStyleCB;
class skPolygon;
class skRectSample;

class skBrushDialogValues
{
public:
    static constexpr unsigned IDC_LINE_STYLE = 1069;
    static constexpr unsigned IDC_LINE_COLOR = PenFillPickers::IDC_LINE_COLOR;
    static constexpr unsigned IDC_HATCH_STYLE = 1071;
    static constexpr unsigned IDC_FACE_COLOR = PenFillPickers::IDC_FACE_COLOR;
    static constexpr unsigned IDC_FACE_LABEL = 1672;
    static constexpr unsigned IDC_PREVIEW = 1280;

    // The polygon's pen and hatch.
    void SetPenAndHatch(const skPolygon& polygon);
    // The values as a change; the flags say which are set.
    skPolygonChange Change(bool pen, bool lineColor, bool hatchStyle, bool hatchColor) const;

    int m_lineStyle = 0;
    int m_lineWidth = 0;
    std::uint32_t m_lineColor = 0;
    int m_hatchStyle = 0;
    int m_hatchWidth = 0;
    std::uint32_t m_hatchColor = 0;

protected:
    // The pickers, the line-style list and the preview put in place, the hatch styles listed.
    void InstallControls(CDialog& dialog);
    void ExchangeValues(CDataExchange* pDX);
    // The preview draws the values.
    void UpdatePreview();

private:
    PenFillPickers m_pickers;
    CLineStyleCB* m_lineStyleCombo = nullptr;
    skRectSample* m_preview = nullptr;
};
