#include "Wizerd/Carvelle/FinishPage.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/PropertySheet.h"

#include <QPushButton>

namespace carvelle {

namespace {
constexpr unsigned kFinishTemplate = 133;
constexpr unsigned kFolderEdit = 1070;
constexpr unsigned kProductNameEdit = 1118;
constexpr unsigned kFavoritesRadio = 1023;
constexpr unsigned kFolderRadio = 1026;
constexpr unsigned kBrowseButton = 1020;
constexpr unsigned kBackAndFinish = platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_FINISH;
} // namespace

CFinishPage::CFinishPage() : CPropertyPageBase(kFinishTemplate)
{
    SetHeader(QStringLiteral(u"パーツの保存"), QStringLiteral(u"品名を付けてパーツを保存します。"));
    MapCommand(kFavoritesRadio, [this] {
        UpdateData(true);
        EnableFolderControls();
    });
    MapCommand(kFolderRadio, [this] {
        UpdateData(true);
        EnableFolderControls();
    });
}

void CFinishPage::DoDataExchange(CDataExchange *pDX)
{
    CPropertyPageBase::DoDataExchange(pDX);
    DDX_Text(pDX, kFolderEdit, m_folder);
    DDX_Text(pDX, kProductNameEdit, m_productName);
    DDX_Radio(pDX, kFavoritesRadio, m_destination);
}

bool CFinishPage::OnInitDialog()
{
    const bool result = CPropertyPageBase::OnInitDialog();
    if (CPropertySheet *sheet = GetSheet()) {
        PostWizardButtons(kBackAndFinish);
        sheet->SetFinishText(QStringLiteral(u"保存"));
    }
    return result;
}

bool CFinishPage::OnSetActive()
{
    PostWizardButtons(kBackAndFinish);
    UpdateData(true);
    EnableFolderControls();
    return CPropertyPageBase::OnSetActive();
}

void CFinishPage::EnableFolderControls()
{
    const bool folder = m_destination == 1;
    if (QWidget *edit = GetDlgItem(kFolderEdit))
        edit->setEnabled(folder);
    if (QWidget *browse = GetDlgItem(kBrowseButton))
        browse->setEnabled(folder);
}

} // namespace carvelle
