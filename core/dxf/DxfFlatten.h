// A DXF drawing as the flat shapes of the plan, in world coordinates under an
// outer transform: lines and curves as point lists, points and solids as filled
// outlines, texts with their anchor, angle and height. Insertions and
// dimensions are expanded through their blocks; a block that inserts itself,
// directly or through others, is cut where the cycle closes, and a drawing that
// would make more shapes than a budget is refused before anything is made.
#pragma once

#include "core/dxf/DxfCurves.h"
#include "core/dxf/DxfEntities.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <unordered_map>

struct DxfShape
{
    enum Kind { Line, Fill, Text };
    Kind kind = Line;
    std::vector<skPoint> points; // Line and Fill
    // An arc or circle of a flattener that keeps curves: its points are not made, and points is empty.
    std::optional<SampledCurve> curve;
    QString layer;               // the DXF layer of the entity that made the shape
    int color = 7;               // 1 to 255, BYLAYER and BYBLOCK resolved
    QString lineType;            // BYLAYER and BYBLOCK resolved
    // Text: the reference point, the DXF alignments, the angle in radians and the height.
    QString text;
    skPoint anchor;
    int hAlign = 0;
    int vAlign = 0;
    double angle = 0.0;
    double height = 0.0;
};

class DxfFlattener
{
public:
    static constexpr std::uint64_t kDefaultBudget = 4'000'000;

    DxfFlattener(const CDxfFile& file, const skMatrix2D& outer, std::uint64_t budget = kDefaultBudget);

    // The number of shapes the drawing makes, saturating; cycles count nothing.
    std::uint64_t CountShapes();
    // Hands every shape to sink in drawing order (the sink may take its points and
    // text over). False with a message when the drawing makes more shapes than the
    // budget; nothing is handed then.
    bool Run(const std::function<void(DxfShape&)>& sink);
    // Hands the shapes of one more top-level entity to sink, for entities that come one at a time
    // rather than in the file: false with Run's message when the entities so far would make more
    // shapes than the budget (nothing of this entity is handed then), or when the walk stops.
    bool Add(const CDxfPrimitive& entity, const std::function<void(DxfShape&)>& sink);

    // Arcs and circles are handed as curves from now on, not as points.
    void KeepCurves() { m_keepCurves = true; }

    const QString& GetError() const { return m_error; }
    // The names of blocks whose insertion was cut because it closed a cycle.
    const QStringList& GetCutBlocks() const { return m_cutBlocks; }
    // Entity kinds read but not drawn here (polygon meshes), with their counts.
    const std::vector<std::pair<QString, int>>& GetSkippedKinds() const { return m_skipped; }

private:
    struct Context
    {
        skMatrix2D placement; // block or world coordinates to world coordinates
        int color = 7;        // what BYBLOCK stands for
        QString lineType;
    };
    std::uint64_t CountList(const DxfEntityList& list);
    std::uint64_t CountEntity(const CDxfPrimitive& entity);
    std::uint64_t CountBlock(const CDxfBlock& block);
    void WalkList(const DxfEntityList& list, const Context& context);
    void WalkEntity(const CDxfPrimitive& entity, const Context& context);
    void WalkBlock(const CDxfBlock& block, const skMatrix2D& placement, const CDxfPrimitive& owner,
                   const Context& context);
    bool Walk(const CDxfPrimitive& entity, const std::function<void(DxfShape&)>& sink);
    // The budget's message naming entity's block; false.
    bool Refuse(const CDxfPrimitive& entity);
    DxfShape Start(const CDxfPrimitive& entity, const Context& context) const;
    void Emit(DxfShape&& shape, const skMatrix2D& transform);
    void EmitCurve(DxfShape&& shape, const SampledCurve& curve);
    void Skip(const QString& kind);

    const CDxfFile& m_file;
    skMatrix2D m_outer;
    std::uint64_t m_budget;
    QString m_error;
    QStringList m_cutBlocks;
    std::vector<std::pair<QString, int>> m_skipped;
    std::vector<const CDxfBlock*> m_path; // blocks being entered
    std::unordered_map<const CDxfBlock*, std::uint64_t> m_blockCounts;
    std::unordered_map<const CDxfBlock*, int> m_counting; // blocks whose count is being made
    std::uint64_t m_total = 0;    // shapes of the entities added so far, saturating
    std::uint64_t m_work = 0;     // entities and cells visited, bounded by the budget
    bool m_stopped = false;
    bool m_keepCurves = false;
    const std::function<void(DxfShape&)>* m_sink = nullptr;
};
