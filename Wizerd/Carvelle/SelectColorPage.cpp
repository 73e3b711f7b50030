#include "Wizerd/Carvelle/SelectColorPage.h"

#include "Wizerd/Carvelle/CabinetConfig.h"
#include "platform/ui/PropertySheet.h"

namespace carvelle {

namespace {
constexpr unsigned kColorTemplate = 107;
}

CSelectColorPage::CSelectColorPage() : CPropertyPageBase(kColorTemplate)
{
    SetHeader(QStringLiteral(u"部分パーツの色を変更する"),
              QStringLiteral(u"パーツの色を変更することができます。変更したいパーツのタブを選択し、リストから色を選択してください。"));
}

bool CSelectColorPage::OnSetActive()
{
    if (CabinetConfig *config = WizardData(); config && config->changed) {
        config->changed = false;
        config->Load();
    }
    PostWizardButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    return CPropertyPageBase::OnSetActive();
}

} // namespace carvelle
