// The two-column list of field values that the row editor of the storage-contents dialog and the
// extended-information page of a part share: one row per field definition (name, type, value),
// only the value edited in place (a click on it or F2). Link rows (type 3) are drawn underlined in
// dark blue unless selected, and a click on a link row's name opens its value; integer and real
// rows refuse a value that is no integer or no number in the cell.
#pragma once

#include "uikit/CListEditCtrl.h"

#include <functional>

class CContentsDataSet;
class CDialog;

class CPropertyListEditCtrl : public CListEditCtrl
{
    Q_OBJECT
public:
    explicit CPropertyListEditCtrl(QWidget* parent = nullptr);

    // Takes the place of the dialog's list control and shows a row per definition of the kind
    // with the set's value (empty without a set). Null when the dialog has no such control.
    static CPropertyListEditCtrl* Install(CDialog& dialog, unsigned controlId, int fieldKind,
                                          const CContentsDataSet* set);

    // The two columns "フィールド名" (100 pixels) and "データ" (the rest of the list's width).
    void SetUpColumns();
    void AddFieldRow(const QString& name, int type, const QString& value);
    int RowType(int row) const;
    QString RowName(int row) const;
    QString RowValue(int row) const;
    // Opens a link row's value (the safe opener when empty).
    std::function<void(const QString& value)> openLink;

    // Whether a value may stand in a row of the type: an integer row holds an integer, a real row
    // a number (either may be empty); other rows any text.
    static bool IsValueOfType(const QString& value, int type);

protected:
    // A number row's editor accepts only a text of its type.
    void OnBeginEdit(int row, int column, CLVEdit& editor) override;
};
