/*
 * Fills the angle list and carries the angle, the centre choice and the count between the controls
 * and m_values; the copy dialog handles its count first and leaves the rest to the base exchange.
 */
#include "planview/dialogs/skRotateDialog.h"

#include "platform/text/NumberFormat.h"
#include "platform/ui/Strings.h"
#include "uikit/ComboFillers.h"
#include "uikit/DataExchange.h"

#include <QComboBox>

bool skRotateDialog::OnInitDialog()
{
    if (auto* combo = GetDlgItemAs<QComboBox>(IDC_ANGLE)) {
        combo->clear();
        const QString format = platform::ui::LoadString(36302);
        for (int degrees = -180; degrees <= 180; degrees += 15)
            combo->addItem(platform::text::format(format, double(degrees)));
        // Item 12 is 0 degrees, since -180 + 12 * 15 = 0; changing the loop's start or step moves
        // it.
        combo->setCurrentIndex(12);
        FitComboDropWidth(combo);
    }
    return CDialog::OnInitDialog();
}

void skRotateDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Angle(m_values.degrees, pDX);
    DDX_TwoRadio(IDC_CENTRE_OF_SELECTION, pDX, IDC_PICK_CENTRE, m_values.centreChoice);
}

void skRotateCopyDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_COUNT, m_values.count);
    DDV_MinMaxInt(pDX, m_values.count, 1, 9999);
    skRotateDialog::DoDataExchange(pDX);
}
