#include "Wizerd/Carvelle/ArrangeItemPage.h"

#include "Wizerd/Carvelle/CabinetConfig.h"
#include "Wizerd/Carvelle/CabinetStacking.h"
#include "platform/ui/PropertySheet.h"

namespace carvelle {

namespace {
constexpr unsigned kArrangeTemplate = 108;
constexpr unsigned kClearCommand = 1004;
constexpr unsigned kUndoCommand = 1005;
} // namespace

CArrangeItemPage::CArrangeItemPage() : CPropertyPageBase(kArrangeTemplate)
{
    SetHeader(QStringLiteral(u"キャビネットを構成するパーツの配置"),
              QStringLiteral(u"パーツを組み合わせてキャビネットを作成します。使用するパーツを左側のリストから右側のビューに"
                             u"ドラッグ＆ドロップで配置してください。\n※パーツは下段から配置してください。"));
    MapCommand(kUndoCommand, [this] { OnUndo(); });
    MapCommand(kClearCommand, [this] { OnClear(); });
}

bool CArrangeItemPage::OnSetActive()
{
    if (CabinetConfig *config = WizardData())
        config->changed = true;
    UpdateWizardButtons();
    return CPropertyPageBase::OnSetActive();
}

void CArrangeItemPage::UpdateWizardButtons()
{
    const CabinetConfig *config = WizardData();
    PostWizardButtons(config && !config->placedParts.empty() ? unsigned(platform::ui::PSWIZB_NEXT) : 0u);
}

void CArrangeItemPage::OnUndo()
{
    CabinetConfig *config = WizardData();
    if (!config || !RemoveLastPlacedPart(*config))
        return;
    UpdateWizardButtons();
}

void CArrangeItemPage::OnClear()
{
    CabinetConfig *config = WizardData();
    while (config && RemoveLastPlacedPart(*config)) {
    }
    UpdateWizardButtons();
}

} // namespace carvelle
