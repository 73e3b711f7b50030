/*
 * Moves the column switches and the listing choice between an AttrTableSettings copy and the
 * dialog's controls. The group buttons change check boxes only; the copy follows at the next data
 * exchange. The caller reads m_settings after the dialog ends and tells the way to several files
 * by the dialog result.
 */
#include "reports/attributes/skAttrTableDialog.h"

#include "platform/ui/DataExchange.h"

namespace {

using S = AttrTableSettings;

// Control numbers in the order of Item: Zone is 1143, Floor 1136.
const unsigned kBoxes[S::ItemCount] = {
    1143, 1144, 1725, 1136, 1067, 1087, 1088, 1070, 1881, 1071, 1072, 1191, 1198, 1197, 1204, 1075,
    1186, 1187, 1199, 1188, 1189, 1192, 1193, 1194, 1195, 1190, 1196, 1060, 1061, 1086, 1062, 1063,
    1082, 1064, 1065, 1089, 1066, 1068, 1085, 1084, 1094, 1090, 1093, 1091, 1092, 1083,
};

// The groups with all-on and all-off buttons: first and last item (exclusive), and the buttons.
struct Group
{
    int first, last;
    unsigned on, off;
};
// Each end is the next group's start, so the groups leave no gap. Zone, Area, Space and Floor come
// before the first group and have no such buttons.
const Group kGroups[] = {
    {S::ManagementID, S::Division, 1116, 1117},
    {S::Division, S::kFirstDepreciation, 1118, 1119},
    {S::kFirstDepreciation, S::kFirstLease, 1164, 1165},
    {S::kFirstLease, S::ItemCount, 1166, 1167},
};

} // namespace

unsigned skAttrTableDialog::ItemBox(int item) { return item >= 0 && item < S::ItemCount ? kBoxes[item] : 0; }

skAttrTableDialog::skAttrTableDialog(const AttrTableSettings& settings, int editionType, QWidget* parent)
    : CDialog(IDD, parent), m_settings(settings), m_editionType(editionType)
{
    for (const Group& group : kGroups) {
        MapCommand(group.on, [this, group] { CheckGroup(group.first, group.last, 1); });
        MapCommand(group.off, [this, group] { CheckGroup(group.first, group.last, 0); });
    }
    // The controls are read into m_settings before the dialog ends with this button's own number
    // as result; if reading fails, the dialog stays open.
    MapCommand(IDC_MULTI_FILE, [this] {
        if (UpdateData(true))
            EndDialog(int(IDC_MULTI_FILE));
    });
}

bool skAttrTableDialog::OnInitDialog()
{
    if (QWidget* multiFile = GetDlgItem(IDC_MULTI_FILE)) {
        multiFile->setVisible(m_editionType != 2);
        multiFile->setEnabled(m_editionType != 2);
    }
    return CDialog::OnInitDialog();
}

// Runs in both directions. The listing goes through a local int, and a negative value, as when no
// radio button is chosen, becomes 0 (EveryItemSet).
void skAttrTableDialog::DoDataExchange(CDataExchange* pDX)
{
    for (int item = 0; item < S::ItemCount; ++item)
        DDX_Check(pDX, kBoxes[item], m_settings.items[std::size_t(item)]);
    int output = m_settings.output;
    DDX_Radio(pDX, IDC_OUTPUT_EVERY, output);
    m_settings.output = output < 0 ? 0 : output;
}

void skAttrTableDialog::CheckGroup(int first, int last, int check)
{
    for (int item = first; item < last; ++item)
        CheckDlgButton(kBoxes[item], check);
}
