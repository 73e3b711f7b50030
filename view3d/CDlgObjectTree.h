// オブジェクト階層図 (template 866): the engine's scene as a tree of objects with their handles and,
// under each, the shapes it holds with their numbers; an entry is selected (選択) or deleted
// (削除) in the engine. A modeless window kept by the view.
// Deleting an object a drawing object holds goes through that drawing object, so that nothing
// keeps a handle of a deleted engine object.
#pragma once

#include "platform/engine3d/EngineTypes.h"
#include "platform/ui/Dialog.h"

#include <QPointer>

#include <vector>

class QTreeWidgetItem;
class skViewChild;

class CDlgObjectTree : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 866;
    enum Control : unsigned { IDC_TREE = 1046, IDC_DELETE = 1739, IDC_SELECT = 1740 };

    CDlgObjectTree() : CDialog(IDD) {}

    void SetView(skViewChild* view) { m_view = view; }
    // Rebuilds the tree from the engine's root.
    void Fill();
    // What a tree item stands for: an object, or one shape of an object's shape set.
    struct Entry {
        enum Kind { Object = 0, Shape = 1 } kind = Object;
        platform::engine3d::Handle object = platform::engine3d::kNoGroup;
        int shapeSet = platform::engine3d::kNoGroup;
        int shape = -1;  // its number in the set
    };
    // The entry of the selected item, null without one.
    const Entry* Selected() const;
    void OnSelect();
    void OnDelete();

protected:
    bool OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void AddObject(QTreeWidgetItem* parent, platform::engine3d::Handle node, int depth);
    QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const QString& text, Entry entry);

    QPointer<skViewChild> m_view;
    std::vector<Entry> m_entries;  // an item's data is its entry's index
    QSize m_margins; // the tree's distances from the right and bottom edges
};
