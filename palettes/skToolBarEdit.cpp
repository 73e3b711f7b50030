/*
 * Builds the edit tool bar and passes its input on to the host. CreateButtons fills the bar
 * through ToolBarFiller and keeps the indexes of the snap combo and, when contents search is
 * enabled, of the search combo and button. Button clicks are looked up by item index in the
 * command list; combo changes are told apart by the kept indexes and either set the snap mode or
 * start a search. The search methods all reach their control through GetSearchCombo, so they do
 * nothing on a bar without one.
 */
#include "palettes/skToolBarEdit.h"

#include "uikit/bars/CBarComboBox.h"
#include "palettes/PaletteHost.h"
#include "uikit/bars/ToolBarFiller.h"
#include "palettes/skToolBar.h"

#include <QLineEdit>

skToolBarEdit::skToolBarEdit(IPaletteHost& host, QWidget* parent) : CBar3DHW(parent), m_host(host)
{
    m_thickness = 27;
    m_firstX = 0;
}

// Items get their indexes as they are added, so the settings that drop or add items also shift the
// indexes of those after them. Code that needs a certain item must use the index kept here, not a
// fixed number.
bool skToolBarEdit::CreateButtons(QWidget* frame)
{
    if (frame && parentWidget() != frame)
        setParent(frame);
    setObjectName(QStringLiteral("bar%1").arg(kBarId));
    const QString folder = ToolBarPictureFolder(m_host.GetProgramFolder());
    LoadBarDecor(*this, m_host, folder, 1);

    const PaletteSettings settings = m_host.GetPaletteSettings();
    // Besides adding the search items at the end, this drops three separators around the mirror
    // and arrange buttons.
    const bool search = settings.enableContentsSearch != 0;
    const bool fullEdition = m_host.GetEditionType() != 2;
    const bool onDemand = m_host.IsWin9xFamily();
    m_commandIds.clear();
    ToolBarFiller fill(*this, m_commandIds, folder, onDemand);
    using F = ToolBarFiller;
    fill.Button(32789, F::PatternA, "select", QStringLiteral("選択"), true);
    fill.Separator();
    fill.Button(32777, F::PatternA, "line", QStringLiteral("補助線入力"), true);
    fill.Button(32826, F::PatternB, "polygon", QStringLiteral("多角形入力"), true);
    fill.Button(40001, F::PatternB, "circle", QStringLiteral("円入力"), true);
    fill.Button(32781, F::PatternA, "string", QStringLiteral("文字入力"), true);
    fill.Button(33065, F::PatternA, "dimhorz", QStringLiteral("寸法線入力"), true);
    fill.Button(33196, F::PatternA, "leader", QStringLiteral("引出線入力"), true);
    fill.Separator();
    fill.Button(32913, F::PatternB, "copy_left", QStringLiteral("すぐ左へコピー"), false);
    fill.Button(32912, F::PatternB, "copy_right", QStringLiteral("すぐ右へコピー"), false);
    fill.Button(32915, F::PatternB, "copy_down", QStringLiteral("すぐ下へコピー"), false);
    fill.Button(32914, F::PatternB, "copy_up", QStringLiteral("すぐ上へコピー"), false);
    fill.Separator();
    fill.Button(32920, F::PatternA, "rotate_l", QStringLiteral("左90度回転"), false);
    fill.Button(32919, F::PatternA, "rotate_r", QStringLiteral("右90度回転"), false);
    if (!search)
        fill.Separator();
    fill.Button(32923, F::PatternA, "reverse_horz", QStringLiteral("左右反転"), false);
    fill.Button(32925, F::PatternA, "reverse_vert", QStringLiteral("上下反転"), false);
    if (!search)
        fill.Separator();
    // The index is kept for this button only; the pulldown button next to it has its own command
    // and the same tip.
    m_popupButton = fill.Button(33009, F::PatternA, "arrange", QStringLiteral("図形整列"), false);
    fill.Button(40005, F::PatternA, "arrange_pulldown", QStringLiteral("図形整列"), false);
    if (!search)
        fill.Separator();
    fill.Button(32790, F::PatternA, "distance", QStringLiteral("距離測定"), true);
    fill.Separator();
    m_snapCombo = fill.Combo(kSnapCommand, 100, false, QStringLiteral("吸着タイプ"), true);
    FillSnapCombo(*this, m_snapCombo, settings.noWallPick != 0);

    // A spacer goes in only with the button after it.
    auto spacedButton = [&](unsigned id, const char* base, const QString& tip) {
        // On the Win9x family the button is added without testing its picture and without a
        // spacer. Elsewhere the picture is tested first, and if it cannot be loaded neither spacer
        // nor button goes in.
        if (!onDemand) {
            if (!fill.CanLoad(F::PatternA, base))
                return;
            fill.Spacer();
        }
        fill.Button(id, F::PatternA, base, tip, true);
    };
    spacedButton(33038, "continue", QStringLiteral("連続入力On/Off"));
    // Edition type 2 has no track registration and gets a bare spacer in this place.
    if (fullEdition)
        spacedButton(33275, "walk_regist",
                     settings.trackMultiple == 1 ? QStringLiteral("動線登録") : QStringLiteral("ウォークスルー動線登録"));
    else
        fill.Spacer();
    if (search) {
        fill.Spacer();
        // The index must be set before FillSearchHistory below, which finds the combo through it.
        m_searchCombo = fill.Combo(33357, 150, true, QStringLiteral("検索文字列入力"), true);
        m_searchButton = fill.Button(kSearchCommand, F::PatternA, "contents_search", QStringLiteral("収納内容検索実行"),
                                     false);
        // The button may be absent, so the item is checked before it is marked.
        if (CBarButton* button = GetItem(m_searchButton))
            button->SetMark(1);
        fill.Button(33375, F::PatternA, "contents_search_clear", QStringLiteral("目印を消す"), false);
        FillSearchHistory();
    }
    updateGeometry();
    return true;
}

