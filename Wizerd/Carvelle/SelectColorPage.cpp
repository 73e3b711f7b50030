/*
 * Lets the user pick a colour per category and shows it on the cabinet in the 3D view. Activating
 * the page after a configuration change reloads the data, loads and centres the part models, and
 * rebuilds the tabs. A tab change refills the list through FillList, and a selection in the list
 * goes through OnItemChanged to the objects of the tab's layer. The handles stored in the placed
 * parts and the two maps keyed by tab index link these steps, so RebuildScene has to run before
 * colours can be applied.
 */
#include "Wizerd/Carvelle/SelectColorPage.h"

#include "Wizerd/Carvelle/CabinetConfig.h"
#include "Wizerd/Carvelle/ColorListCtrl.h"
#include "Wizerd/Carvelle/WizardEngine.h"
#include "platform/engine3d/IEngine3D.h"
#include "platform/ui/PropertySheet.h"

#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>

#include <algorithm>

namespace carvelle {

namespace {

namespace e3d = platform::engine3d;

constexpr unsigned kColorTemplate = 107;
constexpr unsigned kTabControl = 1000;
constexpr unsigned kColorList = 1010;
constexpr unsigned kColorFitCommand = 1007;
constexpr double kTabShare = 0.36776;

} // namespace

CSelectColorPage::CSelectColorPage() : C3DPreviewPropertyPage(kColorTemplate)
{
    SetHeader(QStringLiteral(u"部分パーツの色を変更する"),
              QStringLiteral(u"パーツの色を変更することができます。変更したいパーツのタブを選択し、リストから色を選択してください。"));
    MapCommand(kColorFitCommand, [] {
        WizardEngine().EngineFitView(0, 0.0f, 0.8f);
        WizardEngine().EngineRender();
    });
}

QTabBar *CSelectColorPage::tabs() const { return GetDlgItemAs<QTabBar>(kTabControl); }

// An index without a tab, such as the -1 of an empty tab bar, gives null.
ColorCategory *CSelectColorPage::TabCategory(int tab) const
{
    const auto it = m_tabCategories.find(tab);
    return it == m_tabCategories.end() ? nullptr : it->second;
}

bool CSelectColorPage::OnInitDialog()
{
    const bool result = C3DPreviewPropertyPage::OnInitDialog();
    const int r = width();
    const int b = height();
    if (QTabBar *tab = tabs()) {
        tab->setGeometry(0, 5, int(r * kTabShare), 24);
        connect(tab, &QTabBar::currentChanged, this, [this] { FillList(); });
    }
    // The tabs and list share the left strip and the view takes the rest after a gap of 15. At a
    // width of 800 the tab bar is 294 wide, the list 291, and the view starts at 309 with a width
    // of 490.
    if (QWidget *view = GetDlgItem(kViewControlId))
        view->setGeometry(int(r * kTabShare + 15), 24, int(r - r * kTabShare - 15), b - 24);
    m_list = new CColorListCtrl(this);
    ReplaceDlgItem(kColorList, m_list);
    m_list->setGeometry(1, 5 + 24 + 4, int(r * kTabShare) - 3, b - 5 - 24 - 6);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { OnItemChanged(); });
    CreateToolButtons(144, true, {ZoomInButton, ZoomOutButton, PanButton, RotateButton, DragZoomButton, FitButton});
    return result;
}

bool CSelectColorPage::OnSetActive()
{
    PostWizardButtons(platform::ui::PSWIZB_BACK | platform::ui::PSWIZB_NEXT);
    CabinetConfig *config = WizardData();
    // Without a pending change the models, tabs and list stay as they were built, and only the
    // wizard buttons are posted.
    if (!config || !config->changed)
        return true;
    config->changed = false;
    config->Load();
    RebuildScene();
    OnCmdMsg(32774, nullptr); // the starting tool is rotate
    return C3DPreviewPropertyPage::OnSetActive();
}

void CSelectColorPage::RebuildScene()
{
    CabinetConfig &config = *WizardData();
    PrepareScene(false);
    e3d::IEngine3D &engine = WizardEngine();
    for (const auto &part : config.placedParts) {
        part->objectHandle = LoadPartModel(part->modelPath, *m_scene, true, false);
        // A negative handle marks a part whose model did not load; the later loops test for it
        // again before using the handle.
        if (part->objectHandle < 0)
            continue;
        e3d::Vec3f high;
        engine.EngineGetBounds(part->objectHandle, 1, high);
        e3d::Placement placement;
        engine.EngineGetPlacement(part->objectHandle, placement);
        // The part's flat position supplies x and z. Taking y as minus the upper bound lines up
        // parts of different depth at one face: an upper bound of 30 gives y -30.
        placement.position = {float(part->position.x), -high.y, float(part->position.y)};
        engine.EnginePlaceModel(part->objectHandle, placement);
    }
    CentreAssembly();
    SetTopView();
    SetupWizardLights();
    // OnItemChanged later walks layer->objects to recolour a layer, so this has to follow the
    // loading of the models.
    for (const auto &layer : config.layers)
        for (const auto &part : config.placedParts)
            if (part->objectHandle >= 0)
                CollectObjectsByName(layer->name, layer->objects, part->objectHandle);

    m_tabLayers.clear();
    m_tabCategories.clear();
    if (QTabBar *tab = tabs()) {
        // Removing and adding tabs would otherwise emit currentChanged and run FillList on
        // half-built maps; the call at the end fills the list once.
        const QSignalBlocker quiet(tab);
        while (tab->count() > 0)
            tab->removeTab(0);
        for (const auto &category : config.colorCategories) {
            CabinetLayer *layer = config.FindLayer(category->layerName);
            // A category without a layer gets no tab, so tab numbers can differ from category
            // positions. The maps therefore use the index from addTab, and they hold plain
            // pointers that need rebuilding whenever the config's objects are replaced.
            if (!layer)
                continue;
            const int index = tab->addTab(category->layerName);
            m_tabLayers[index] = layer;
            m_tabCategories[index] = category.get();
        }
    }
    FillList();
}

