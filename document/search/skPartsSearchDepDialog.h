// The depreciation and lease search of the drawing's parts: the methods a part may have, ten
// criteria on its accounting figures (each a check box, an operator and a from and a to value)
// and the handling of grouped parts. MatchPart tests one part against what was confirmed.
#pragma once

#include "platform/ui/Dialog.h"

#include <QDate>

#include <array>

class skPart;

class skPartsSearchDepDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 1786;
    static constexpr unsigned IDC_FIRST_METHOD = 1134; // method codes 1 to 8
    static constexpr int kMethodCount = 8;
    static constexpr unsigned IDC_GROUP_FIRST = 1675;
    static constexpr unsigned IDC_GROUP_LAST = 1677;

    enum Criterion {
        AcquisitionPrice,
        AcquisitionDate,
        ResidualValue,
        UsefulLife,
        RemainingLifeMonths,
        LeaseMonths,
        LeaseRate,
        MonthlyLeaseFee,
        RemainingLeaseMonths,
        RemainingLease,
        kCriterionCount
    };
    struct CriterionIds
    {
        unsigned check, from, op, to;
    };
    static CriterionIds Controls(int criterion);

    explicit skPartsSearchDepDialog(QWidget* parent = nullptr);

    // The part has a ticked method and meets every ticked criterion, with its figures at `today`.
    bool MatchPart(const skPart& part, const QDate& today) const;
    bool MatchPart(const skPart& part) const { return MatchPart(part, QDate::currentDate()); }
    // The value of a number criterion for the part at `today`.
    static double CriterionValue(const skPart& part, int criterion, const QDate& today);

    std::array<int, kMethodCount> m_methods{};
    std::array<int, kCriterionCount> m_checked{};
    std::array<int, kCriterionCount> m_operator{};
    std::array<QString, kCriterionCount> m_from;
    std::array<QString, kCriterionCount> m_to;
    QDate m_dateFrom = QDate::currentDate();
    QDate m_dateTo = QDate::currentDate();
    int m_groupHandling = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
