// The extended-information page of one part's property sheet (template 1776): a row per
// extended-information definition with the part's value, edited in place. OK writes every row into
// the part's extended-information set (made and added when the part has none; fields no longer
// defined keep their values).
#pragma once

#include "platform/ui/PropertyPage.h"

#include <cstdint>

class CContentsDataSet;
class CContentsSetManager;
class CPropertyListEditCtrl;
class skPart;

class CPropertyInfo2Page : public CPropertyPage
{
public:
    static constexpr unsigned IDD = 1776;
    static constexpr unsigned IDC_LIST = 1011;

    CPropertyInfo2Page(CContentsSetManager& sets, const skPart& part);

    CPropertyListEditCtrl* List() const { return m_list; }

    bool OnInitDialog() override;
    bool OnKillActive() override;
    void OnOK() override;

private:
    CContentsSetManager& m_sets;
    std::uint64_t m_partID;
    CContentsDataSet* m_set = nullptr;
    CPropertyListEditCtrl* m_list = nullptr;
};
