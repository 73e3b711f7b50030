// The property dialogs of several polygons (template 166) and several
// ellipses (129): the pen and fill of one polygon, each with a change box
// (the line style and its width class share one), and for ellipses the width
// and the height with a box each. Every box opens unticked; the hatch style
// opens without a selection.
#pragma once

#include "elements/shell/skMultiPenFillDialog.h"
#include "elements/polygon/skBrushDialogValues.h"

class skMultiBrushChangeDialog : public skMultiPenFillDialog<skBrushDialogValues>
{
public:
    static constexpr unsigned IDD = 166;
    static constexpr unsigned IDC_CHANGE_LINE_STYLE = 1079;
    static constexpr unsigned IDC_CHANGE_LINE_COLOR = 1080;
    static constexpr unsigned IDC_CHANGE_HATCH_STYLE = 1081;
    static constexpr unsigned IDC_CHANGE_FACE_COLOR = 1082;

    explicit skMultiBrushChangeDialog(QWidget* parent = nullptr) : skMultiBrushChangeDialog(IDD, parent) {}

    int m_changeLineStyle = 0;

    // The values with the ticked flags.
    skPolygonChange Change() const;

protected:
    skMultiBrushChangeDialog(unsigned templateId, QWidget* parent);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class skMultiEllipseChangeDialog : public skMultiBrushChangeDialog
{
public:
    static constexpr unsigned IDD = 129;
    static constexpr unsigned IDC_CHANGE_WIDTH = 1040;
    static constexpr unsigned IDC_CHANGE_HEIGHT = 1042;

    explicit skMultiEllipseChangeDialog(QWidget* parent = nullptr) : skMultiBrushChangeDialog(IDD, parent) {}

    double m_width = 0.0;
    double m_height = 0.0;
    int m_changeWidth = 0;
    int m_changeHeight = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
