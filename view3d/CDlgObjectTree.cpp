/*
 * Shows the engine's scene as a tree and lets the user highlight or delete what an item stands
 * for. Fill walks the scene from the root through AddObject, which calls AddItem for every node
 * and shape it adds; AddItem stores an Entry in m_entries and its index in the item. Selected goes
 * back from the current item to that Entry, and OnSelect and OnDelete act on it through the
 * engine. Tree and m_entries must be rebuilt together, since the items hold nothing but indices.
 */
#include "view3d/CDlgObjectTree.h"

#include "core/skPrimitive.h"
#include "core/skPrimitiveList.h"
#include "platform/ui/ResourceSource.h"
#include "view3d/EngineText.h"
#include "view3d/skViewChild.h"

#include <QIcon>
#include <QResizeEvent>
#include <QTreeWidget>

namespace {

using platform::engine3d::Handle;
using platform::engine3d::kNoGroup;

// Deep scenes are cut here: a tree view is no place for them.
constexpr int kMaxDepth = 64;
constexpr unsigned kObjectIcon = 868;
constexpr unsigned kShapeIcon = 869;

// Without a resource source or a picture the pixmap stays null and the item simply has an empty
// icon.
QIcon treeIcon(unsigned id)
{
    const platform::ui::ResourceSource* source = platform::ui::currentResourceSource();
    const platform::resource::Picture* picture =
        source ? source->picture(platform::resource::PictureKind::Icon, id) : nullptr;
    QPixmap pixmap;
    if (picture)
        pixmap.loadFromData(picture->bytes);
    return QIcon(pixmap);
}

// The drawing object that holds the engine object as one of its own, or null.
skPrimitive* holderOf(Handle handle)
{
    // Without a document list there is no holder, and OnDelete then deletes the group in the
    // engine directly.
    skPrimitiveList* list = skViewChild::DocumentList();
    if (!list)
        return nullptr;
    for (skPrimitive* object : list->GetAliveMembers())
        if (object->m_3DObject == handle || object->m_3DObject2 == handle || object->m_3DObject3 == handle)
            return object;
    return nullptr;
}

} // namespace

bool CDlgObjectTree::OnInitDialog()
{
    CDialog::OnInitDialog();
    // resizeEvent takes a non-empty m_margins as the sign that the layout exists, so resizes
    // before this point leave the controls alone. QRect::right() is the last pixel inside: a tree
    // from x 10 to 389 in a dialog 400 wide gives 11.
    if (QWidget* tree = GetDlgItem(IDC_TREE))
        m_margins = QSize(width() - tree->geometry().right(), height() - tree->geometry().bottom());
    MapNotify(IDC_SELECT, platform::ui::Notify::Clicked, [this] { OnSelect(); });
    MapNotify(IDC_DELETE, platform::ui::Notify::Clicked, [this] { OnDelete(); });
    return true;
}

void CDlgObjectTree::Fill()
{
    auto* tree = GetDlgItemAs<QTreeWidget>(IDC_TREE);
    if (!tree || !m_view)
        return;
    tree->clear();
    // Invalidates any Entry pointer that Selected returned earlier.
    m_entries.clear();
    AddObject(nullptr, m_view->RootGroup(), 0);
    if (QTreeWidgetItem* first = tree->topLevelItem(0))
        first->setExpanded(true);
}

QTreeWidgetItem* CDlgObjectTree::AddItem(QTreeWidgetItem* parent, const QString& text, Entry entry)
{
    auto* item = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(GetDlgItemAs<QTreeWidget>(IDC_TREE), {text});
    // The index is taken before the push_back below, so it is the position the entry is about to
    // get.
    item->setData(0, Qt::UserRole, int(m_entries.size()));
    item->setIcon(0, treeIcon(entry.kind == Entry::Object ? kObjectIcon : kShapeIcon));
    m_entries.push_back(entry);
    return item;
}

