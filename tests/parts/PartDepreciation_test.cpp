// Depreciation and lease figures of a part: the rate table, the fiscal calendar, the residual
// value of every depreciation method worked through whole schedules by hand, the lease figures,
// the interest rate search, the 32-bit clamp and the figures the attribute codes show today.
#include "PartFixture.h"

#include "parts/part/PartAccounting.h"
#include "parts/part/PartDepreciation.h"

#include <limits>
#include <vector>

namespace {

using parttest::PartTest;
namespace D = PartDepreciation;

QDate g_today(2011, 6, 1);
QDate fixedToday() { return g_today; }

class PartDepreciationTest : public PartTest
{
protected:
    PartDepreciationTest() { previousClock = SetAccountingClock(&fixedToday); }
    ~PartDepreciationTest() override { SetAccountingClock(previousClock); }

    std::unique_ptr<skPart> Bought(std::int32_t method, std::int32_t price, AccountingDate date, std::int32_t life)
    {
        auto part = Place(0, 0);
        part->m_depreciationMethod = method;
        part->m_acquisitionPrice = price;
        part->m_acquisitionYear = date.year;
        part->m_acquisitionMonth = date.month;
        part->m_acquisitionDay = date.day;
        part->m_usefulLife = life;
        return part;
    }
    std::unique_ptr<skPart> Leased(std::int32_t method, std::int32_t price, double rate, std::int32_t months)
    {
        auto part = Bought(method, price, {2010, 4, 1}, 0);
        part->m_leaseRate = rate;
        part->m_leaseMonths = months;
        D::ComputeLeaseInterestRate(*part);
        return part;
    }
    // The residual value on 1 April of each year from `first`, one per closed fiscal year.
    static std::vector<std::int32_t> ValuesEachApril(const skPart& part, std::int32_t first, int years)
    {
        std::vector<std::int32_t> values;
        for (int i = 0; i < years; ++i)
            values.push_back(D::GetCurrentResidualValue(part, {first + i, 4, 1}));
        return values;
    }

