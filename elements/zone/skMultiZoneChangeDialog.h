// The property dialog of several zones (template 1644): the zone dialog's
// values, each with a change box; only ticked values reach the record that is
// applied to the selected zones.
#pragma once

#include "elements/shell/skMultiPenFillDialog.h"
#include "elements/zone/skSingleZoneChangeDialog.h"

class skMultiZoneChangeDialog : public skMultiPenFillDialog<skZoneDialogValues>
{
public:
    static constexpr unsigned IDD = 1644;
    static constexpr unsigned IDC_CHANGE_LINE_STYLE = 1079;
    static constexpr unsigned IDC_CHANGE_LINE_COLOR = 1080;
    static constexpr unsigned IDC_CHANGE_HATCH_STYLE = 1081;
    static constexpr unsigned IDC_CHANGE_FACE_COLOR = 1082;
    static constexpr unsigned IDC_CHANGE_LEVEL = 1083;
    static constexpr unsigned IDC_CHANGE_NAME = 1084;
    static constexpr unsigned IDC_CHANGE_CAPACITY = 1147;

    explicit skMultiZoneChangeDialog(QWidget* parent = nullptr);

    // The ticked values with their flags set (line style and width under one box); the hatch width flag cleared.
    void GetAttr(skZoneAttr& attr) const;

    int m_changeLineStyle = 0;
    int m_changeLevel = 0;
    int m_changeName = 0;
    int m_changeCapacity = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
