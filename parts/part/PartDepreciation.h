// Depreciation and lease figures of a placed part: the method names, the document's fiscal
// calendar, the residual (book) value under the Japanese tax rules before and from 1 April 2007,
// the lease fee and its totals, accumulated depreciation, lease asset and liability and the
// implied interest rate of a lease. Every figure is worked out for a date on request; a date with
// a 0 part means today, read through one clock that tests can fix. Yen amounts are the stored
// 32-bit figures: wider intermediate products are clamped to that range.
#pragma once

#include "parts/part/PartAccounting.h"

#include <QDate>
#include <QString>

#include <cstdint>

class skPart;

struct AccountingDate
{
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
};

// The source of today's date (the local calendar date unless a test installs another).
using AccountingClock = QDate (*)();
AccountingClock SetAccountingClock(AccountingClock clock);

namespace PartDepreciation {

// The method codes (0 to 8) and their kinds.
enum Method : std::int32_t {
    None = 0,
    StraightLine = 1,
    DecliningBalance = 2,
    LumpSum = 3,
    Expensed = 4,
    LeaseRental = 5,
    LeaseInterest = 6,
    LeaseNoInterest = 7,
    LeaseEvenInterest = 8,
};

// The rates of a useful life from 2 to 100 years, as the published tables give them.
struct RateRow
{
    double straightLine;
    double decliningBalance;
    double revised;
    double guarantee;
    double oldStraightLine;
    double oldDecliningBalance;
};
// Null outside 2 to 100.
const RateRow* RatesOfLife(std::int32_t usefulLife);

// Today, and a date with a 0 part replaced by today.
AccountingDate Today();
AccountingDate OrToday(AccountingDate date);
// The fiscal closing month and day of the open document; 3/31 without one.
void GetSettleMonthDay(std::int32_t& month, std::int32_t& day);

// The long name (method combo box) or the short name under the new or the old rules; empty
// outside 0 to 8.
QString GetDepreciationMethodName(bool longName, std::int32_t method, bool newRules);
QString GetDepreciationMethodText(const skPart& part);
bool IsNewDepreciationRules(const skPart& part);
bool IsLease(const skPart& part);
bool HasDepreciationSchedule(const skPart& part);

// Closed fiscal years between acquisition and date (-1 before the acquisition) and the months
// of the first fiscal year.
void GetFiscalPosition(const skPart& part, std::int32_t closingMonth, std::int32_t closingDay,
                       AccountingDate date, std::int32_t& firstYearMonths, std::int32_t& closedYears);

std::int32_t GetCurrentResidualValue(const skPart& part, AccountingDate date = {});
std::int32_t GetMonthlyLeaseFee(const skPart& part);
std::int32_t GetLeaseTotal(const skPart& part);
// Result -1 before the contract date, 1 after the term, else 0; months clamped to 0..term.
int GetElapsedMonths(const skPart& part, AccountingDate date, std::int32_t& months);
std::int32_t GetRemainingMonths(const skPart& part, AccountingDate date = {});
std::int32_t GetRemainingLease(const skPart& part, AccountingDate date = {});
int GetElapsedMonthsAtClosing(const skPart& part, AccountingDate date, std::int32_t closingMonth,
                              std::int32_t closingDay, std::int32_t& months);
std::int32_t GetAccumulatedDepreciation(const skPart& part, AccountingDate date = {});
std::int32_t GetLeaseAssetBalance(const skPart& part, AccountingDate date = {});
std::int32_t GetLeaseLiabilityBalance(const skPart& part, AccountingDate date = {});

// Present value of 1 yen paid monthly over the lease term at an annual rate.
double LeasePresentValueFactor(const skPart& part, double annualRate);
// Derives and stores the lease's interest rate; 1 when a rate was found.
int ComputeLeaseInterestRate(skPart& part);
double RoundToMillionths(double x);

// A product truncated toward zero (0 when not finite), and a yen figure clamped to the stored
// 32-bit range.
std::int64_t TruncatedYen(double x);
std::int32_t StoredYen(std::int64_t yen);

// The figure of attribute code 28 or 34 to 41 at a date; 0 for other codes.
std::int32_t AccountingValue(const skPart& part, std::int32_t code, AccountingDate date = {});

} // namespace PartDepreciation

// The accounting side the parts use unless another is installed.
class PartDepreciationAccounting : public IPartAccounting
{
public:
    QString GetDepreciationMethodText(const skPart& part) const override;
    std::int32_t GetAccountingValue(const skPart& part, std::int32_t code) const override;
    int ComputeLeaseInterestRate(skPart& part) const override;
};

IPartAccounting& DefaultPartAccounting();
