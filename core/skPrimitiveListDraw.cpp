// Drawing of the list: layer by layer in the drawing order, texts of all
// layers after them, the selection on top, part markers last; and the drag
// feedback of the objects being moved.
#include "core/skPrimitiveList.h"

#include "core/LayerNumbers.h"
#include "core/ModelKinds.h"
#include "core/PlanDrawIndex.h"
#include "core/RepairInterfaces.h"
#include "core/SelectionPass.h"
#include "core/skLayer.h"
#include "core/skPrimitive.h"
#include "platform/gdi/DeviceContext.h"

#include <cmath>
#include <functional>

namespace {

constexpr std::int32_t kPlainLayer = 3;  // its plain polylines and polygons are drawn with layer 11
constexpr std::int32_t kLineLayer = 11;
// How far outside the painted rectangle (in logical units) an object's extent
// still counts as visible: its lines' widths.
constexpr double kPaintMargin = 64.0;

using Entry = PlanDrawIndex::Entry;

bool isPlainPolyKind(const skPrimitive* object)
{
    const std::uint32_t id = object->GetKindId();
    return id == ModelKind::IdPolyline || id == ModelKind::IdPolygon || id == ModelKind::IdEllipse;
}

bool is(const Entry& e, PlanDrawIndex::Kind kind) { return (e.kinds & kind) != 0; }

bool isTopLevel(const Entry& e) { return e.object->m_group == 0 || is(e, PlanDrawIndex::Group); }

// What one drawing pass needs to know of the document, read once.
struct Scene
{
    const skPrimitiveList& list;
    IModelDocument& document;
    const IPrimitiveListDocument* settings;
    std::array<bool, skLayer::kLayerCount> displayed{};

    Scene(const skPrimitiveList& l, IModelDocument& d)
        : list(l), document(d), settings(dynamic_cast<const IPrimitiveListDocument*>(&d))
    {
        for (int i = 0; i < skLayer::kLayerCount; ++i) {
            const skLayer* layer = d.GetLayer(i);
            displayed[std::size_t(i)] = layer && layer->IsDisplayed();
        }
    }

    bool Displayed(std::int32_t layer) const
    {
        return layer >= 0 && layer < skLayer::kLayerCount && displayed[std::size_t(layer)];
    }
    bool AllTexts() const { return settings && settings->GetShowAllTexts(); }
    bool KeyVisible(const skPrimitive* object) const { return document.IsCategoryVisible(object->m_displayKey); }
    static bool PassesFilter(std::int32_t layer, int kind, std::int32_t filterLayer)
    {
        return !(kind == skPrimitiveList::FilterOnly && layer != filterLayer) &&
               !(kind == skPrimitiveList::FilterAllBut && layer == filterLayer);
    }
};

// The document's part-area switches as one number (a part's drawn extent follows them).
int partAreas(const IModelDocument& document)
{
    const auto* switches = dynamic_cast<const IPartAreaSwitches*>(&document);
    return switches ? (switches->IsWorkAreaShown() ? 1 : 0) | (switches->IsMovableRangeShown() ? 2 : 0) : 0;
}

// The live, shown objects one paint visits, in list order, and the same split by layer: the
// index's own entries, which the paint holds on to while it walks them.
struct Visible
{
    using Entries = std::vector<std::reference_wrapper<const Entry>>;
    Entries all;
    std::array<Entries, skLayer::kLayerCount> byLayer;

    Visible(const PlanDrawIndex& index, const skPrimitiveList& list, const skRect& area)
    {
        const std::vector<Entry>& entries = index.Entries();
        const std::vector<int> meeting = index.Meeting(area);
        all.reserve(meeting.size());
        for (const int i : meeting) {
            const Entry& e = entries[std::size_t(i)];
            if (!e.object->IsShown() || !list.IsLive(e.object))
                continue;
            all.emplace_back(e);
            if (const std::int32_t layer = e.object->m_layer; layer >= 0 && layer < skLayer::kLayerCount)
                byLayer[std::size_t(layer)].emplace_back(e);
        }
    }
};

// Every pass below walks the visible objects (live and shown) and keeps the
// order of the list.
struct LayerPainter
{
    const Scene& scene;
    const Visible& visible;
    const ViewTransform& view;
    platform::gdi::DeviceContext& dc;
    const skRect& clip;
    std::int32_t currentLayer;
    bool dimOthers;
    const skMatrix2D* matrix;
    // The layers whose selected objects the selection pass paints after this one.
    const std::array<bool, skLayer::kLayerCount>& selectionPainted;