void skToolBarEdit::OnButtonClick(int index)
{
    // An index past the command list (no such button) does nothing.
    if (index < 0 || index >= int(m_commandIds.size()) || m_commandIds[size_t(index)] < 0)
        return;
    m_host.SendCommand(unsigned(m_commandIds[size_t(index)]));
}

void skToolBarEdit::OnComboSelChange(int index, int selection)
{
    // An index kept as -1 means the combo was not made; the second half of the test stops an event
    // index of -1 from matching it.
    if (index == m_snapCombo && index >= 0) {
        // A selection outside the list, such as -1 for none, leaves the snap mode as it is, but
        // the focus still goes back to the main window.
        if (selection >= 0 && selection < GetComboCount(index))
            m_host.SetSnapMode(int(GetComboItemData(index, selection)));
        m_host.FocusMainWindow();
    } else if (index == m_searchCombo && index >= 0) {
        // The same command as the search button, so choosing an entry from the list starts the
        // search as well.
        m_host.PostCommand(kSearchCommand);
    } else {
        // Any other combo leaves the status bar alone.
        return;
    }
    m_host.UpdateStatusBar();
}

void skToolBarEdit::FocusInput()
{
    if (QComboBox* combo = GetSearchCombo())
        combo->setFocus();
}

QComboBox* skToolBarEdit::GetSearchCombo() const
{
    CBarButton* item = GetItem(m_searchCombo);
    // The kind is checked because the cast below is unchecked and valid only for a combo item.
    if (!item || item->GetKind() != CBarButton::KindCombo)
        return nullptr;
    return static_cast<CBarComboBox*>(item)->GetControl();
}

void skToolBarEdit::GetSearchText(QString* out) const
{
    QComboBox* combo = GetSearchCombo();
    // Without a combo the output string is left untouched, so the caller should set it beforehand.
    if (combo && out)
        *out = combo->currentText();
}

void skToolBarEdit::FillSearchHistory()
{
    QComboBox* combo = GetSearchCombo();
    if (!combo)
        return;
    // Refilling must not disturb what the user is typing. Clearing an editable combo also empties
    // its edit field, so text, cursor and selection are saved before it.
    const QString text = combo->currentText();
    QLineEdit* edit = combo->lineEdit();
    const int cursor = edit ? edit->cursorPosition() : 0;
    const int selStart = edit ? edit->selectionStart() : -1;
    const int selLength = edit ? edit->selectionLength() : 0;
    combo->clear();
    for (const QString& keyword : m_host.GetContentsSearchKeywordHistory())
        combo->addItem(keyword, 0u);
    // Comes after the loop because Qt makes the first item added to an empty combo current and
    // shows its text.
    combo->setEditText(text);
    if (edit) {
        // Setting the text moves the cursor to the end, so this step has to be last. QLineEdit
        // reports a selection start of -1 when nothing is selected; then only the cursor is put
        // back, for example to 2 in a five-letter word.
        if (selStart >= 0)
            edit->setSelection(selStart, selLength);
        else
            edit->setCursorPosition(cursor);
    }
}
