/*
 * Builds the 3D window's tool bar and turns its events into calls on the frame. CreateButtons adds
 * the items in display order and remembers the index of the list, the spin button and the two
 * checks; the event handlers compare against those indices. m_commandIds must stay in step with
 * the bar's items, because OnButtonClick looks up the command by item index. A spin step goes
 * through the same path as a choice in the list.
 */
#include "view3d/skToolBar3D.h"

#include "view3d/View3DHost.h"
#include "elements/viewpoint/IViewPointDocument.h"
#include "uikit/bars/PictureFile.h"
#include "uikit/bars/ToolBarFiller.h"
#include "view3d/skViewFrame.h"

#include <QFileInfo>

namespace {

struct Item
{
    unsigned id;        // 0: a separator
    const char* base;   // picture base name
    const char* tip;
    bool mode;
};

// The buttons before the view-point list, in order.
constexpr Item kButtons[] = {
    {32859, "3dtool_saveas", "3Dハースワイズ形式で保存", false}, {0, nullptr, nullptr, false},
    {32860, "3dtool_print", "印刷", false},                     {0, nullptr, nullptr, false},
    {32864, "3dtool_copy", "コピー", false},                    {0, nullptr, nullptr, false},
    {32866, "3dtool_zoomup", "拡大", true},                     {32867, "3dtool_zoomdown", "縮小", true},
    {32865, "3dtool_whole", "全体表示", false},                 {0, nullptr, nullptr, false},
};
// These follow the optional select button, which is why they are kept apart from the first table.
constexpr Item kNavigation[] = {
    {32868, "3dtool_horz", "水平移動", true},     {32869, "3dtool_vert", "垂直移動", true},
    {32870, "3dtool_approach", "ズーム", true},   {32871, "3dtool_view_pan", "見回す", true},
    {32872, "3dtool_angle", "画角変更", true},    {32873, "3dtool_rotate", "回転", true},
    {0, nullptr, nullptr, false},                 {32874, "3dtool_register", "視点登録", false},
};

} // namespace

skToolBar3D::skToolBar3D(skViewFrame& frame, QWidget* parent) : CBar3DHW(parent), m_frame(frame)
{
    // The bar's height, across which its buttons are centred.
    m_thickness = 28;
    m_firstX = 0;
    RecalcLayout();
}

bool skToolBar3D::CreateButtons()
{
    // The host may be absent: the folder then starts from an empty program path, and the bar is
    // filled as for the full edition.
    IView3DHost* app = m_frame.App();
    const QString folder = PicturePath(app ? app->GetProgramFolder() : QString(), QStringLiteral("BITMAP/3DTOOLBAR"));
    SetSeparatorPicture(LoadPictureFile(PicturePath(folder, QStringLiteral("3dtoolbar_separator.bmp"))));
    SetBackgroundPicture(LoadPictureFile(PicturePath(folder, QStringLiteral("3dtoolbar_base.BMP"))));
    // Emptied before filling, so that the first id belongs to item 0.
    m_commandIds.clear();
    ToolBarFiller fill(*this, m_commandIds, folder, false);
    const auto add = [&](const Item& item) {
        if (item.id == 0)
            fill.Separator();
        else
            fill.Button(item.id, ToolBarFiller::PatternB, item.base, QString::fromUtf8(item.tip), item.mode);
    };
    // Edition type 2 has neither the select button nor the colour palette.
    const bool fullEdition = !app || app->GetEditionType() != 2;
    for (const Item& item : kButtons)
        add(item);
    // The picture is looked for beforehand because the separator is added on its own; without the
    // test it would remain when the button has no picture.
    if (fullEdition && QFileInfo::exists(fill.PictureFile("3dtool_select", 0))) {
        add({32789, "3dtool_select", "壁・パーツの透明化", true});
        fill.Separator();
    }
    for (const Item& item : kNavigation)
        add(item);
    m_viewCombo = fill.Combo(kViewCombo, 100, false, QStringLiteral("視点リスト"), true);
    m_spin = AddSpin(fill);
    if (fullEdition) {
        add({40066, "3dtool_color", "色・模様パレットの表示", true});
        fill.Separator();
    }
    // The checks show digit 0 unchecked and digit 1 checked, enabled or not.
    constexpr ToolBarFiller::CheckDigits checkDigits{0, 1, 0, 1};
    m_ceilingCheck = fill.Check(kCeilingCheck, "3dtool_ceiling",
                                QStringLiteral("天井レイヤの表示On/Off\n天井レイヤ表示"), checkDigits);
    m_shadowCheck = fill.Check(kShadowCheck, "3dtool_shadow", QStringLiteral("影の表示On/Off\n影"), checkDigits);
    if (const IViewPointDocument* document = skViewChild::ViewDocument()) {
        // A check that was left out has a negative index and must not be addressed.
        if (m_ceilingCheck >= 0)
            SetCheckFlags(m_ceilingCheck, document->IsCeilingShown() ? 1 : 0);
        if (m_shadowCheck >= 0)
            SetCheckFlags(m_shadowCheck, document->GetShadowSwitch() ? 1 : 0);
    }
    RecalcLayout();
    return true;
}

