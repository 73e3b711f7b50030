/*
 * Describes the finished cabinet in data blocks of the engine's scene: a header, a plan box, a
 * plan drawing and a property block. WriteWizardSymbol measures the scene and writes the first
 * three; for the drawing, WritePartOutlines loads each piece's model file again, takes its
 * outlines through ReadPartSymbol and shifts them to the cabinet's corner. The pieces must still
 * stand in the scene then, because their places come from the engine's bounds. WritePropertyBlock
 * works apart from this and replaces one text of the stored properties.
 */
#include "Wizerd/Carvelle/CabinetSymbol.h"

#include "Wizerd/Carvelle/WizardEngine.h"
#include "platform/classlib/MemArchive.h"
#include "platform/engine3d/IEngine3D.h"
#include "platform/engine3d/WizardSymbolHeader.h"
#include "platform/m3d/M3dBytes.h"
#include "platform/m3d/M3dSymbol.h"
#include "platform/numeric/CheckedConvert.h"
#include "platform/text/CodePage.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace carvelle {

namespace {

namespace e3d = platform::engine3d;
using platform::m3d::ByteReader;
using platform::m3d::ByteWriter;

constexpr e3d::Handle kCurrentScene = -1;
// A polyline record has its flags in bytes 0 and 1, the point count at 8, and from 16 on three
// doubles for each point.
constexpr qsizetype kPolylinePointsAt = 16;
constexpr qsizetype kPolylinePointSize = 24;
// Where the plan box block keeps the solid area in square metres, after its four sides.
constexpr qsizetype kSolidAreaAt = 36;

struct SceneBox
{
    e3d::Vec3f low;
    e3d::Vec3f high;
};

SceneBox sceneBox(e3d::Handle object)
{
    SceneBox box;
    WizardEngine().EngineGetBounds(object, 0, box.low);
    WizardEngine().EngineGetBounds(object, 1, box.high);
    return box;
}

// Writes the tag and a zero in place of the length. The caller notes the block's size beforehand
// and hands it to endRecord, which fills in the length without these 8 bytes: a record holding one
// double says 8, not 16.
void beginRecord(ByteWriter &w, const char tag[4])
{
    w.bytes(QByteArray(tag, 4));
    w.u32(0);
}

// Patches the length of the record that began at `start`.
void endRecord(ByteWriter &w, qsizetype start) { w.patchU32(start + 4, quint32(w.size() - start - 8)); }

// The result is 344 bytes long whatever the box, so fields must not be added or dropped without
// moving those after them.
QByteArray symbolHeader(const SceneBox &box)
{
    ByteWriter w;
    w.i32(1);
    w.i32(10);
    w.i32(2);
    w.i32(-1);
    for (int twice = 0; twice < 2; ++twice)
        for (float v : {box.low.x, box.low.y, box.low.z, box.high.x, box.high.y, box.high.z})
            w.f32(v);
    QByteArray name("Cabinet Wizard Data");
    // Pads the name with zeros to its fixed field of 256 bytes.
    name.resize(256, '\0');
    w.bytes(name);
    w.f64(0.0);
    w.f64(0.0);
    w.u8(3);
    w.u8(4);
    w.zeros(6);
    return w.data();
}

// Writes a text as CArchive reads it back: the length in one byte, or after a marker in two or
// four. 300 bytes get 0xFF and then 300 in 16 bits. The length counts converted bytes, not
// characters, and 0xFFFE is left out of the 16-bit form because archives use it as a marker.
void writeArchiveText(ByteWriter &w, const QString &text)
{
    const QByteArray bytes = platform::text::toAnsi(text);
    const auto length = quint32(bytes.size());
    if (length < 0xFF) {
        w.u8(quint8(length));
    } else if (length < 0xFFFE) {
        w.u8(0xFF);
        w.u16(quint16(length));
    } else {
        w.u8(0xFF);
        w.u16(0xFFFF);
        w.u32(length);
    }
    w.bytes(bytes);
}

// Whether a two-point outline is neither horizontal nor vertical (or no line at all).
bool isDiagonalOrPoint(const PartOutline &outline)
{
    // Equal answers mean both coordinates differ (a diagonal) or both agree (a point). From (0,0)
    // to (5,0) just one agrees, so the line is straight. The outline must have two points; the
    // caller checks that first.
    const QPoint &a = outline.points[0];
    const QPoint &b = outline.points[1];
    return (a.x() == b.x()) == (a.y() == b.y());
}

} // namespace

// Leaves the record open: the caller adds the count and points, then calls endRecord with the size
// from before this call.
void WriteLinsHeader(ByteWriter &block)
{
    beginRecord(block, "LINS");
    block.u8(1);
}

void WriteSymbolAttributes(ByteWriter &block)
{
    qsizetype start = block.size();
    beginRecord(block, "PWDH");
    block.f64(0.0);
    endRecord(block, start);
    start = block.size();
    beginRecord(block, "PSTL");
    block.u8(0);
    endRecord(block, start);
    start = block.size();
    beginRecord(block, "PCOL");
    block.zeros(3);
    endRecord(block, start);
    start = block.size();
    beginRecord(block, "BCOL");
    for (int i = 0; i < 3; ++i)
        block.u8(192);
    endRecord(block, start);
}

