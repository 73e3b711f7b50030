// The basic information page of the sheet of several parts (template 1580):
// the values of the one-part page, each with its change box. Layout mode 1
// (the plug-in host's part sheet) leaves out the management ID and the other text.
#pragma once

#include "core/PartAttrChange.h"
#include "platform/ui/PropertyPage.h"

class CColorPicker;

class skMultiPartPropPage : public CPropertyPage
{
public:
    static constexpr unsigned IDD = 1580;

    skMultiPartPropPage(int layoutMode, std::int32_t editionType);

    // Values and flags of the fields this page shows; the flags are the boxes.
    PartAttrChange m_values;
    int m_colorEnabled = 1;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void Layout();

    int m_layoutMode;
    std::int32_t m_editionType;
    CColorPicker* m_picker = nullptr;
};