int skToolBar3D::AddSpin(ToolBarFiller& fill)
{
    // Upper half: digits 0, 1, 2 (normal, pressed, disabled); lower half: 3, 4, 5.
    QImage pictures[6];
    // All six pictures are loaded before anything is added, so a missing one leaves neither a spin
    // button nor a separator.
    for (int digit = 0; digit < 6; ++digit) {
        pictures[digit] = LoadPictureFile(fill.PictureFile("3dtool_viewpointspin", digit));
        if (pictures[digit].isNull())
            return -1;
    }
    AddSpinButton(pictures[0], pictures[1], pictures[2], pictures[3], pictures[4], pictures[5]);
    // Taken before the separator is added, while the spin button is still the last item. With 20
    // items before it, the count is now 21 and the index 20; the -1 pushed next fills place 20 of
    // the command list.
    const int index = GetItemCount() - 1;
    m_commandIds.push_back(-1);
    fill.Separator();
    return index;
}

void skToolBar3D::OnButtonClick(int index)
{
    // Entries of -1, which carry no command, are dropped by the test for a positive id.
    if (index >= 0 && index < int(m_commandIds.size()) && m_commandIds[std::size_t(index)] > 0)
        m_frame.ExecuteCommand(unsigned(m_commandIds[std::size_t(index)]));
}

void skToolBar3D::OnCheckChanged(int index, bool)
{
    // The shadow command runs at once, while the ceiling command is queued and runs after this
    // handler has returned to the event loop. The frame is the context object, so Qt discards the
    // queued call if the frame is destroyed first.
    if (index == m_shadowCheck)
        m_frame.ExecuteCommand(kShadowCheck);
    else if (index == m_ceilingCheck)
        QMetaObject::invokeMethod(&m_frame, [frame = &m_frame] { frame->ExecuteCommand(kCeilingCheck); },
                                  Qt::QueuedConnection);
}

void skToolBar3D::OnComboSelChange(int index, int selection)
{
    if (index != m_viewCombo)
        return;
    // The selection is set before the frame is told, so that ViewComboSelection already answers
    // the new entry. OnSpin depends on this too, as it passes an entry not yet selected.
    SetComboSelection(index, selection);
    m_frame.OnSelectViewPoint();
}

void skToolBar3D::OnSpin(int index, int delta)
{
    if (index != m_spin || m_viewCombo < 0)
        return;
    // Stepping stops at both ends without wrapping: with 5 entries and entry 4 selected, +1 gives
    // 5 and nothing happens.
    const int entry = GetComboSelection(m_viewCombo) + delta;
    if (entry >= 0 && entry < GetComboCount(m_viewCombo))
        OnComboSelChange(m_viewCombo, entry);
}

void skToolBar3D::FillViewCombo(const QStringList& entries)
{
    if (m_viewCombo < 0)
        return;
    ClearCombo(m_viewCombo);
    for (const QString& entry : entries)
        AddComboString(m_viewCombo, entry, 0);
}

void skToolBar3D::SelectViewCombo(int entry)
{
    // Only moves the selection; unlike OnComboSelChange, it does not itself call
    // OnSelectViewPoint.
    if (m_viewCombo >= 0)
        SetComboSelection(m_viewCombo, entry);
}

// Without a list the answer is 0, the same as for its first entry, so a caller that must tell them
// apart checks ViewComboIndex.
int skToolBar3D::ViewComboSelection() const { return m_viewCombo >= 0 ? GetComboSelection(m_viewCombo) : 0; }

QString skToolBar3D::GetViewComboText(int entry) const
{
    return m_viewCombo >= 0 ? GetComboText(m_viewCombo, entry) : QString();
}
