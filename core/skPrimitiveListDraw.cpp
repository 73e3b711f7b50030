// Drawing of the list: layer by layer in the drawing order, texts of all
// layers after them, the selection on top, part markers last; and the drag
// feedback of the objects being moved.
#include "core/skPrimitiveList.h"

#include "core/skGroup.h"
#include "core/skLayer.h"
#include "core/skPrimitive.h"
#include "platform/gdi/DeviceContext.h"

namespace {

constexpr std::int32_t kFloorLayer = 2;
constexpr std::int32_t kPlainLayer = 3;  // its plain polylines and polygons are drawn with layer 11
constexpr std::int32_t kLineLayer = 11;
constexpr std::int32_t kFrameLayer = 1;

bool isPlainPolyKind(const skPrimitive* object)
{
    const std::uint32_t id = object->GetKindId();
    return id == ModelKind::IdPolyline || id == ModelKind::IdPolygon || id == ModelKind::IdEllipse;
}

bool isTopLevel(const skPrimitive* object) { return object->m_group == 0 || dynamic_cast<const skGroup*>(object); }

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
    bool Live(const skPrimitive* object) const { return object->IsAlive(list); }
    // The common test of the layer passes: shown, top-level, live.
    bool Base(const skPrimitive* object) const { return object->IsShown() && isTopLevel(object) && Live(object); }
    static bool PassesFilter(std::int32_t layer, int kind, std::int32_t filterLayer)
    {
        return !(kind == skPrimitiveList::FilterOnly && layer != filterLayer) &&
               !(kind == skPrimitiveList::FilterAllBut && layer == filterLayer);
    }
};

struct LayerPainter
{
    const Scene& scene;
    const ViewTransform& view;
    platform::gdi::DeviceContext& dc;
    const skRect& clip;
    std::int32_t currentLayer;
    bool dimOthers;
    const skMatrix2D* matrix;

    int Dimmed(std::int32_t layer) const { return dimOthers && layer != currentLayer ? 1 : 0; }
    void Draw(skPrimitive* o, std::int32_t layer) const { o->Draw(view, dc, Dimmed(layer), 0, matrix, -1); }
    void Children(skPrimitive* o, std::int32_t layer) const { o->DrawChildren(view, dc, Dimmed(layer), 0, matrix, -1); }
    bool Meets(const skPrimitive* o) const { return o->IntersectsRectTransformed(clip, matrix); }

    template <typename Action>
    void Each(Action action) const
    {
        scene.list.ForEach(action);
    }

    void FloorLayer() const
    {
        const std::int32_t L = kFloorLayer;
        auto candidate = [&](const skPrimitive* o) {
            return scene.Base(o) && o->m_layer == L && !skPrimitiveList::IsA(o, "skString");
        };
        Each([&](skPrimitive* o) {
            if (candidate(o) && skPrimitiveList::IsA(o, "skFloor") && o->BoundsIntersect(clip))
                Draw(o, L);
        });
        Each([&](skPrimitive* o) {
            if (candidate(o) && !skPrimitiveList::IsA(o, "skFloor") && o->BoundsIntersect(clip))
                Draw(o, L);
        });
        Each([&](skPrimitive* o) {
            if (candidate(o) && (o->BoundsIntersect(clip) || skPrimitiveList::IsA(o, "skWall")))
                Children(o, L);
        });
    }

    void PlainLayer() const
    {
        Each([&](skPrimitive* o) {
            if (scene.Base(o) && scene.KeyVisible(o) && o->m_layer == kPlainLayer && !skPrimitiveList::IsA(o, "skString") &&
                !skPrimitiveList::IsA(o, "skPart") && !isPlainPolyKind(o) && Meets(o))
                Draw(o, o->m_layer);
        });
    }

    // Layer 11 with the plain polylines, polygons and ellipses of layer 3; parts last.
    void LineLayer() const
    {
        auto candidate = [&](const skPrimitive* o) {
            return o->IsShown() && scene.KeyVisible(o) && scene.Displayed(o->m_layer) && isTopLevel(o) &&
                   (o->m_layer == kLineLayer || o->m_layer == kPlainLayer) && scene.Live(o) && Meets(o);
        };
        Each([&](skPrimitive* o) {
            if (!candidate(o) || skPrimitiveList::IsA(o, "skPart"))
                return;
            if (isPlainPolyKind(o))
                Draw(o, o->m_layer);
            else
                Children(o, o->m_layer);
        });
        Each([&](skPrimitive* o) {
            if (candidate(o) && skPrimitiveList::IsA(o, "skPart"))
                Draw(o, o->m_layer);
        });
    }

