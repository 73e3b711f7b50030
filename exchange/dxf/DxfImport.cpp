#include "exchange/dxf/DxfImport.h"

#include "core/dxf/DxfColors.h"
#include "core/dxf/DxfFlatten.h"
#include "platform/classlib/HeapRoom.h"
#include "core/LayerNumbers.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "document/skPaper.h"
#include "elements/polygon/skPolygon.h"
#include "elements/polyline/skPolyline.h"
#include "elements/string/skString.h"
#include "platform/ui/Strings.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr unsigned kTextFace = 37103; // "ＭＳ ゴシック"
constexpr std::uint8_t kSolidHatch = 1;

// The skString alignment of a DXF text: low bits 0 left, 1 centre, 2 right; 0x20 bottom, 0x10 middle, 0 top.
std::uint8_t StringAlignment(int hAlign, int vAlign)
{
    std::uint8_t code = 0;
    switch (hAlign) {
    case 1: case 3: case 4: case 5:
        code = 1;
        break;
    case 2:
        code = 2;
        break;
    default:
        break;
    }
    if (hAlign == 4 || vAlign == 2)
        code |= 0x10;
    else if (vAlign != 3)
        code |= 0x20;
    return code;
}

// The plan objects of an import, in one undo step opened with the first of them. The display
// categories of their DXF layers join the document only when the import is kept.
class PlanBuilder
{
public:
    PlanBuilder(CCorbelDoc& document, std::int32_t layer)
        : m_document(document), m_list(*document.GetPrimitiveList()), m_layer(layer),
          m_face(platform::ui::LoadString(kTextFace))
    {
    }

    void Add(DxfShape& shape)
    {
        const platform::gdi::COLORREF color = DxfColorToRgb(shape.color);
        const auto style = std::uint8_t(DxfLineTypeToStyle(shape.lineType));
        skPrimitive* object = nullptr;
        switch (shape.kind) {
        case DxfShape::Line:
            if (shape.curve) {
                // An arc or circle keeps what makes its points: a drawing has many of them.
                if (shape.curve->Count() < 2)
                    return;
                auto* line = new skPolyline(m_layer, style, 0, color);
                line->m_points.SetCurve(*shape.curve);
                object = line;
                break;
            }
            if (shape.points.size() < 2)
                return;
            object = TakePoints(new skPolyline(m_layer, style, 0, color), shape);
            break;
        case DxfShape::Fill:
            object = TakePoints(new skPolygon(0, color, 0, style, kSolidHatch, 0, color, m_layer), shape);
            break;
        case DxfShape::Text: {
            if (!std::isfinite(shape.height) || shape.height <= 0.0)
                return;
            auto* text = new skString(m_layer, 0, shape.anchor, 0, StringAlignment(shape.hAlign, shape.vAlign), color,
                                      shape.text, m_face, shape.height, shape.angle * 180.0 / std::numbers::pi);
            object = text;
            break;
        }
        }
        if (m_count == 0)
            m_list.NextStep();
        Place(*object);
        object->m_displayKey = std::int32_t(CategoryOf(shape.layer));
        object->SetBornAtLast(m_list);
        m_list.AddTail(object);
        ++m_count;
    }

    // Moves every object made by offset: they are the list's last members.
    void Shift(const skPoint& offset)
    {
        int left = m_count;
        m_list.FindLast([&left, &offset](skPrimitive* object) {
            if (left-- == 0)
                return true;
            object->MoveBy(offset.x, offset.y);
            Place(*object);
            return false;
        });
    }

    int Count() const { return m_count; }

    // Keeps the import: its categories join the document (an empty import still takes its undo step).
    void Keep()
    {
        if (m_count == 0)
            m_list.NextStep();
        DisplayCategories& categories = m_document.GetCategories();
        for (auto& record : m_newCategories)
            categories.Add(std::move(record));
        m_newCategories.clear();
    }

    // Takes every object made back, with its undo step.
    void TakeBack()
    {
        if (m_count != 0)
            m_document.OnEditUndo();
        m_count = 0;
        m_newCategories.clear();
        m_newIds.clear();
        m_nextId = 0;
    }

private:
    // The shape's points become the object's, with no spare room: a plan holds many of them.
    static skPolyline* TakePoints(skPolyline* object, DxfShape& shape)
    {
        shape.points.shrink_to_fit();
        object->m_points = std::move(shape.points);
        return object;
    }

