// The pen-and-fill group that the property dialogs of several floors, pillars, zones, ceilings
// and beams share: the change boxes of the line colour, the hatch style and the face colour.
// Values brings the values (m_lineColor, m_hatchStyle, m_hatchColor) and their controls
// (IDC_LINE_COLOR, IDC_HATCH_STYLE, IDC_FACE_COLOR); the dialog names its three boxes.
#pragma once

#include "elements/shell/skMultiChangeDialog.h"
#include "platform/ui/DataExchange.h"

template <class Values>
class skMultiPenFillDialog : public skMultiChangeDialog, public Values
{
public:
    // The change flags of the group, 0 or 1.
    int m_changeLineColor = 0;
    int m_changeHatchStyle = 0;
    int m_changeHatchColor = 0;

protected:
    struct Boxes
    {
        unsigned lineColor;
        unsigned hatchStyle;
        unsigned faceColor;
    };

    skMultiPenFillDialog(unsigned templateId, QWidget* parent, Boxes boxes)
        : skMultiChangeDialog(templateId, parent), m_boxes(boxes)
    {
    }

    // A line or face colour picked ticks its box; a face colour also fills an unfilled shape.
    void TickOnColorPicks()
    {
        TickOnPick(Values::IDC_LINE_COLOR, m_boxes.lineColor, this->m_lineColor);
        TickOnPick(Values::IDC_FACE_COLOR, m_boxes.faceColor, this->m_hatchColor,
                   [this] { FillForFaceColor(this->m_hatchStyle); });
    }
    // A hatch style chosen ticks its box; the face colour shows only for a filled shape.
    void TickOnHatchStyleShowingFace()
    {
        TickOn(Values::IDC_HATCH_STYLE, platform::ui::Notify::SelChange, m_boxes.hatchStyle, [this] {
            if (UpdateData(true))
                ShowFaceColor();
        });
    }
    void ShowFaceColor() { ShowItems({Values::IDC_FACE_COLOR, m_boxes.faceColor}, this->m_hatchStyle != 0); }
    void ExchangePenFillBoxes(CDataExchange* pDX)
    {
        DDX_Check(pDX, m_boxes.lineColor, m_changeLineColor);
        DDX_Check(pDX, m_boxes.hatchStyle, m_changeHatchStyle);
        DDX_Check(pDX, m_boxes.faceColor, m_changeHatchColor);
    }

private:
    Boxes m_boxes;
};
