/*
 * Turns a model into a small picture without a graphics device. Each node's meshes are brought
 * into world space, triangles facing away are dropped, and the rest are projected in parallel,
 * given one colour each and fitted to the picture by their common extent. A depth value for each
 * pixel then decides which triangle shows, so drawing order matters only where depths are equal.
 * The finished picture can be packed into BMP bytes.
 */
#include "tools/sampleparts/ThumbnailRenderer.h"

#include "platform/m3d/M3dBitmap.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

using namespace platform::m3d;

namespace {

// A projected triangle in view units, y up; depth[i] belongs to screen[i], and a larger depth is
// farther from the viewer.
struct Triangle
{
    QPolygonF screen;
    double depth[3];
    QColor color;
};

Vec3f sub(const Vec3f& a, const Vec3f& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec3f cross(const Vec3f& a, const Vec3f& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double dot(const Vec3f& a, const Vec3f& b)
{
    return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}

// A zero vector comes back unchanged instead of dividing by zero, so a triangle without area gets
// a zero normal.
Vec3f normalized(const Vec3f& v)
{
    const double l = std::sqrt(dot(v, v));
    return l > 0 ? Vec3f{float(v.x / l), float(v.y / l), float(v.z / l)} : v;
}

// The camera: turned 30 degrees about the vertical axis, looking 30 degrees down.
struct View
{
    double ca = std::cos(std::numbers::pi / 6), sa = std::sin(std::numbers::pi / 6);
    double ce = std::cos(std::numbers::pi / 6), se = std::sin(std::numbers::pi / 6);

    Vec3f turned(const Vec3f& p) const { return {float(ca * p.x + sa * p.y), float(-sa * p.x + ca * p.y), p.z}; }
    QPointF screen(const Vec3f& p) const
    {
        const Vec3f t = turned(p);
        // Height on screen mixes distance and height: a step of 1 away from the viewer rises by se
        // = 0.5, a step of 1 upwards by ce = 0.866.
        return {t.x, t.y * se + t.z * ce};
    }
    double depth(const Vec3f& p) const
    {
        const Vec3f t = turned(p);
        return t.y * ce - t.z * se;
    }
    // The direction in which depth() grows fastest, in world axes. It must change together with
    // turned() and depth(), or the wrong faces are dropped.
    Vec3f forward() const { return {float(-sa * ce), float(ca * ce), float(-se)}; }
};

QColor shade(const Material* material, const Vec3f& normal)
{
    static const Vec3f light = normalized({-0.4f, -0.7f, 0.8f});
    const ColorRecord record = material ? material->record : ColorRecord{};
    const float* c = record.color;
    // Brightness runs from 0.35 for faces turned from the light to 1.0 for faces square to it. A
    // channel of 0.5 at 0.35 gives int(44.625 + 0.5) = 45.
    const double k = 0.35 + 0.65 * std::max(0.0, dot(normal, light));
    auto channel = [k](float v) { return std::clamp(int(v * k * 255.0 + 0.5), 0, 255); };
    return QColor(channel(c[0]), channel(c[1]), channel(c[2]));
}

std::vector<Triangle> visibleTriangles(const M3dModel& model, const View& view)
{
    std::vector<Triangle> out;
    for (size_t n = 0; n < model.nodes.size(); ++n) {
        const Matrix4 world = model.worldTransform(int(n));
        for (int meshIndex : model.nodes[n].meshes) {
            const Mesh& mesh = model.meshes[size_t(meshIndex)];
            const Material* material =
                mesh.material >= 0 ? &model.materials[size_t(mesh.material)] : nullptr;
            // Written as i + 2 < size so that an empty list cannot wrap below zero; one or two
            // left-over indices are ignored.
            for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                Vec3f p[3];
                for (int k = 0; k < 3; ++k)
                    p[k] = transformPoint(world, mesh.positions[mesh.indices[i + size_t(k)]]);
                const Vec3f normal = normalized(cross(sub(p[1], p[0]), sub(p[2], p[0])));
                // The normal follows the vertex order, so front faces must run counter-clockwise
                // seen from outside. Zero normals give 0 and are dropped here too.
                if (dot(normal, view.forward()) >= 0)
                    continue; // facing away
                out.push_back({QPolygonF{view.screen(p[0]), view.screen(p[1]), view.screen(p[2])},
                               {view.depth(p[0]), view.depth(p[1]), view.depth(p[2])},
                               shade(material, normal)});
            }
        }
    }
    return out;
}

// Fills one triangle into the picture where it is nearer than what is there (depth buffer).
void rasterize(const Triangle& t, QImage& image, std::vector<double>& depth, const QTransform& toImage)
{
    const QPolygonF p = toImage.map(t.screen);
    // Twice the signed area. Its sign depends on the winding, which the flipped y axis reverses;
    // dividing the edge values by it makes the weights positive inside either way.
    const double area = (p[1].x() - p[0].x()) * (p[2].y() - p[0].y()) - (p[2].x() - p[0].x()) * (p[1].y() - p[0].y());
    if (std::abs(area) < 1e-12)
        return;
    // Clipping to the picture keeps scanLine and the depth index in range.
    const QRect box = p.boundingRect().toAlignedRect().intersected(image.rect());
    const QRgb color = t.color.rgb();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = box.left(); x <= box.right(); ++x) {
            const QPointF c(x + 0.5, y + 0.5);
            auto edge = [&c](const QPointF& a, const QPointF& b) {
                return (b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y());
            };
            // Each weight belongs to the vertex opposite its edge, and the three sum to 1. A
            // negative one puts the pixel's centre outside.
            const double w0 = edge(p[1], p[2]) / area, w1 = edge(p[2], p[0]) / area, w2 = edge(p[0], p[1]) / area;
            if (w0 < 0 || w1 < 0 || w2 < 0)
                continue;
            // Plain linear mixing is exact here because the projection is parallel, with no
            // perspective to correct.
            const double d = w0 * t.depth[0] + w1 * t.depth[1] + w2 * t.depth[2];
            double& stored = depth[size_t(y) * size_t(image.width()) + size_t(x)];
            if (d < stored) {
                stored = d;
                line[x] = color;
            }
        }
    }
}

} // namespace

