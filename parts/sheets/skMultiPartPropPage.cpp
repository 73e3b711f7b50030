/*
 * Edits the basic values of several parts, with a box per value that says whether it is to be
 * written. Tables of rows tie each box and edit to a field of PartAttrChange, and both
 * OnInitDialog and DoDataExchange walk them, so a new row is hooked up and exchanged without
 * further code. The exchange works directly on m_values, which the caller fills before the sheet
 * opens and reads after it closes. Layout then fits the page to the layout mode and edition type.
 */
#include "parts/sheets/skMultiPartPropPage.h"

#include "parts/sheets/PartBasics.h"
#include "parts/sheets/PartSheetFields.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Strings.h"
#include "uikit/ChangeBoxes.h"
#include "uikit/ColorPicker.h"

#include <QWidget>

#include <array>

using platform::ui::Notify;

namespace {

struct TextRow
{
    unsigned box, edit;
    PartAttrField<QString> PartAttrChange::*field;
};
const std::array<TextRow, 7> kTextRows{{{1199, 1863, &PartAttrChange::managementID},
                                        {1205, 1838, &PartAttrChange::maker},
                                        {1206, 1496, &PartAttrChange::name1},
                                        {1207, 1840, &PartAttrChange::productNumber},
                                        {1881, 1880, &PartAttrChange::spec},
                                        {1208, 1842, &PartAttrChange::remarks1},
                                        {1209, 1843, &PartAttrChange::remarks2}}};
// The other text lives in an element of attribText, which a pointer to a member of PartAttrChange
// cannot name, so it is handled beside the table instead of as a row of it.
constexpr unsigned IDC_OTHER_BOX = 1210, IDC_OTHER = 1499;


struct NumberRow
{
    unsigned box, edit;
    PartAttrField<double> PartAttrChange::*field;
    double minimum; // the one-part page's range, when the value has one
};
// Compared exactly with a row's minimum to skip the range check, so no row can use -1.0 as a real
// minimum.
constexpr double kNoRange = -1.0;
const std::array<NumberRow, 8> kNumberRows{{{1198, 1078, &PartAttrChange::price, kNoRange},
                                            {1197, 1077, &PartAttrChange::watt, kNoRange},
                                            {1204, 1080, &PartAttrChange::currentStorage, kNoRange},
                                            {1075, 1010, &PartAttrChange::storageSize, kNoRange},
                                            {1200, 1074, &PartAttrChange::width, 0.01},
                                            {1201, 1076, &PartAttrChange::depth, 0.01},
                                            {1202, 1079, &PartAttrChange::height, 0.01},
                                            {1147, 1042, &PartAttrChange::bottomHeight, -kSheetLengthLimit}}};

// Two radios: the first means 1, the second 0.
struct ChoiceRow
{
    unsigned box, yes, no;
    PartAttrField<std::int32_t> PartAttrChange::*field;
};
// The first radio of each row must be the one that means 1, because the exchange works by the
// position of the chosen radio.
const std::array<ChoiceRow, 3> kChoiceRows{{{1087, 1092, 1093, &PartAttrChange::total},
                                            {1085, 1090, 1091, &PartAttrChange::lock},
                                            {1203, 1099, 1100, &PartAttrChange::autoHeight}}};
constexpr unsigned IDC_COLOR_BOX = 1084, IDC_COLOR = 1006;

} // namespace

skMultiPartPropPage::skMultiPartPropPage(int layoutMode, std::int32_t editionType)
    : CPropertyPage(IDD), m_layoutMode(layoutMode), m_editionType(editionType)
{
}

