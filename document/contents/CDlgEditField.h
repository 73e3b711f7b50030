// The field-definition editor of storage contents (kind 0) or extended information (kind 1): the
// definitions of the kind in order, moved, renamed and retyped; OK makes the rows the kind's new
// definitions.
#pragma once

#include "document/contents/FieldRows.h"
#include "platform/ui/Dialog.h"

#include <vector>

class QTreeWidget;

class CDlgEditField : public CDialog
{
public:
    static constexpr unsigned IDD_CONTENTS = 117;
    static constexpr unsigned IDD_EXTENDED = 1789;
    static constexpr unsigned IDC_FIELDS = 1040;
    static constexpr unsigned IDC_TOP = 1041, IDC_UP = 1042, IDC_DOWN = 1043, IDC_BOTTOM = 1044;
    static constexpr unsigned IDC_CHANGE = 1855;

    explicit CDlgEditField(int kind, QWidget* parent = nullptr);

    QTreeWidget* List() const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    // The rows as the list shows them, with its selection.
    std::vector<FieldRow> rowsOfList() const;
    void showRows(const std::vector<FieldRow>& rows);
    void move(void (*reorder)(std::vector<FieldRow>&));
    void change();

    int m_kind;
};
