/*
 * Builds a catalogue of cabinet pieces and the colours they can take, and writes it as files.
 * Colours go first: each one written is also added to a list, which the configuration text of the
 * pieces then quotes. For each piece the same Piece record feeds the model, the plan symbol, the
 * property and plan box blocks and the configuration text, so their sizes agree. The first failure
 * ends the run with an empty list and a message; files already written stay on disk. The light
 * settings are a separate job, recorded from the wizard's own light setup.
 */
#include "tools/cabinetparts/CabinetCatalogue.h"

#include "tools/sampleparts/ThumbnailRenderer.h"

#include "Wizerd/Carvelle/CabinetScene.h"
#include "Wizerd/Carvelle/CabinetSymbol.h"
#include "Wizerd/Carvelle/WizardEngine.h"
#include "platform/engine3d/ColorMaterialFile.h"
#include "platform/engine3d/RecordingEngine.h"
#include "platform/image/DibPixels.h"
#include "platform/m3d/M3dBuilder.h"
#include "platform/m3d/M3dBytes.h"
#include "platform/m3d/M3dContainer.h"
#include "platform/m3d/M3dSymbol.h"
#include "platform/material/MaterialTableWriter.h"
#include "platform/text/CodePage.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <vector>

namespace {

using platform::m3d::M3dModel;
using platform::m3d::Vec3f;

// One depth for the whole catalogue: the boxes, plan symbol, plan box, property block and WDH line
// all take it from here. Model and symbol use it negated, as y runs from -450 at the back to 0 at
// the front; the other three hold it positive.
constexpr float kDepth = 450.0f;

// Selects the boxes in pieceModel, the front layer's name and the shape that configText offers for
// colouring. A new value needs a branch in each of them.
enum class Front { Door, Drawer, Shelf, Top };

struct Piece
{
    QString name; // the file name without extension
    Front front;
    float width;
    float height;
};

// A colour as the configuration files list it, filled in only after its file has been written.
struct Colour
{
    QString name;
    QString file; // relative to the catalogue folder
};

// The colours: plain colours as colour-material files, woods as texture pictures.
struct PlainColour
{
    const char16_t *name;
    const char *file;
    // In the order QColor takes; the material record needs red and blue swapped first.
    std::uint32_t rgb; // 0xRRGGBB
};
const PlainColour kPlainColours[] = {
    {u"ホワイト", "white.cwc", 0xF4F4F0},
    {u"アイボリー", "ivory.cwc", 0xECE4CC},
    {u"グレー", "grey.cwc", 0x9A9A9A},
    {u"ブラック", "black.cwc", 0x303030},
    {u"ネイビー", "navy.cwc", 0x2C3E66},
};
struct WoodColour
{
    const char16_t *name;
    const char *file;
    QColor light;
    QColor dark;
};
const WoodColour kWoods[] = {
    {u"ナチュラルオーク", "oak.bmp", QColor(214, 176, 120), QColor(180, 138, 84)},
    {u"ウォールナット", "walnut.bmp", QColor(120, 82, 54), QColor(88, 58, 36)},
    {u"メープル", "maple.bmp", QColor(232, 206, 160), QColor(206, 176, 126)},
};

// Two widths of four kinds give eight pieces. The width is part of the name because the name
// becomes the file name: without it the 900 pieces would overwrite the 600 ones.
std::vector<Piece> pieces()
{
    std::vector<Piece> list;
    for (const float width : {600.0f, 900.0f}) {
        const QString w = QString::number(int(width));
        list.push_back({QStringLiteral(u"扉ユニット") + w, Front::Door, width, 700});
        list.push_back({QStringLiteral(u"引出ユニット") + w, Front::Drawer, width, 350});
        list.push_back({QStringLiteral(u"オープン棚") + w, Front::Shelf, width, 700});
        list.push_back({QStringLiteral(u"天板") + w, Front::Top, width, 30});
    }
    return list;
}

// The layers' names: the model's objects of a layer carry its name, and the colour page's tabs show it.
const QString kBodyLayer = QStringLiteral(u"本体");

QString frontLayer(Front front)
{
    switch (front) {
    case Front::Door: return QStringLiteral(u"扉");
    case Front::Drawer: return QStringLiteral(u"引出し");
    case Front::Shelf: return QStringLiteral(u"棚");
    case Front::Top: return QStringLiteral(u"天板");
    }
    // Reached only by a value outside the enumeration; it keeps the function returning a value on
    // each path.
    return {};
}

// The piece stands on the floor with its front at y = 0 and its back at y = -depth.
M3dModel pieceModel(const Piece &p)
{
    // The material names given here come back as SHAPE00 entries in configText, and the layer
    // names as LAYERNAME, so a change to either must be made in both places. Handles have a
    // material of their own that configText doesn't list.
    M3dModel m;
    m.name = platform::text::toAnsi(p.name);
    m.maker = "Korvath";
    m.unitCode = 0;
    const float w = p.width;
    const float h = p.height;
    // A top is a single board with no body: its box hangs directly from the root (-1), and the
    // function ends before any body material or node is added.
    if (p.front == Front::Top) {
        const int board = platform::m3d::addMaterial(m, QStringLiteral("top_board"), 0xD8C8A8);
        platform::m3d::addBox(m, frontLayer(Front::Top), -1, {0, -kDepth, 0}, {w, 0, h}, board);
        return m;
    }
    const int side = platform::m3d::addMaterial(m, QStringLiteral("body_side"), 0xE8E4DA);
    const int body = platform::m3d::addNode(m, kBodyLayer, -1, {});
    // Board thickness of the body. The inner boards run from t to w - t, between the two sides: 18
    // to 582 for a width of 600.
    const float t = 18.0f;
    platform::m3d::addBox(m, kBodyLayer, body, {0, -kDepth, 0}, {t, 0, h}, side);
    platform::m3d::addBox(m, kBodyLayer, body, {w - t, -kDepth, 0}, {w, 0, h}, side);
    platform::m3d::addBox(m, kBodyLayer, body, {t, -kDepth, 0}, {w - t, -kDepth + t, h}, side);
    platform::m3d::addBox(m, kBodyLayer, body, {t, -kDepth, 0}, {w - t, 0, t}, side);
    platform::m3d::addBox(m, kBodyLayer, body, {t, -kDepth, h - t}, {w - t, 0, h}, side);
    switch (p.front) {
    case Front::Door: {
        const int face = platform::m3d::addMaterial(m, QStringLiteral("door_face"), 0xF0ECE2);
        const int handle = platform::m3d::addMaterial(m, QStringLiteral("door_handle"), 0x808080);
        const int door = platform::m3d::addNode(m, frontLayer(Front::Door), -1, {});
        // The face lies in front of the body, from y = 0 to 18, and stays 2 short of the body's
        // edge all round: a 600 x 700 door spans 2 to 598 across and 2 to 698 up.
        platform::m3d::addBox(m, frontLayer(Front::Door), door, {2, 0, 2}, {w - 2, 18, h - 2}, face);
        // The handle starts at y = 18, where the face ends. On a 600 x 700 door it covers x 540 to
        // 555 and z 290 to 410, near the right edge at mid-height.
        platform::m3d::addBox(m, frontLayer(Front::Door), door, {w - 60, 18, h / 2 - 60}, {w - 45, 40, h / 2 + 60}, handle);
        break;
    }
    case Front::Drawer: {
        const int face = platform::m3d::addMaterial(m, QStringLiteral("drawer_face"), 0xF0ECE2);
        const int handle = platform::m3d::addMaterial(m, QStringLiteral("drawer_handle"), 0x808080);
        const int drawer = platform::m3d::addNode(m, frontLayer(Front::Drawer), -1, {});
        platform::m3d::addBox(m, frontLayer(Front::Drawer), drawer, {2, 0, 2}, {w - 2, 18, h - 2}, face);
        // Centred both ways: on a 600 x 350 drawer x runs from 220 to 380 and z from 167 to 183.
        platform::m3d::addBox(m, frontLayer(Front::Drawer), drawer, {w / 2 - 80, 18, h / 2 - 8}, {w / 2 + 80, 40, h / 2 + 8},
                              handle);
        break;
    }
    case Front::Shelf: {
        const int board = platform::m3d::addMaterial(m, QStringLiteral("shelf_board"), 0xE0D4BC);
        const int shelf = platform::m3d::addNode(m, frontLayer(Front::Shelf), -1, {});
        // The shelf begins where the back board ends (y = -432) and stops 20 behind the front. At
        // a height of 700 it takes z 341 to 359, the same 18 as the other boards.
        platform::m3d::addBox(m, frontLayer(Front::Shelf), shelf, {t, -kDepth + t, h / 2 - 9}, {w - t, -20, h / 2 + 9}, board);
        break;
    }
    // Tops have already returned above; the case only completes the switch.
    case Front::Top:
        break;
    }
    return m;
}

// The plan symbol: the outline of the piece, a line along the front, and a door's
// swing as a diagonal; seen from above, x to the right and y back.
std::vector<platform::m3d::SymbolDef> planSymbol(const Piece &p)
{
    using platform::m3d::symbolLine;
    const double w = p.width;
    std::vector<platform::m3d::SymbolDef> defs = {
        symbolLine({{0, -kDepth}, {w, -kDepth}, {w, 0}, {0, 0}}, true, false),
        symbolLine({{0, -20}, {w, -20}}, false, false)};
    if (p.front == Front::Door)
        defs.push_back(symbolLine({{0, 0}, {w, -kDepth}}, false, false));
    return defs;
}

QByteArray blockOf(const carvelle::PartProperties &properties) { return carvelle::WritePartProperties(properties); }

// A zero 32-bit word, then eight doubles: the origin corner, the width and depth as positive
// numbers, and four zeros. The order of the values is the layout, so they can't be rearranged.
QByteArray planBoxBlock(const Piece &p)
{
    platform::m3d::ByteWriter w;
    w.u32(0);
    for (double v : {0.0, 0.0, double(p.width), double(kDepth), 0.0, 0.0, 0.0, 0.0})
        w.f64(v);
    return w.data();
}

// Sections come in order: the general one, one per layer, then one colour category per layer.
// Lines end in CR LF, the last one included. A 600 door unit gets LAYERNUM=2 and WDH=600,450,700.
QString configText(const Piece &p, const std::vector<Colour> &colours)
{
    QStringList lines;
    const bool top = p.front == Front::Top;
    const QString front = frontLayer(p.front);
    // Both counts must equal the length of the layers list below: one for a top, two for a piece
    // with a body.
    lines << QStringLiteral("[FURNITURECONFIG]") << QStringLiteral("LAYERNUM=%1").arg(top ? 1 : 2)
          << QStringLiteral("COLORCATEGORYNUM=%1").arg(top ? 1 : 2)
          << QStringLiteral("WDH=%1,%2,%3").arg(int(p.width)).arg(int(kDepth)).arg(int(p.height));
    QStringList layers = top ? QStringList{front} : QStringList{kBodyLayer, front};
    for (int i = 0; i < layers.size(); ++i)
        lines << QStringLiteral("[LAYER%1]").arg(i, 2, 10, QChar(u'0')) << QStringLiteral("LAYERNAME=") + layers[i];
    const QString frontShape = p.front == Front::Door     ? QStringLiteral("door_face")
                               : p.front == Front::Drawer ? QStringLiteral("drawer_face")
                               : p.front == Front::Shelf  ? QStringLiteral("shelf_board")
                                                          : QStringLiteral("top_board");
    // Runs parallel to layers: entry c is the shape coloured under layer c, so both lists need the
    // same length and order.
    const QStringList shapes = top ? QStringList{frontShape} : QStringList{QStringLiteral("body_side"), frontShape};
    for (int c = 0; c < layers.size(); ++c) {
        lines << QStringLiteral("[COLORCATEGORY%1]").arg(c, 2, 10, QChar(u'0')) << QStringLiteral("LAYERNAME=") + layers[c]
              << QStringLiteral("SHAPENUM=1") << QStringLiteral("SHAPE00=") + shapes[c]
              << QStringLiteral("COLORNUM=%1").arg(colours.size());
        for (std::size_t k = 0; k < colours.size(); ++k) {
            // Padded to two digits: the eight colours become COLOR00 to COLOR07, plain ones first
            // and woods after, as the caller collected them.
            const QString key = QStringLiteral("COLOR%1").arg(int(k), 2, 10, QChar(u'0'));
            lines << key + QStringLiteral("_NAME=") + colours[k].name
                  << key + QStringLiteral("_TEXFILEPATH=") + colours[k].file;
        }
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QImage woodPicture(const WoodColour &wood)
{
    QImage image(128, 128, QImage::Format_RGB888);
    QPainter painter(&image);
    painter.fillRect(image.rect(), wood.light);
    painter.setPen(QPen(wood.dark, 2));
    // Twelve grain lines, at y = 6, 17, 28 and so on to 127. The remainder tilts them in turn by
    // -1, +1 and 0 pixels, so they don't look ruled.
    for (int y = 6; y < 128; y += 11)
        painter.drawLine(0, y, 127, y + (y % 3) - 1);
    return image;
}

// Makes the missing parent folders first, so callers needn't prepare the Color subfolder. On
// failure the path is put before the reason.
bool writeFile(const QString &path, const QByteArray &bytes, QString &error)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !platform::m3d::saveFileSafely(path, bytes, &error)) {
        error = path + QStringLiteral(": ") + error;
        return false;
    }
    return true;
}

} // namespace