// Loads the model below kTop for a moment and deletes it again, so bounds of the whole scene must
// be taken before this call. Outlines are appended; if the load fails, neither they nor the corner
// change.
void ReadPartSymbol(const QString &path, std::vector<PartOutline> &outlines, QPointF *corner)
{
    e3d::IEngine3D &engine = WizardEngine();
    e3d::EngineFileInfo info;
    engine.EngineGetFileInfo(path, info);
    const e3d::Handle model = engine.EngineLoadModelFile(e3d::kTop, path, nullptr);
    if (model < 0)
        return;
    if (corner) {
        e3d::Vec3f low;
        engine.EngineGetBounds(model, 0, low);
        *corner = QPointF(low.x, low.y);
    }
    QByteArray header;
    engine.EngineGetSymbolHeader(model, header);
    engine.EngineGetSceneBlockSize(model, 0);
    engine.EngineGetSceneBlockSize(model, kPlanSymbolBlock);
    // Without a walk the loop is skipped, but the loaded model is still deleted below.
    const int walk = engine.EngineOpenSymbolWalk(model);
    int kind = 0;
    QByteArray record;
    for (int r = walk > 0 ? engine.EngineFirstSymbol(walk, kind, record) : e3d::kNotFound; r == e3d::kOk;
         r = engine.EngineNextSymbol(walk, kind, record)) {
        PartOutline outline;
        if (kind != platform::m3d::SymbolLine || !ReadPolylineRecord(record, outline))
            continue;
        outlines.push_back(std::move(outline));
    }
    if (walk > 0)
        engine.EngineCloseSymbolWalk(walk);
    engine.EngineDeleteGroup(model);
}

// The outline is assigned only when the whole record was read, so a failure leaves the caller's as
// it was.
bool ReadPolylineRecord(const QByteArray &record, PartOutline &outline)
{
    if (record.size() < kPolylinePointsAt)
        return false;
    ByteReader in(record, 8);
    const quint32 count = in.u32();
    // Compared in 64 bits, because a large count times 24 would wrap in 32. A record of 112 bytes
    // has room for (112 - 16) / 24 = 4 points.
    if (quint64(count) * kPolylinePointSize > quint64(record.size() - kPolylinePointsAt))
        return false;
    PartOutline read;
    read.flags[0] = quint8(record[0]);
    read.flags[1] = quint8(record[1]);
    ByteReader points(record, kPolylinePointsAt);
    for (quint32 i = 0; i < count; ++i) {
        const std::optional<int> x = platform::numeric::Truncated<int>(points.f64());
        const std::optional<int> y = platform::numeric::Truncated<int>(points.f64());
        // The plan has no use for the third coordinate, but it must be read to reach the next
        // point.
        points.f64();
        // A point that is no number or lies past the plan's integers leaves the outline out.
        if (!x || !y)
            return false;
        read.points.emplace_back(*x, *y);
    }
    outline = std::move(read);
    return true;
}

void WritePartOutlines(ByteWriter &block, const CabinetConfig &config)
{
    // Measured before the loop, as each ReadPartSymbol call puts another model into the scene for
    // a while.
    const SceneBox box = sceneBox(e3d::kTop);
    // Pieces with a free top are written first, the covered ones after them.
    for (const bool freeTop : {true, false}) {
        for (const auto &part : config.placedParts) {
            if ((part->freeTop != 0) != freeTop)
                continue;
            std::vector<PartOutline> outlines;
            QPointF modelCorner;
            ReadPartSymbol(part->modelPath, outlines, &modelCorner);
            // A piece's symbol is measured from its own model's corner; the cabinet's from the
            // scene's lowest corner, where the plan box begins.
            e3d::Vec3f placed;
            WizardEngine().EngineGetBounds(part->objectHandle, 0, placed);
            // With the piece at 1300, its model's corner at 100 and the scene's at 200, the shift
            // is 1000: a point at 100 in the model lands at 1100, which is 1300 - 200.
            const std::optional<int> ox = platform::numeric::Rounded<int>(placed.x - modelCorner.x() - box.low.x);
            const std::optional<int> oy = platform::numeric::Rounded<int>(placed.y - modelCorner.y() - box.low.y);
            if (!ox || !oy)
                continue;
            for (const PartOutline &outline : outlines) {
                // Under another piece its closed rectangles and diagonal lines are hidden.
                if (!freeTop && ((outline.points.size() == 4 && outline.flags[0] != 0)
                                 || (outline.points.size() == 2 && isDiagonalOrPoint(outline))))
                    continue;
                const qsizetype start = block.size();
                WriteLinsHeader(block);
                block.u32(quint32(outline.points.size()));
                for (const QPoint &p : outline.points) {
                    block.f64(double(p.x()) + *ox);
                    block.f64(double(p.y()) + *oy);
                    block.u8(0);
                }
                endRecord(block, start);
            }
        }
    }
}

