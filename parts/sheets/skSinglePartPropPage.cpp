/*
 * Edits one part's basic values on copies held in m_values and in separate length members. The
 * constructor reads the part, DoDataExchange moves the copies to and from the controls and checks
 * the ranges, and FillChange turns them into a change. Besides the values the page tracks whether
 * the user modified anything, because the storage contents button closes the whole sheet and has
 * to know whether to ask about saving first.
 */
#include "parts/sheets/skSinglePartPropPage.h"

#include "parts/part/skPart.h"
#include "parts/sheets/PartBasics.h"
#include "parts/sheets/PartSheetContext.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Strings.h"
#include "uikit/ColorPicker.h"

#include <QWidget>

#include <array>

using platform::ui::Notify;

namespace {

constexpr unsigned IDC_WIDTH = 1074, IDC_DEPTH = 1076, IDC_HEIGHT = 1079, IDC_AUTO_HEIGHT = 1146,
                   IDC_BOTTOM_HEIGHT = 1042, IDC_COLOR_BUTTON = 1006, IDC_COLOR_LABEL = 1720, IDC_AREAS = 1278,
                   IDC_TOTAL = 1147, IDC_LOCK = 1148, IDC_CAPACITY_UNIT = 1900;
constexpr unsigned IDS_SAVE_CHANGES = 39029;
constexpr double kMinSize = 0.01;

struct TextEdit
{
    unsigned edit;
    PartAttrField<QString> PartAttrChange::*field;
};
const std::array<TextEdit, 7> kTextEdits{{{1863, &PartAttrChange::managementID},
                                          {1838, &PartAttrChange::maker},
                                          {1496, &PartAttrChange::name1},
                                          {1840, &PartAttrChange::productNumber},
                                          {1880, &PartAttrChange::spec},
                                          {1842, &PartAttrChange::remarks1},
                                          {1843, &PartAttrChange::remarks2}}};
constexpr unsigned IDC_OTHER_COLOR = 1499;
struct NumberEdit
{
    unsigned edit;
    PartAttrField<double> PartAttrChange::*field;
};
const std::array<NumberEdit, 4> kNumberEdits{{{1078, &PartAttrChange::price},
                                              {1077, &PartAttrChange::watt},
                                              {1844, &PartAttrChange::currentStorage},
                                              {1841, &PartAttrChange::storageSize}}};

QString areasText(skPart& part)
{
    return platform::text::format(u"実体面積:%g㎡\r\n", part.ComputeSolidArea()) +
           platform::text::format(u"作業面積:%g㎡\r\n", part.GetWorkArea()) +
           platform::text::format(u"可動面積:%g㎡\r\n", part.GetMovableArea());
}

// A length whose text was changed, flagged.
void setIfTouched(PartAttrField<double>& field, const SheetLength& length, const SheetLength& opened)
{
    if (length.value != opened.value)
        field.Set(length.value);
}

} // namespace

skSinglePartPropPage::skSinglePartPropPage(const skPart& part, const PartSheetSettings& settings)
    : CPropertyPage(IDD), m_editionType(settings.editionType)
{
    // The four lengths are then taken over from m_values, and from there on m_width, m_depth,
    // m_height and m_bottomHeight are what the page edits; the fields in m_values keep the opening
    // numbers.
    ReadPartBasics(part, m_values);
    m_width.value = m_values.width.value;
    m_depth.value = m_values.depth.value;
    m_height.value = m_values.height.value;
    m_bottomHeight.value = m_values.bottomHeight.value;
    // Opening values for FillChange to compare with. The bottom height has none, since it is
    // written according to the automatic height box instead.
    m_openedWidth = m_width;
    m_openedDepth = m_depth;
    m_openedHeight = m_height;
    // A part that comes with height 0 would fail the minimum of 0.01 at once, so the range check
    // of the height is dropped for it.
    m_heightWasZero = m_height.value == 0.0 ? 1 : 0;
    m_colorEnabled = part.HasHatch() ? 1 : 0;
    // Solid area figures are cached by the part; the sheet only reads them.
    m_areas = areasText(const_cast<skPart&>(part));
}

void skSinglePartPropPage::FillChange(PartAttrChange& change) const
{
    const PartAttrChange& v = m_values;
    for (const TextEdit& row : kTextEdits)
        (change.*row.field).Set((v.*row.field).value);
    change.attribText[kOtherTextIndex].Set(v.attribText[kOtherTextIndex].value);
    for (const NumberEdit& row : kNumberEdits)
        (change.*row.field).Set((v.*row.field).value);
    change.total.Set(v.total.value);
    change.lock.Set(v.lock.value);
    setIfTouched(change.width, m_width, m_openedWidth);
    setIfTouched(change.depth, m_depth, m_openedDepth);
    setIfTouched(change.height, m_height, m_openedHeight);
    change.color.Set(v.color.value);
    // The bottom height goes into the change only when the automatic height is off, which is also
    // when its edit is enabled.
    change.autoHeight.Set(v.autoHeight.value);
    if (!v.autoHeight.value)
        change.bottomHeight.Set(m_bottomHeight.value);
}

