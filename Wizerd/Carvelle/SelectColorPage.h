#pragma once
// The second page: one tab per colour category of the placed pieces, its colours
// in a list, and the cabinet in the 3D view wearing the chosen ones.

#include "Wizerd/Carvelle/PreviewPage.h"

#include <map>

class QTabBar;

namespace carvelle {

class CColorListCtrl;
struct CabinetLayer;
struct ColorCategory;

class CSelectColorPage : public C3DPreviewPropertyPage
{
    Q_OBJECT
public:
    CSelectColorPage();

    bool OnInitDialog() override;
    bool OnSetActive() override;

    // Fills the list with the colours of the selected tab's category.
    void FillList();
    // Puts the selected entry's colour on the objects of the tab's layer.
    void OnItemChanged();

    QTabBar *tabs() const;
    CColorListCtrl *colorList() const { return m_list; }
    ColorCategory *TabCategory(int tab) const;

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    // Stands the assembly centred on the origin with its lowest point at height 0.
    void CentreAssembly();
    void RebuildScene();

    std::map<int, CabinetLayer *> m_tabLayers;
    std::map<int, ColorCategory *> m_tabCategories;
    CColorListCtrl *m_list = nullptr;
};

} // namespace carvelle