    int Dimmed(std::int32_t layer) const { return dimOthers && layer != currentLayer ? 1 : 0; }
    void Draw(skPrimitive* o, std::int32_t layer) const { o->Draw(view, dc, Dimmed(layer), 0, matrix, -1); }
    // A part: a selected one that the selection pass paints again, where it stands, leaves its
    // grips to that pass (SelectionPass.h).
    void DrawPart(const Entry& e, std::int32_t layer) const
    {
        skPrimitive* o = e.object;
        const std::int32_t own = o->m_layer;
        const bool gripsFollow = !matrix && o->IsSelected() && o->GetKindId() == ModelKind::IdPart && own >= 0 &&
                                 own < skLayer::kLayerCount && selectionPainted[std::size_t(own)];
        o->Draw(view, dc, Dimmed(layer), 0, matrix, gripsFollow ? SelectionPass::kGripsFollow : -1);
    }
    void Draw(const Entry& e, std::int32_t layer) const
    {
        if (is(e, PlanDrawIndex::Part))
            DrawPart(e, layer);
        else
            Draw(e.object, layer);
    }
    void Children(skPrimitive* o, std::int32_t layer) const { o->DrawChildren(view, dc, Dimmed(layer), 0, matrix, -1); }
    // Whether an object can show in the clip. A part's drawn rectangle is the index's, read when
    // the part last changed: working it out lays out its label.
    bool Meets(const Entry& e) const
    {
        return !matrix && is(e, PlanDrawIndex::Part) ? e.extent.Intersects(clip)
                                                     : e.object->IntersectsRectTransformed(clip, matrix);
    }
    bool BoundsMeet(const Entry& e) const
    {
        return is(e, PlanDrawIndex::Part) ? e.extent.Intersects(clip) : e.object->BoundsIntersect(clip);
    }
    const Visible::Entries& OfLayer(std::int32_t L) const { return visible.byLayer[std::size_t(L)]; }

    void FloorLayer() const
    {
        const std::int32_t L = kFloorLayer;
        auto candidate = [&](const Entry& e) { return isTopLevel(e) && !is(e, PlanDrawIndex::String); };
        for (const Entry& e : OfLayer(L))
            if (candidate(e) && is(e, PlanDrawIndex::Floor) && BoundsMeet(e))
                Draw(e, L);
        for (const Entry& e : OfLayer(L))
            if (candidate(e) && !is(e, PlanDrawIndex::Floor) && BoundsMeet(e))
                Draw(e, L);
        for (const Entry& e : OfLayer(L))
            if (candidate(e) && (BoundsMeet(e) || is(e, PlanDrawIndex::Wall)))
                Children(e.object, L);
    }

    void PlainLayer() const
    {
        for (const Entry& e : OfLayer(kPlainLayer))
            if (isTopLevel(e) && scene.KeyVisible(e.object) && !is(e, PlanDrawIndex::String) &&
                !is(e, PlanDrawIndex::Part) && !isPlainPolyKind(e.object) && Meets(e))
                Draw(e.object, kPlainLayer);
    }

    // Layer 11 with the plain polylines, polygons and ellipses of layer 3; parts last.
    void LineLayer() const
    {
        auto candidate = [&](const Entry& e) {
            const std::int32_t layer = e.object->m_layer;
            return (layer == kLineLayer || layer == kPlainLayer) && scene.Displayed(layer) && isTopLevel(e) &&
                   scene.KeyVisible(e.object) && Meets(e);
        };
        for (const Entry& e : visible.all) {
            if (is(e, PlanDrawIndex::Part) || !candidate(e))
                continue;
            if (isPlainPolyKind(e.object))
                Draw(e.object, e.object->m_layer);
            else
                Children(e.object, e.object->m_layer);
        }
        for (const Entry& e : visible.all)
            if (is(e, PlanDrawIndex::Part) && candidate(e))
                DrawPart(e, e.object->m_layer);
    }

