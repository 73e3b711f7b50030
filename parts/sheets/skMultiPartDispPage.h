// The display page of the sheet of several parts (template 1581): the label
// settings of the one-part page, each group with its change box.
#pragma once

#include "core/skAttrDisp.h"
#include "platform/ui/PropertyPage.h"

#include <array>

class CColorPicker;
struct PartAttrChange;

class skMultiPartDispPage : public CPropertyPage
{
public:
    static constexpr unsigned IDD = 1581;

    explicit skMultiPartDispPage(const skAttrDisp& first);
    // The label with the ticked settings flagged; the label's further setting never.
    void FillChange(PartAttrChange& change) const;

    skAttrDisp m_attrDisp;
    // By PartAttrChange::LabelField (the further setting has no box).
    std::array<int, 8> m_flags{};

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CColorPicker* m_picker = nullptr;
};
