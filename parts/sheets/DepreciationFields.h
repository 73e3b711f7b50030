// What the depreciation pages of one part and of several parts share: the
// method combo, the labels that follow the method and the date, and the term
// and ratio edits whose meaning changes with the method.
#pragma once

#include <QDate>

#include <cstdint>
#include <functional>
#include <initializer_list>

class CDataExchange;
class CDialog;
class QComboBox;

struct DepreciationTerms
{
    std::int32_t price = 0;
    QDate date;
    std::int32_t method = 0;
    std::int32_t usefulLife = 0;
    std::int32_t residualPercent = 0;
    std::int32_t leaseMonths = 0;
    double leaseRate = 0.0;

    bool operator==(const DepreciationTerms&) const = default;
};

namespace DepreciationFields {

constexpr unsigned IDC_PRICE = 1052, IDC_DATE = 1047, IDC_METHOD = 1122, IDC_TERM = 1053, IDC_RATIO = 1070,
                   IDC_NOTICE = 1104, IDC_TERM_UNIT = 1112, IDC_RATIO_UNIT = 1055;

// Codes 5 to 8.
bool IsLease(std::int32_t method);
// The nine method names, index = code.
void FillMethodCombo(QComboBox* combo);
// Price, date, method, term and ratio, the term and ratio by the method:
// reading a lease method keeps lease months and rate and clears life and
// ratio, any other method the reverse.
void Exchange(CDataExchange* pDX, DepreciationTerms& terms);
// The year, month and day of the date edit; -1 each for no valid date.
void SplitDate(const QDate& date, std::int32_t& year, std::int32_t& month, std::int32_t& day);
// A valid date on or after 2007-04-01 with a method that is no lease: the
// ratio row gives way to the notice.
bool HidesRatio(const QDate& date, std::int32_t method);
// Runs then whenever the date changes (call after the date was first shown).
void OnDateChange(CDialog& dialog, std::function<void()> then);
// Shows the ratio row (its controls) or the notice, and the term unit, for
// the method and date the page shows; answers the method.
std::int32_t ShowRatioRow(CDialog& dialog, std::initializer_list<unsigned> ratioRow);

} // namespace DepreciationFields