    AccountingClock previousClock = nullptr;
};

TEST_F(PartDepreciationTest, TheRateTableHoldsThePublishedRows)
{
    struct Row { std::int32_t life; D::RateRow rates; };
    const Row rows[] = {
        {2, {0.500, 1.000, 0, 0, 0.500, 0.684}},
        {3, {0.334, 0.833, 1.000, 0.02789, 0.333, 0.536}},
        {5, {0.200, 0.500, 1.000, 0.06249, 0.200, 0.369}},
        {6, {0.167, 0.417, 0.500, 0.05776, 0.166, 0.319}},
        {10, {0.100, 0.250, 0.334, 0.04448, 0.100, 0.206}},
        {50, {0.020, 0.050, 0.053, 0.01072, 0.020, 0.045}},
        {100, {0.010, 0.025, 0.026, 0.00546, 0.010, 0.023}},
    };
    for (const Row& row : rows) {
        const D::RateRow* rates = D::RatesOfLife(row.life);
        ASSERT_NE(rates, nullptr) << row.life;
        EXPECT_DOUBLE_EQ(rates->straightLine, row.rates.straightLine) << row.life;
        EXPECT_DOUBLE_EQ(rates->decliningBalance, row.rates.decliningBalance) << row.life;
        EXPECT_DOUBLE_EQ(rates->revised, row.rates.revised) << row.life;
        EXPECT_DOUBLE_EQ(rates->guarantee, row.rates.guarantee) << row.life;
        EXPECT_DOUBLE_EQ(rates->oldStraightLine, row.rates.oldStraightLine) << row.life;
        EXPECT_DOUBLE_EQ(rates->oldDecliningBalance, row.rates.oldDecliningBalance) << row.life;
    }
    EXPECT_EQ(D::RatesOfLife(1), nullptr);
    EXPECT_EQ(D::RatesOfLife(101), nullptr);
}

TEST_F(PartDepreciationTest, MethodNamesFollowTheRulesOfTheAcquisitionDate)
{
    EXPECT_EQ(D::GetDepreciationMethodName(false, 1, true), QStringLiteral("定額法"));
    EXPECT_EQ(D::GetDepreciationMethodName(false, 2, false), QStringLiteral("旧定率法"));
    EXPECT_EQ(D::GetDepreciationMethodName(false, 7, true), D::GetDepreciationMethodName(false, 8, true));
    EXPECT_NE(D::GetDepreciationMethodName(true, 7, true), D::GetDepreciationMethodName(true, 8, true));
    EXPECT_EQ(D::GetDepreciationMethodName(true, 6, true), QStringLiteral("リース: 売買処理（原則法）"));
    EXPECT_EQ(D::GetDepreciationMethodName(true, 9, true), QString());
    EXPECT_EQ(D::GetDepreciationMethodName(false, -1, true), QString());

    auto part = Bought(1, 200000, {2007, 3, 31}, 5);
    EXPECT_FALSE(D::IsNewDepreciationRules(*part));
    EXPECT_EQ(part->GetAttrText(25), QStringLiteral("旧定額法"));
    part->m_acquisitionMonth = 4, part->m_acquisitionDay = 1;
    EXPECT_TRUE(D::IsNewDepreciationRules(*part));
    EXPECT_EQ(part->GetAttrText(25), QStringLiteral("定額法"));
    EXPECT_TRUE(D::HasDepreciationSchedule(*part));
    part->m_depreciationMethod = 5;
    EXPECT_TRUE(D::IsLease(*part));
    EXPECT_FALSE(D::HasDepreciationSchedule(*part));
}

TEST_F(PartDepreciationTest, FiscalPositionCountsClosingsAndFirstYearMonths)
{
    struct Case { AccountingDate bought; AccountingDate date; std::int32_t month, day, k, n; };
    const Case cases[] = {
        {{2008, 6, 15}, {2009, 3, 31}, 3, 31, 0, 0},   // the closing day still belongs to its year
        {{2008, 6, 15}, {2009, 4, 1}, 3, 31, 10, 1},
        {{2008, 6, 15}, {2012, 4, 1}, 3, 31, 10, 4},
        {{2008, 3, 31}, {2008, 4, 1}, 3, 31, 1, 1},    // bought on the closing day: one month
        {{2008, 6, 15}, {2008, 6, 14}, 3, 31, 0, -1},  // before the acquisition
        {{2008, 6, 15}, {2007, 1, 1}, 3, 31, 10, -2},
        {{2008, 12, 25}, {2009, 12, 20}, 12, 20, 0, 0}, // bought after a closing on the 20th
        {{2008, 12, 25}, {2009, 12, 21}, 12, 20, 12, 1},
    };
    for (const Case& c : cases) {
        auto part = Bought(1, 1000000, c.bought, 5);
        std::int32_t k = -9, n = -9;
        D::GetFiscalPosition(*part, c.month, c.day, c.date, k, n);
        EXPECT_EQ(k, c.k) << c.date.year << "-" << c.date.month << "-" << c.date.day;
        EXPECT_EQ(n, c.n) << c.date.year << "-" << c.date.month << "-" << c.date.day;
    }
}

TEST_F(PartDepreciationTest, ResidualValuesOfThePartsExamples)
{
    // Straight-line over 5 years: the ten months of the first fiscal year.
    auto straight = Bought(1, 1000000, {2008, 6, 15}, 5);
    EXPECT_EQ(D::GetCurrentResidualValue(*straight, {2009, 3, 31}), 1000000);
    EXPECT_EQ(D::GetCurrentResidualValue(*straight, {2009, 4, 1}), 1000000 - 166666);
    EXPECT_EQ(D::GetCurrentResidualValue(*straight, {2008, 6, 14}), 0);
    EXPECT_EQ(ValuesEachApril(*straight, 2010, 5), (std::vector<std::int32_t>{633334, 433334, 233334, 33334, 1}));

    // Lump sum: a third of the price (rounded down) per closing.
    auto lump = Bought(3, 100000, {2010, 4, 1}, 2);
    EXPECT_EQ(ValuesEachApril(*lump, 2010, 5), (std::vector<std::int32_t>{100000, 66667, 33334, 0, 0}));

    // Below 100000 yen nothing is depreciated over years; expensed at once is worth nothing.
    for (std::int32_t method : {1, 2, 3}) {
        auto cheap = Bought(method, 99999, {2010, 4, 1}, 5);
        EXPECT_EQ(D::GetCurrentResidualValue(*cheap, {2010, 5, 1}), 0) << method;
        EXPECT_EQ(D::GetCurrentResidualValue(*cheap, {2015, 5, 1}), 0) << method;
    }
    auto expensed = Bought(4, 250000, {2010, 4, 1}, 5);
    EXPECT_EQ(D::GetCurrentResidualValue(*expensed, {2010, 5, 1}), 0);
    EXPECT_EQ(D::GetAccumulatedDepreciation(*expensed, {2010, 5, 1}), 250000);
    EXPECT_EQ(D::GetCurrentResidualValue(*Bought(1, 1000000, {2010, 4, 1}, 1), {2012, 5, 1}), 0);
}

TEST_F(PartDepreciationTest, DecliningBalanceScheduleWorkedByHand)
{
    // 1,000,000 yen over 10 years from 1 April 2010: rate 0.250, revised 0.334, guarantee 44,480.
    // Year 8's normal amount (33,371) is not above the guarantee: from its value 133,485 on, the
    // revised amount 44,583 a year, down to 1 yen.
    auto part = Bought(2, 1000000, {2010, 4, 1}, 10);
    EXPECT_EQ(ValuesEachApril(*part, 2010, 13),
              (std::vector<std::int32_t>{1000000, 750000, 562500, 421875, 316407, 237306, 177980, 133485, 88902,
                                         44319, 1, 1, 1}));
    EXPECT_EQ(D::GetAccumulatedDepreciation(*part, {2018, 4, 1}), 1000000 - 88902);
    // A life beyond the table has no declining-balance rate.
    part->m_usefulLife = 101;
    EXPECT_EQ(D::GetCurrentResidualValue(*part, {2012, 4, 1}), 0);
}

TEST_F(PartDepreciationTest, OldRulesFallToFivePercentThenByOnePercentAYear)
{
    // Straight-line before April 2007, 10 % residual: 180,000 a year down to 50,000 (5 %), then
    // 10,000 a year to 1 yen.
    auto straight = Bought(1, 1000000, {2005, 4, 1}, 5);
    straight->m_residualPercent = 10;
    EXPECT_EQ(ValuesEachApril(*straight, 2006, 12),
              (std::vector<std::int32_t>{820000, 640000, 460000, 280000, 100000, 50000, 40000, 30000, 20000, 10000,
                                         1, 1}));
    // Declining balance before April 2007 at 0.369 over 5 years, first year of six months.
    auto declining = Bought(2, 1000000, {2006, 10, 1}, 5);
    EXPECT_EQ(ValuesEachApril(*declining, 2007, 3), (std::vector<std::int32_t>{815500, 514581, 324701}));
}

TEST_F(PartDepreciationTest, LeaseFiguresAtADate)
{
    EXPECT_EQ(D::GetMonthlyLeaseFee(*Leased(5, 1000000, 1.85, 60)), 18500);
    EXPECT_EQ(D::GetMonthlyLeaseFee(*Leased(5, 1000000, 1.851, 60)), 18600);

    // Contract 1 April 2010, 60 months; on 1 June 2011 fourteen months have passed and twelve up to
    // the last closing (31 March 2011).
    const AccountingDate date{2011, 6, 1};
    struct Case { std::int32_t method; std::int32_t accumulated, asset, liability, residual; };
    const Case cases[] = {
        {5, 0, 0, 0, 0},
        {6, 199992, 800008, 816345, 800008},
        {7, 222000, 888000, 888000, 888000},
        {8, 199992, 800008, 800008, 800008},
    };
    for (const Case& c : cases) {
        auto lease = Leased(c.method, 1000000, 1.85, 60);
        EXPECT_EQ(D::GetLeaseTotal(*lease), 1110000);
        std::int32_t months = -1;
        EXPECT_EQ(D::GetElapsedMonths(*lease, date, months), 0);
        EXPECT_EQ(months, 14);
        EXPECT_EQ(D::GetRemainingMonths(*lease, date), 46);
        EXPECT_EQ(D::GetRemainingLease(*lease, date), 46 * 18500);
        EXPECT_EQ(D::GetElapsedMonthsAtClosing(*lease, date, 3, 31, months), 0);
        EXPECT_EQ(months, 12);
        EXPECT_EQ(D::GetAccumulatedDepreciation(*lease, date), c.accumulated) << c.method;
        EXPECT_EQ(D::GetLeaseAssetBalance(*lease, date), c.asset) << c.method;
        EXPECT_EQ(D::GetLeaseLiabilityBalance(*lease, date), c.liability) << c.method;
        EXPECT_EQ(D::GetCurrentResidualValue(*lease, date), c.residual) << c.method;
    }

    // Before the contract, and after the term.
    auto lease = Leased(7, 1000000, 1.85, 60);
    std::int32_t months = -1;
    EXPECT_EQ(D::GetElapsedMonths(*lease, {2010, 3, 31}, months), -1);
    EXPECT_EQ(months, 0);
    EXPECT_EQ(D::GetAccumulatedDepreciation(*lease, {2010, 3, 31}), 0);
    EXPECT_EQ(D::GetElapsedMonths(*lease, {2020, 1, 1}, months), 1);
    EXPECT_EQ(months, 60);
    EXPECT_EQ(D::GetRemainingLease(*lease, {2020, 1, 1}), 0);
    EXPECT_EQ(D::GetAccumulatedDepreciation(*lease, {2020, 1, 1}), 1110000);
    lease->m_leaseMonths = 0;
    EXPECT_EQ(D::GetAccumulatedDepreciation(*lease, {2011, 3, 1}), 0);
}

TEST_F(PartDepreciationTest, InterestRateSearchAndRounding)
{
    auto lease = Leased(6, 1000000, 1.85, 60);
    EXPECT_DOUBLE_EQ(lease->m_leaseInterestRate, 0.041847);
    EXPECT_NEAR(18500 * D::LeasePresentValueFactor(*lease, 0.041847), 1000000, 1.0);

    // No fee, or fees that never repay the price: no rate, and the field is cleared.
    auto free = Leased(6, 1000000, 0.0, 60);
    EXPECT_EQ(D::ComputeLeaseInterestRate(*free), 0);
    lease->m_leaseRate = 1.0;
    EXPECT_EQ(D::ComputeLeaseInterestRate(*lease), 0);
    EXPECT_EQ(lease->m_leaseInterestRate, 0.0);
    EXPECT_EQ(D::LeasePresentValueFactor(*lease, 0.0), 0.0);
    EXPECT_EQ(D::LeasePresentValueFactor(*lease, -12.0), 0.0);

    struct Case { double x, rounded; };
    for (const Case& c : {Case{0.0, 0.0}, Case{0.0418472, 0.041847}, Case{0.0418475, 0.041848},
                          Case{-0.0418472, -0.041847}, Case{1.0, 1.0}})
        EXPECT_DOUBLE_EQ(D::RoundToMillionths(c.x), c.rounded) << c.x;
}

TEST_F(PartDepreciationTest, FiguresBeyondThirtyTwoBitsAreClamped)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // 2,000,000,000 yen at 5 % a month: a fee of 100,000,000 over 600 months.
    auto lease = Leased(7, 2000000000, 5.0, 600);
    EXPECT_EQ(D::GetMonthlyLeaseFee(*lease), 100000000);
    EXPECT_EQ(D::GetLeaseTotal(*lease), kMax);
    EXPECT_EQ(D::GetRemainingLease(*lease, {2011, 6, 1}), kMax);
    lease->m_leaseRate = 5000.0; // a fee beyond 32 bits
    EXPECT_EQ(D::GetMonthlyLeaseFee(*lease), kMax);
    // A damaged acquisition date far in the past, with a residual ratio that makes the value grow,
    // still ends.
    auto old = Bought(1, 1000000, {-2000000000, 4, 1}, 50);
    old->m_residualPercent = 500;
    EXPECT_GT(D::GetCurrentResidualValue(*old, {2011, 6, 1}), 1000000);
}

