/*
 * Edits a part's storage-contents sets directly in the document: an add, change, delete or drop
 * takes effect at once, and Cancel takes nothing back. The dialog keeps only the part's ID, and
 * its rows keep raw pointers to sets the document's manager owns, so both are checked again before
 * use. OnInitDialog fills the list; m_list stays null when that fails, which the handlers test
 * for. The row editor's records become a set in addSet, dropped sets come in through
 * OnDropContents, and OnOK and OnCancel both end in closeDialog.
 */
#include "document/contents/CDlgStorageContents.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "document/contents/CContentsListCtrl.h"
#include "document/contents/CContentsSetManager.h"
#include "document/contents/CDlgRegistStorageContents.h"
#include "document/contents/ContentsDragData.h"
#include "document/contents/ContentsFields.h"
#include "document/contents/ContentsLinks.h"
#include "parts/part/skPart.h"
#include "platform/ui/MessageBox.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

namespace {

enum : unsigned {
    NoDefinitions = 1064, // "<収納内容フィールドの定義がありません。>..."
    DeleteRows = 39018,   // "選択されている行を削除します。\r\nよろしいですか?"
    SelectRow = 39019,    // "変更したい行を選択してください。"
};

constexpr int kDefaultColumnWidth = 100;

// The array is shared by reference, so the widths closeDialog writes through it are there for the
// next dialog.
StorageContentsFieldArray& definitions() { return ContentsFields::Array(ContentsFields::StorageContents); }

bool hasContentsFormat(const QMimeData* data) { return data && data->hasFormat(ContentsDragData::kFormat); }

} // namespace

// The ID is kept rather than the pointer, because an edit can replace the part by a copy with the
// same ID while this dialog is open.
CDlgStorageContents::CDlgStorageContents(CCorbelDoc& document, skPart& part, QWidget* parent)
    : CDialog(IDD, parent), m_document(document), m_partID(part.m_id.GetValue())
{
}

// A dialog that never got a slot, such as a modal one, has nothing to unregister.
CDlgStorageContents::~CDlgStorageContents()
{
    if (m_slot >= 0)
        sets().UnregisterContentsDialog(this);
}

CContentsSetManager& CDlgStorageContents::sets() const { return m_document.GetContentsSets(); }

// The 64-bit ID is split into its low and high halves for the lookup: 0x0000000200000005 is
// searched as 5 and 2. An object that is found but not live counts as gone.
skPart* CDlgStorageContents::GetPart() const
{
    skPrimitiveList* list = m_document.GetPrimitiveList();
    skPrimitive* object = list ? list->FindByID(std::uint32_t(m_partID), std::uint32_t(m_partID >> 32)) : nullptr;
    return object && list->IsLive(object) ? dynamic_cast<skPart*>(object) : nullptr;
}

// The flag must be set before the base class runs the dialog, since OnInitDialog and closeDialog
// read it. Without it closeDialog would call deleteLater on a dialog its caller owns.
int CDlgStorageContents::DoModal()
{
    m_modal = true;
    return CDialog::DoModal();
}

bool CDlgStorageContents::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A part gone before its dialog came up leaves nothing to show: a modeless dialog goes at once.
    skPart* part = GetPart();
    if (!part) {
        if (!m_modal)
            closeDialog(platform::ui::IDCANCEL);
        return true;
    }
    SetDlgItemText(IDC_NAME, *part->GetDisplayName());
    SetDlgItemText(IDC_MANAGEMENT_ID, part->GetManagementID());
    setAcceptDrops(true);

    m_list = new CContentsListCtrl(this);
    // On failure the list is deleted and the pointer cleared, so that later handlers and layOut
    // see null and return.
    if (!ReplaceDlgItem(IDC_LIST, m_list)) {
        delete m_list;
        m_list = nullptr;
        if (!m_modal)
            closeDialog(platform::ui::IDCANCEL);
        return true;
    }
    // The token marks payloads dragged from this list, by which dragMoveEvent and OnDropContents
    // recognise and refuse the dialog's own rows.
    m_list->SetDialogToken(ContentsDragData::NewToken());
    m_list->onRowsMoved = [this] { RemoveSelectedRows(); };
    QStringList headings;
    for (const auto& field : definitions())
        headings << field->m_name;
    m_list->setColumnCount(int(headings.size()));
    m_list->setHeaderLabels(headings);
    // Column k stands for definition k. cellsOf and closeDialog rely on the same order.
    for (int column = 0; column < int(definitions().size()); ++column) {
        const CStorageContentsField& field = *definitions()[std::size_t(column)];
        m_list->setColumnWidth(column, field.m_width > 0 ? field.m_width : kDefaultColumnWidth);
        if (field.m_type == ContentsLink)
            m_list->SetLinkColumn(column);
    }
    std::vector<CContentsDataSet*> partSets;
    sets().FindSetsOfPart(m_partID, partSets);
    for (CContentsDataSet* set : partSets)
        appendRow(set);

    QObject::connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnChange(); });
    // A click on a filled link cell opens it, with the document's folder passed along; a document
    // without a path passes an empty folder.
    QObject::connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        if (!m_list->IsLinkColumn(column) || item->text(column).isEmpty())
            return;
        const QString folder = m_document.GetPathName().isEmpty() ? QString()
                                                                  : QFileInfo(m_document.GetPathName()).absolutePath();
        ContentsLinks::OpenLink(item->text(column), folder);
    });
    MapCommand(IDC_ADD, [this] { OnAdd(); });
    MapCommand(IDC_CHANGE, [this] { OnChange(); });
    MapCommand(IDC_DELETE, [this] { OnDelete(); });
    MapCommand(IDC_HINT, [this] { DocumentHost::Get().ShowHelpPage(QStringLiteral("SContentsHint.html"), this); });

    // The distances the layout keeps, as the template places the controls.
    const QRect client = rect();
    const QRect list = m_list->geometry();
    const QWidget* add = GetDlgItem(IDC_ADD);
    const QWidget* close = GetDlgItem(platform::ui::IDCANCEL);
    // These are measured before setMinimumSize, which may enlarge the dialog and so make layOut
    // use them. With the client's right edge at 599 and the list's at 589, the margin kept is 10.
    // A missing button leaves the default of 8.
    m_listRight = client.right() - list.right();
    m_listToButtons = add ? add->geometry().top() - list.bottom() : 8;
    m_buttonsBottom = add ? client.bottom() - add->geometry().bottom() : 8;
    m_closeRight = close ? client.right() - close->geometry().right() : 8;
    setMinimumSize(kMinWidth, kMinHeight);
    setSizeGripEnabled(true);

    // Told once the window is up, so that the user sees the window the message speaks of (a box
    // during the set-up kept the window from showing until it was answered).
    if (definitions().empty())
        QTimer::singleShot(0, this, [] { AfxMessageBox(NoDefinitions, platform::ui::MB_OK); });
    return true;
}

