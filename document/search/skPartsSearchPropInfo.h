// The information page of the drawing's parts search sheet: one row per part attribute, each a
// check box, a condition text (or a from and a to text) and an operator box, and the handling of
// grouped parts. The full template has every row; the compact one only the product and size rows.
// After OK the page holds the conditions that the search tests parts against.
#pragma once

#include "platform/ui/PropertyPage.h"

#include <array>

class skPartsSearchPropInfo : public CPropertyPage
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 108;
    static constexpr unsigned IDD_COMPACT = 1738;
    static constexpr unsigned IDC_GROUP_FIRST = 1675;
    static constexpr unsigned IDC_GROUP_LAST = 1677;

    enum RowKind { TextRow, NumericRow, TotalChoiceRow, LockChoiceRow };
    struct Row
    {
        int code;       // what callers pass to the tests
        unsigned check; // the row's check box
        unsigned from;  // the condition text, or the "from" text (0: none)
        unsigned to;    // the "to" text of a numeric row (0: none)
        unsigned box;   // the operator box
        RowKind kind;
    };
    static constexpr int kRowCount = 30;
    // The rows in the order the search takes them.
    static const std::array<Row, kRowCount>& Rows();
    // The row of a code, -1 for a code not in the table. The two choice rows are codes 28 and 29.
    static int RowOfCode(int code);

    explicit skPartsSearchPropInfo(bool compact = false);

    // The row's condition holds for the part's text (a code not in the table: the text is empty).
    bool MatchTextCondition(int code, const QString& text) const;
    // The row's condition holds for the part's value (a code not in the table: the value is 0).
    bool MatchNumericCondition(int code, const QString& value) const;

    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;
    void OnCancel() override;

    std::array<int, kRowCount> m_checked{};
    std::array<QString, kRowCount> m_from;
    std::array<QString, kRowCount> m_to;
    std::array<int, kRowCount> m_operator{};
    int m_groupHandling = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void fillOperatorBoxes();
};
