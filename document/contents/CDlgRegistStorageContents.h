// The row editor of the storage-contents dialog: one row per storage-contents definition, its
// name and its value, only the value editable. After OK the result holds a record for every row
// whose value is not empty (trimmed), in row order; the caller builds the set from them. A value
// that is no number in an integer or real row is refused.
#pragma once

#include "document/contents/CStorageContentsData.h"
#include "platform/ui/Dialog.h"

#include <memory>
#include <vector>

class CContentsDataSet;
class CPropertyListEditCtrl;

class CDlgRegistStorageContents : public CDialog
{
public:
    static constexpr unsigned IDD = 908;
    static constexpr unsigned IDC_LIST = 1011;

    explicit CDlgRegistStorageContents(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

    CPropertyListEditCtrl* List() const { return m_list; }

    // The set being changed (null for a new row), set before DoModal.
    const CContentsDataSet* m_set = nullptr;
    // After OK: the new records.
    std::vector<std::unique_ptr<CStorageContentsData>> m_result;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CPropertyListEditCtrl* m_list = nullptr;
};
