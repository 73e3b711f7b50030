// The user information page of the sheet of several parts (template 1783):
// the eleven user texts, each with its change box.
#pragma once

#include "platform/ui/PropertyPage.h"

#include <QString>

#include <array>

class skPart;
struct PartAttrChange;

class skMultiPartUserPage : public CPropertyPage
{
public:
    static constexpr unsigned IDD = 1783;

    explicit skMultiPartUserPage(const skPart& first);
    void FillChange(PartAttrChange& change) const;

    std::array<QString, 11> m_texts;
    std::array<int, 11> m_flags{};

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