    void OtherLayer(std::int32_t L) const
    {
        for (const Entry& e : OfLayer(L))
            if (isTopLevel(e) && scene.KeyVisible(e.object) && !is(e, PlanDrawIndex::String) && Meets(e))
                Draw(e, L);
    }

    void CommonPasses(std::int32_t L) const
    {
        if (L != kPlainLayer)
            for (const Entry& e : OfLayer(L))
                if (isTopLevel(e) && !is(e, PlanDrawIndex::String) && BoundsMeet(e) &&
                    scene.KeyVisible(e.object))
                    Children(e.object, L);
        if (!scene.settings || !scene.settings->GetShowPartAttributes())
            return;
        for (const Entry& e : OfLayer(L))
            if (is(e, PlanDrawIndex::Part) && BoundsMeet(e) && scene.KeyVisible(e.object))
                e.object->DrawMembers(view, dc, Dimmed(L), matrix);
    }

    void Layer(std::int32_t L) const
    {
        if (L == kFloorLayer)
            return FloorLayer();
        if (L == kPlainLayer)
            PlainLayer();
        else if (L == kLineLayer)
            LineLayer();
        else
            OtherLayer(L);
        CommonPasses(L);
    }

    void Texts(int filterKind, std::int32_t filterLayer) const
    {
        const bool allTexts = scene.AllTexts();
        for (const Entry& e : visible.all) {
            const std::int32_t layer = e.object->m_layer;
            if (is(e, PlanDrawIndex::String) && isTopLevel(e) && Scene::PassesFilter(layer, filterKind, filterLayer) &&
                (layer == kFrameLayer || allTexts) && scene.Displayed(layer) && Meets(e) &&
                scene.KeyVisible(e.object))
                Draw(e.object, layer);
        }
    }
};

} // namespace

int skPrimitiveList::Draw(const ViewTransform& view, DC& dc, const skRect& clip, std::int32_t currentLayer,
                          bool dimOthers, const skMatrix2D* matrix, int filterKind, std::int32_t filterLayer)
{
    IModelDocument* document = ModelServices::Document();
    if (!document)
        return 0;
    const int areas = partAreas(*document);
    // Moved drawings (a matrix) are tested whole; unmoved ones only where they can show.
    skRect area = clip;
    area.Normalize();
    const double margin = kPaintMargin * std::abs(view.scale);
    area = matrix ? skRect(NAN, NAN, NAN, NAN)
                  : skRect(area.x1 - margin, area.y1 - margin, area.x2 + margin, area.y2 + margin);
    const Scene scene(*this, *document);
    // The layers DrawSelection below goes through.
    std::array<bool, skLayer::kLayerCount> selectionPainted{};
    for (const std::int32_t layer : m_drawOrder)
        if (layer >= 0 && layer < skLayer::kLayerCount && Scene::PassesFilter(layer, filterKind, filterLayer) &&
            scene.Displayed(layer))
            selectionPainted[std::size_t(layer)] = true;
    {
        // Held while its entries are walked: a list painted meanwhile gets an index of its own.
        const std::shared_ptr<const PlanDrawIndex> index = PlanDrawIndex::Of(*this, areas);
        const Visible visible(*index, *this, area);
        const LayerPainter painter{scene, visible, view, dc, clip, currentLayer, dimOthers, matrix, selectionPainted};
        for (const std::int32_t layer : m_drawOrder)
            if (Scene::PassesFilter(layer, filterKind, filterLayer) && scene.Displayed(layer))
                painter.Layer(layer);
        painter.Texts(filterKind, filterLayer);
    }
    DrawSelection(view, dc, document->GetCurrentLayer(), scene.settings && scene.settings->GetDimOtherLayers(), false,
                  1, filterKind, filterLayer);
    // Markers are placed wherever their parts are (each remembers where it was drawn).
    const std::shared_ptr<const PlanDrawIndex> index = PlanDrawIndex::Of(*this, areas);
    // (Only a part with a marker draws one.)
    for (const Entry& e : index->Entries())
        if (is(e, PlanDrawIndex::Part) && e.object->HasMarker() && e.object->GetKindId() == ModelKind::IdPart &&
            IsLive(e.object) && e.object->IsShown())
            e.object->DrawMarker(view, dc, 1, 0, matrix);
    return 1;
}

