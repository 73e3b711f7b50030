// Depreciation side of the accounting figures: method names, the fiscal calendar and the
// residual value of the depreciation methods. The lease figures are in PartLease.cpp.
#include "parts/part/PartDepreciation.h"

#include "parts/part/PartServices.h"
#include "parts/part/skPart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace PartDepreciation {
namespace {

// Row 0 belongs to a life of 2 years and row 98 to 100 years. RatesOfLife relies on this order and
// on there being no gaps.
constexpr std::array<RateRow, 99> kRateTable{{
#include "parts/part/DepreciationRates.inc"
}};

QDate localToday() { return QDate::currentDate(); }

// Today() reads the date through this pointer, so SetAccountingClock can replace it for all
// figures at once. It must not be null.
AccountingClock g_accountingClock = &localToday;

// The short names from 1 April 2007, before it, and the long names.
constexpr std::array<const char16_t*, 9> kNewNames{
    u"--", u"定額法", u"定率法", u"一括償却", u"全額経費", u"賃貸借処理", u"売買処理(原則法)", u"売買処理(簡便法)",
    u"売買処理(簡便法)"};
// The position is the method code in all three tables, so they have to stay in step. This one
// differs from the newer names only at codes 1 and 2.
constexpr std::array<const char16_t*, 9> kOldNames{
    u"--", u"旧定額法", u"旧定率法", u"一括償却", u"全額経費", u"賃貸借処理", u"売買処理(原則法)",
    u"売買処理(簡便法)", u"売買処理(簡便法)"};
constexpr std::array<const char16_t*, 9> kLongNames{
    u"--", u"減価償却: 定額法", u"減価償却: 定率法", u"減価償却: 一括償却", u"全額経費", u"リース: 賃貸借処理",
    u"リース: 売買処理（原則法）", u"リース: 売買処理（簡便法: 利息非控除）", u"リース: 売買処理（簡便法: 利息定額配分）"};

// Purchases below this price are not depreciated over years.
constexpr std::int32_t kDepreciableFloor = 100000;

// A date on or before the closing day of its calendar year.
bool closesInItsYear(std::int32_t month, std::int32_t day, std::int32_t closingMonth, std::int32_t closingDay)
{
    // With a closing day of 31 March, 31 March itself gives true and 1 April gives false.
    return month < closingMonth || (month == closingMonth && day <= closingDay);
}

// Strictly before: the same day gives false.
bool dateBefore(const AccountingDate& a, std::int32_t year, std::int32_t month, std::int32_t day)
{
    if (a.year != year)
        return a.year < year;
    if (a.month != month)
        return a.month < month;
    return a.day < day;
}

// Months clamped to 0..term with their result code.
int clampedMonths(std::int64_t months, std::int32_t term, std::int32_t& out)
{
    // The result code tells the caller which side was cut: -1 before the start, 1 past the term.
    // Exactly the full term still counts as inside and gives 0.
    if (months < 0) {
        out = 0;
        return -1;
    }
    if (months > term) {
        out = term;
        return 1;
    }
    out = std::int32_t(months);
    return 0;
}

// The straight-line rate of a life beyond the table: 1/life rounded up to three decimals.
double straightLineBeyondTable(std::int32_t life) { return std::ceil(1000.0 / life - 0.01) / 1000.0; }

// Closed fiscal years beyond this are not worked out: only a damaged date gets there, and a
// schedule has long come to rest by then.
constexpr std::int32_t kMaxClosedYears = 10000;

// The value after the closed fiscal years 1 to n, each reducing it by its amount, never below 1.
// A year that leaves the value as it was leaves it so for good.
template <class Amount> std::int64_t runSchedule(std::int64_t price, std::int32_t n, Amount amount)
{
    std::int64_t value = price;
    for (std::int32_t year = 1; year <= std::min(n, kMaxClosedYears); ++year) {
        // The amount is asked for with the value at the start of that year, once a year and in
        // ascending order, which lets a callback keep state between years.
        const std::int64_t next = std::max<std::int64_t>(value - amount(year, value), 1);
        // The first year is left out of this test because its amount covers only some of the
        // months and says nothing about the full years.
        if (year > 1 && next == value)
            break;
        value = next;
    }
    return value;
}

std::int64_t straightLineNew(const skPart& part, std::int32_t k, std::int32_t n)
{
    const RateRow* rates = RatesOfLife(part.m_usefulLife);
    const double rate = rates ? rates->straightLine : straightLineBeyondTable(part.m_usefulLife);
    const double price = part.m_acquisitionPrice;
    // Each amount is taken from the price, not from the remaining value. For 1,200,000 at an
    // assumed rate of 0.2 with 6 months in the first year, year 1 takes 120,000 and later years
    // 240,000. That leaves 120,000 after year 5, and year 6 stops at 1.
    return runSchedule(part.m_acquisitionPrice, n, [&](std::int32_t year, std::int64_t) {
        return year == 1 ? TruncatedYen(rate * price * k / 12) : TruncatedYen(rate * price);
    });
}

// Under the old rules the value falls to 5 % of the price, then by a fifth of that a year to 1.
std::int64_t oldRulesAmount(std::int64_t value, double price, double fullAmount)
{
    // For a price of 1,000,000 the threshold is 50,000. Above it a year takes the full amount, but
    // no more than leads down to the threshold. From there 10,000 a year gives 40,000, 30,000,
    // 20,000 and 10,000.
    const std::int64_t fivePercent = TruncatedYen(0.05 * price);
    if (value > fivePercent)
        return std::min(TruncatedYen(fullAmount), TruncatedYen(value - 0.05 * price));
    // The last step is cut to value - 1: from 10,000 only 9,999 is taken. At a value of 1 the
    // amount is 0 and the schedule comes to rest.
    return std::min<std::int64_t>(TruncatedYen(fivePercent / 5.0), value - 1);
}

std::int64_t straightLineOld(const skPart& part, std::int32_t k, std::int32_t n)
{
    const RateRow* rates = RatesOfLife(part.m_usefulLife);
    const double rate = rates ? rates->oldStraightLine : straightLineBeyondTable(part.m_usefulLife);
    const double price = part.m_acquisitionPrice;
    // The share of the price that is written off at the regular rate; a residual of 10 % leaves
    // 0.9. For 1,000,000 at an assumed rate of 0.2 and 6 months, the first year takes 90,000.
    const double kept = 1.0 - part.m_residualPercent / 100.0;
    return runSchedule(part.m_acquisitionPrice, n, [&](std::int32_t year, std::int64_t value) {
        return year == 1 ? TruncatedYen(price * kept * rate * k / 12) : oldRulesAmount(value, price, price * kept * rate);
    });
}

std::int64_t decliningBalanceNew(const skPart& part, const RateRow& rates, std::int32_t k, std::int32_t n)
{
    const std::int64_t guaranteed = TruncatedYen(double(part.m_acquisitionPrice) * rates.guarantee);
    // A value of -1 means the revised rate has not started. Once set, the base stays fixed, and
    // the callback keeps it from year to year.
    std::int64_t revisedBase = -1;
    return runSchedule(part.m_acquisitionPrice, n, [&](std::int32_t year, std::int64_t value) {
        // The first year is reduced to its months and is not compared with the guarantee.
        if (year == 1)
            return TruncatedYen(double(value) * rates.decliningBalance * k / 12);
        const std::int64_t normal = TruncatedYen(double(value) * rates.decliningBalance);
        // With assumed rates of 0.4, guarantee 0.1 and revised 0.5, a price of 1,000,000 and a
        // full first year leave 600,000, 360,000 and 216,000. The next normal amount, 86,400, is
        // below 100,000, so 108,000 is taken from then on, and the year after ends at 1.
        if (revisedBase < 0 && normal > guaranteed)
            return normal;
        // From the first year whose normal amount is not above the guarantee, the revised rate
        // applies to that year's value: the same amount every year.
        if (revisedBase < 0)
            revisedBase = value;
        return std::min(TruncatedYen(double(revisedBase) * rates.revised), value - 1);
    });
}

std::int64_t decliningBalanceOld(const skPart& part, const RateRow& rates, std::int32_t k, std::int32_t n)
{
    const double price = part.m_acquisitionPrice;
    const double rate = rates.oldDecliningBalance;
    return runSchedule(part.m_acquisitionPrice, n, [&](std::int32_t year, std::int64_t value) {
        // In the first year the value is still the price. Later the rate applies to what is left,
        // with the 5 % threshold shared with the old straight-line method.
        return year == 1 ? TruncatedYen(double(value) * rate * k / 12) : oldRulesAmount(value, price, double(value) * rate);
    });
}

std::int64_t scheduledValue(const skPart& part, std::int32_t k, std::int32_t n)
{
    const bool newRules = IsNewDepreciationRules(part);
    switch (part.m_depreciationMethod) {
    case LumpSum: {
        // Equal thirds without regard to the months of the first year. The integer division leaves
        // its remainder to the last year: 100,000 gives 66,667, then 33,334, then 0 and not 1.
        const std::int64_t third = part.m_acquisitionPrice / 3;
        return n >= 3 ? 0 : part.m_acquisitionPrice - n * third;
    }
    case StraightLine:
        return newRules ? straightLineNew(part, k, n) : straightLineOld(part, k, n);
    case DecliningBalance: {
        const RateRow* rates = RatesOfLife(part.m_usefulLife);
        // Unlike the straight-line methods, this one has no substitute rate for a life beyond the
        // table, so the value is 0.
        if (!rates)
            return 0;
        return newRules ? decliningBalanceNew(part, *rates, k, n) : decliningBalanceOld(part, *rates, k, n);
    }
    default:
        return 0;
    }
}

} // namespace