    void OtherLayer(std::int32_t L) const
    {
        Each([&](skPrimitive* o) {
            if (scene.Base(o) && scene.KeyVisible(o) && o->m_layer == L && !skPrimitiveList::IsA(o, "skString") && Meets(o))
                Draw(o, L);
        });
    }

    void CommonPasses(std::int32_t L) const
    {
        if (L != kPlainLayer)
            Each([&](skPrimitive* o) {
                if (scene.Base(o) && o->m_layer == L && !skPrimitiveList::IsA(o, "skString") && o->BoundsIntersect(clip) &&
                    scene.KeyVisible(o))
                    Children(o, L);
            });
        if (!scene.settings || !scene.settings->GetShowPartAttributes())
            return;
        Each([&](skPrimitive* o) {
            if (o->IsShown() && o->m_layer == L && skPrimitiveList::IsA(o, "skPart") && scene.Live(o) &&
                o->BoundsIntersect(clip) && scene.KeyVisible(o))
                o->DrawMembers(view, dc, Dimmed(L), matrix);
        });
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
        Each([&](skPrimitive* o) {
            if (o->IsShown() && isTopLevel(o) && Scene::PassesFilter(o->m_layer, filterKind, filterLayer) &&
                (o->m_layer == kFrameLayer || allTexts) && scene.Displayed(o->m_layer) &&
                skPrimitiveList::IsA(o, "skString") && scene.Live(o) && Meets(o) && scene.KeyVisible(o))
                Draw(o, o->m_layer);
        });
    }
};

} // namespace

int skPrimitiveList::Draw(const ViewTransform& view, DC& dc, const skRect& clip, std::int32_t currentLayer,
                          bool dimOthers, const skMatrix2D* matrix, int filterKind, std::int32_t filterLayer)
{
    IModelDocument* document = ModelServices::Document();
    if (!document)
        return 0;
    const Scene scene(*this, *document);
    const LayerPainter painter{scene, view, dc, clip, currentLayer, dimOthers, matrix};
    for (const std::int32_t layer : m_drawOrder)
        if (Scene::PassesFilter(layer, filterKind, filterLayer) && scene.Displayed(layer))
            painter.Layer(layer);
    painter.Texts(filterKind, filterLayer);
    DrawSelection(view, dc, document->GetCurrentLayer(), scene.settings && scene.settings->GetDimOtherLayers(), false,
                  1, filterKind, filterLayer);
    ForEach([&](skPrimitive* o) {
        if (IsLive(o) && o->IsShown() && o->GetKindId() == ModelKind::IdPart)
            o->DrawMarker(view, dc, 1, 0, matrix);
    });
    return 1;
}

int skPrimitiveList::DrawSelection(const ViewTransform& view, DC& dc, std::int32_t currentLayer, bool dim,
                                   bool deselectWhileDrawing, int styleSelector, int filterKind,
                                   std::int32_t filterLayer)
{
    IModelDocument* document = ModelServices::Document();
    if (!document)
        return 0;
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
    auto selected = [&](const skPrimitive* o, std::int32_t layer) {
        return o->IsSelected() && IsLive(o) && o->m_layer == layer && !IsA(o, "skString");
    };
    for (const std::int32_t layer : m_drawOrder) {
        if (!Scene::PassesFilter(layer, filterKind, filterLayer) || !scene.Displayed(layer))
            continue;
        if (layer == kFloorLayer) {
            ForEach([&](skPrimitive* o) {
                if (selected(o, layer) && IsA(o, "skFloor"))
                    drawOne(o);
            });
            ForEach([&](skPrimitive* o) {
                if (selected(o, layer) && !IsA(o, "skFloor"))
                    drawOne(o);
            });
        } else {
            ForEach([&](skPrimitive* o) {
                if (selected(o, layer))
                    drawOne(o);
            });
        }
    }
    const bool allTexts = scene.AllTexts();
    ForEach([&](skPrimitive* o) {
        if (o->IsSelected() && IsA(o, "skString") && Scene::PassesFilter(o->m_layer, filterKind, filterLayer) &&
            (o->m_layer == kFrameLayer || allTexts) && scene.Displayed(o->m_layer) && IsLive(o))
            drawOne(o);
    });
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
        if (!isTopLevel(o) || !IsLive(o) || !o->IsVisible() || o->IsPositionLocked() ||
            !(o->IsSelected() || includeUnselected))
            return;
        const int style = IsA(o, "skControlPoint") ? 3 : 1;
        o->Draw(view, dc, dim && o->m_layer != currentLayer ? 1 : 0, style, &moved, -1);
    });
    dc.SetROP2(previous);
    return 1;
}
