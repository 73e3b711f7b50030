// The display page of one part's sheet (template 1579): what the part's plan
// label shows, in which face, size, colour and style, and where.
#pragma once

#include "core/skAttrDisp.h"
#include "platform/ui/PropertyPage.h"

class CColorPicker;
struct PartAttrChange;

class skSinglePartDispPage : public CPropertyPage
{
public:
    static constexpr unsigned IDD = 1579;

    // The table title labels display kind 99.
    skSinglePartDispPage(const skAttrDisp& label, const QString& tableTitle);
    // The whole label, all nine flags set.
    void FillChange(PartAttrChange& change) const;

    skAttrDisp m_attrDisp;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    QString m_tableTitle;
    CColorPicker* m_picker = nullptr;
};
