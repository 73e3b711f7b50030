// オブジェクト階層図 (template 866): the engine's scene as a tree of objects with their handles,
// from which one is highlighted (選択) or deleted (削除). A modeless window kept by the view.
// Deleting an object a drawing object holds goes through that drawing object, so that nothing
// keeps a handle of a deleted engine object.
#pragma once

#include "platform/engine3d/EngineTypes.h"
#include "platform/ui/Dialog.h"

#include <QPointer>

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
    // The handle of the selected entry, kNoGroup without one.
    platform::engine3d::Handle Selected() const;
    void OnSelect();
    void OnDelete();

protected:
    bool OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void AddObject(QTreeWidgetItem* parent, platform::engine3d::Handle node, int depth);

    QPointer<skViewChild> m_view;
    QSize m_margins; // the tree's distances from the right and bottom edges
};