QStringList writeCabinetCatalogue(const QString &folderPath, QString &error)
{
    const QDir folder(folderPath);
    QStringList written;
    std::vector<Colour> colours;
    for (const PlainColour &c : kPlainColours) {
        QImage preview(64, 64, QImage::Format_RGB888);
        preview.fill(QColor::fromRgb(c.rgb));
        platform::engine3d::ColorMaterial material;
        // Swaps red and blue and leaves green in place: navy 0x2C3E66 becomes 0x663E2C. The
        // preview above uses the unswapped value.
        const std::uint32_t bgr = ((c.rgb & 0xFF) << 16) | (c.rgb & 0xFF00) | ((c.rgb >> 16) & 0xFF);
        material.record = platform::engine3d::MaterialRecord::fromRgb(bgr);
        material.name = c.file;
        const QString file = QStringLiteral("Color/") + QLatin1String(c.file);
        if (!writeFile(folder.filePath(file),
                       platform::engine3d::composeColorMaterial(platform::image::ImageToBmp(preview), material), error))
            return {};
        // The configuration files get the path with a backslash, while the written list and the
        // disk path use a forward slash.
        colours.push_back({QString::fromUtf16(c.name), QStringLiteral("Color\\") + QLatin1String(c.file)});
        written << file;
    }
    for (const WoodColour &wood : kWoods) {
        // Tiles of 300 mm with a faint sheen, in the material table every reader shares.
        platform::material::MaterialTableHeader header;
        header.tiling = platform::material::kTiledAttachMode;
        header.width = 300.0;
        header.height = 300.0;
        const platform::material::ReflectionRecord sheen{1, 20, 0.3f, 2.0f};
        const QString file = QStringLiteral("Color/") + QLatin1String(wood.file);
        const QByteArray picture = platform::material::WriteMaterialTable(
            platform::image::ImageToBmp(woodPicture(wood)), header, {{QStringLiteral(u"反射方法"), sheen.ToRecord()}});
        if (picture.isEmpty()) {
            error = file + QStringLiteral(": the picture is no BMP file of its declared size");
            return {};
        }
        if (!writeFile(folder.filePath(file), picture, error))
            return {};
        colours.push_back({QString::fromUtf16(wood.name), QStringLiteral("Color\\") + QLatin1String(wood.file)});
        written << file;
    }
    // Runs after both colour loops, since configText needs the complete colour list.
    for (const Piece &p : pieces()) {
        M3dModel model = pieceModel(p);
        // Set before the model is rendered and written below, so that the file carries the symbol.
        model.symbols = planSymbol(p);
        carvelle::PartProperties properties;
        properties.texts[0] = QStringLiteral(u"収納");
        properties.texts[2] = QStringLiteral("Korvath");
        properties.texts[3] = p.name;
        properties.numbers[0] = p.width;
        properties.numbers[1] = kDepth;
        properties.numbers[2] = p.height;
        const platform::m3d::BlockMap blocks = {{{-1, carvelle::kPropertyBlock}, blockOf(properties)},
                                                {{-1, carvelle::kPlanBoxBlock}, planBoxBlock(p)}};
        const QByteArray bytes =
            platform::m3d::writeModelFile(model, thumbnailBmp(renderThumbnail(model, {117, 67})), blocks);
        const QString modelFile = p.name + QStringLiteral(".m3d");
        const QString dataFile = p.name + QStringLiteral(".dat");
        // The configuration is converted to the ANSI code page, and is written only if the model
        // file succeeded.
        if (!writeFile(folder.filePath(modelFile), bytes, error)
            || !writeFile(folder.filePath(dataFile), platform::text::toAnsi(configText(p, colours)), error))
            return {};
        written << modelFile << dataFile;
    }
    return written;
}

// Lets the wizard set up its lights on a recording engine instead of a drawing one, then has that
// engine write them out.
bool writeWizardLightSettings(const QString &path, QString &error)
{
    platform::engine3d::RecordingEngine engine;
    carvelle::SetWizardEngine(&engine);
    carvelle::SetupWizardLights();
    // The engine is a local object, so the wizard must let go of it before either return.
    // Afterwards the wizard has no engine, whatever was set before the call.
    carvelle::SetWizardEngine(nullptr);
    if (engine.EngineWriteLightFile(path) != platform::engine3d::kOk) {
        error = path;
        return false;
    }
    return true;
}
