#pragma once
// The first page: the pieces of the catalogue as picture tiles on the left, the
// cabinet being built in the 3D view on the right. A tile dragged into the view
// is placed by the stacking rules.

#include "Wizerd/Carvelle/ItemList.h"
#include "Wizerd/Carvelle/PreviewPage.h"

namespace carvelle {

class CArrangeItemPage : public C3DPreviewPropertyPage
{
    Q_OBJECT
public:
    CArrangeItemPage();

    bool OnInitDialog() override;
    bool OnSetActive() override;
    // Takes the last placed piece away (the "元に戻す" button, Control+Z).
    void OnUndo();
    // Takes every placed piece away, last placed first.
    void OnClear();

    // Fills the list with the pieces of `folder` (the data folder's Wizard/Cabinet)
    // that have a sound configuration file beside them.
    void FillParts(const QString &folder);
    // Drops the tile at the view point (view client coordinates); false when
    // nothing was placed.
    bool DropTile(const CListedItem &tile, const QPoint &viewPoint);
    CItemList &partsList() { return m_list; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void UpdateWizardButtons();
    void UpdateScrollBar();
    void ScrollList(int offset);
    // Places the object so that it stands at (x, y) with its front at -depth.
    void PlaceObject(int handle, double x, double depth, double y);

    CItemList m_list;
    CListedItem *m_draggedTile = nullptr;
    bool m_listDrag = false;
};

} // namespace carvelle