// Returns null for a life outside 2 to 100 years, and callers must test for it.
const RateRow* RatesOfLife(std::int32_t usefulLife)
{
    if (usefulLife < 2 || usefulLife > 100)
        return nullptr;
    return &kRateTable[std::size_t(usefulLife - 2)];
}

AccountingDate Today()
{
    const QDate today = g_accountingClock();
    return {today.year(), today.month(), today.day()};
}

AccountingDate OrToday(AccountingDate date)
{
    // One missing part is enough for the whole date to be replaced by today's.
    return date.year == 0 || date.month == 0 || date.day == 0 ? Today() : date;
}

void GetSettleMonthDay(std::int32_t& month, std::int32_t& day)
{
    // 31 March applies when no document is installed to name another closing day.
    month = 3;
    day = 31;
    if (const IPartDocument* document = PartServices::Document())
        document->GetSettleMonthDay(month, day);
}

QString GetDepreciationMethodName(bool longName, std::int32_t method, bool newRules)
{
    // The codes are also the table positions, so anything outside 0 to 8 gives an empty text. The
    // long names are the same under both rules.
    if (method < 0 || method > 8)
        return QString();
    const auto& names = longName ? kLongNames : newRules ? kNewNames : kOldNames;
    return QString::fromUtf16(names[std::size_t(method)]);
}

