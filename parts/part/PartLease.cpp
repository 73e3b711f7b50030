// Lease side of the accounting figures: the fee and its totals, elapsed months, accumulated
// depreciation, lease asset and liability, the implied interest rate; and the accounting side the
// parts use by default.
#include "parts/part/PartDepreciation.h"

#include "parts/part/skPart.h"

#include <algorithm>
#include <cmath>

namespace PartDepreciation {
namespace {

// Months beyond this are not stepped through: only a damaged date or term gets there.
constexpr std::int64_t kMaxLeaseMonths = 120000;

// The lease's months up to the last closing before a date (today for a date with a 0 part), with
// the result code of GetElapsedMonthsAtClosing.
int monthsAtClosing(const skPart& part, AccountingDate date, std::int32_t& months)
{
    std::int32_t closingMonth = 3, closingDay = 31;
    GetSettleMonthDay(closingMonth, closingDay);
    return GetElapsedMonthsAtClosing(part, OrToday(date), closingMonth, closingDay, months);
}

// A total spread evenly over the term, for the months up to the last closing: (total / term) × months.
std::int64_t spreadOverTerm(const skPart& part, std::int64_t total, AccountingDate date)
{
    std::int32_t months = 0;
    switch (monthsAtClosing(part, date, months)) {
    case -1:
        return 0;
    case 1:
        return total;
    default:
        return part.m_leaseMonths == 0 ? 0 : (total / part.m_leaseMonths) * months;
    }
}

// The interest method's liability: the price paid off by the fee month by month, interest added;
// kept in the stored range month by month, so that a damaged rate cannot overflow it.
std::int64_t interestMethodLiability(const skPart& part, AccountingDate date)
{
    std::int32_t months = 0;
    if (monthsAtClosing(part, date, months) != 0)
        return 0;
    const std::int64_t fee = GetMonthlyLeaseFee(part);
    std::int64_t liability = part.m_acquisitionPrice;
    for (std::int64_t month = 0; month < std::min<std::int64_t>(months, kMaxLeaseMonths); ++month)
        liability = StoredYen(liability - fee + TruncatedYen(double(liability) * part.m_leaseInterestRate / 12));
    return liability;
}

// f(x) = P(x) - T of the interest rate search.
double presentValueGap(const skPart& part, double rate, double target)
{
    return LeasePresentValueFactor(part, rate) - target;
}

} // namespace

std::int32_t GetMonthlyLeaseFee(const skPart& part)
{
    const std::int64_t product = TruncatedYen(double(part.m_acquisitionPrice) * part.m_leaseRate);
    return StoredYen(std::int64_t(std::ceil(double(product) / 10000.0)) * 100);
}

std::int32_t GetLeaseTotal(const skPart& part)
{
    return StoredYen(std::int64_t(GetMonthlyLeaseFee(part)) * part.m_leaseMonths);
}

std::int32_t GetRemainingMonths(const skPart& part, AccountingDate date)
{
    std::int32_t months = 0;
    GetElapsedMonths(part, OrToday(date), months);
    return StoredYen(std::int64_t(part.m_leaseMonths) - months);
}

std::int32_t GetRemainingLease(const skPart& part, AccountingDate date)
{
    return StoredYen(std::int64_t(GetMonthlyLeaseFee(part)) * GetRemainingMonths(part, date));
}

std::int32_t GetAccumulatedDepreciation(const skPart& part, AccountingDate date)
{
    switch (part.m_depreciationMethod) {
    case StraightLine: case DecliningBalance: case LumpSum: case Expensed:
        return StoredYen(std::int64_t(part.m_acquisitionPrice) - GetCurrentResidualValue(part, date));
    case LeaseInterest: case LeaseEvenInterest:
        return StoredYen(spreadOverTerm(part, part.m_acquisitionPrice, date));
    case LeaseNoInterest:
        return StoredYen(spreadOverTerm(part, GetLeaseTotal(part), date));
    default:
        return 0;
    }
}

std::int32_t GetLeaseAssetBalance(const skPart& part, AccountingDate date)
{
    switch (part.m_depreciationMethod) {
    case LeaseInterest: case LeaseEvenInterest:
        return StoredYen(std::int64_t(part.m_acquisitionPrice) - GetAccumulatedDepreciation(part, date));
    case LeaseNoInterest:
        return StoredYen(std::int64_t(GetLeaseTotal(part)) - GetAccumulatedDepreciation(part, date));
    default:
        return 0;
    }
}

std::int32_t GetLeaseLiabilityBalance(const skPart& part, AccountingDate date)
{
    switch (part.m_depreciationMethod) {
    case LeaseNoInterest:
        return StoredYen(std::int64_t(GetLeaseTotal(part)) - GetAccumulatedDepreciation(part, date));
    case LeaseEvenInterest:
        return StoredYen(std::int64_t(part.m_acquisitionPrice) - GetAccumulatedDepreciation(part, date));
    case LeaseInterest:
        return StoredYen(interestMethodLiability(part, date));
    default:
        return 0;
    }
}

double LeasePresentValueFactor(const skPart& part, double annualRate)
{
    const double growth = 1.0 + annualRate / 12.0;
    if (annualRate == 0.0 || growth == 0.0)
        return 0.0;
    const double discount = 1.0 / growth;
    if (discount == 1.0)
        return 0.0;
    return discount * (1.0 - std::pow(discount, part.m_leaseMonths)) / (1.0 - discount);
}

int ComputeLeaseInterestRate(skPart& part)
{
    part.m_leaseInterestRate = 0.0;
    const std::int32_t fee = GetMonthlyLeaseFee(part);
    if (fee == 0)
        return 0;
    const double target = double(part.m_acquisitionPrice) / fee;
    constexpr double kTolerance = 1e-9;
    constexpr int kMidpoints = 21;
    // Brackets of a tenth from 0 to 10; the first starts just above 0, where P is not defined.
    for (int i = 0; i < 100; ++i) {
        double low = i == 0 ? 1e-7 : i / 10.0;
        double high = (i + 1) / 10.0;
        double lowGap = presentValueGap(part, low, target);
        const double highGap = presentValueGap(part, high, target);
        double rate = 0.0;
        if (std::fabs(lowGap) < kTolerance) {
            rate = low;
        } else if (std::fabs(highGap) < kTolerance) {
            rate = high;
        } else if ((lowGap < 0) != (highGap < 0)) {
            for (int step = 0; step < kMidpoints; ++step) {
                rate = (low + high) / 2;
                const double gap = presentValueGap(part, rate, target);
                if (std::fabs(gap) < kTolerance)
                    break;
                if ((gap < 0) == (lowGap < 0)) {
                    low = rate;
                    lowGap = gap;
                } else {
                    high = rate;
                }
            }
        } else {
            continue;
        }
        part.m_leaseInterestRate = RoundToMillionths(rate);
        return 1;
    }
    return 0;
}

double RoundToMillionths(double x)
{
    if (x == 0.0)
        return 0.0;
    return std::copysign(std::floor(std::fabs(x) * 1000000.0 + 0.51) / 1000000.0, x);
}

std::int32_t AccountingValue(const skPart& part, std::int32_t code, AccountingDate date)
{
    switch (code) {
    case 28: case 41: return GetCurrentResidualValue(part, date);
    case 34: return GetMonthlyLeaseFee(part);
    case 35: return GetLeaseTotal(part);
    case 36: return GetRemainingMonths(part, date);
    case 37: return GetRemainingLease(part, date);
    case 38: return GetAccumulatedDepreciation(part, date);
    case 39: return GetLeaseAssetBalance(part, date);
    case 40: return GetLeaseLiabilityBalance(part, date);
    default: return 0;
    }
}

} // namespace PartDepreciation

QString PartDepreciationAccounting::GetDepreciationMethodText(const skPart& part) const
{
    return PartDepreciation::GetDepreciationMethodText(part);
}

std::int32_t PartDepreciationAccounting::GetAccountingValue(const skPart& part, std::int32_t code) const
{
    return PartDepreciation::AccountingValue(part, code);
}

int PartDepreciationAccounting::ComputeLeaseInterestRate(skPart& part) const
{
    return PartDepreciation::ComputeLeaseInterestRate(part);
}

IPartAccounting& DefaultPartAccounting()
{
    static PartDepreciationAccounting accounting;
    return accounting;
}
