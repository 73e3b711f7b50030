/*
 * Builds the main tool bar from the host's settings and edition and turns clicks on it into host
 * commands. CreateButtons hands ToolBarFiller the command list and keeps the item indexes of the
 * display checks and the snap combo. Later events arrive with an item index: buttons look up their
 * command in that list, checks are matched against the kept indexes. The picture folder, bar
 * decoration and snap list helpers are free functions because the edit tool bar calls them too.
 */
#include "palettes/skToolBar.h"

#include "palettes/PaletteHost.h"
#include "uikit/bars/PictureFile.h"
#include "palettes/SnapKinds.h"
#include "uikit/bars/ToolBarFiller.h"
#include "uikit/bars/ToolBarPictureNames.h"

#include "platform/ui/Strings.h"

namespace {

// Indexed by DisplayCheck, so the order must follow that enum and the numbers must equal those
// given to fill.Check: CheckTrack is 4 and gives 33258.
constexpr unsigned kCheckCommands[skToolBar::CheckCount] = {33061, 33233, 33234, 33235, 33258, 33338};

} // namespace

QString ToolBarPictureFolder(const QString& programFolder)
{
    return PicturePath(programFolder, QStringLiteral("BITMAP/TOOLBAR"));
}

// The digit picks the picture set. Each picture is tried on its own, so a missing separator does
// not keep the background from loading.
void LoadBarDecor(CBar3DHW& bar, IPaletteHost& host, const QString& folder, int digit)
{
    const QString separatorPath = PicturePath(folder, ToolBarPictureName("separator_data", digit));
    if (!bar.SetSeparatorPicture(LoadPictureFile(separatorPath)))
        host.WriteLog(QStringLiteral("tool bar picture missing: %1").arg(separatorPath));
    const QString backgroundPath = PicturePath(folder, ToolBarPictureName("backimage", digit));
    if (!bar.SetBackgroundPicture(LoadPictureFile(backgroundPath)))
        host.WriteLog(QStringLiteral("tool bar picture missing: %1").arg(backgroundPath));
}

// The mode is stored as the entry's data, beside its text. skToolBarEdit::OnComboSelChange reads
// it back from there, so the order of the kinds may change without upsetting the selection.
void FillSnapCombo(CBar3DHW& bar, int comboIndex, bool noWallPick)
{
    for (const SnapKind& kind : SnapKindsFor(noWallPick))
        bar.AddComboString(comboIndex, platform::ui::LoadString(kind.nameId), unsigned(kind.mode));
}

skToolBar::skToolBar(IPaletteHost& host, QWidget* parent) : CBar3DHW(parent), m_host(host)
{
    // Set before RecalcLayout so that the first layout already works with them.
    m_thickness = 28;
    m_firstX = 0;
    RecalcLayout();
}

