/*
 * Moves depreciation terms between a dialog's controls and a DepreciationTerms, and adjusts the
 * labels to the chosen method and date. The combo index doubles as the method code, so
 * FillMethodCombo must add the names in code order. IsLease decides which pair of fields the
 * shared term and ratio edits stand for, both in Exchange and in ShowRatioRow.
 */
#include "parts/sheets/DepreciationFields.h"

#include "parts/part/PartDepreciation.h"
#include "parts/sheets/PartSheetFields.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"

#include <QComboBox>
#include <QDateEdit>


namespace DepreciationFields {

bool IsLease(std::int32_t method) { return method >= 5 && method <= 8; }

void FillMethodCombo(QComboBox* combo)
{
    combo->clear();
    for (std::int32_t method = 0; method <= PartDepreciation::LeaseEvenInterest; ++method)
        combo->addItem(PartDepreciation::GetDepreciationMethodName(true, method, true));
}

void Exchange(CDataExchange* pDX, DepreciationTerms& terms)
{
    DDX_Text(pDX, IDC_PRICE, terms.price);
    auto* date = qobject_cast<QDateEdit*>(pDX->PrepareCtrl(IDC_DATE));
    // Fail must not return, since date is used right after it.
    if (!date)
        pDX->Fail();
    // An invalid stored date is shown as today, so confirming the page untouched stores today's
    // date.
    if (pDX->m_bSaveAndValidate)
        terms.date = date->date();
    else
        date->setDate(terms.date.isValid() ? terms.date : QDate::currentDate());
    int method = terms.method;
    DDX_CBIndex(pDX, IDC_METHOD, method);
    // An index of -1, nothing selected, is read as method 0.
    if (pDX->m_bSaveAndValidate)
        terms.method = method < 0 ? 0 : method;
    // When reading, terms.method already holds the new choice, so the edits are read by the method
    // now selected and not by the one the page opened with.
    if (IsLease(terms.method)) {
        DDX_Text(pDX, IDC_TERM, terms.leaseMonths);
        if (pDX->m_bSaveAndValidate) {
            DDX_Text(pDX, IDC_RATIO, terms.leaseRate);
            // Clearing the other group keeps stale values of the former method out of the terms.
            terms.usefulLife = terms.residualPercent = 0;
        } else {
            pDX->m_pDlgWnd->SetDlgItemText(IDC_RATIO, FormatSheetNumber(terms.leaseRate));
        }
    } else {
        DDX_Text(pDX, IDC_TERM, terms.usefulLife);
        DDX_Text(pDX, IDC_RATIO, terms.residualPercent);
        if (pDX->m_bSaveAndValidate) {
            terms.leaseMonths = 0;
            terms.leaseRate = 0.0;
        }
    }
}

void SplitDate(const QDate& date, std::int32_t& year, std::int32_t& month, std::int32_t& day)
{
    year = date.isValid() ? date.year() : -1;
    month = date.isValid() ? date.month() : -1;
    day = date.isValid() ? date.day() : -1;
}

// For a non-lease method 2007-03-31 still shows the ratio and 2007-04-01 hides it; a lease method
// or an invalid date never hides it.
bool HidesRatio(const QDate& date, std::int32_t method)
{
    return !IsLease(method) && date.isValid() && date >= QDate(2007, 4, 1);
}

void OnDateChange(CDialog& dialog, std::function<void()> then)
{
    // The edit is also the connection's context object, so the callback is dropped when the edit
    // is destroyed.
    if (auto* edit = dialog.GetDlgItemAs<QDateEdit>(IDC_DATE))
        QObject::connect(edit, &QDateEdit::dateChanged, edit, [then = std::move(then)] { then(); });
}

std::int32_t ShowRatioRow(CDialog& dialog, std::initializer_list<unsigned> ratioRow)
{
    auto* combo = dialog.GetDlgItemAs<QComboBox>(IDC_METHOD);
    // A missing combo, no selection and index 0 all give method 0.
    const std::int32_t method = combo && combo->currentIndex() > 0 ? combo->currentIndex() : 0;
    auto* edit = dialog.GetDlgItemAs<QDateEdit>(IDC_DATE);
    const QDate date = edit ? edit->date() : QDate();
    const bool hide = HidesRatio(date, method);
    const bool lease = IsLease(method);
    for (unsigned id : ratioRow)
        if (QWidget* control = dialog.GetDlgItem(id))
            control->setVisible(!hide);
    // The notice is visible exactly when the ratio row is hidden.
    if (QWidget* notice = dialog.GetDlgItem(IDC_NOTICE))
        notice->setVisible(hide);
    dialog.SetDlgItemText(IDC_TERM_UNIT, lease ? QStringLiteral("ヵ月") : QStringLiteral("年"));
    dialog.SetDlgItemText(IDC_RATIO_UNIT, QStringLiteral("％"));
    return method;
}

} // namespace DepreciationFields