// Hooks the edits, radios and picker to their boxes, runs the base set-up, then adjusts the
// controls. m_colorEnabled is read only here, so it has to be set before the sheet opens; at 0
// both the colour button and its box are disabled, and the user cannot tick the colour.
bool skMultiPartPropPage::OnInitDialog()
{
    m_picker = InstallColorPicker(*this, IDC_COLOR);
    if (m_picker)
        m_picker->SetAutomaticText(platform::ui::LoadString(CColorPicker::kIdsAutomatic));
    for (const TextRow& row : kTextRows)
        ChangeBoxes::TickOn(*this, row.edit, Notify::Change, row.box);
    ChangeBoxes::TickOn(*this, IDC_OTHER, Notify::Change, IDC_OTHER_BOX);
    for (const NumberRow& row : kNumberRows)
        ChangeBoxes::TickOn(*this, row.edit, Notify::Change, row.box);
    for (const ChoiceRow& row : kChoiceRows)
        ChangeBoxes::TickOnClicks(*this, {row.yes, row.no}, row.box);
    ChangeBoxes::TickOnPick(*this, m_picker, IDC_COLOR_BOX);
    const bool focus = CPropertyPage::OnInitDialog();
    for (unsigned id : {IDC_COLOR, IDC_COLOR_BOX})
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(m_colorEnabled != 0);
    Layout();
    return focus;
}

// Closes the gaps left by hidden rows. The moves are relative to the current positions, so a
// second call would shift the controls again; OnInitDialog calls it once. The two cases touch
// different controls and can both apply.
void skMultiPartPropPage::Layout()
{
    const auto moveUp = [this](std::initializer_list<unsigned> ids, int distance) {
        for (unsigned id : ids)
            if (QWidget* control = GetDlgItem(id))
                control->move(control->x(), control->y() - distance);
    };
    const auto hide = [this](std::initializer_list<unsigned> ids) {
        for (unsigned id : ids)
            if (QWidget* control = GetDlgItem(id))
                control->hide();
    };
    const auto top = [this](unsigned id) { return GetDlgItem(id) ? GetDlgItem(id)->y() : 0; };
    // The distance is the step from the hidden row to the next one, worked out before anything
    // moves: with 1199 at y 40 and 1205 at y 64, the rows below go up by 24.
    if (m_layoutMode == 1) {
        hide({1199, 1863});
        moveUp({1205, 1838, 1206, 1496, 1207, 1840, 1881, 1880, 1208, 1842, 1209, 1843, 1210, 1499},
               top(1205) - top(1199));
        hide({IDC_OTHER_BOX, IDC_OTHER});
    }
    // Two rows, 1197 and 1204, disappear here, so the distance runs from the first of them to
    // 1075, the first row that stays.
    if (m_editionType == 3) {
        hide({1197, 1077, 1898, 1204, 1080, 1899});
        moveUp({1075, 1010, 1900, 1087, 1092, 1093, 1085, 1090, 1091}, top(1075) - top(1197));
        SetDlgItemText(1900, QStringLiteral("L"));
    }
}

void skMultiPartPropPage::DoDataExchange(CDataExchange* pDX)
{
    PartAttrChange& v = m_values;
    for (const TextRow& row : kTextRows) {
        DDX_Check(pDX, row.box, (v.*row.field).flag);
        DDX_Text(pDX, row.edit, (v.*row.field).value);
    }
    DDX_Check(pDX, IDC_OTHER_BOX, v.attribText[kOtherTextIndex].flag);
    DDX_Text(pDX, IDC_OTHER, v.attribText[kOtherTextIndex].value);
    // The box is read before the range check, which depends on its flag. A width of 0 passes while
    // its box is unticked and is refused against the minimum of 0.01 once it is ticked.
    for (const NumberRow& row : kNumberRows) {
        PartAttrField<double>& field = v.*row.field;
        DDX_Check(pDX, row.box, field.flag);
        DDX_Text(pDX, row.edit, field.value);
        // Ticked sizes and heights keep the one-part page's ranges.
        if (row.minimum != kNoRange && field.flag)
            DDV_MinMaxDouble(pDX, field.value, row.minimum, kSheetLengthLimit);
    }
    for (const ChoiceRow& row : kChoiceRows) {
        PartAttrField<std::int32_t>& field = v.*row.field;
        DDX_Check(pDX, row.box, field.flag);
        // The radio position is the reverse of the stored value: a value of 1 gives position 0, a
        // value of 0 gives position 1. It is turned back only when saving, so loading leaves the
        // field as it was.
        int choice = field.value ? 0 : 1;
        DDX_Radio(pDX, row.yes, choice);
        if (pDX->m_bSaveAndValidate)
            field.value = choice == 0 ? 1 : 0;
    }
    DDX_Check(pDX, IDC_COLOR_BOX, v.color.flag);
    DDX_PlanColor(pDX, m_picker, v.color.value);
}
