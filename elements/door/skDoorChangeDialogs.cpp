/*
 * Moves door sizes into two property dialogs and back out as a change request. SetDoor copies the
 * three sizes from a door, DoDataExchange passes them between the members and the controls and
 * checks their ranges, and Change packs them with flags that say which ones count. The dialog for
 * one door also shows a text that InfoText builds from a catalogue entry.
 */
#include "elements/door/skDoorChangeDialogs.h"

#include "elements/door/skDoor.h"
#include "elements/door/skDoorMaster.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Strings.h"
#include "uikit/DataExchange.h"

#include <cstdlib>


using platform::ui::LoadString;

void skDoorDialogValues::SetDoor(const skDoor& door)
{
    m_width = door.m_width;
    m_height = door.m_height;
    m_bottom = door.m_bottom;
}

skDoorChange skDoorDialogValues::Change(bool width, bool height, bool bottom) const
{
    // The order must match the members of skDoorChange, each flag before its value. All three
    // values are filled in even where the flag is false, so a reader has to test the flag first.
    return {width, m_width, height, m_height, bottom, m_bottom};
}

QString skSingleDoorChangeDialog::InfoText(const skDoorMaster& master, int side)
{
    // A side other than 1 reads index 0, so the two-element arrays cannot be indexed outside their
    // range.
    const auto s = std::size_t(side == 1 ? 1 : 0);
    // The price is cut to its whole part: "12500.000000" is shown as 12500, and a text that does
    // not begin with a number as 0.
    const QString details = LoadString(38046) + master.Number[s] + QStringLiteral("\r\n") + LoadString(1890) +
                            master.Spec[s] + QStringLiteral("\r\n") + LoadString(38048) +
                            QString::number(std::atoi(master.PriceText.toLatin1().constData()));
    return LoadString(38044) + master.Maker + QStringLiteral("\r\n") + LoadString(38045) + master.Name[s] +
           QStringLiteral("\r\n") + details;
}

bool skSingleDoorChangeDialog::OnInitDialog()
{
    const bool focus = CDialog::OnInitDialog();
    // The replacement works on a copy, so m_info keeps the line ends InfoText gave it.
    SetDlgItemText(IDC_INFO, QString(m_info).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return focus;
}

void skSingleDoorChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    // Each range check directly follows the exchange of its own field, as is the convention in
    // MFC; keep the pairs together when adding a field.
    DDX_TextScaled(IDC_WIDTH, 1.0, pDX, m_width);
    DDV_MinMaxDouble(pDX, m_width, kMinSize, kMaxSize);
    DDX_TextScaled(IDC_HEIGHT, 1.0, pDX, m_height);
    DDV_MinMaxDouble(pDX, m_height, kMinSize, kMaxSize);
    DDX_TextScaled(IDC_BOTTOM, 1.0, pDX, m_bottom);
    DDV_MinMaxDouble(pDX, m_bottom, -kMaxSize, kMaxSize);
}

bool skMultiDoorChangeDialog::OnInitDialog()
{
    TickOn(IDC_WIDTH, platform::ui::Notify::Change, IDC_CHANGE_WIDTH);
    TickOn(IDC_HEIGHT, platform::ui::Notify::Change, IDC_CHANGE_HEIGHT);
    TickOn(IDC_BOTTOM, platform::ui::Notify::Change, IDC_CHANGE_BOTTOM);
    return CDialog::OnInitDialog();
}

void skMultiDoorChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_HEIGHT, m_height);
    DDV_MinMaxDouble(pDX, m_height, kMinSize, kMaxSize);
    DDX_Text(pDX, IDC_WIDTH, m_width);
    DDV_MinMaxDouble(pDX, m_width, kMinSize, kMaxSize);
    DDX_Text(pDX, IDC_BOTTOM, m_bottom);
    DDV_MinMaxDouble(pDX, m_bottom, -kMaxSize, kMaxSize);
    DDX_Check(pDX, IDC_CHANGE_WIDTH, m_changeWidth);
    DDX_Check(pDX, IDC_CHANGE_HEIGHT, m_changeHeight);
    DDX_Check(pDX, IDC_CHANGE_BOTTOM, m_changeBottom);
}
