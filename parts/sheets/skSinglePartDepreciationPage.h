// The depreciation and lease page of one part's sheet (template 1778): the
// acquisition price and date, the method with its term and ratio, and the
// amounts at today's date that follow every edit.
#pragma once

#include "parts/sheets/DepreciationFields.h"
#include "platform/ui/PropertyPage.h"

class skPart;
struct PartAttrChange;

class skSinglePartDepreciationPage : public CPropertyPage
{
public:
    static constexpr unsigned IDD = 1778;
    static constexpr unsigned IDC_AMOUNTS = 1056;

    explicit skSinglePartDepreciationPage(const skPart* part);

    // Price, method and the method's two terms; the date only when the part
    // had one, or when any value now differs from what the page showed.
    void FillChange(PartAttrChange& change) const;
    // The amounts text of the values shown (empty without a part or figures).
    QString AmountsText() const;

    DepreciationTerms m_terms;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void UpdateLabels();
    void UpdateAmounts();

    const skPart* m_part;
    bool m_hadNoDate = false;
    DepreciationTerms m_opened;
};
