// The fixtures tally's choices: the location columns (the floor names, or zone levels, never
// both), the tally columns, and the way to a tally over several files.
#pragma once

#include "reports/multifile/LocationChoiceDialog.h"
#include "reports/tallies/PartCountTableSettings.h"

class skPartCountTableDialog : public LocationChoiceDialog
{
public:
    static constexpr unsigned IDD = 1779;
    static constexpr unsigned IDC_MAKER = 1033;
    static constexpr unsigned IDC_PRODUCT_NAME = 1058;
    static constexpr unsigned IDC_PRODUCT_NUMBER = 1094;
    static constexpr unsigned IDC_PRICE = 1043;
    static constexpr unsigned IDC_COUNT = 1096;
    static constexpr unsigned IDC_SUM = 1097;
    static constexpr unsigned IDC_TOTAL = 1098;

    // Edition type 2 has no tally over several files.
    skPartCountTableDialog(const PartCountTableSettings& settings, int editionType, QWidget* parent = nullptr);

    PartCountTableSettings m_settings;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
