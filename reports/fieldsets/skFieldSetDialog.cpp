/*
 * Edits a working copy of the kind's sets, m_sets, which is read when the dialog opens and written
 * back on OK alone. A field moves between the available and chosen lists, so it shows in one of
 * them at a time, except the empty column, which stays available and may be chosen repeatedly.
 * Code that changes a list blocks its signals, so handlers do not set each other off; each action
 * must therefore end with UpdateButtons itself.
 */
#include "reports/fieldsets/skFieldSetDialog.h"

#include "platform/ui/MessageBox.h"
#include "reports/fieldsets/skFieldSetNameDialog.h"

#include <QListWidget>
#include <QSignalBlocker>

namespace {

enum : unsigned {
    IDS_DELETE_SET = 38368,
};

constexpr int kFieldRole = Qt::UserRole;

// The index travels with the item, so a field is recognised without comparing label texts.
int FieldOf(const QListWidgetItem* item) { return item->data(kFieldRole).toInt(); }

QListWidgetItem* MakeItem(const QString& text, int field)
{
    auto* item = new QListWidgetItem(text);
    item->setData(kFieldRole, field);
    return item;
}

// Selects the row (or the last one past the end) without telling the dialog; the actions that
// select call the button update themselves.
void SelectQuietly(QListWidget* list, int row)
{
    const QSignalBlocker quiet(list);
    list->clearSelection();
    if (list->count() == 0)
        return;
    // Taking the last of five rows leaves row 4 out of range, so row 3 is selected instead.
    list->setCurrentRow(std::min(row, list->count() - 1));
}

void ClearQuietly(QListWidget* list)
{
    const QSignalBlocker quiet(list);
    list->clearSelection();
    list->setCurrentRow(-1);
}

// Asks for the selection and not the current row, because Qt can keep a current row after the
// selection is cleared.
int SelectedRow(const QListWidget* list)
{
    const auto items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.front());
}

} // namespace

skFieldSetDialog::skFieldSetDialog(int kind, QString filePath, QWidget* parent)
    : CDialog(IDD, parent), m_kind(kind), m_filePath(std::move(filePath))
{
    using platform::ui::Notify;
    MapCommand(IDC_ADD, [this] { OnAddField(); });
    MapCommand(IDC_REMOVE, [this] { OnRemoveField(); });
    MapCommand(IDC_UP, [this] { Move(-1); });
    MapCommand(IDC_DOWN, [this] { Move(1); });
    MapCommand(IDC_REGISTER, [this] { OnRegisterSet(); });
    MapCommand(IDC_RENAME, [this] { OnRenameSet(); });
    MapCommand(IDC_DELETE, [this] { OnDeleteSet(); });
    MapNotify(IDC_SETS, Notify::SelChange, [this] { OnSetSelect(); });
    MapNotify(IDC_FIELDS, Notify::DoubleClicked, [this] { OnAddField(); });
    MapNotify(IDC_CHOSEN, Notify::DoubleClicked, [this] { OnRemoveField(); });
    // A selection in one list drops the other's, so adding and removing are not both enabled. The
    // clearing is quiet, or the two handlers would call each other.
    MapNotify(IDC_FIELDS, Notify::SelChange, [this] {
        ClearQuietly(List(IDC_CHOSEN));
        UpdateButtons();
    });
    MapNotify(IDC_CHOSEN, Notify::SelChange, [this] {
        ClearQuietly(List(IDC_FIELDS));
        UpdateButtons();
    });
}

QListWidget* skFieldSetDialog::List(unsigned id) const { return GetDlgItemAs<QListWidget>(id); }

bool skFieldSetDialog::OnInitDialog()
{
    const bool focus = CDialog::OnInitDialog();
    CheckDlgButton(IDC_TOTAL, 1);
    FillAvailable();
    m_sets = fieldsets::ReadFieldSets(m_filePath, m_kind);
    if (QListWidget* sets = List(IDC_SETS)) {
        const QSignalBlocker quiet(sets);
        // The file may hold two sets of one name and the multimap keeps both, but the list shows
        // each name once.
        for (const auto& entry : m_sets)
            if (sets->findItems(entry.first, Qt::MatchExactly).isEmpty())
                sets->addItem(entry.first);
    }
    UpdateButtons();
    return focus;
}

void skFieldSetDialog::FillAvailable()
{
    QListWidget* fields = List(IDC_FIELDS);
    if (!fields)
        return;
    const QSignalBlocker quiet(fields);
    fields->clear();
    for (int field = 0; field < fieldsets::FieldCount(m_kind); ++field)
        fields->addItem(MakeItem(fieldsets::FieldLabel(m_kind, field), field));
}