void CSelectColorPage::CentreAssembly()
{
    const CabinetConfig *config = WizardData();
    e3d::IEngine3D &engine = WizardEngine();
    bool any = false;
    e3d::Vec3f low;
    e3d::Vec3f high;
    for (const auto &part : config->placedParts) {
        e3d::Vec3f a;
        e3d::Vec3f b;
        if (part->objectHandle < 0 || engine.EngineGetBounds(part->objectHandle, 0, a) != e3d::kOk
            || engine.EngineGetBounds(part->objectHandle, 1, b) != e3d::kOk)
            continue;
        // The first measurable part supplies the box itself, so the starting values of low and
        // high never count as a corner.
        low = any ? e3d::Vec3f{std::min(low.x, a.x), std::min(low.y, a.y), std::min(low.z, a.z)} : a;
        high = any ? e3d::Vec3f{std::max(high.x, b.x), std::max(high.y, b.y), std::max(high.z, b.z)} : b;
        any = true;
    }
    if (!any)
        return;
    for (const auto &part : config->placedParts) {
        if (part->objectHandle < 0)
            continue;
        e3d::Placement placement;
        engine.EngineGetPlacement(part->objectHandle, placement);
        // The same shift for every loaded part keeps their arrangement. A box from (10, -40, 5) to
        // (110, 0, 85) ends up from (-50, -20, 0) to (50, 20, 80).
        placement.position.x -= (low.x + high.x) / 2;
        placement.position.y -= (low.y + high.y) / 2;
        placement.position.z -= low.z;
        engine.EnginePlaceModel(part->objectHandle, placement);
    }
}

void CSelectColorPage::FillList()
{
    // The tab signal is connected before the list is created, so a call can arrive without one.
    if (!m_list)
        return;
    // Keeps clearing and preselecting from running OnItemChanged as if the user had picked a
    // colour.
    const QSignalBlocker quiet(m_list);
    m_list->setUpdatesEnabled(false);
    m_list->DeleteEntries();
    const QTabBar *tab = tabs();
    if (ColorCategory *category = tab ? TabCategory(tab->currentIndex()) : nullptr) {
        for (const auto &color : category->colors)
            if (auto entry = MakeColorEntry(color->name, color->filePath))
                m_list->AddEntry(std::move(entry));
        if (const CabinetColor *chosen = category->GetChosenColor())
            m_list->SelectByName(chosen->name);
    }
    m_list->setUpdatesEnabled(true);
}

void CSelectColorPage::OnItemChanged()
{
    const QTabBar *tab = tabs();
    const int index = tab ? tab->currentIndex() : -1;
    ColorCategory *category = TabCategory(index);
    const ColorListEntry *entry = m_list ? m_list->SelectedEntry() : nullptr;
    if (!category || !entry)
        return;
    // The old mark goes first; in the other order, picking the same colour again would clear the
    // mark just set.
    if (CabinetColor *chosen = category->GetChosenColor())
        chosen->chosen = 0;
    CabinetColor *color = category->FindColor(entry->name);
    if (!color)
        return;
    color->chosen = 1;
    // Both maps are filled together, so a tab with a category also has a layer and at() finds it.
    for (const int object : m_tabLayers.at(index)->objects) {
        if (IsColorMaterialFile(entry->filePath))
            ApplyColorMaterial(entry->filePath, object, category->shapeNames);
        else
            ApplyColorTexture(entry->filePath, object, category->shapeNames);
    }
    WizardEngine().EngineRender();
    button(PanButton).setFocus();
}

void CSelectColorPage::wheelEvent(QWheelEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (OnMouseWheel(point, event->angleDelta().y()))
        return;
    if (m_list && m_list->geometry().contains(point)) {
        m_list->verticalScrollBar()->triggerAction(event->angleDelta().y() > 0 ? QAbstractSlider::SliderSingleStepSub
                                                                               : QAbstractSlider::SliderSingleStepAdd);
        return;
    }
    // Neither the view nor the list was under the mouse, so the event passes on to the parent
    // widget.
    event->ignore();
}

} // namespace carvelle