bool skToolBar::CreateButtons(QWidget* frame)
{
    if (frame && parentWidget() != frame)
        setParent(frame);
    setObjectName(QStringLiteral("bar%1").arg(kBarId));
    const QString folder = ToolBarPictureFolder(m_host.GetProgramFolder());
    LoadBarDecor(*this, m_host, folder, 0);

    const PaletteSettings settings = m_host.GetPaletteSettings();
    const bool fullEdition = m_host.GetEditionType() != 2;
    const QString partsName = m_host.GetLayerName(5);
    // OnButtonClick uses an item index as position in this list, so ids left from an earlier fill
    // would shift the lookup.
    m_commandIds.clear();
    ToolBarFiller fill(*this, m_commandIds, folder, m_host.IsWin9xFamily());
    using F = ToolBarFiller;
    fill.Button(57600, F::PatternA, "new", QStringLiteral("新規作成"), false);
    fill.Button(57601, F::PatternA, "open", QStringLiteral("開く"), false);
    fill.Button(57603, F::PatternA, "save", QStringLiteral("保存"), false);
    fill.Separator();
    fill.Button(57607, F::PatternA, "print", QStringLiteral("印刷"), false);
    fill.Button(57609, F::PatternA, "print_preview", QStringLiteral("印刷プレビュー"), false);
    fill.Separator();
    // Edition type 2 goes without this button and, further down, without the track and fixture
    // number checks.
    if (fullEdition) {
        fill.Button(33192, F::PatternA, "msx", QStringLiteral("モザイクスを起動"), false);
        fill.Separator();
    }
    fill.Button(57635, F::PatternA, "cut", QStringLiteral("切り取り"), false);
    fill.Button(57634, F::PatternA, "copy", QStringLiteral("コピー"), false);
    fill.Button(57637, F::PatternA, "paste", QStringLiteral("貼り付け"), false);
    fill.Separator();
    fill.Button(57643, F::PatternA, "undo", QStringLiteral("元に戻す"), false);
    fill.Button(57644, F::PatternA, "redo", QStringLiteral("やり直し"), false);
    fill.Separator();
    fill.Button(32806, F::PatternA, "whole", QStringLiteral("全体表示"), false);
    fill.Button(32805, F::PatternA, "expand", QStringLiteral("部分拡大"), true);
    fill.Button(33059, F::PatternA, "zoomup", QStringLiteral("拡大"), true);
    fill.Button(33060, F::PatternA, "zoomdown", QStringLiteral("縮小"), true);
    fill.Separator();
    fill.Button(32992, F::PatternB, "view_dir", QStringLiteral("ここからここを見る"), true);
    if (settings.enableViewRound)
        fill.Button(33284, F::PatternB, "view_around", QStringLiteral("３Ｄウィンドウで見回す"), true);
    fill.Button(32897, F::PatternB, "viewframe", QStringLiteral("3Dウィンドウの表示/非表示"), true);
    fill.Separator();
    // The returned indexes are what OnCheckChanged compares with. A check that is not added keeps
    // its initial -1.
    m_checkIndex[CheckGrid] = fill.Check(33061, "grid_sw", QStringLiteral("グリッド表示切替"));
    m_checkIndex[CheckText] = fill.Check(33233, "show_string", QStringLiteral("文字の表示/非表示"));
    m_checkIndex[CheckMotion] =
        fill.Check(33234, "show_move", QStringLiteral("%1の可動域の表示/非表示").arg(partsName));
    m_checkIndex[CheckWork] = fill.Check(33235, "show_work", QStringLiteral("%1の作業域の表示/非表示").arg(partsName));
    if (fullEdition) {
        // The setting changes only the picture and the tip; the command is 33258 either way.
        const bool multiple = settings.trackMultiple == 1;
        m_checkIndex[CheckTrack] =
            fill.Check(33258, multiple ? "walk_show" : "show_walk",
                       multiple ? QStringLiteral("動線の表示/非表示") : QStringLiteral("ウォークスルー動線の表示/非表示"));
        // Needs both the full edition and the setting, being nested in the edition test.
        if (settings.partsRealTimeTable)
            m_checkIndex[CheckFixtureNumbers] = fill.Check(
                33338, "partsreal", QStringLiteral("%1番号の表示/非表示").arg(partsName), 4);
    }
    // Without the edit tool bar its snap combo would be out of reach, so this bar carries one with
    // the same command number. It is filled only if the filler returned a valid index.
    if (settings.noEditToolbar) {
        fill.Separator();
        m_snapCombo = fill.Combo(kSnapCommand, 100, false, QStringLiteral("吸着タイプ"), false);
        if (m_snapCombo >= 0)
            FillSnapCombo(*this, m_snapCombo, settings.noWallPick != 0);
    }
    updateGeometry();
    return true;
}

// A negative entry in the list marks an item with no command to send; the index is checked first
// so the list is not read out of range.
void skToolBar::OnButtonClick(int index)
{
    if (index < 0 || index >= int(m_commandIds.size()) || m_commandIds[size_t(index)] < 0)
        return;
    m_host.SendCommand(unsigned(m_commandIds[size_t(index)]));
}

// The new state is not used: the host gets the same command whether the check went on or off.
void skToolBar::OnCheckChanged(int index, bool)
{
    // The test for a non-negative index matters because absent checks hold -1: without it an index
    // of -1 would match a left-out track check and send 33258.
    for (int which = 0; which < CheckCount; ++which)
        if (index >= 0 && m_checkIndex[which] == index) {
            m_host.SendCommand(kCheckCommands[which]);
            return;
        }
}