bool skSinglePartPropPage::OnInitDialog()
{
    m_picker = InstallColorPicker(*this, IDC_COLOR_BUTTON);
    if (m_picker)
        m_picker->SetAutomaticText(platform::ui::LoadString(CColorPicker::kIdsAutomatic));
    // The bottom height edit follows this box, so a click both switches the edit and marks the
    // page as modified.
    MapNotify(IDC_AUTO_HEIGHT, Notify::Clicked, [this] {
        EnableBottomHeight();
        SetModified(true);
    });
    MapNotify(IDC_STORAGE_CONTENTS, Notify::Clicked, [this] { OnStorageContents(); });
    // Only edits made by the user count as changes.
    const auto changed = [this] { SetModified(true); };
    for (const TextEdit& row : kTextEdits)
        MapNotify(row.edit, Notify::Change, changed);
    for (const NumberEdit& row : kNumberEdits)
        MapNotify(row.edit, Notify::Change, changed);
    for (unsigned edit : {IDC_OTHER_COLOR, IDC_WIDTH, IDC_DEPTH, IDC_HEIGHT, IDC_BOTTOM_HEIGHT})
        MapNotify(edit, Notify::Change, changed);
    for (unsigned box : {IDC_TOTAL, IDC_LOCK})
        MapNotify(box, Notify::Clicked, changed);
    if (m_picker)
        QObject::connect(m_picker, &CColorPicker::colorChosen, m_picker, changed);
    const bool focus = CPropertyPage::OnInitDialog();
    SetDlgItemText(IDC_AREAS, m_areas);
    for (unsigned id : {IDC_COLOR_BUTTON, IDC_COLOR_LABEL})
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(m_colorEnabled != 0);
    // Capacity in litres: the page says so (the stored value is the litre item).
    if (m_editionType == 3)
        SetDlgItemText(IDC_CAPACITY_UNIT, QStringLiteral("L"));
    // Needs the box to hold its loaded state, so it comes after the base call.
    EnableBottomHeight();
    // Has to stay last: the handlers above are already connected, and any mark they set while the
    // page was being filled is cleared here.
    SetModified(false);
    return focus;
}

void skSinglePartPropPage::DoDataExchange(CDataExchange* pDX)
{
    PartAttrChange& v = m_values;
    for (const TextEdit& row : kTextEdits)
        DDX_Text(pDX, row.edit, (v.*row.field).value);
    DDX_Text(pDX, IDC_OTHER_COLOR, v.attribText[kOtherTextIndex].value);
    for (const NumberEdit& row : kNumberEdits)
        DDX_Text(pDX, row.edit, (v.*row.field).value);
    DDX_Check(pDX, IDC_TOTAL, v.total.value);
    DDX_Check(pDX, IDC_LOCK, v.lock.value);
    // Each range check directly follows the exchange of its own edit, since a failed check is
    // reported on the control exchanged last.
    DDX_SheetLength(pDX, IDC_WIDTH, m_width);
    DDV_MinMaxDouble(pDX, m_width.value, kMinSize, kSheetLengthLimit);
    DDX_SheetLength(pDX, IDC_DEPTH, m_depth);
    DDV_MinMaxDouble(pDX, m_depth.value, kMinSize, kSheetLengthLimit);
    DDX_SheetLength(pDX, IDC_HEIGHT, m_height);
    if (!m_heightWasZero)
        DDV_MinMaxDouble(pDX, m_height.value, kMinSize, kSheetLengthLimit);
    DDX_Check(pDX, IDC_AUTO_HEIGHT, v.autoHeight.value);
    DDX_SheetLength(pDX, IDC_BOTTOM_HEIGHT, m_bottomHeight);
    // The limit applies in both directions, so a bottom height below zero is accepted, unlike the
    // sizes above.
    DDV_MinMaxDouble(pDX, m_bottomHeight.value, -kSheetLengthLimit, kSheetLengthLimit);
    DDX_PlanColor(pDX, m_picker, v.color.value);
}

void skSinglePartPropPage::EnableBottomHeight()
{
    if (QWidget* edit = GetDlgItem(IDC_BOTTOM_HEIGHT))
        edit->setEnabled(IsDlgButtonChecked(IDC_AUTO_HEIGHT) == 0);
}

// Closes the sheet on the way to the storage contents, which EditProperties opens after DoModal
// has returned. Nothing happens when the confirmation hook says no, when the page has no sheet or
// when its values fail the exchange; without a hook no confirmation is asked for.
void skSinglePartPropPage::OnStorageContents()
{
    if (m_confirmStorageContents && !m_confirmStorageContents())
        return;
    CPropertySheet* sheet = GetSheet();
    if (!sheet || !UpdateData(true))
        return;
    // One modified page is enough, since the answer covers the whole sheet. Null pages are passed
    // over.
    bool modified = false;
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        modified = modified || (sheet->GetPage(i) && sheet->GetPage(i)->IsModified());
    m_storageContentsRequested = true;
    // The question appears only if something was modified. Yes presses OK and so applies the
    // changes of all pages; No, like an unmodified sheet, presses Cancel and applies none.
    const bool save = modified && AfxMessageBox(IDS_SAVE_CHANGES, platform::ui::MB_YESNO) == platform::ui::IDYES;
    sheet->PressButton(save ? platform::ui::IDOK : platform::ui::IDCANCEL);
}
