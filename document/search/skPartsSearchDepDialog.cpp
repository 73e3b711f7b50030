/*
 * Picks parts by their depreciation or lease method and by up to ten criteria on their accounting
 * figures. A constant table ties each criterion to its controls, and the same index runs through
 * the checked, operator, from and to arrays. OK copies the controls into those arrays and, once at
 * least one method is ticked, the operators as well; MatchPart then tests a part against the
 * members without touching the controls. The acquisition date goes its own way, with date pickers
 * and two QDate members in place of the texts.
 */
#include "document/search/skPartsSearchDepDialog.h"

#include "document/search/PartsSearchOperators.h"
#include "parts/part/PartAccounting.h"
#include "parts/part/skPart.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QDateEdit>

#include <algorithm>

namespace {

using Dep = skPartsSearchDepDialog;

// One entry per Criterion in enum order, each as check, from, op, to; moving an entry or an enum
// value alone would tie a criterion to another one's controls.
constexpr std::array<Dep::CriterionIds, Dep::kCriterionCount> kCriteria = {{
    {1130, 1131, 1133, 1132}, {1150, 1148, 1159, 1149}, {1192, 1193, 1194, 1195}, {1142, 1143, 1144, 1145},
    {1196, 1197, 1198, 1199}, {1151, 1152, 1153, 1154}, {1155, 1156, 1157, 1158}, {1160, 1161, 1162, 1163},
    {1172, 1173, 1174, 1175}, {1176, 1177, 1178, 1179},
}};

// The attribute codes of the dated figures the accounting side works out.
constexpr std::int32_t kResidualValueCode = 28;
constexpr std::int32_t kMonthlyLeaseFeeCode = 34;
constexpr std::int32_t kRemainingLeaseMonthsCode = 36;
constexpr std::int32_t kRemainingLeaseCode = 37;

double accountingFigure(const skPart& part, std::int32_t code)
{
    // With no accounting side to ask, the figure counts as 0 and is still compared, so a condition
    // such as "at most 5" holds.
    const IPartAccounting* accounting = GetPartAccounting();
    return accounting ? double(accounting->GetAccountingValue(part, code)) : 0.0;
}

// Months from `today` to the end of the useful life that started on the acquisition date, days
// counted as 31sts of a month; none once the life has run out.
double remainingLifeMonths(const skPart& part, const QDate& today)
{
    // A part acquired on 10 April 2020 with a life of 5 years ends at 2025 * 12 + 4 + 10/31; on 10
    // October 2024 that leaves 6 months.
    const double end = double(part.m_acquisitionYear + part.m_usefulLife) * 12 + part.m_acquisitionMonth
                       + part.m_acquisitionDay / 31.0;
    const double now = double(today.year()) * 12 + today.month() + today.day() / 31.0;
    return std::max(0.0, end - now);
}

} // namespace

Dep::CriterionIds skPartsSearchDepDialog::Controls(int criterion)
{
    return kCriteria[std::size_t(criterion)];
}

skPartsSearchDepDialog::skPartsSearchDepDialog(QWidget* parent) : CDialog(IDD, parent)
{
    // Choosing an operator or typing a value ticks the criterion.
    for (const CriterionIds& ids : kCriteria) {
        auto tick = [this, check = ids.check] { CheckDlgButton(check, 1); };
        MapNotify(ids.op, platform::ui::Notify::SelChange, tick);
        MapNotify(ids.from, platform::ui::Notify::Change, tick);
        MapNotify(ids.to, platform::ui::Notify::Change, tick);
    }
}

double skPartsSearchDepDialog::CriterionValue(const skPart& part, int criterion, const QDate& today)
{
    // AcquisitionDate is not a number and lands in the default with 0; MatchPart deals with it
    // before calling here.
    switch (criterion) {
    case AcquisitionPrice: return part.m_acquisitionPrice;
    case ResidualValue: return accountingFigure(part, kResidualValueCode);
    case UsefulLife: return part.m_usefulLife;
    case RemainingLifeMonths: return remainingLifeMonths(part, today);
    case LeaseMonths: return part.m_leaseMonths;
    case LeaseRate: return part.m_leaseRate;
    case MonthlyLeaseFee: return accountingFigure(part, kMonthlyLeaseFeeCode);
    case RemainingLeaseMonths: return accountingFigure(part, kRemainingLeaseMonthsCode);
    case RemainingLease: return accountingFigure(part, kRemainingLeaseCode);
    default: return 0.0;
    }
}