QStringList CDlgStorageContents::cellsOf(const CContentsDataSet& set) const
{
    QStringList cells;
    for (const auto& field : definitions())
        cells << set.GetValue(field->m_name);
    return cells;
}

void CDlgStorageContents::appendRow(CContentsDataSet* set) { m_list->AddRow(set, cellsOf(*set)); }

// A set may have been removed elsewhere while its row stayed, so each pointer is checked with the
// manager before anyone dereferences it.
std::vector<CContentsDataSet*> CDlgStorageContents::liveSelectedSets() const
{
    std::vector<CContentsDataSet*> live;
    for (CContentsDataSet* set : m_list->SelectedSets())
        if (sets().HoldsSet(set))
            live.push_back(set);
    return live;
}

// The set is filled while still owned here, then handed to the manager. The returned pointer is
// not the caller's to delete.
CContentsDataSet* CDlgStorageContents::addSet(CDlgRegistStorageContents& editor)
{
    auto set = std::make_unique<CContentsDataSet>(m_partID, 0);
    for (auto& record : editor.m_result)
        set->SetData(std::move(record));
    editor.m_result.clear();
    CContentsDataSet* added = sets().AddSet(std::move(set));
    m_document.SetModifiedFlag(true);
    return added;
}

void CDlgStorageContents::OnAdd()
{
    if (!m_list)
        return;
    if (definitions().empty())
        AfxMessageBox(NoDefinitions, platform::ui::MB_OK);
    CDlgRegistStorageContents editor(this);
    // An editor closed with only empty values gives no records, and then no set is made. OnChange
    // differs: it goes on with an empty set.
    if (editor.DoModal() != platform::ui::IDOK || editor.m_result.empty())
        return;
    appendRow(addSet(editor));
}

// Changes the first selected row only. The old set is not edited but replaced, so the new one is
// added through the manager while the row keeps its place in the list.
void CDlgStorageContents::OnChange()
{
    if (!m_list)
        return;
    QTreeWidgetItem* row = nullptr;
    for (int k = 0; k < m_list->topLevelItemCount() && !row; ++k)
        if (m_list->topLevelItem(k)->isSelected())
            row = m_list->topLevelItem(k);
    if (!row) {
        AfxMessageBox(SelectRow, platform::ui::MB_OK);
        return;
    }
    CContentsDataSet* old = CContentsListCtrl::SetOfRow(row);
    if (!sets().HoldsSet(old))
        old = nullptr; // its set is gone: the editor starts empty and the row gets a new one
    CDlgRegistStorageContents editor(this);
    editor.m_set = old;
    if (editor.DoModal() != platform::ui::IDOK)
        return;
    // The old set goes only after OK, so cancelling the editor leaves the document as it was.
    if (old) {
        std::vector<CSimpleDataSet*> remove{old};
        sets().Sets().RemoveObjects(remove);
        m_document.SetModifiedFlag(true);
    }
    // Also with no records: the row then shows an empty set.
    CContentsDataSet* set = addSet(editor);
    const QStringList cells = cellsOf(*set);
    for (int column = 0; column < cells.size(); ++column)
        row->setText(column, cells[column]);
    // The row still points at the removed set until this line gives it the new one.
    row->setData(0, Qt::UserRole, QVariant::fromValue<void*>(set));
}