// A null string means that no set is selected; renaming, deleting and the button update test for
// it with isNull().
QString skFieldSetDialog::SelectedSetName() const
{
    const QListWidget* sets = List(IDC_SETS);
    const int row = sets ? SelectedRow(sets) : -1;
    return row < 0 ? QString() : sets->item(row)->text();
}

bool skFieldSetDialog::SelectedSetIsProtected() const
{
    return fieldsets::IsProtectedName(m_kind, SelectedSetName());
}

// Starts again from the full list of available fields and takes out those the set uses. For a
// floor set {0, 1, 8}, fields 0 and 1 leave the available list while 8, the empty column, stays.
// With no set selected, the chosen list is simply emptied.
void skFieldSetDialog::OnSetSelect()
{
    QListWidget* fields = List(IDC_FIELDS);
    QListWidget* chosen = List(IDC_CHOSEN);
    if (!fields || !chosen)
        return;
    ClearQuietly(chosen);
    {
        const QSignalBlocker quiet(chosen);
        chosen->clear();
    }
    FillAvailable();
    const QListWidget* sets = List(IDC_SETS);
    if (sets && SelectedRow(sets) >= 0) {
        if (const auto found = m_sets.find(SelectedSetName()); found != m_sets.end()) {
            const QSignalBlocker quietFields(fields);
            const QSignalBlocker quietChosen(chosen);
            for (const int field : found->second.fields) {
                chosen->addItem(MakeItem(fieldsets::FieldLabel(m_kind, field), field));
                if (field == fieldsets::EmptyField(m_kind))
                    continue;
                // Stepping back after a removal makes the loop look at the item that slid into the
                // freed row.
                for (int row = 0; row < fields->count(); ++row)
                    if (FieldOf(fields->item(row)) == field)
                        delete fields->takeItem(row--);
            }
            CheckDlgButton(IDC_TOTAL, found->second.total ? 1 : 0);
        }
    }
    UpdateButtons();
}

void skFieldSetDialog::OnAddField()
{
    QListWidget* fields = List(IDC_FIELDS);
    QListWidget* chosen = List(IDC_CHOSEN);
    const int row = fields ? SelectedRow(fields) : -1;
    if (row < 0 || !chosen)
        return;
    const QString text = fields->item(row)->text();
    const int field = FieldOf(fields->item(row));
    if (field != fieldsets::EmptyField(m_kind)) {
        const QSignalBlocker quiet(fields);
        delete fields->takeItem(row);
    }
    // The same row now holds the next field, so pressing the button repeatedly adds neighbouring
    // fields in turn. After the empty column, which was not taken out, it stays selected.
    SelectQuietly(fields, row);
    {
        const QSignalBlocker quiet(chosen);
        chosen->addItem(MakeItem(text, field));
    }
    UpdateButtons();
}

void skFieldSetDialog::OnRemoveField()
{
    QListWidget* fields = List(IDC_FIELDS);
    QListWidget* chosen = List(IDC_CHOSEN);
    const int row = chosen ? SelectedRow(chosen) : -1;
    if (row < 0 || !fields)
        return;
    // takeItem hands ownership to the caller. A real field is released to the available list
    // below; an empty column is destroyed on return, since that list still has its own.
    std::unique_ptr<QListWidgetItem> item;
    {
        const QSignalBlocker quiet(chosen);
        item.reset(chosen->takeItem(row));
    }
    SelectQuietly(chosen, row);
    const int field = FieldOf(item.get());
    if (field != fieldsets::EmptyField(m_kind)) {
        // Back into the available fields, which stay in index order.
        int at = 0;
        // With 0, 3 and 8 available, field 5 passes two items and goes in at row 2, before 8.
        while (at < fields->count() && FieldOf(fields->item(at)) <= field)
            ++at;
        const QSignalBlocker quiet(fields);
        fields->insertItem(at, item.release());
    }
    UpdateButtons();
}

void skFieldSetDialog::Move(int step)
{
    QListWidget* chosen = List(IDC_CHOSEN);
    const int row = chosen ? SelectedRow(chosen) : -1;
    const int target = row + step;
    // The row needs its own test: with nothing selected, a step down gives -1 + 1 = 0, which looks
    // like a valid target.
    if (row < 0 || target < 0 || target >= chosen->count())
        return;
    {
        const QSignalBlocker quiet(chosen);
        QListWidgetItem* item = chosen->takeItem(row);
        // The target counts rows with the item already taken out, so moving row 2 down puts it at
        // 3, behind the item that slid up to row 2.
        chosen->insertItem(target, item);
    }
    SelectQuietly(chosen, target);
    UpdateButtons();
}