TEST_F(PartDepreciationTest, AttributeCodesShowTodaysFiguresAndTheClosingOfTheDocument)
{
    EXPECT_EQ(GetPartAccounting(), &DefaultPartAccounting());
    auto lease = Leased(6, 1000000, 1.85, 60);
    EXPECT_EQ(lease->GetAttrText(34), QStringLiteral("18500"));
    EXPECT_EQ(lease->GetAttrText(35), QStringLiteral("1110000"));
    EXPECT_EQ(lease->GetAttrText(36), QStringLiteral("46")); // today is 1 June 2011
    EXPECT_EQ(lease->GetAttrText(37), QString::number(46 * 18500));
    EXPECT_EQ(lease->GetAttrText(38), QStringLiteral("199992"));
    EXPECT_EQ(lease->GetAttrText(39), QStringLiteral("800008"));
    EXPECT_EQ(lease->GetAttrText(40), QStringLiteral("816345"));
    EXPECT_EQ(lease->GetAttrText(28), QStringLiteral("800008"));
    EXPECT_EQ(lease->GetAttrText(41), QStringLiteral("800008"));

    // A part bought on 15 June 2008: by a March closing two closings have passed by 1 June 2011,
    // by a December closing three.
    auto straight = Bought(1, 1200000, {2008, 6, 15}, 5);
    EXPECT_EQ(straight->GetAttrText(28), QString::number(1200000 - 200000 - 240000 * 2));
    document.settleMonth = 12;
    EXPECT_EQ(straight->GetAttrText(28), QString::number(1200000 - 140000 - 240000 * 2));
}

} // namespace
