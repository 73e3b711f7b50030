/*
 * Edits the plan label settings of several parts, starting from the one label given to the
 * constructor. kBoxes, m_flags and PartAttrChange::labelFlags share one index: a changed control
 * ticks its box, DoDataExchange reads the box into m_flags, and FillChange copies the flag to the
 * same slot. The order of kBoxes must therefore stay that of PartAttrChange::LabelField.
 */
#include "parts/sheets/skMultiPartDispPage.h"

#include "core/PartAttrChange.h"
#include "parts/sheets/PartSheetFields.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Strings.h"
#include "uikit/ChangeBoxes.h"

using platform::ui::Notify;

namespace {

constexpr unsigned IDS_EQUIPMENT_NUMBER = 35605; // "備品番号", the label of display kind 99

// The change box of each label setting, by PartAttrChange::LabelField.
constexpr std::array<unsigned, 8> kBoxes{1261, 1262, 1083, 1084, 1082, 1264, 1265, 1263};

} // namespace

skMultiPartDispPage::skMultiPartDispPage(const skAttrDisp& first) : CPropertyPage(IDD), m_attrDisp(first) {}

void skMultiPartDispPage::FillChange(PartAttrChange& change) const
{
    change.attrDisp = m_attrDisp;
    for (std::size_t i = 0; i < m_flags.size(); ++i)
        change.labelFlags[i] = m_flags[i];
    // This setting has no box here, so its flag is cleared whatever the caller's change held
    // before.
    change.labelFlags[PartAttrChange::LabelExtra] = 0;
}

bool skMultiPartDispPage::OnInitDialog()
{
    m_picker = InitLabelControls(*this, platform::ui::LoadString(IDS_EQUIPMENT_NUMBER));
    using F = PartAttrChange;
    ChangeBoxes::TickOn(*this, 1252, Notify::SelChange, kBoxes[F::LabelDisplay1]);
    ChangeBoxes::TickOn(*this, 1253, Notify::SelChange, kBoxes[F::LabelDisplay2]);
    ChangeBoxes::TickOn(*this, 1017, Notify::SelChange, kBoxes[F::LabelFontName]);
    // Control 1005 is hooked for both SelChange and Change, so that either notification ticks the
    // size box.
    ChangeBoxes::TickOn(*this, 1005, Notify::SelChange, kBoxes[F::LabelSize]);
    ChangeBoxes::TickOn(*this, 1005, Notify::Change, kBoxes[F::LabelSize]);
    ChangeBoxes::TickOnPick(*this, m_picker, kBoxes[F::LabelColor]);
    ChangeBoxes::TickOnClicks(*this, {1012, 1008, 1013}, kBoxes[F::LabelStyle]);
    ChangeBoxes::TickOnClicks(*this, {1257, 1255, 1256}, kBoxes[F::LabelDisplay2Mode]);
    ChangeBoxes::TickOnClicks(*this, {1010, 1216, 1217, 1218, 1219}, kBoxes[F::LabelPosition]);
    return CPropertyPage::OnInitDialog();
}

void skMultiPartDispPage::DoDataExchange(CDataExchange* pDX)
{
    for (std::size_t i = 0; i < kBoxes.size(); ++i)
        DDX_Check(pDX, kBoxes[i], m_flags[i]);
    ExchangeLabel(pDX, m_attrDisp, m_picker);
}
