// The user information page of one part's sheet (template 909): the eleven
// texts about the part's user.
#pragma once

#include "platform/ui/PropertyPage.h"

#include <QString>

#include <array>

class skPart;
struct PartAttrChange;

class skSinglePartUserPage : public CPropertyPage
{
public:
    static constexpr unsigned IDD = 909;

    explicit skSinglePartUserPage(const skPart& part);
    void FillChange(PartAttrChange& change) const;

    std::array<QString, 11> m_texts;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