    static void Place(skPrimitive& object)
    {
        skRect bounds;
        object.CalcBounds(bounds, nullptr);
        object.SetBounds(bounds);
    }

    // The display category of a DXF layer, made at its first use. Ids are never
    // handed out twice: an earlier import's objects keep theirs.
    std::uint32_t CategoryOf(const QString& name)
    {
        DisplayCategories& categories = m_document.GetCategories();
        if (CDxfLayerData* found = categories.FindByName(name))
            return found->id;
        if (const auto found = m_newIds.constFind(name); found != m_newIds.cend())
            return *found;
        auto record = std::make_unique<CDxfLayerData>();
        record->id = std::max(categories.NewCategoryId(), m_nextId);
        record->name = name;
        m_nextId = record->id + 1;
        m_newIds.insert(name, record->id);
        m_newCategories.push_back(std::move(record));
        return m_nextId - 1;
    }

    CCorbelDoc& m_document;
    skPrimitiveList& m_list;
    std::int32_t m_layer;
    QString m_face;
    int m_count = 0;
    std::vector<std::unique_ptr<CDxfLayerData>> m_newCategories;
    QHash<QString, std::uint32_t> m_newIds;
    std::uint32_t m_nextId = 0;
};

QString Counted(const std::vector<std::pair<QString, int>>& kinds)
{
    QStringList parts;
    for (const auto& [name, count] : kinds)
        parts << QStringLiteral("%1 (%2)").arg(name).arg(count);
    return parts.join(QStringLiteral(", "));
}

// What an import left out: the kinds read but not drawn, with their counts, and the blocks cut
// where they inserted themselves.
QString LeftOut(const CDxfFile& file, const DxfFlattener& flattener)
{
    std::vector<std::pair<QString, int>> left = file.GetSkippedKinds();
    left.insert(left.end(), flattener.GetSkippedKinds().begin(), flattener.GetSkippedKinds().end());
    QStringList notes;
    if (!left.empty())
        notes << QStringLiteral("読み込まなかった図形: %1").arg(Counted(left));
    if (!flattener.GetCutBlocks().isEmpty())
        notes << QStringLiteral("自分自身を配置するブロックの繰り返しを省きました: %1")
                     .arg(flattener.GetCutBlocks().join(QStringLiteral(", ")));
    return notes.join(u'\n');
}

QString Unreadable(const QString& path, const CDxfFile& file)
{
    return QStringLiteral("DXFファイル %1 を読み込めません。\n%2").arg(path, file.GetError());
}

// The end of an import: the objects made are kept with their undo step, and the report says
// what was left out. A reading that stopped at a fault keeps what came before it and names the
// line; one that stopped before any object was made is refused.
DxfImportReport Finish(PlanBuilder& builder, const QString& path, const CDxfFile& file, const DxfFlattener& flattener)
{
    DxfImportReport report;
    if (file.StoppedEarly() && builder.Count() == 0) {
        builder.TakeBack();
        report.message = Unreadable(path, file);
        return report;
    }
    builder.Keep();
    report.imported = true;
    report.partial = file.StoppedEarly();
    report.objects = builder.Count();
    QStringList notes;
    if (report.partial)
        notes << QStringLiteral("DXFファイル %1 は途中までしか読めませんでした。読めたところまでの図形を読み込みました。\n%2")
                     .arg(path, file.GetError());
    if (const QString left = LeftOut(file, flattener); !left.isEmpty())
        notes << left;
    report.message = notes.join(u'\n');
    return report;
}

