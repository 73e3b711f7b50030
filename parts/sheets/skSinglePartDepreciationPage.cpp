/*
 * Edits one part's acquisition and depreciation or lease terms and shows the amounts that follow
 * from them. The constructor copies the part into m_terms and keeps a second copy in m_opened,
 * against which FillChange later judges whether anything changed. Edits run through UpdateAmounts,
 * which reads the controls into m_terms and has AmountsText work out the figures on a clone, so
 * the part itself stays unchanged while the sheet is open. The method chooses the captions, the
 * pair of terms written back and the set of figures shown.
 */
#include "parts/sheets/skSinglePartDepreciationPage.h"

#include "core/util/NumberText.h"
#include "core/PartAttrChange.h"
#include "parts/part/PartAccounting.h"
#include "parts/part/skPart.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Strings.h"

#include <QComboBox>

#include <array>
#include <memory>

using namespace DepreciationFields;

namespace {

constexpr unsigned IDC_DATE_LABEL = 1121, IDC_TERM_LABEL = 1111, IDC_RATIO_LABEL = 1054;
constexpr unsigned IDS_LEASE_AMOUNTS = 40109, IDS_BOOK_VALUE = 39084;
// The accounting figures of the amounts text, by attribute code: monthly fee,
// lease total, accumulated depreciation, remaining months, unexpired lease, book value.
constexpr std::array<std::int32_t, 6> kLeaseCodes{34, 35, 38, 36, 37, 41};
constexpr std::int32_t kBookValueCode = 41;

} // namespace

skSinglePartDepreciationPage::skSinglePartDepreciationPage(const skPart* part) : CPropertyPage(IDD), m_part(part)
{
    if (part) {
        m_terms.price = part->m_acquisitionPrice;
        m_terms.method = part->m_depreciationMethod;
        m_terms.usefulLife = part->m_usefulLife;
        m_terms.residualPercent = part->m_residualPercent;
        m_terms.leaseMonths = part->m_leaseMonths;
        m_terms.leaseRate = part->m_leaseRate;
        m_hadNoDate = !part->m_acquisitionYear && !part->m_acquisitionMonth && !part->m_acquisitionDay;
        m_terms.date = m_hadNoDate ? QDate::currentDate()
                                   : QDate(part->m_acquisitionYear, part->m_acquisitionMonth, part->m_acquisitionDay);
    }
    // Taken after today's date was filled in, so that date alone does not count as a difference.
    m_opened = m_terms;
}

void skSinglePartDepreciationPage::FillChange(PartAttrChange& change) const
{
    change.acquisitionPrice.Set(m_terms.price);
    // For a part without a date, confirming the page untouched leaves the date out of the change.
    // If its price goes from 1000 to 2000, the terms differ and the date shown is written along
    // with the price.
    if (!m_hadNoDate || !(m_terms == m_opened)) {
        change.dateFlag = 1;
        SplitDate(m_terms.date, change.year, change.month, change.day);
    }
    change.method.Set(m_terms.method);
    // Only the pair that belongs to the method is set; the other pair keeps the state it had in
    // the caller's change.
    if (IsLease(m_terms.method)) {
        change.leaseMonths.Set(m_terms.leaseMonths);
        change.leaseRate.Set(m_terms.leaseRate);
    } else {
        change.usefulLife.Set(m_terms.usefulLife);
        change.residualPercent.Set(m_terms.residualPercent);
    }
}

bool skSinglePartDepreciationPage::OnInitDialog()
{
    if (auto* combo = GetDlgItemAs<QComboBox>(IDC_METHOD))
        FillMethodCombo(combo);
    const auto refresh = [this] {
        UpdateLabels();
        UpdateAmounts();
    };
    MapNotify(IDC_METHOD, platform::ui::Notify::SelChange, refresh);
    for (unsigned edit : {IDC_PRICE, IDC_TERM, IDC_RATIO})
        MapNotify(edit, platform::ui::Notify::Change, [this] { UpdateAmounts(); });
    const bool focus = CPropertyPage::OnInitDialog();
    OnDateChange(*this, refresh);
    UpdateLabels();
    // The opening amounts come straight from m_terms as loaded, without reading the controls back
    // as UpdateAmounts would.
    SetDlgItemText(IDC_AMOUNTS, AmountsText());
    return focus;
}

