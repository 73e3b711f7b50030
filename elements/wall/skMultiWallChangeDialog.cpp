/*
 * Turns one set of wall values into a change record in which a tick box per group decides what is
 * taken over. OnInitDialog links the value controls to the boxes of their groups, DoDataExchange
 * carries values and boxes between controls and members, and GetAttr builds from those members the
 * kind of record that skWall::ApplyAttrChange reads. The members must therefore be up to date with
 * the controls before GetAttr is called.
 */
#include "elements/wall/skMultiWallChangeDialog.h"

#include "platform/ui/DataExchange.h"

using platform::ui::Notify;

skMultiWallChangeDialog::skMultiWallChangeDialog(QWidget* parent) : skMultiChangeDialog(IDD, parent) {}

void skMultiWallChangeDialog::GetAttr(skWallAttrEx& attr) const
{
    // The values go in first and the flags are written over them, so the boxes have the last word
    // on what changes.
    GetValues(attr);
    attr.SetFlag(skWallAttr::GroupHeight, m_changeHeightMethod ? 1 : 0);
    attr.SetFlag(skWallAttr::GroupThickness, m_changeThickness ? 1 : 0);
    attr.SetFlag(skWallAttr::GroupLength, 0);
    attr.SetFlag(skWallAttr::GroupReverse, 0);
    attr.m_lengthValid = 0;
    // Every band is flagged here because the side's box decides: ApplyAttrChange takes a band only
    // when both its group flag and its side's switch are set.
    for (int band = 0; band < kWallBandCount; ++band)
        attr.SetFlag(skWallAttr::BandGroup(band), 1);
    attr.m_setBottom = m_changeBottom ? 1 : 0;
    attr.m_setTop = m_changeTop ? 1 : 0;
    attr.m_setColorLeft = attr.m_setLeftBands = m_changeSide[0] ? 1 : 0;
    attr.m_setColorRight = attr.m_setRightBands = m_changeSide[1] ? 1 : 0;
    // The names shift here: the face colour box releases the record's line colour, which fills the
    // wall's outline, and the line colour box releases the edge colour.
    attr.m_setLineColor = m_changeFaceColor ? 1 : 0;
    attr.m_setEdgeColor = m_changeLineColor ? 1 : 0;
}

bool skMultiWallChangeDialog::OnInitDialog()
{
    InstallControls(*this, [this](int side) { Tick(IDC_CHANGE_SIDE[std::size_t(side)]); });
    TickOn(IDC_HEIGHT_METHOD, Notify::SelChange, IDC_CHANGE_HEIGHT_METHOD);
    TickOn(IDC_BOTTOM, Notify::Change, IDC_CHANGE_BOTTOM);
    TickOn(IDC_TOP, Notify::Change, IDC_CHANGE_TOP);
    TickOn(IDC_THICKNESS, Notify::Change, IDC_CHANGE_THICKNESS);
    // Bands 0 to 3 belong to the left side and 4 to 7 to the right, so editing the height of band
    // 5 ticks box 1130.
    for (int band = 0; band < kWallBandCount; ++band)
        TickOn(IDC_BAND_HEIGHT[std::size_t(band)], Notify::Change, IDC_CHANGE_SIDE[band < 4 ? 0 : 1]);
    auto preview = [this] { UpdatePreview(); };
    TickOnPick(IDC_FACE_COLOR, IDC_CHANGE_FACE_COLOR, m_faceColor, preview);
    TickOnPick(IDC_LINE_COLOR, IDC_CHANGE_LINE_COLOR, m_lineColor, preview);
    const bool focus = CDialog::OnInitDialog();
    UpdatePreview();
    return focus;
}

void skMultiWallChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    // The boxes are exchanged after the values, so when the dialog is filled each box ends in its
    // member's state even if writing a value has just ticked it.
    ExchangeValues(pDX);
    for (std::size_t side = 0; side < 2; ++side)
        DDX_Check(pDX, IDC_CHANGE_SIDE[side], m_changeSide[side]);
    DDX_Check(pDX, IDC_CHANGE_FACE_COLOR, m_changeFaceColor);
    DDX_Check(pDX, IDC_CHANGE_LINE_COLOR, m_changeLineColor);
    DDX_Check(pDX, IDC_CHANGE_THICKNESS, m_changeThickness);
    DDX_Check(pDX, IDC_CHANGE_HEIGHT_METHOD, m_changeHeightMethod);
    DDX_Check(pDX, IDC_CHANGE_BOTTOM, m_changeBottom);
    DDX_Check(pDX, IDC_CHANGE_TOP, m_changeTop);
}