int skPrimitiveList::DrawSelection(const ViewTransform& view, DC& dc, std::int32_t currentLayer, bool dim,
                                   bool deselectWhileDrawing, int styleSelector, int filterKind,
                                   std::int32_t filterLayer)
{
    IModelDocument* document = ModelServices::Document();
    if (!document)
        return 0;
    // The selected live objects in list order: with nothing selected no pass runs.
    std::vector<Entry> selection;
    {
        const std::shared_ptr<const PlanDrawIndex> index = PlanDrawIndex::Of(*this, partAreas(*document));
        for (const Entry& e : index->Entries())
            if (e.object->IsSelected() && IsLive(e.object))
                selection.push_back(e);
    }
    if (selection.empty())
        return 1;
    const Scene scene(*this, *document);
    const int style = styleSelector == 1 ? 2 : 0;
    auto drawOne = [&](skPrimitive* o) {
        const std::int32_t color = o->GetSelectionColor();
        const bool wasPrimary = o->IsPrimary();
        const bool wasSelected = o->IsSelected();
        if (deselectWhileDrawing)
            o->Deselect();
        o->Draw(view, dc, dim && o->m_layer != currentLayer ? 1 : 0, style, nullptr, color);
        if (deselectWhileDrawing) {
            if (wasPrimary)
                o->SelectPrimary();
            if (wasSelected)
                o->Select();
        }
    };
    auto selected = [&](const Entry& e, std::int32_t layer) {
        return e.object->m_layer == layer && !is(e, PlanDrawIndex::String);
    };
    for (const std::int32_t layer : m_drawOrder) {
        if (!Scene::PassesFilter(layer, filterKind, filterLayer) || !scene.Displayed(layer))
            continue;
        if (layer == kFloorLayer) {
            for (const Entry& e : selection)
                if (selected(e, layer) && is(e, PlanDrawIndex::Floor))
                    drawOne(e.object);
            for (const Entry& e : selection)
                if (selected(e, layer) && !is(e, PlanDrawIndex::Floor))
                    drawOne(e.object);
        } else {
            for (const Entry& e : selection)
                if (selected(e, layer))
                    drawOne(e.object);
        }
    }
    const bool allTexts = scene.AllTexts();
    for (const Entry& e : selection) {
        const std::int32_t layer = e.object->m_layer;
        if (is(e, PlanDrawIndex::String) && Scene::PassesFilter(layer, filterKind, filterLayer) &&
            (layer == kFrameLayer || allTexts) && scene.Displayed(layer))
            drawOne(e.object);
    }
    return 1;
}

int skPrimitiveList::DrawDragFeedback(const skMatrix2D* matrix, const skPoint& offset, const ViewTransform& view,
                                      DC& dc, std::int32_t currentLayer, bool dim, bool includeUnselected)
{
    const int previous = dc.SetROP2(platform::gdi::R2_NOTXORPEN);
    skMatrix2D moved(1, 0, 0, 1, offset.x, offset.y);
    if (matrix)
        moved = skMatrix2D(matrix->m0, matrix->m1, matrix->m2, matrix->m3, matrix->tx + offset.x, matrix->ty + offset.y);
    ForEach([&](skPrimitive* o) {
        if (!isTopLevel({o, PlanDrawIndex::KindsOf(*o), skRect()}) || !IsLive(o) || !o->IsVisible() || o->IsPositionLocked() ||
            !(o->IsSelected() || includeUnselected))
            return;
        const int style = ModelKind::IsOfKind(o, ModelKind::IdControlPoint) ? 3 : 1;
        o->Draw(view, dc, dim && o->m_layer != currentLayer ? 1 : 0, style, &moved, -1);
    });
    dc.SetROP2(previous);
    return 1;
}