void CDlgObjectTree::AddObject(QTreeWidgetItem* parent, Handle node, int depth)
{
    // The root has depth 0, so nodes down to depth 64 are shown and their children are left out.
    if (node == kNoGroup || depth > kMaxDepth)
        return;
    auto& engine = m_view->Engine();
    std::string name;
    engine.EngineGetObjectName(node, name);
    const int shapeSet = engine.EngineGetObjectShape(node);
    QTreeWidgetItem* item =
        AddItem(parent, QStringLiteral("%1 [%2]").arg(WideText(name)).arg(node), {Entry::Object, node, shapeSet, -1});
    const int count = engine.EngineGetChildCount(node);
    // Child objects are added before the node's own shapes, so they stand above them in the tree.
    for (int i = 0; i < count; ++i)
        AddObject(item, engine.EngineGetChild(node, i), depth + 1);
    // kNoGroup marks a missing shape set as well as a missing node.
    if (shapeSet == kNoGroup)
        return;
    const int shapes = engine.EngineGetMeshCount(shapeSet);
    for (int i = 0; i < shapes; ++i) {
        std::string shapeName;
        engine.EngineGetMeshName(shapeSet, i, shapeName);
        // A shape's entry keeps the set and the number in it, the pair that selecting and deleting
        // a mesh need.
        AddItem(item, QStringLiteral("%1 [%2]").arg(WideText(shapeName)).arg(i), {Entry::Shape, node, shapeSet, i});
    }
}

// The pointer reaches into m_entries and is good only until the next Fill.
const CDlgObjectTree::Entry* CDlgObjectTree::Selected() const
{
    const auto* tree = GetDlgItemAs<QTreeWidget>(IDC_TREE);
    const QTreeWidgetItem* item = tree ? tree->currentItem() : nullptr;
    if (!item)
        return nullptr;
    const int index = item->data(0, Qt::UserRole).toInt();
    return index >= 0 && std::size_t(index) < m_entries.size() ? &m_entries[std::size_t(index)] : nullptr;
}

void CDlgObjectTree::OnSelect()
{
    const Entry* entry = Selected();
    if (!entry || !m_view)
        return;
    auto& engine = m_view->Engine();
    if (entry->kind == Entry::Shape)
        engine.EngineSelectMesh(entry->shapeSet, entry->shape);
    else
        engine.EngineSetHighlight(entry->object);
    m_view->Redraw();
    m_view->update();
}

void CDlgObjectTree::OnDelete()
{
    const Entry* selected = Selected();
    if (!selected || !m_view)
        return;
    // A copy, since the pointer would not survive a change to m_entries.
    const Entry entry = *selected;
    if (entry.kind == Entry::Shape)
        m_view->Engine().EngineDeleteMesh(entry.shapeSet, entry.shape);
    // A drawing object's own engine object is released by its owner, which forgets the handle.
    else if (skPrimitive* holder = holderOf(entry.object))
        holder->Delete3DObject(skViewChild::DocumentList());
    else
        m_view->Engine().EngineDeleteGroup(entry.object);
    m_view->Redraw();
    m_view->update();
    // Shape numbers are positions from the last Fill, so after a deletion the whole tree is read
    // again instead of dropping one item.
    Fill();
}

void CDlgObjectTree::resizeEvent(QResizeEvent* event)
{
    CDialog::resizeEvent(event);
    QWidget* tree = GetDlgItem(IDC_TREE);
    if (!tree || m_margins.isEmpty())
        return;
    const int dx = event->size().width() - event->oldSize().width();
    const int dy = event->size().height() - event->oldSize().height();
    // The first resize has no valid old size, so there is no difference to apply. Later the tree
    // grows by it and the buttons move by it: from 400 × 300 to 450 × 280 means 50 wider and 20
    // lower in height.
    if (event->oldSize().isValid()) {
        tree->resize(tree->width() + dx, tree->height() + dy);
        for (const unsigned id : {unsigned(IDC_SELECT), unsigned(IDC_DELETE), 1u, 2u})
            if (QWidget* button = GetDlgItem(id))
                button->move(button->x() + dx, button->y() + dy);
    }
}
