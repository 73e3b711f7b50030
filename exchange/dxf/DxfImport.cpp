#include "exchange/dxf/DxfImport.h"

#include "core/dxf/DxfColors.h"
#include "core/dxf/DxfFlatten.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/polygon/skPolygon.h"
#include "elements/polyline/skPolyline.h"
#include "elements/string/skString.h"
#include "platform/ui/Strings.h"

#include <cmath>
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

class PlanBuilder
{
public:
    PlanBuilder(CCorbelDoc& document, std::int32_t layer)
        : m_document(document), m_list(*document.GetPrimitiveList()), m_layer(layer),
          m_face(platform::ui::LoadString(kTextFace))
    {
    }

    void Add(const DxfShape& shape)
    {
        const platform::gdi::COLORREF color = DxfColorToRgb(shape.color);
        const auto style = std::uint8_t(DxfLineTypeToStyle(shape.lineType));
        skPrimitive* object = nullptr;
        switch (shape.kind) {
        case DxfShape::Line:
            if (shape.points.size() < 2)
                return;
            object = new skPolyline(m_layer, style, 0, color, shape.points);
            break;
        case DxfShape::Fill: {
            auto* polygon = new skPolygon(0, color, 0, style, kSolidHatch, 0, color, m_layer);
            for (const skPoint& p : shape.points)
                polygon->AddPoint(p);
            object = polygon;
            break;
        }
        case DxfShape::Text: {
            if (!std::isfinite(shape.height) || shape.height <= 0.0)
                return;
            auto* text = new skString(m_layer, 0, shape.anchor, 0, StringAlignment(shape.hAlign, shape.vAlign), color,
                                      shape.text, m_face, shape.height, shape.angle * 180.0 / std::numbers::pi);
            object = text;
            break;
        }
        }
        skRect bounds;
        object->CalcBounds(bounds, nullptr);
        object->SetBounds(bounds);
        object->m_displayKey = std::int32_t(CategoryOf(shape.layer));
        object->SetBornAtLast(m_list);
        m_list.AddTail(object);
        ++m_count;
    }

    int Count() const { return m_count; }

private:
    // The display category of a DXF layer, made at its first use. Ids are never
    // handed out twice: an earlier import's objects keep theirs.
    std::uint32_t CategoryOf(const QString& name)
    {
        DisplayCategories& categories = m_document.GetCategories();
        if (CDxfLayerData* found = categories.FindByName(name))
            return found->id;
        auto record = std::make_unique<CDxfLayerData>();
        record->id = std::max(categories.NewCategoryId(), m_nextId);
        record->name = name;
        m_nextId = record->id + 1;
        return categories.Add(std::move(record))->id;
    }

    CCorbelDoc& m_document;
    skPrimitiveList& m_list;
    std::int32_t m_layer;
    QString m_face;
    int m_count = 0;
    std::uint32_t m_nextId = 0;
};

QString Counted(const std::vector<std::pair<QString, int>>& kinds)
{
    QStringList parts;
    for (const auto& [name, count] : kinds)
        parts << QStringLiteral("%1 (%2)").arg(name).arg(count);
    return parts.join(QStringLiteral(", "));
}

} // namespace

bool IsUsableDxfFactor(double factor)
{
    return std::isfinite(factor) && factor > 0.0;
}

DxfImportReport ImportDxfFile(CCorbelDoc& document, const QString& path, const DxfImportOptions& options)
{
    DxfImportReport report;
    if (!IsUsableDxfFactor(options.factor)) {
        report.message = QStringLiteral("DXF入力の倍率が正しくありません。DXF入力詳細設定で 0 より大きい値を指定してください。");
        return report;
    }
    CDxfFile file;
    if (!file.ReadDxfFile(path)) {
        report.message = QStringLiteral("DXFファイル %1 を読み込めません。\n%2").arg(path, file.GetError());
        return report;
    }
    const double f = options.factor;
    skMatrix2D outer(f, 0.0, 0.0, f, 0.0, 0.0);
    if (options.centre) {
        const DxfExtents box = file.CalcExtents();
        if (!box.empty) {
            outer.tx = -f * (box.minX + box.maxX) / 2.0;
            outer.ty = -f * (box.minY + box.maxY) / 2.0;
        }
    }
    DxfFlattener flattener(file, outer);
    if (flattener.CountShapes() > DxfFlattener::kDefaultBudget) {
        // Run names the block; nothing is made.
        flattener.Run([](const DxfShape&) {});
        report.message = flattener.GetError();
        return report;
    }
    skPrimitiveList& list = *document.GetPrimitiveList();
    list.NextStep();
    PlanBuilder builder(document, options.layer);
    if (!flattener.Run([&builder](const DxfShape& shape) { builder.Add(shape); })) {
        document.OnEditUndo();
        report.message = flattener.GetError();
        return report;
    }
    report.imported = true;
    report.objects = builder.Count();
    std::vector<std::pair<QString, int>> left = file.GetSkippedKinds();
    left.insert(left.end(), flattener.GetSkippedKinds().begin(), flattener.GetSkippedKinds().end());
    QStringList notes;
    if (!left.empty())
        notes << QStringLiteral("読み込まなかった図形: %1").arg(Counted(left));
    if (!flattener.GetCutBlocks().isEmpty())
        notes << QStringLiteral("自分自身を配置するブロックの繰り返しを省きました: %1")
                     .arg(flattener.GetCutBlocks().join(QStringLiteral(", ")));
    report.message = notes.join(u'\n');
    return report;
}