std::vector<int> skFieldSetDialog::ChosenFields() const
{
    std::vector<int> result;
    if (const QListWidget* chosen = List(IDC_CHOSEN))
        for (int row = 0; row < chosen->count(); ++row)
            result.push_back(FieldOf(chosen->item(row)));
    return result;
}

void skFieldSetDialog::OnRegisterSet()
{
    // A protected set's name would be refused, so the edit starts blank for one.
    skFieldSetNameDialog names(*this, skFieldSetNameDialog::Register,
                               SelectedSetIsProtected() ? QString() : SelectedSetName(), this);
    if (names.DoModal() != platform::ui::IDOK)
        return;
    QListWidget* sets = List(IDC_SETS);
    // Replacing means erasing first, as emplace on a multimap would keep the old set beside the
    // new. The name already has its row then; only a new name gets one.
    if (m_sets.count(names.m_name))
        m_sets.erase(names.m_name);
    else if (sets) {
        const QSignalBlocker quiet(sets);
        sets->addItem(names.m_name);
    }
    m_sets.emplace(names.m_name, FieldSet{ChosenFields(), IsDlgButtonChecked(IDC_TOTAL) != 0});
    UpdateButtons();
}

void skFieldSetDialog::OnRenameSet()
{
    const QString former = SelectedSetName();
    if (former.isNull() || SelectedSetIsProtected())
        return;
    skFieldSetNameDialog names(*this, skFieldSetNameDialog::Rename, former, this);
    if (names.DoModal() != platform::ui::IDOK)
        return;
    QListWidget* sets = List(IDC_SETS);
    // Selecting the renamed row must not reach OnSetSelect, which would reload the chosen fields
    // from the stored set and lose changes not yet registered.
    const QSignalBlocker quiet(sets);
    if (names.m_name != former) {
        delete sets->takeItem(SelectedRow(sets));
        // Re-keying the extracted node moves the set under its new name without copying its
        // fields.
        auto node = m_sets.extract(former);
        node.key() = names.m_name;
        m_sets.insert(std::move(node));
        sets->addItem(names.m_name);
    }
    const auto found = sets->findItems(names.m_name, Qt::MatchExactly);
    if (!found.isEmpty())
        sets->setCurrentItem(found.front());
    UpdateButtons();
}

void skFieldSetDialog::OnDeleteSet()
{
    const QString name = SelectedSetName();
    if (name.isNull() || SelectedSetIsProtected())
        return;
    if (AfxMessageBox(IDS_DELETE_SET, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION) == platform::ui::IDNO)
        return;
    m_sets.erase(name);
    QListWidget* sets = List(IDC_SETS);
    {
        const QSignalBlocker quiet(sets);
        delete sets->takeItem(SelectedRow(sets));
        // Qt may pass the selection to a neighbour when a row is taken; clearing it keeps a second
        // press from aiming at another set. The chosen fields stay as they are.
        sets->clearSelection();
    }
    UpdateButtons();
}

void skFieldSetDialog::UpdateButtons()
{
    auto enable = [this](unsigned id, bool on) {
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(on);
    };
    const bool userSet = !SelectedSetName().isNull() && !SelectedSetIsProtected();
    enable(IDC_DELETE, userSet);
    enable(IDC_RENAME, userSet);
    const QListWidget* fields = List(IDC_FIELDS);
    const QListWidget* chosen = List(IDC_CHOSEN);
    const int chosenRow = chosen ? SelectedRow(chosen) : -1;
    const int chosenCount = chosen ? chosen->count() : 0;
    enable(IDC_ADD, fields && SelectedRow(fields) >= 0);
    enable(IDC_REMOVE, chosenRow >= 0);
    enable(IDC_UP, chosenRow > 0);
    // The last row cannot go down: with four chosen fields, row 2 may move and row 3 may not.
    enable(IDC_DOWN, chosenRow >= 0 && chosenRow < chosenCount - 1);
    enable(IDC_REGISTER, chosenCount > 0);
    enable(platform::ui::IDOK, chosenCount > 0);
}

void skFieldSetDialog::OnOK()
{
    m_fields = ChosenFields();
    m_total = IsDlgButtonChecked(IDC_TOTAL) != 0;
    // Erasing first keeps a single last-used set, whichever registered set the choice came from.
    m_sets.erase(fieldsets::LastUsedSetName());
    m_sets.emplace(fieldsets::LastUsedSetName(), FieldSet{m_fields, m_total});
    // A failed save only warns; the dialog still closes with IDOK and the caller gets the chosen
    // fields.
    if (!fieldsets::WriteFieldSets(m_filePath, m_kind, m_sets))
        AfxMessageBox(QStringLiteral("フィールドセットをファイル %1 に保存できませんでした。").arg(m_filePath),
                      platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
    EndDialog(platform::ui::IDOK);
}