void WriteWizardSymbol(const CabinetConfig &config)
{
    e3d::IEngine3D &engine = WizardEngine();
    const SceneBox box = sceneBox(e3d::kTop);
    engine.EngineSetSymbolHeader(kCurrentScene, symbolHeader(box));

    // Starts as zeros, so a shorter stored block leaves the rest zero, and a longer one is cut to
    // size.
    QByteArray planBox(kPlanBoxSize, '\0');
    QByteArray stored;
    if (engine.EngineGetSceneBlockSize(kCurrentScene, kPlanBoxBlock) > 0
        && engine.EngineGetSceneBlock(kCurrentScene, kPlanBoxBlock, stored) > 0)
        std::memcpy(planBox.data(), stored.constData(), size_t(std::min<qsizetype>(stored.size(), kPlanBoxSize)));
    // Left and top lie at 4 and 12 and are kept; right and bottom at 20 and 28 are worked out anew
    // from the scene's extent. The bytes are copied with memcpy because these offsets are not
    // aligned for doubles.
    ByteReader sides(planBox, 4);
    const double left = sides.f64();
    const double top = sides.f64();
    const double right = left + (box.high.x - box.low.x);
    const double bottom = top + (box.high.y - box.low.y);
    std::memcpy(planBox.data() + 20, &right, sizeof right);
    std::memcpy(planBox.data() + 28, &bottom, sizeof bottom);
    // A cabinet stands on its whole plan: without a stored solid area its sheet would say 0 ㎡.
    double solidArea = 0;
    std::memcpy(&solidArea, planBox.constData() + kSolidAreaAt, sizeof solidArea);
    // Written this way round, the test also catches a value that is no number. Sides in
    // millimetres give square metres: 2400 by 600 is 1.44.
    if (!(solidArea > 0)) {
        solidArea = (right - left) * (bottom - top) / 1e6;
        std::memcpy(planBox.data() + kSolidAreaAt, &solidArea, sizeof solidArea);
    }
    engine.EngineSetSceneBlock(kCurrentScene, kPlanBoxBlock, planBox);

    ByteWriter symbol;
    symbol.bytes("MSYM");
    symbol.u32(8);
    symbol.u32(3);
    symbol.u32(1);
    const qsizetype start = symbol.size();
    beginRecord(symbol, "SYMB");
    symbol.u32(0);
    symbol.f64(0.0);
    symbol.f64(0.0);
    symbol.f64(double(box.high.x - box.low.x));
    // The plan depth: the scene's second axis (its third is the height).
    symbol.f64(double(box.high.y - box.low.y));
    symbol.zeros(3);
    symbol.u32(6);
    symbol.bytes("symbol");
    // Closed here, so the attributes and outlines follow the SYMB record and do not count in its
    // length.
    endRecord(symbol, start);
    WriteSymbolAttributes(symbol);
    WritePartOutlines(symbol, config);
    engine.EngineSetSceneBlock(kCurrentScene, kPlanSymbolBlock, symbol.data());
}

// The order must match WritePartProperties. Fields the version does not have keep their defaults:
// a version 2 block yields sizeInfo, but not watt or total.
PartProperties ReadPartProperties(const QByteArray &block)
{
    PartProperties p;
    // A block that ends early keeps what was read.
    LoadFromBytes(block, [&p](CArchive &ar) {
        ar >> p.version >> p.first >> p.second;
        for (QString &text : p.texts)
            ar >> text;
        for (double &number : p.numbers)
            ar >> number;
        ar >> p.kind;
        if (p.version > 1)
            ar >> p.sizeInfo;
        if (p.version > 2)
            ar >> p.watt;
        if (p.version > 3)
            ar >> p.total;
    });
    return p;
}

QByteArray WritePartProperties(const PartProperties &p)
{
    ByteWriter w;
    // Fields of later versions than these are not known: such a block is written as version 4.
    const quint32 version = std::min<quint32>(p.version, 4);
    w.u32(version);
    w.u32(p.first);
    w.u32(p.second);
    for (const QString &text : p.texts)
        writeArchiveText(w, text);
    for (double number : p.numbers)
        w.f64(number);
    w.u32(p.kind);
    if (version > 1)
        writeArchiveText(w, p.sizeInfo);
    if (version > 2)
        w.f64(p.watt);
    if (version > 3)
        w.u32(p.total);
    return w.data();
}

// Reads the stored properties first so that the other fields survive; without a stored block they
// are the defaults.
void WritePropertyBlock(const QString &productName)
{
    e3d::IEngine3D &engine = WizardEngine();
    PartProperties properties;
    QByteArray stored;
    if (engine.EngineGetSceneBlockSize(kCurrentScene, kPropertyBlock) > 0
        && engine.EngineGetSceneBlock(kCurrentScene, kPropertyBlock, stored) > 0)
        properties = ReadPartProperties(stored);
    properties.texts[3] = productName;
    engine.EngineSetSceneBlock(kCurrentScene, kPropertyBlock, WritePartProperties(properties));
}

} // namespace carvelle
