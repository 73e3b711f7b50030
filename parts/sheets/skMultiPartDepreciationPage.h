// The depreciation and lease page of the sheet of several parts (template
// 1780): price, date, method, term and ratio, each with its change box.
#pragma once

#include "parts/sheets/DepreciationFields.h"
#include "platform/ui/PropertyPage.h"

class skPart;
struct PartAttrChange;

class skMultiPartDepreciationPage : public CPropertyPage
{
public:
    static constexpr unsigned IDD = 1780;
    static constexpr unsigned IDC_PRICE_BOX = 1060, IDC_DATE_BOX = 1061, IDC_METHOD_BOX = 1086,
                              IDC_TERM_BOX = 1062, IDC_RATIO_BOX = 1063;

    // The price and date of the first part (today without one); method and terms 0.
    explicit skMultiPartDepreciationPage(const skPart& first);
    // The ticked values: the term and ratio of a lease method as lease
    // months and rate, else as useful life and residual ratio.
    void FillChange(PartAttrChange& change) const;

    DepreciationTerms m_terms;
    int m_priceFlag = 0, m_dateFlag = 0, m_methodFlag = 0, m_termFlag = 0, m_ratioFlag = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void UpdateLabels();
};
