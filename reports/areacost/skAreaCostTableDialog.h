// The area and cost table's choices: its locations, whether equal names make one row, its
// columns, and the way to a table over several files.
#pragma once

#include "reports/areacost/AreaCostTableSettings.h"
#include "reports/multifile/LocationChoiceDialog.h"

class skAreaCostTableDialog : public LocationChoiceDialog
{
public:
    static constexpr unsigned IDD = 115;

    // Edition type 2 has no table over several files.
    skAreaCostTableDialog(const AreaCostTableSettings& settings, int editionType, QWidget* parent = nullptr);

    AreaCostTableSettings m_settings;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
