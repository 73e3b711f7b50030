/*
 * Edits the attributes of several floors through one set of fields, where a tick beside a value
 * decides whether it is written back. SetAttr fills the values before the dialog opens,
 * DoDataExchange moves values and ticks between members and controls, and the handlers set up in
 * OnInitDialog tick a box once its value is edited. GetAttr reads the members, not the controls,
 * so it belongs after the exchange that follows OK.
 */
#include "elements/floor/skMultiFloorChangeDialog.h"

#include "elements/floor/FloorWord.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Strings.h"
#include "uikit/ComboFillers.h"

#include <QComboBox>
#include <QLineEdit>

using platform::ui::Notify;

skMultiFloorChangeDialog::skMultiFloorChangeDialog(QWidget* parent)
    : skMultiPenFillDialog(IDD, parent, {IDC_CHANGE_LINE_COLOR, IDC_CHANGE_HATCH_STYLE, IDC_CHANGE_FACE_COLOR})
{
    // Index -1 selects no row of the combo, so without a style from an attribute the box shows no
    // choice instead of the first style.
    m_hatchStyle = -1;
}

void skMultiFloorChangeDialog::SetAttr(const skFloorAttr& attr)
{
    ReadAttr(attr, true);
    // Set after ReadAttr, so that 0 stands whatever the representative floor holds.
    m_seats = 0;
}

void skMultiFloorChangeDialog::GetAttr(skFloorAttr& attr) const
{
    // DDX_Check works on ints, so the ticks become bools here. With the height box alone ticked,
    // height is true and the other flags set below are false.
    Changes changes;
    changes.lineColor = m_changeLineColor != 0;
    changes.hatchStyle = m_changeHatchStyle != 0;
    changes.hatchColor = m_changeHatchColor != 0;
    changes.name1 = m_changeName1 != 0;
    changes.name2 = m_changeName2 != 0;
    changes.height = m_changeHeight != 0;
    changes.height2 = m_changeHeight2 != 0;
    changes.thickness = m_changeThickness != 0;
    changes.color3D = m_changeColor3D != 0;
    changes.nameDisplay = m_changeNameDisplay != 0;
    changes.font = m_changeFont != 0;
    changes.seats = m_changeSeats != 0;
    WriteAttr(attr, changes, true, Scope::Floor);
}

bool skMultiFloorChangeDialog::OnInitDialog()
{
    // The controls are prepared before CDialog::OnInitDialog, which runs the first data exchange:
    // a combo index can be selected once its rows exist.
    m_pickers.Install(*this);
    m_colors.Install(*this, IDC_COLOR_3D, [this] { Tick(IDC_CHANGE_COLOR_3D); });
    FillHatchStyleCombo(GetDlgItemAs<QComboBox>(IDC_HATCH_STYLE));
    FillFloorNameDisplayCombo(GetDlgItemAs<QComboBox>(IDC_NAME_DISPLAY));
    if (auto* edit = GetDlgItemAs<QLineEdit>(IDC_NAME2))
        edit->setMaxLength(kMaxNameLength);
    ShowFaceColor();
    // The fields that do not apply are hidden, not removed, so DoDataExchange handles both kinds
    // of floor without a case of its own.
    if (m_sloped) {
        SetDlgItemText(IDC_CHANGE_HEIGHT, platform::ui::LoadString(kSlopedHeightBox));
        ShowItems({IDC_CHANGE_THICKNESS, IDC_THICKNESS}, false);
    } else {
        ShowItems({IDC_CHANGE_HEIGHT2, IDC_HEIGHT2}, false);
    }

    TickOn(IDC_HEIGHT, Notify::Change, IDC_CHANGE_HEIGHT);
    TickOn(IDC_HEIGHT2, Notify::Change, IDC_CHANGE_HEIGHT2);
    TickOn(IDC_THICKNESS, Notify::Change, IDC_CHANGE_THICKNESS);
    TickOn(IDC_NAME1, Notify::Change, IDC_CHANGE_NAME1);
    TickOn(IDC_NAME2, Notify::Change, IDC_CHANGE_NAME2);
    TickOn(IDC_SEATS, Notify::Change, IDC_CHANGE_SEATS);
    TickOn(IDC_NAME_DISPLAY, Notify::SelChange, IDC_CHANGE_NAME_DISPLAY);
    TickOnHatchStyleShowingFace();
    TickOnColorPicks();
    // The box is ticked when Edit returns true; pressing the button is not enough to mark the font
    // as changed.
    MapNotify(IDC_FONT_BUTTON, Notify::Clicked, [this] {
        if (skFontSetting::Edit(m_font, this))
            Tick(IDC_CHANGE_FONT);
    });

    const bool focus = CDialog::OnInitDialog();
    const QString word = FloorDispString();
    ReplaceFloorWordInTitle(this, word);
    // Runs after the sloped text was put on the height box, so that text gets the floor word too.
    for (unsigned id : {IDC_CHANGE_HEIGHT, IDC_CHANGE_HEIGHT2, IDC_CHANGE_THICKNESS, IDC_NAMES_GROUP,
                        IDC_CHANGE_NAME1, IDC_CHANGE_NAME2})
        ReplaceFloorWordInControl(GetDlgItem(id), word);
    return focus;
}

void skMultiFloorChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_HATCH_STYLE, m_hatchStyle);
    DDX_Text(pDX, IDC_HEIGHT, m_height);
    DDX_Text(pDX, IDC_HEIGHT2, m_height2);
    // The range check has to follow this exchange directly, because a failed DDV call returns the
    // focus to the control exchanged last.
    DDX_Text(pDX, IDC_THICKNESS, m_thickness);
    // The one-floor dialog's limits: no floor of no thickness reaches the selection.
    DDV_MinMaxDouble(pDX, m_thickness, kMinThickness, kMaxThickness);
    ExchangeNamesAndSeats(pDX, false);
    m_pickers.Exchange(pDX, m_lineColor, m_hatchColor);
    m_colors.Exchange(pDX, {&m_color3D});
    ExchangePenFillBoxes(pDX);
    DDX_Check(pDX, IDC_CHANGE_COLOR_3D, m_changeColor3D);
    DDX_Check(pDX, IDC_CHANGE_NAME1, m_changeName1);
    DDX_Check(pDX, IDC_CHANGE_NAME2, m_changeName2);
    DDX_Check(pDX, IDC_CHANGE_HEIGHT, m_changeHeight);
    DDX_Check(pDX, IDC_CHANGE_HEIGHT2, m_changeHeight2);
    DDX_Check(pDX, IDC_CHANGE_THICKNESS, m_changeThickness);
    DDX_Check(pDX, IDC_CHANGE_NAME_DISPLAY, m_changeNameDisplay);
    DDX_Check(pDX, IDC_CHANGE_FONT, m_changeFont);
    DDX_Check(pDX, IDC_CHANGE_SEATS, m_changeSeats);
}
