#include "view3d/CDlgObjectTree.h"

#include "core/skPrimitive.h"
#include "core/skPrimitiveList.h"
#include "view3d/EngineText.h"
#include "view3d/skViewChild.h"

#include <QResizeEvent>
#include <QTreeWidget>

namespace {

using platform::engine3d::Handle;
using platform::engine3d::kNoGroup;

// Deep scenes are cut here: a tree view is no place for them.
constexpr int kMaxDepth = 64;

// The drawing object that holds the engine object as one of its own, or null.
skPrimitive* holderOf(Handle handle)
{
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
    AddObject(nullptr, m_view->RootGroup(), 0);
    if (QTreeWidgetItem* first = tree->topLevelItem(0))
        first->setExpanded(true);
}

void CDlgObjectTree::AddObject(QTreeWidgetItem* parent, Handle node, int depth)
{
    if (node == kNoGroup || depth > kMaxDepth)
        return;
    auto& engine = m_view->Engine();
    std::string name;
    engine.EngineGetObjectName(node, name);
    const QString text = QStringLiteral("%1 [%2]").arg(WideText(name)).arg(node);
    auto* item = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(GetDlgItemAs<QTreeWidget>(IDC_TREE), {text});
    item->setData(0, Qt::UserRole, node);
    const int count = engine.EngineGetChildCount(node);
    for (int i = 0; i < count; ++i)
        AddObject(item, engine.EngineGetChild(node, i), depth + 1);
}

Handle CDlgObjectTree::Selected() const
{
    const auto* tree = GetDlgItemAs<QTreeWidget>(IDC_TREE);
    const QTreeWidgetItem* item = tree ? tree->currentItem() : nullptr;
    return item ? Handle(item->data(0, Qt::UserRole).toInt()) : kNoGroup;
}

void CDlgObjectTree::OnSelect()
{
    const Handle node = Selected();
    if (node == kNoGroup || !m_view)
        return;
    m_view->Engine().EngineSetHighlight(node);
    m_view->Redraw();
    m_view->update();
}

void CDlgObjectTree::OnDelete()
{
    const Handle node = Selected();
    if (node == kNoGroup || !m_view)
        return;
    // A drawing object's own engine object is released by its owner, which forgets the handle.
    if (skPrimitive* holder = holderOf(node))
        holder->Delete3DObject(skViewChild::DocumentList());
    else
        m_view->Engine().EngineDeleteGroup(node);
    m_view->Redraw();
    m_view->update();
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
    if (event->oldSize().isValid()) {
        tree->resize(tree->width() + dx, tree->height() + dy);
        for (const unsigned id : {unsigned(IDC_SELECT), unsigned(IDC_DELETE), 1u, 2u})
            if (QWidget* button = GetDlgItem(id))
                button->move(button->x() + dx, button->y() + dy);
    }
}
