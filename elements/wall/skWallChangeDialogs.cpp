/*
 * Runs the property dialog of a single wall on plain member values. SetAttr must come before the
 * dialog opens, because its start-up writes the members into the controls; the reactions read the
 * controls back into the members, and GetAttr turns those into a record. Exchanging the sides is
 * only flagged here, while the values stay on their own sides.
 */
#include "elements/wall/skWallChangeDialogs.h"

#include "elements/wall/skWallSample.h"
#include "platform/ui/DataExchange.h"

using platform::ui::Notify;

skSingleWallChangeDialog::skSingleWallChangeDialog(QWidget* parent) : CDialog(IDD, parent) {}

void skSingleWallChangeDialog::SetAttr(const skWallAttr& attr)
{
    SetValues(attr);
    m_twoPoint = attr.m_lengthValid != 0;
    m_length = m_lengthAsFilled = attr.m_length;
}

void skSingleWallChangeDialog::GetAttr(skWallAttr& attr) const
{
    GetValues(attr);
    attr.m_lengthValid = m_twoPoint ? 1 : 0;
    attr.m_length = m_length;
    attr.SetFlag(skWallAttr::GroupReverse, m_swapSides ? 1 : 0);
    // The test is exact: filled with 3640 and read back as 3640 the flag is 0, read back as 3700
    // it is 1.
    attr.SetFlag(skWallAttr::GroupLength, m_length != m_lengthAsFilled ? 1 : 0);
}

bool skSingleWallChangeDialog::OnInitDialog()
{
    // The pickers and the preview must be in place before the base OnInitDialog, whose data
    // exchange fills them.
    InstallControls(*this, {});
    // A reaction that cannot read the controls leaves what the user typed for the message.
    MapNotify(IDC_HEIGHT_METHOD, Notify::SelChange, [this] {
        // UpdateData overwrites m_heightMethod, so the old method is kept to recognise a switch
        // from automatic to manual.
        const int before = m_heightMethod;
        if (!UpdateData(true))
            return;
        if (m_standing.TakeOnSwitchToManual(before, m_heightMethod, m_bottom, m_top))
            UpdateData(false);
        EnableManualHeights();
    });
    MapNotify(IDC_SWAP_SIDES, Notify::Clicked, [this] {
        if (UpdateData(true) && m_preview)
            m_preview->SetDirection(m_swapSides);
    });
    for (unsigned picker : {IDC_FACE_COLOR, IDC_LINE_COLOR})
        MapNotify(picker, Notify::ColorChosen, [this] {
            // UpdatePreview takes the colours from the members, so the controls have to be read
            // first.
            if (UpdateData(true))
                UpdatePreview();
        });

    const bool focus = CDialog::OnInitDialog();
    EnableManualHeights();
    UpdatePreview();
    if (!m_twoPoint)
        for (unsigned id : {IDC_LENGTH, IDC_LENGTH_LABEL, IDC_LENGTH_UNIT})
            if (QWidget* item = GetDlgItem(id))
                item->setEnabled(false);
    if (QWidget* locked = GetDlgItem(IDC_LOCKED))
        locked->setVisible(m_showLock);
    return focus;
}

void skSingleWallChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    ExchangeValues(pDX);
    DDX_Text(pDX, IDC_LENGTH, m_length);
    DDX_Check(pDX, IDC_SWAP_SIDES, m_swapSides);
    DDX_Check(pDX, IDC_LOCKED, m_locked);
}

void skSingleWallChangeDialog::EnableManualHeights()
{
    for (unsigned id : {IDC_BOTTOM, IDC_BOTTOM_LABEL, IDC_BOTTOM_UNIT, IDC_TOP, IDC_TOP_LABEL, IDC_TOP_UNIT})
        if (QWidget* item = GetDlgItem(id))
            item->setEnabled(m_heightMethod == 1);
}