void skSinglePartDepreciationPage::DoDataExchange(CDataExchange* pDX)
{
    // Kept to notice a real difference when saving. The mark is only ever set here: a price typed
    // from 1000 to 2000 and back to 1000 leaves the page modified.
    const DepreciationTerms before = m_terms;
    Exchange(pDX, m_terms);
    if (pDX->m_bSaveAndValidate && IsBuilt() && !(before == m_terms))
        SetModified(true);
}

void skSinglePartDepreciationPage::UpdateLabels()
{
    const bool lease = IsLease(ShowRatioRow(*this, {IDC_RATIO_LABEL, IDC_RATIO, IDC_RATIO_UNIT}));
    SetDlgItemText(IDC_DATE_LABEL, lease ? QStringLiteral("契約年月日(&D):") : QStringLiteral("取得年月日(&D):"));
    SetDlgItemText(IDC_TERM_LABEL, lease ? QStringLiteral("リース期間(&U):") : QStringLiteral("耐用年数(&U):"));
    SetDlgItemText(IDC_RATIO_LABEL, lease ? QStringLiteral("リース料率(&S):") : QStringLiteral("残存割合(&S):"));
}

void skSinglePartDepreciationPage::UpdateAmounts()
{
    // Amounts follow the typing; a number still being typed leaves the last ones.
    for (unsigned edit : {IDC_PRICE, IDC_TERM, IDC_RATIO}) {
        double number = 0.0;
        if (!ParseDoubleText(GetDlgItemText(edit), number))
            return;
    }
    // When the exchange fails, the amounts already on the page stay.
    if (UpdateData(true))
        SetDlgItemText(IDC_AMOUNTS, AmountsText());
}

// Puts the values of m_terms into a clone, which the unique_ptr owns and deletes on return, and
// asks the accounting object for the figures of that clone.
QString skSinglePartDepreciationPage::AmountsText() const
{
    const IPartAccounting* accounting = GetPartAccounting();
    if (!m_part || !accounting)
        return QString();
    std::unique_ptr<skPart> copy(static_cast<skPart*>(m_part->Clone()));
    copy->m_acquisitionPrice = m_terms.price;
    SplitDate(m_terms.date, copy->m_acquisitionYear, copy->m_acquisitionMonth, copy->m_acquisitionDay);
    copy->m_depreciationMethod = m_terms.method;
    copy->m_usefulLife = m_terms.usefulLife;
    copy->m_residualPercent = m_terms.residualPercent;
    copy->m_leaseMonths = m_terms.leaseMonths;
    copy->m_leaseRate = m_terms.leaseRate;
    const auto figure = [&](std::int32_t code) { return accounting->GetAccountingValue(*copy, code); };
    if (!IsLease(m_terms.method))
        return platform::text::format(platform::ui::LoadString(IDS_BOOK_VALUE), figure(kBookValueCode));
    // Run on the clone before the lease figures are asked for, and not at all for other methods,
    // which return above with the book value alone.
    accounting->ComputeLeaseInterestRate(*copy);
    // The figures fill the loaded text by position, so kLeaseCodes has to keep its order: code 38
    // comes third, before 36 and 37. Sorting the codes would put figures beside the wrong words.
    return platform::text::format(platform::ui::LoadString(IDS_LEASE_AMOUNTS), figure(kLeaseCodes[0]),
                                  figure(kLeaseCodes[1]), figure(kLeaseCodes[2]), figure(kLeaseCodes[3]),
                                  figure(kLeaseCodes[4]), figure(kLeaseCodes[5]));
}