void CDlgStorageContents::OnDelete()
{
    if (!m_list || AfxMessageBox(DeleteRows, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION) != platform::ui::IDYES)
        return;
    RemoveSelectedRows();
}

// Also runs as the list's onRowsMoved callback, without a question to the user. Rows whose set is
// already gone are deleted too: of three selected rows with one such set, three rows and two sets
// go. If no set is left to remove, the document is not marked modified.
void CDlgStorageContents::RemoveSelectedRows()
{
    if (!m_list)
        return;
    std::vector<CSimpleDataSet*> remove;
    // The sets are collected first, because they are read from the selected rows that the next
    // loop deletes.
    for (CContentsDataSet* set : liveSelectedSets())
        remove.push_back(set);
    // selectedItems() returns a list of its own, so deleting the items does not disturb the loop.
    for (QTreeWidgetItem* item : m_list->selectedItems())
        delete item;
    if (remove.empty())
        return;
    sets().Sets().RemoveObjects(remove);
    m_document.SetModifiedFlag(true);
}

int CDlgStorageContents::OnDropContents(const QByteArray& payload)
{
    if (!m_list || ContentsDragData::ListToken(payload) == m_list->Token())
        return 0;
    ContentsDragData::Payload dropped;
    // Parsing comes before any change, so a damaged payload leaves the document untouched.
    if (!ContentsDragData::Parse(payload, dropped))
        return 0;
    for (auto& set : dropped.sets) {
        // The sets arrive naming the part they were dragged from; they are given to this part
        // before the manager takes them.
        set->m_contentsPartID = m_partID;
        CContentsDataSet* added = sets().AddSet(std::move(set));
        m_document.SetModifiedFlag(true);
        appendRow(added);
    }
    return 2;
}

void CDlgStorageContents::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

// Applies the same token rule as OnDropContents, so the cursor already shows a refusal during the
// drag.
void CDlgStorageContents::dragMoveEvent(QDragMoveEvent* event)
{
    // Rows of this dialog's own list are refused.
    const QMimeData* data = event->mimeData();
    if (!m_list || !hasContentsFormat(data)
        || ContentsDragData::ListToken(data->data(ContentsDragData::kFormat)) == m_list->Token()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void CDlgStorageContents::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!hasContentsFormat(data) || OnDropContents(data->data(ContentsDragData::kFormat)) != 2) {
        event->ignore();
        return;
    }
    // The action set here is what the drag's source gets back as the outcome, so it must say move
    // only when the sets were taken.
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void CDlgStorageContents::OnOK() { closeDialog(platform::ui::IDOK); }

void CDlgStorageContents::OnCancel() { closeDialog(platform::ui::IDCANCEL); }

// Runs for OK and Cancel alike, and from OnInitDialog when set-up fails. The loop stops at the
// shorter of columns and definitions, since definitions may have changed meanwhile: five columns
// with three definitions left store three widths.
void CDlgStorageContents::closeDialog(int result)
{
    // The widths the user gave the columns stay with the definitions.
    for (int column = 0; m_list && column < m_list->columnCount() && column < int(definitions().size()); ++column)
        definitions()[std::size_t(column)]->m_width = m_list->columnWidth(column);
    if (skPart* part = GetPart())
        m_document.InvalidatePrimitive(*part);
    EndDialog(result);
    // Deletion waits for the event loop because this runs inside the dialog's own handlers. The
    // destructor then frees the slot.
    if (!m_modal)
        deleteLater();
}

// Resizes that come before OnInitDialog has made the list do nothing in layOut.
void CDlgStorageContents::resizeEvent(QResizeEvent* event)
{
    CDialog::resizeEvent(event);
    layOut();
}

void CDlgStorageContents::layOut()
{
    QWidget* add = GetDlgItem(IDC_ADD);
    if (!m_list || !add)
        return;
    const QRect client = rect();
    // QRect's bottom is the last pixel inside, hence the + 1. With the client's bottom at 399, a
    // distance of 10 and a button 24 high, the top is 366 and the button ends at 389, 10 above the
    // edge.
    const int buttonTop = client.bottom() - m_buttonsBottom - add->height() + 1;
    QRect list = m_list->geometry();
    list.setRight(client.right() - m_listRight);
    list.setBottom(buttonTop - m_listToButtons);
    m_list->setGeometry(list);
    int x = list.left();
    const unsigned row[] = {IDC_ADD, IDC_CHANGE, IDC_DELETE, IDC_HINT};
    const int gaps[] = {0, 8, 8, 16};
    for (std::size_t k = 0; k < std::size(row); ++k) {
        QWidget* button = GetDlgItem(row[k]);
        if (!button)
            continue;
        // The gap comes before its button, and a missing button adds neither gap nor width. From a
        // left edge of 10 with buttons 75 wide, they stand at 10, 93, 176 and 267.
        x += gaps[k];
        button->move(x, buttonTop);
        x += button->width();
    }
    if (QWidget* close = GetDlgItem(platform::ui::IDCANCEL))
        close->move(client.right() - m_closeRight - close->width() + 1, buttonTop);
}