QString GetDepreciationMethodText(const skPart& part)
{
    return GetDepreciationMethodName(false, part.m_depreciationMethod, IsNewDepreciationRules(part));
}

bool IsNewDepreciationRules(const skPart& part)
{
    // The new rules begin on 1 April 2007. The test of the day matters only for an unset one:
    // April 2007 with day 0 falls under the old rules.
    return part.m_acquisitionYear > 2007 || (part.m_acquisitionYear == 2007 && part.m_acquisitionMonth > 4)
           || (part.m_acquisitionYear == 2007 && part.m_acquisitionMonth == 4 && part.m_acquisitionDay >= 1);
}

bool IsLease(const skPart& part) { return part.m_depreciationMethod >= LeaseRental && part.m_depreciationMethod <= 8; }

// Narrower than IsLease: a lease under LeaseRental is a lease but has no schedule.
bool HasDepreciationSchedule(const skPart& part)
{
    switch (part.m_depreciationMethod) {
    case StraightLine: case DecliningBalance: case LumpSum: case LeaseInterest: case LeaseNoInterest:
    case LeaseEvenInterest:
        return true;
    default:
        return false;
    }
}

// Gives the months that count in the first fiscal year and the number of years closed since. With
// a 31 March closing, a purchase on 10 October 2020 seen on 15 June 2022 gives 6 months, October
// to March, and 2 closed years.
void GetFiscalPosition(const skPart& part, std::int32_t closingMonth, std::int32_t closingDay, AccountingDate date,
                       std::int32_t& firstYearMonths, std::int32_t& closedYears)
{
    // The calendar year in which the fiscal year of the date began. The closing day still belongs
    // to the year it ends: with a 31 March closing, 31 March 2022 gives 2021 and 1 April 2022
    // gives 2022.
    const std::int64_t startYear = closesInItsYear(date.month, date.day, closingMonth, closingDay) ? date.year - 1LL
                                                                                                  : date.year;
    const std::int64_t acquisitionYear = part.m_acquisitionYear;
    // The started month of the purchase counts as a whole one unless its day lies after the
    // closing day.
    const std::int32_t dayMonth = closingDay >= part.m_acquisitionDay ? 1 : 0;
    std::int64_t years = 0;
    std::int64_t months = 0;
    if (closesInItsYear(part.m_acquisitionMonth, part.m_acquisitionDay, closingMonth, closingDay)) {
        years = startYear - acquisitionYear + 1;
        months = closingMonth - part.m_acquisitionMonth + dayMonth;
    } else {
        years = startYear - acquisitionYear;
        months = closingMonth - part.m_acquisitionMonth + 12 + dayMonth;
    }
    // No year has closed yet, so there are no months to count. A date before the purchase is
    // marked with -1, to tell it from the running first year.
    if (years == 0) {
        months = 0;
        if (dateBefore(date, part.m_acquisitionYear, part.m_acquisitionMonth, part.m_acquisitionDay))
            years = -1;
    }
    // Serves here as a plain clamp to 32 bits, since damaged dates can give large differences.
    closedYears = StoredYen(years);
    firstYearMonths = std::int32_t(months);
}