QImage renderThumbnail(const M3dModel& model, QSize size)
{
    // Drawn at four times the size and scaled down, which smooths the edges.
    constexpr int kOversample = 4;
    const QSize big = size * kOversample;
    QImage image(big, QImage::Format_RGB32);
    image.fill(Qt::white);
    const std::vector<Triangle> triangles = visibleTriangles(model, View{});
    if (triangles.empty())
        return image.scaled(size);
    QRectF extent = triangles.front().screen.boundingRect();
    for (const Triangle& t : triangles)
        extent = extent.united(t.screen.boundingRect());
    // Four pixels of the final picture on each side. At 96 x 96 the big picture is 384 wide,
    // leaving 384 - 2 * 16 = 352 for the model.
    const double margin = 4.0 * kOversample;
    const double scale = std::min((big.width() - 2 * margin) / std::max(extent.width(), 1e-9),
                                  (big.height() - 2 * margin) / std::max(extent.height(), 1e-9));
    // Model up is up on screen; the picture's rows run down.
    QTransform toImage;
    // QTransform applies the last call first: the extent's centre goes to the origin, is scaled
    // and flipped, then moves to the picture's middle.
    toImage.translate(big.width() / 2.0, big.height() / 2.0);
    toImage.scale(scale, -scale);
    toImage.translate(-extent.center().x(), -extent.center().y());
    std::vector<double> depth(size_t(big.width()) * size_t(big.height()), std::numeric_limits<double>::infinity());
    for (const Triangle& t : triangles)
        rasterize(t, image, depth, toImage);
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QByteArray thumbnailBmp(const QImage& image)
{
    // RGB32 makes each pixel one 32-bit value, whatever format came in. Rows are copied singly,
    // top row first, so no scan-line padding gets into the array.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::vector<std::uint32_t> pixels;
    pixels.reserve(size_t(rgb.width()) * size_t(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        pixels.insert(pixels.end(), line, line + rgb.width());
    }
    return makeBmp(rgb.width(), rgb.height(), pixels);
}
