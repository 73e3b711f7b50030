// The condition tests of the parts searches: the operator tables, the information page's text and
// numeric rows, the depreciation dialog's part test, and the keyword history.
#include "document/DocumentFixture.h"
#include "document/LibraryResourcesScope.h"

#include "document/search/PartsSearchOperators.h"
#include "document/search/skPartsSearch.h"
#include "document/search/skPartsSearchDepDialog.h"
#include "document/search/skPartsSearchPropInfo.h"
#include "parts/part/PartAccounting.h"
#include "parts/part/skPart.h"

#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <QTimer>

using namespace doctest;

namespace {

TEST(PartsSearchOperators, TextOperatorsAreCaseSensitiveAndAnUnknownIndexFails)
{
    struct Case
    {
        int op;
        const char* text;
        const char* condition;
        bool match;
    };
    // Operators 0 to 3 are equal, different, contains and does not contain. Codes 4 and -1 lie
    // outside the list and fail even for equal texts, so a bad index finds nothing instead of
    // letting parts through.
    const Case cases[] = {
        {0, "BENCH", "BENCH", true}, {0, "BENCH", "Bench", false}, {1, "BENCH", "Bench", true},
        {2, "BENCH", "Be", false},   {2, "Bench", "Be", true},     {3, "BENCH", "Be", true},
        {3, "Bench", "Be", false},   {2, "", "", true},            {4, "BENCH", "BENCH", false},
        {-1, "BENCH", "BENCH", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PartsSearch::MatchText(c.op, QString::fromUtf8(c.text), QString::fromUtf8(c.condition)), c.match)
            << c.op << " " << c.text << " " << c.condition;
}

// Operators 0 to 6 are equal, different, between, at least, at most, above and below. Between
// takes in both ends: 100 and 200 match, 99.99 and 200.01 do not. Code 7 is past the list and
// fails although the value equals the lower bound.
TEST(PartsSearchOperators, NumericOperatorsOverTheRangeAndItsEdges)
{
    struct Case
    {
        int op;
        double value;
        bool match;
    };
    // from 100, to 200
    const Case cases[] = {
        {0, 100, true},  {0, 100.5, false}, {1, 100, false}, {1, 99, true},   {2, 100, true},  {2, 200, true},
        {2, 200.01, false}, {2, 99.99, false}, {3, 100, true}, {3, 99, false}, {4, 100, true}, {4, 101, false},
        {5, 100, false}, {5, 101, true},    {6, 100, false}, {6, 99, true},   {7, 100, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PartsSearch::MatchOrdered(c.op, c.value, 100.0, 200.0), c.match) << c.op << " " << c.value;
}

TEST(PartsSearchOperators, ConditionTextsReadTheirLeadingNumber)
{
    // Reading skips leading blanks, takes a sign, a bare decimal point and an exponent, and stops
    // at the first character that does not fit. So " 1.5e2 yen" gives 150, and "12,000" gives 12
    // because the comma ends the number. A text with no leading number counts as 0.
    const std::pair<const char*, double> cases[] = {
        {"12000", 12000}, {" 1.5e2 yen", 150}, {"-3.25", -3.25}, {".5", 0.5}, {"abc", 0}, {"", 0}, {"12,000", 12},
    };
    for (const auto& [text, number] : cases)
        EXPECT_DOUBLE_EQ(PartsSearch::ToNumber(QString::fromUtf8(text)), number) << text;
}

TEST(PartsSearchPropInfo, RowsTestTheirOwnConditionAndUnknownCodesTestForNothing)
{
    skPartsSearchPropInfo page;
    const int maker = skPartsSearchPropInfo::RowOfCode(2);
    const int price = skPartsSearchPropInfo::RowOfCode(19);
    // The rows index the page's arrays after a cast to std::size_t, which would turn a negative
    // row into a huge index, so the test must stop here.
    ASSERT_GE(maker, 0);
    ASSERT_GE(price, 0);
    page.m_from[std::size_t(maker)] = QStringLiteral("Be");
    page.m_operator[std::size_t(maker)] = 2;
    EXPECT_FALSE(page.MatchTextCondition(2, QStringLiteral("BENCH"))) << "contains is case-sensitive";
    EXPECT_TRUE(page.MatchTextCondition(2, QStringLiteral("Bench")));
    page.m_operator[std::size_t(maker)] = 4;
    EXPECT_FALSE(page.MatchTextCondition(2, QStringLiteral("Bench"))) << "an operator past the list fails";

    page.m_from[std::size_t(price)] = QStringLiteral("1000");
    page.m_to[std::size_t(price)] = QStringLiteral("2000");
    page.m_operator[std::size_t(price)] = 2;
    EXPECT_TRUE(page.MatchNumericCondition(19, QString::asprintf("%f", 1500.0)));
    EXPECT_FALSE(page.MatchNumericCondition(19, QStringLiteral("2000.5")));

    // No row belongs to code 99, so there is no condition to apply: an empty text or a zero value
    // matches, "x" and 1 do not.
    EXPECT_TRUE(page.MatchTextCondition(99, QString()));
    EXPECT_FALSE(page.MatchTextCondition(99, QStringLiteral("x")));
    EXPECT_TRUE(page.MatchNumericCondition(99, QStringLiteral("0.000000")));
    EXPECT_FALSE(page.MatchNumericCondition(99, QStringLiteral("1")));
}

// Figures the accounting side would work out, fixed for the test.
struct FixedAccounting : IPartAccounting
{
    QString GetDepreciationMethodText(const skPart&) const override { return {}; }
    // Code 34 yields a hundredth of the price by integer division, so 100000 gives 1000; other
    // codes yield 0.
    std::int32_t GetAccountingValue(const skPart& part, std::int32_t code) const override
    {
        return code == 34 ? part.m_acquisitionPrice / 100 : 0;
    }
    int ComputeLeaseInterestRate(skPart&) const override { return 0; }
};

class DepreciationSearchTest : public DocumentTest
{
protected:
    // SetPartAccounting hands back the provider that was in place, and the destructor reinstates
    // it. The destructor body runs before the members go, so the installed pointer no longer
    // refers to accounting when that member is destroyed.
    DepreciationSearchTest() { previous = SetPartAccounting(&accounting); }
    ~DepreciationSearchTest() override { SetPartAccounting(previous); }

    // A part of the method, bought on the date for the price, with its useful life in years.
    skPart& part(int method, int price = 100000, QDate acquired = QDate(2020, 4, 1), int life = 5)
    {
        // Each part has its own heap block owned by the vector, so a returned reference stays
        // valid while later calls make the vector grow.
        auto& p = *parts.emplace_back(std::make_unique<skPart>());
        p.m_depreciationMethod = method;
        p.m_acquisitionPrice = price;
        p.m_acquisitionYear = acquired.year();
        p.m_acquisitionMonth = acquired.month();
        p.m_acquisitionDay = acquired.day();
        p.m_usefulLife = life;
        return p;
    }
    std::vector<std::unique_ptr<skPart>> parts;
    FixedAccounting accounting;
    IPartAccounting* previous = nullptr;
};

TEST_F(DepreciationSearchTest, OnlyTheTickedMethodsAreFound)
{
    skPartsSearchDepDialog dialog;
    // The ticks are indexed by method minus one, so index 4 lets method 5 through. Method 0 has no
    // tick under that rule and must be refused like the unticked ones.
    dialog.m_methods[4] = 1; // "リース: 賃貸借処理" only
    const QDate today(2024, 1, 1);
    for (int method = 0; method <= 9; ++method)
        EXPECT_EQ(dialog.MatchPart(part(method), today), method == 5) << method;
}

TEST_F(DepreciationSearchTest, EveryTickedCriterionMustHold)
{
    skPartsSearchDepDialog dialog;
    dialog.m_methods.fill(1);
    const QDate today(2024, 1, 1);
    dialog.m_checked[skPartsSearchDepDialog::AcquisitionPrice] = 1;
    dialog.m_operator[skPartsSearchDepDialog::AcquisitionPrice] = 2;
    dialog.m_from[skPartsSearchDepDialog::AcquisitionPrice] = QStringLiteral("50000");
    dialog.m_to[skPartsSearchDepDialog::AcquisitionPrice] = QStringLiteral("150000");
    EXPECT_TRUE(dialog.MatchPart(part(1, 100000), today));
    EXPECT_FALSE(dialog.MatchPart(part(1, 200000), today));

    // The monthly fee comes from the accounting side: 1000 for a price of 100000 here.
    dialog.m_checked[skPartsSearchDepDialog::MonthlyLeaseFee] = 1;
    // Operator 3 asks for at least 1001, one more than the fee. The price criterion still holds
    // for 100000, so the refusal can come only from the fee.
    dialog.m_operator[skPartsSearchDepDialog::MonthlyLeaseFee] = 3;
    dialog.m_from[skPartsSearchDepDialog::MonthlyLeaseFee] = QStringLiteral("1001");
    EXPECT_FALSE(dialog.MatchPart(part(1, 100000), today)) << "the second criterion fails";
    dialog.m_operator[skPartsSearchDepDialog::AcquisitionPrice] = 7;
    // With the fee unticked, the price is the one active criterion, so the next failure is due to
    // operator 7.
    dialog.m_checked[skPartsSearchDepDialog::MonthlyLeaseFee] = 0;
    EXPECT_FALSE(dialog.MatchPart(part(1, 100000), today)) << "an operator past the list fails";
}

TEST_F(DepreciationSearchTest, DatesCompareByTheDayAndAnImpossibleDateIsOnlyDifferent)
{
    skPartsSearchDepDialog dialog;
    dialog.m_methods.fill(1);
    const int date = skPartsSearchDepDialog::AcquisitionDate;
    dialog.m_checked[date] = 1;
    dialog.m_dateFrom = QDate(2020, 4, 1);
    dialog.m_dateTo = QDate(2020, 12, 31);
    const QDate today(2024, 1, 1);
    struct Case
    {
        int op;
        QDate acquired;
        bool match;
    };
    // Both bounds belong to the range: 31 December 2020 still matches operator 2, 1 January 2021
    // does not. Operator 6 is strict, so 1 April 2020 is not before itself.
    const Case cases[] = {
        {0, QDate(2020, 4, 1), true},  {0, QDate(2020, 4, 2), false}, {2, QDate(2020, 12, 31), true},
        {2, QDate(2021, 1, 1), false}, {5, QDate(2020, 4, 2), true},  {6, QDate(2020, 4, 1), false},
    };
    for (const Case& c : cases) {
        dialog.m_operator[date] = c.op;
        EXPECT_EQ(dialog.MatchPart(part(1, 1, c.acquired), today), c.match) << c.op << " " << c.acquired.toString().toStdString();
    }
    // QDate cannot hold 30 February; it would be invalid and give no usable year, month or day.
    // The part is therefore built with a real date and its day overwritten afterwards.
    skPart& impossible = part(1, 1, QDate(2020, 2, 1));
    impossible.m_acquisitionDay = 30;
    for (int op = 0; op <= 6; ++op) {
        dialog.m_operator[date] = op;
        EXPECT_EQ(dialog.MatchPart(impossible, today), op == 1) << op;
    }
}

TEST_F(DepreciationSearchTest, RemainingLifeMonthsAreCountedFromToday)
{
    // Five years from 1 April 2020 end on 1 April 2025.
    const skPart& p = part(1, 1, QDate(2020, 4, 1), 5);
    // From 1 April 2024 to the end of the life are 12 months, from 1 January 2025 they are 3. The
    // results are doubles, hence the tolerance; the run-out life is compared exactly because it
    // must be 0 and not a negative count.
    EXPECT_NEAR(skPartsSearchDepDialog::CriterionValue(p, skPartsSearchDepDialog::RemainingLifeMonths, QDate(2024, 4, 1)),
                12.0, 1e-9);
    EXPECT_NEAR(skPartsSearchDepDialog::CriterionValue(p, skPartsSearchDepDialog::RemainingLifeMonths, QDate(2025, 1, 1)),
                3.0, 1e-9);
    EXPECT_EQ(skPartsSearchDepDialog::CriterionValue(p, skPartsSearchDepDialog::RemainingLifeMonths, QDate(2026, 1, 1)),
              0.0)
        << "a life that has run out has no months left";
}

using KeywordHistoryTest = DocumentTest;

TEST_F(KeywordHistoryTest, ARepeatMovesToTheFrontAndTwentyFiveAreKept)
{
    QStringList history;
    for (int i = 0; i < 25; ++i)
        history << QStringLiteral("k%1").arg(i);
    // The list is newest first and already full. "k7" leaves its old place when it goes to the
    // front, so nothing falls off; a keyword not yet listed pushes out the last entry, "k24".
    QStringList repeated = skPartsSearch::AddToHistory(history, QStringLiteral("k7"));
    EXPECT_EQ(repeated.size(), 25);
    EXPECT_EQ(repeated.first(), QStringLiteral("k7"));
    EXPECT_EQ(repeated.count(QStringLiteral("k7")), 1);
    QStringList added = skPartsSearch::AddToHistory(history, QStringLiteral("new"));
    EXPECT_EQ(added.size(), 25);
    EXPECT_EQ(added.first(), QStringLiteral("new"));
    EXPECT_FALSE(added.contains(QStringLiteral("k24"))) << "the oldest falls off";
    EXPECT_TRUE(skPartsSearch::AddToHistory({QStringLiteral("Desk")}, QStringLiteral("desk")).contains(QStringLiteral("Desk")))
        << "entries compare case-sensitively";

    EXPECT_TRUE(skPartsSearch::ReadHistory().isEmpty()) << "no stored history yet";
    skPartsSearch::WriteHistory(added);
    EXPECT_EQ(skPartsSearch::ReadHistory(), added);
}

TEST_F(KeywordHistoryTest, TheDialogRefusesAnEmptyKeywordAndStoresATrimmedOne)
{
    LibraryResourcesScope resources;
    if (!resources.Load())
        GTEST_SKIP() << "the resource library is not built in this tree";
    skPartsSearch::WriteHistory({QStringLiteral("chair"), QStringLiteral("desk")});
    skPartsSearch dialog;
    dialog.m_title = QStringLiteral("パーツの検索");
    // DoModal blocks until the dialog closes, so the steps are queued first and run from the
    // dialog's own event loop. The captured locals outlive that call.
    QTimer::singleShot(0, [&] {
        auto* box = dialog.GetDlgItemAs<QComboBox>(skPartsSearch::IDC_KEYWORD);
        EXPECT_EQ(box->count(), 2);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("パーツの検索"));
        // Blanks alone count as empty. The first click must leave the dialog open, or the second
        // attempt below would have nothing to act on.
        box->setEditText(QStringLiteral("   "));
        dialog.GetDlgItemAs<QPushButton>(1)->click();
        EXPECT_TRUE(dialog.isVisible()) << "an empty keyword keeps the dialog open";
        box->setEditText(QStringLiteral("  desk "));
        dialog.GetDlgItemAs<QPushButton>(1)->click();
    });
    ASSERT_EQ(dialog.DoModal(), platform::ui::IDOK);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("検索語句を記入してください")});
    EXPECT_EQ(dialog.m_keyword, QStringLiteral("desk"));
    // "desk" was stored second, so accepting it moves it ahead of "chair" without adding a third
    // entry.
    EXPECT_EQ(skPartsSearch::ReadHistory(), (QStringList{QStringLiteral("desk"), QStringLiteral("chair")}));
}

} // namespace