// The import of a file whose layers or blocks are defined after its entities: the file is read
// whole and its entities walked after it.
DxfImportReport ImportWholeFile(PlanBuilder& builder, const QString& path, const DxfImportOptions& options)
{
    DxfImportReport report;
    CDxfFile file;
    if (!file.ReadDxfFile(path) && !file.StoppedEarly()) {
        report.message = Unreadable(path, file);
        return report;
    }
    const double f = options.factor;
    skMatrix2D outer(f, 0.0, 0.0, f, 0.0, 0.0);
    if (const DxfExtents box = options.centre ? file.CalcExtents() : DxfExtents(); !box.empty) {
        outer.tx = -f * (box.minX + box.maxX) / 2.0;
        outer.ty = -f * (box.minY + box.maxY) / 2.0;
    }
    DxfFlattener flattener(file, outer);
    flattener.KeepCurves();
    if (!flattener.Run([&builder](DxfShape& shape) { builder.Add(shape); })) {
        builder.TakeBack();
        report.message = flattener.GetError();
        return report;
    }
    return Finish(builder, path, file, flattener);
}

DxfImportReport ImportStreamed(PlanBuilder& builder, const QString& path, const DxfImportOptions& options)
{
    DxfImportReport report;
    // Each entity becomes plan objects as soon as it is read and is let go then: neither the
    // file's text nor its entities are held whole. The centre of the drawing is known only at
    // the end, so the objects are moved onto the plan origin then.
    const double f = options.factor;
    CDxfFile file;
    DxfFlattener flattener(file, skMatrix2D(f, 0.0, 0.0, f, 0.0, 0.0));
    flattener.KeepCurves();
    DxfExtents box;
    const std::function<void(DxfShape&)> sink = [&builder](DxfShape& shape) { builder.Add(shape); };
    const bool read = file.ReadDxfFile(path, [&](std::unique_ptr<CDxfPrimitive> entity) {
        if (options.centre)
            entity->AddExtents(box, skMatrix2D());
        return flattener.Add(*entity, sink);
    });
    if (!flattener.GetError().isEmpty() || (!read && !file.StoppedEarly())) {
        builder.TakeBack();
        report.message = flattener.GetError().isEmpty() ? Unreadable(path, file) : flattener.GetError();
        return report;
    }
    if (file.HasLateDefinitions()) {
        builder.TakeBack();
        return ImportWholeFile(builder, path, options);
    }
    if (options.centre && !box.empty)
        builder.Shift(skPoint(-f * (box.minX + box.maxX) / 2.0, -f * (box.minY + box.maxY) / 2.0));
    return Finish(builder, path, file, flattener);
}

// Objects imported onto the drawing-frame layer become part of the frame at once, as they would
// at the end of a frame edit: the frame's objects join the plan before the import, and the frame
// is made again from everything on its layer after it. While the frame is being edited it lives
// in the plan, and the end of the edit makes it.
class FrameImport
{
public:
    FrameImport(CCorbelDoc& document, std::int32_t layer)
        : m_document(document),
          m_active(layer == kFrameLayer && !DocumentHost::Get().IsFrameEditing())
    {
        if (!m_active)
            return;
        skPrimitiveList& list = *document.GetPrimitiveList();
        document.GetPaper().CopyFrameInto(list, false, document.GetDrawingScale());
        // The frame's own objects are no part of the import's undo step.
        list.ResetFrameLayerLives();
    }

    void Finish()
    {
        if (!m_active)
            return;
        skPaper& paper = m_document.GetPaper();
        skPrimitiveList& list = *m_document.GetPrimitiveList();
        if (paper.SetScale(list, m_document.GetDrawingScale()) > 0)
            paper.m_frameLoaded = 1;
        list.RemoveFrameLayerObjects(nullptr);
    }

private:
    CCorbelDoc& m_document;
    bool m_active;
};

} // namespace

DxfImportReport ImportDxfFile(CCorbelDoc& document, const QString& path, const DxfImportOptions& options)
{
    if (!IsUsableDxfFactor(options.factor)) {
        DxfImportReport report;
        report.message = QStringLiteral("DXF入力の倍率が正しくありません。DXF入力詳細設定で 0 より大きい値を指定してください。");
        return report;
    }
    // The plan objects take about six times the bytes of the file.
    const HeapRoom heap(std::size_t(std::max<qint64>(0, QFileInfo(path).size())) * 6);
    FrameImport frame(document, options.layer);
    PlanBuilder builder(document, options.layer);
    DxfImportReport report = ImportStreamed(builder, path, options);
    frame.Finish();
    return report;
}

bool IsUsableDxfFactor(double factor)
{
    return std::isfinite(factor) && factor > 0.0;
}