int GetElapsedMonths(const skPart& part, AccountingDate date, std::int32_t& months)
{
    std::int64_t elapsed = (std::int64_t(date.year) - part.m_acquisitionYear) * 12
                           + (std::int64_t(date.month) - part.m_acquisitionMonth);
    // A month counts once its day is reached: from 20 January, 19 March gives 1 and 20 March gives
    // 2.
    if (date.day < part.m_acquisitionDay)
        --elapsed;
    return clampedMonths(elapsed, part.m_leaseMonths, months);
}

// Counts months up to the last closing before the date's fiscal year, not up to the date. With a
// 31 March closing, 10 October 2020 seen on 15 June 2022 gives 18 months, cut to the lease term if
// that is shorter.
int GetElapsedMonthsAtClosing(const skPart& part, AccountingDate date, std::int32_t closingMonth,
                              std::int32_t closingDay, std::int32_t& months)
{
    const auto onOrBeforeClosing = [&](std::int32_t month, std::int32_t day) {
        return closesInItsYear(month, day, closingMonth, closingDay);
    };
    const std::int64_t startYear = onOrBeforeClosing(date.month, date.day) ? date.year - 1LL : date.year;
    const std::int64_t years = startYear - part.m_acquisitionYear;
    const std::int64_t dayMonth = closingDay >= part.m_acquisitionDay ? 1 : 0;
    const std::int64_t elapsed = onOrBeforeClosing(part.m_acquisitionMonth, part.m_acquisitionDay)
                                     ? years * 12 + closingMonth - part.m_acquisitionMonth + dayMonth
                                     : (years - 1) * 12 + closingMonth - part.m_acquisitionMonth + 12 + dayMonth;
    return clampedMonths(elapsed, part.m_leaseMonths, months);
}

std::int32_t GetCurrentResidualValue(const skPart& part, AccountingDate date)
{
    switch (part.m_depreciationMethod) {
    case LeaseInterest: case LeaseEvenInterest: case LeaseNoInterest:
        // What is left of a lease treated as a purchase is its asset's balance.
        return GetLeaseAssetBalance(part, date);
    case StraightLine: case DecliningBalance: case LumpSum:
        break;
    default:
        return 0;
    }
    std::int32_t closingMonth = 3, closingDay = 31;
    GetSettleMonthDay(closingMonth, closingDay);
    std::int32_t k = 0, n = 0;
    GetFiscalPosition(part, closingMonth, closingDay, OrToday(date), k, n);
    // This also covers a date before the purchase, which GetFiscalPosition reports as a negative
    // count.
    if (part.m_usefulLife < 2 || part.m_acquisitionPrice < kDepreciableFloor || n < 0)
        return 0;
    // Until the first closing the full price stands; nothing is written off within a running year.
    if (n == 0)
        return part.m_acquisitionPrice;
    return StoredYen(scheduledValue(part, k, n));
}

std::int64_t TruncatedYen(double x)
{
    if (!std::isfinite(x))
        return 0;
    // The cast drops the fraction towards zero, so 83,333.9 becomes 83,333. The limits lie just
    // inside the 64-bit range, because casting a larger double would be undefined.
    return std::int64_t(std::clamp(x, -9.0e18, 9.0e18));
}

std::int32_t StoredYen(std::int64_t yen)
{
    // A figure too large for the 32-bit fields stops at their limit instead of wrapping to the
    // other sign.
    return std::int32_t(std::clamp<std::int64_t>(yen, std::numeric_limits<std::int32_t>::min(),
                                                  std::numeric_limits<std::int32_t>::max()));
}

} // namespace PartDepreciation

// Returns the clock used so far so that the caller can put it back. Passing null restores the
// system's date.
AccountingClock SetAccountingClock(AccountingClock clock)
{
    AccountingClock previous = PartDepreciation::g_accountingClock;
    PartDepreciation::g_accountingClock = clock ? clock : &PartDepreciation::localToday;
    return previous;
}
