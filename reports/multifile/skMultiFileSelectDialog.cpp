/*
 * Lets the user put together and order the files to be totalled. m_files is the list that counts,
 * and the list box shows it row for row, so a row number serves as the index of both. Each edit
 * changes m_files and the box together with the box's signals blocked, then sets the selection and
 * refreshes the buttons. The caller fills the list before the dialog runs and takes it back
 * through FileList.
 */
#include "reports/multifile/skMultiFileSelectDialog.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "uikit/CTSFileDialog.h"

#include <QFileInfo>
#include <QListWidget>
#include <QSignalBlocker>

namespace {

enum : unsigned {
    IDS_ADD_TITLE = 39141,
};

// A file is recognised by its canonical path (letter case counts here); a path that does not
// resolve stands for itself.
QString SameFileKey(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

} // namespace

skMultiFileSelectDialog::skMultiFileSelectDialog(QString documentFilter, QString dataFolder, QWidget* parent)
    : CDialog(IDD, parent), m_documentFilter(std::move(documentFilter)), m_dataFolder(std::move(dataFolder))
{
    MapCommand(IDC_ADD, [this] { OnAdd(); });
    MapCommand(IDC_DELETE, [this] { OnDelete(); });
    // The targets need no check here: with the first row selected this asks for -1, which MoveTo
    // refuses, as it does when nothing is selected.
    MapCommand(IDC_UP, [this] { MoveTo(Selected() - 1); });
    MapCommand(IDC_DOWN, [this] { MoveTo(Selected() + 1); });
    MapCommand(IDC_TOP, [this] { MoveTo(0); });
    MapCommand(IDC_BOTTOM, [this] { MoveTo(int(m_files.size()) - 1); });
    MapNotify(IDC_FILES, platform::ui::Notify::SelChange, [this] { UpdateButtons(); });
}

QListWidget* skMultiFileSelectDialog::Files() const { return GetDlgItemAs<QListWidget>(IDC_FILES); }

int skMultiFileSelectDialog::Selected() const
{
    // Asks for the selected items rather than the current row, since a list can have a current row
    // with nothing selected.
    const QListWidget* list = Files();
    const auto items = list ? list->selectedItems() : QList<QListWidgetItem*>();
    return items.isEmpty() ? -1 : list->row(items.front());
}

void skMultiFileSelectDialog::Select(int row)
{
    QListWidget* list = Files();
    if (!list)
        return;
    // The blocked signal means UpdateButtons does not run by itself, so callers follow Select with
    // it. A row outside the list, such as -1, just clears the selection.
    const QSignalBlocker quiet(list);
    list->clearSelection();
    if (row >= 0 && row < list->count())
        list->setCurrentRow(row);
}

bool skMultiFileSelectDialog::OnInitDialog()
{
    const bool focus = CDialog::OnInitDialog();
    if (QListWidget* list = Files()) {
        const QSignalBlocker quiet(list);
        // The box is filled once, here, so files set by the caller must be in m_files before the
        // dialog opens.
        list->addItems(m_files);
    }
    Select(0);
    UpdateButtons();
    return focus;
}

void skMultiFileSelectDialog::DoDataExchange(CDataExchange* pDX)
{
    // The radio pair in template order: the file name, then the office name.
    int choice = m_officeName ? 1 : 0;
    // The same code serves both directions: `choice` starts from the member, and the exchange
    // either shows it or replaces it with the button chosen.
    DDX_Radio(pDX, IDC_FILE_NAME, choice);
    m_officeName = choice == 1 ? 1 : 0;
}

void skMultiFileSelectDialog::OnAdd()
{
    CTSFileDialog dialog(true, QStringLiteral("q3d"), QString(), m_documentFilter, this);
    dialog.m_request.title = platform::ui::LoadString(IDS_ADD_TITLE);
    dialog.m_request.startFolder = m_dataFolder;
    dialog.m_request.mustExist = true;
    if (!dialog.DoModal())
        return;
    const QString path = dialog.GetPathName();
    // Comparing keys catches one file reached by two spellings, such as "a/../b.q3d" and "b.q3d".
    // The list itself keeps the path as it was picked.
    const QString key = SameFileKey(path);
    for (const QString& listed : m_files)
        if (SameFileKey(listed) == key) {
            AfxMessageBox(QStringLiteral("\"%1\" はすでに集計対象ファイルリストに含まれています。\r\n"
                                         "同じファイルを2回以上指定することはできません。")
                              .arg(path),
                          platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
            UpdateButtons();
            return;
        }
    m_files.append(path);
    if (QListWidget* list = Files()) {
        const QSignalBlocker quiet(list);
        list->addItem(path);
    }
    Select(int(m_files.size()) - 1);
    UpdateButtons();
}

void skMultiFileSelectDialog::OnDelete()
{
    const int row = Selected();
    QListWidget* list = Files();
    if (row < 0 || !list)
        return;
    m_files.removeAt(row);
    {
        const QSignalBlocker quiet(list);
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete list->takeItem(row);
    }
    // The selection moves to the file that took the deleted one's place, or to the new last one:
    // deleting row 2 of three selects min(2, 1) = 1. An emptied list gives -1, no selection.
    Select(std::min(row, int(m_files.size()) - 1));
    UpdateButtons();
}

void skMultiFileSelectDialog::MoveTo(int target)
{
    const int row = Selected();
    QListWidget* list = Files();
    // Refuses moves past either end, which lets the buttons pass plain row ± 1.
    if (row < 0 || !list || target < 0 || target >= m_files.size() || target == row)
        return;
    m_files.move(row, target);
    {
        const QSignalBlocker quiet(list);
        // The item is taken out before it is inserted, so `target` counts in the shortened list,
        // just as in the move above: moving A in A B C D to 2 gives B C A D in both.
        list->insertItem(target, list->takeItem(row));
    }
    Select(target);
    UpdateButtons();
}

void skMultiFileSelectDialog::UpdateButtons()
{
    const int row = Selected();
    // An empty list gives -1, and with no row selected just the add button stays enabled.
    const int last = int(m_files.size()) - 1;
    auto enable = [this](unsigned id, bool on) {
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(on);
    };
    enable(IDC_ADD, true);
    enable(IDC_DELETE, row >= 0);
    enable(IDC_UP, row > 0);
    enable(IDC_TOP, row > 0);
    enable(IDC_DOWN, row >= 0 && row < last);
    enable(IDC_BOTTOM, row >= 0 && row < last);
}