bool skPartsSearchDepDialog::MatchPart(const skPart& part, const QDate& today) const
{
    const int method = part.m_depreciationMethod;
    // Method codes 1 to 8 sit at indexes 0 to 7, so code 3 looks at m_methods[2]. The range test
    // comes first to keep other codes from indexing outside the array; a part with such a code
    // never matches.
    if (method < 1 || method > kMethodCount || !m_methods[std::size_t(method - 1)])
        return false;
    for (int c = 0; c < kCriterionCount; ++c) {
        const auto i = std::size_t(c);
        if (!m_checked[i])
            continue;
        if (c == AcquisitionDate) {
            // Dates compare by the day: the pickers' time of day is no part of the condition.
            const QDate date(part.m_acquisitionYear, part.m_acquisitionMonth, part.m_acquisitionDay);
            // A part without a valid acquisition date, such as 0/0/0, counts as different from any
            // date, so only operator 1 (not equal) accepts it.
            const bool match = date.isValid() ? PartsSearch::MatchOrdered(m_operator[i], date, m_dateFrom, m_dateTo)
                                              : m_operator[i] == 1;
            if (!match)
                return false;
            continue;
        }
        if (!PartsSearch::MatchOrdered(m_operator[i], CriterionValue(part, c, today), PartsSearch::ToNumber(m_from[i]),
                                       PartsSearch::ToNumber(m_to[i])))
            return false;
    }
    return true;
}

bool skPartsSearchDepDialog::OnInitDialog()
{
    // The base initialisation runs before the date pickers are connected, so dates set during it
    // do not tick the criterion.
    CDialog::OnInitDialog();
    for (std::size_t i = 0; i < kCriteria.size(); ++i)
        if (auto* box = GetDlgItemAs<QComboBox>(kCriteria[i].op)) {
            box->clear();
            box->addItems(PartsSearch::NumericOperatorNames());
            box->setMaxVisibleItems(box->count());
            box->setCurrentIndex(0);
        }
    // Changing a date ticks the date criterion.
    for (const unsigned id : {kCriteria[AcquisitionDate].from, kCriteria[AcquisitionDate].to})
        if (auto* edit = GetDlgItemAs<QDateEdit>(id))
            connect(edit, &QDateEdit::dateChanged, this, [this] { CheckDlgButton(kCriteria[AcquisitionDate].check, 1); });
    return true;
}

void skPartsSearchDepDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int m = 0; m < kMethodCount; ++m)
        DDX_Check(pDX, IDC_FIRST_METHOD + unsigned(m), m_methods[std::size_t(m)]);
    for (std::size_t i = 0; i < kCriteria.size(); ++i) {
        DDX_Check(pDX, kCriteria[i].check, m_checked[i]);
        // The date row has pickers instead of text boxes and is exchanged below.
        if (i == AcquisitionDate)
            continue;
        DDX_Text(pDX, kCriteria[i].from, m_from[i]);
        DDX_Text(pDX, kCriteria[i].to, m_to[i]);
    }
    const auto dates = {std::pair{kCriteria[AcquisitionDate].from, &m_dateFrom},
                        std::pair{kCriteria[AcquisitionDate].to, &m_dateTo}};
    for (const auto& [id, date] : dates)
        if (auto* edit = GetDlgItemAs<QDateEdit>(id)) {
            if (pDX->m_bSaveAndValidate)
                *date = edit->date();
            else
                edit->setDate(*date);
        }
    DDX_Radio(pDX, IDC_GROUP_FIRST, m_groupHandling);
    // With no button selected the index is negative; it is taken as the first choice.
    if (m_groupHandling < 0)
        m_groupHandling = 0;
}

void skPartsSearchDepDialog::OnOK()
{
    if (!UpdateData(true))
        return;
    // With no method ticked MatchPart would reject every part, so the dialog stays open.
    if (std::none_of(m_methods.begin(), m_methods.end(), [](int on) { return on != 0; })) {
        platform::ui::ShowMessageBox(this, QString::fromUtf16(u"償却/リース法はいずれか１つは選択してください。"),
                                     platform::ui::messageBoxCaption(),
                                     platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
        return;
    }
    // The operators are not part of the data exchange and are taken only once the input is
    // accepted.
    for (std::size_t i = 0; i < kCriteria.size(); ++i)
        if (const auto* box = GetDlgItemAs<QComboBox>(kCriteria[i].op))
            m_operator[i] = box->currentIndex();
    EndDialog(platform::ui::IDOK);
}
