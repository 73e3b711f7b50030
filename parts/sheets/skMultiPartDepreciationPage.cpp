/*
 * Lets the acquisition price, date, method, term and ratio of several parts be changed together,
 * with a box per value that says whether it is to be written. The constructor loads start values
 * from one part, DoDataExchange moves boxes and terms between controls and members, and FillChange
 * copies them into a PartAttrChange. Editing a value ticks its box, and the method decides what
 * the shared term and ratio rows stand for, both in the captions and in FillChange.
 */
#include "parts/sheets/skMultiPartDepreciationPage.h"

#include "core/PartAttrChange.h"
#include "parts/part/skPart.h"
#include "platform/ui/DataExchange.h"
#include "uikit/ChangeBoxes.h"

#include <QComboBox>

using namespace DepreciationFields;
using platform::ui::Notify;

skMultiPartDepreciationPage::skMultiPartDepreciationPage(const skPart& first) : CPropertyPage(IDD)
{
    m_terms.price = first.m_acquisitionPrice;
    const QDate date(first.m_acquisitionYear, first.m_acquisitionMonth, first.m_acquisitionDay);
    m_terms.date = date.isValid() ? date : QDate::currentDate();
}

void skMultiPartDepreciationPage::FillChange(PartAttrChange& change) const
{
    const auto set = [](auto& field, int flag, const auto& value) {
        field.flag = flag;
        field.value = value;
    };
    set(change.acquisitionPrice, m_priceFlag, m_terms.price);
    change.dateFlag = m_dateFlag;
    SplitDate(m_terms.date, change.year, change.month, change.day);
    set(change.method, m_methodFlag, m_terms.method);
    const bool lease = IsLease(m_terms.method);
    set(change.leaseMonths, lease ? m_termFlag : 0, m_terms.leaseMonths);
    set(change.leaseRate, lease ? m_ratioFlag : 0, m_terms.leaseRate);
    set(change.usefulLife, lease ? 0 : m_termFlag, m_terms.usefulLife);
    set(change.residualPercent, lease ? 0 : m_ratioFlag, m_terms.residualPercent);
}

bool skMultiPartDepreciationPage::OnInitDialog()
{
    if (auto* combo = GetDlgItemAs<QComboBox>(IDC_METHOD))
        FillMethodCombo(combo);
    MapNotify(IDC_METHOD, Notify::SelChange, [this] {
        CheckDlgButton(IDC_METHOD_BOX, 1);
        UpdateLabels();
    });
    ChangeBoxes::TickOn(*this, IDC_PRICE, Notify::Change, IDC_PRICE_BOX);
    ChangeBoxes::TickOn(*this, IDC_TERM, Notify::Change, IDC_TERM_BOX);
    ChangeBoxes::TickOn(*this, IDC_RATIO, Notify::Change, IDC_RATIO_BOX);
    const bool focus = CPropertyPage::OnInitDialog();
    // Connected after the base call, so a date set during that call does not tick the box through
    // this handler.
    OnDateChange(*this, [this] {
        CheckDlgButton(IDC_DATE_BOX, 1);
        UpdateLabels();
    });
    UpdateLabels();
    return focus;
}

void skMultiPartDepreciationPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_PRICE_BOX, m_priceFlag);
    DDX_Check(pDX, IDC_DATE_BOX, m_dateFlag);
    DDX_Check(pDX, IDC_METHOD_BOX, m_methodFlag);
    DDX_Check(pDX, IDC_TERM_BOX, m_termFlag);
    DDX_Check(pDX, IDC_RATIO_BOX, m_ratioFlag);
    Exchange(pDX, m_terms);
}

void skMultiPartDepreciationPage::UpdateLabels()
{
    const bool lease = IsLease(ShowRatioRow(*this, {IDC_RATIO_BOX, IDC_RATIO, IDC_RATIO_UNIT}));
    SetDlgItemText(IDC_DATE_BOX, lease ? QStringLiteral("契約年月日を変更する(&D)") : QStringLiteral("取得年月日を変更する(&D)"));
    SetDlgItemText(IDC_TERM_BOX, lease ? QStringLiteral("リース期間を変更する(&U)") : QStringLiteral("耐用年数を変更する(&U)"));
    SetDlgItemText(IDC_RATIO_BOX, lease ? QStringLiteral("リース料率を変更する(&S)") : QStringLiteral("残存割合を変更する(&S)"));
}
