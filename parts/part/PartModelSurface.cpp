#include "parts/part/PartModelSurface.h"

#include "parts/master/skPartMaster.h"
#include "parts/part/PartServices.h"
#include "parts/part/skPart.h"

#include "core/geometry/skMatrix2D.h"
#include "platform/m3d/M3dModel.h"
#include "platform/m3d/ModelUnits.h"

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

using platform::m3d::Vec3f;

// A model's faces as the model places them, and its bounds.
struct Faces
{
    QByteArray bytes; // held, so that no other model takes the same storage while it is cached
    platform::m3d::Box3f bounds;
    double unit = 1.0;
    std::vector<std::array<Vec3f, 3>> triangles;
};

// The faces of the last models asked: a support query asks the same few models again and again.
constexpr std::size_t kCachedModels = 8;

std::shared_ptr<const Faces> FacesOf(const QByteArray& bytes)
{
    static std::vector<std::shared_ptr<const Faces>> cache;
    for (const auto& faces : cache)
        if (faces->bytes.constData() == bytes.constData() && faces->bytes.size() == bytes.size())
            return faces;
    auto faces = std::make_shared<Faces>();
    faces->bytes = bytes;
    platform::m3d::M3dModel model;
    const bool withThumbnail = bytes.startsWith("BM");
    const auto error = withThumbnail ? platform::m3d::readModelFile(bytes, model) : platform::m3d::readModelData(bytes, model);
    if (error == platform::m3d::M3dError::None) {
        faces->bounds = model.bounds();
        faces->unit = ModelUnitFactor(model.unitCode);
        for (std::size_t n = 0; n < model.nodes.size(); ++n) {
            const platform::m3d::Matrix4 world = model.worldTransform(int(n));
            for (const int index : model.nodes[n].meshes) {
                if (index < 0 || std::size_t(index) >= model.meshes.size())
                    continue;
                const platform::m3d::Mesh& mesh = model.meshes[std::size_t(index)];
                for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
                    faces->triangles.push_back({platform::m3d::transformPoint(world, mesh.positions[mesh.indices[i]]),
                                                platform::m3d::transformPoint(world, mesh.positions[mesh.indices[i + 1]]),
                                                platform::m3d::transformPoint(world, mesh.positions[mesh.indices[i + 2]])});
            }
        }
    }
    cache.insert(cache.begin(), faces);
    if (cache.size() > kCachedModels)
        cache.pop_back();
    return faces;
}

// The highest face over (x, y); none when no face covers the point. Faces standing upright
// cover nothing: the faces they meet hold their top.
std::optional<double> TopAt(const Faces& faces, double x, double y)
{
    constexpr double kEdge = 1e-9;
    std::optional<double> top;
    for (const auto& [a, b, c] : faces.triangles) {
        const double d = (double(b.y) - c.y) * (double(a.x) - c.x) + (double(c.x) - b.x) * (double(a.y) - c.y);
        if (std::fabs(d) < 1e-12)
            continue;
        const double u = ((double(b.y) - c.y) * (x - c.x) + (double(c.x) - b.x) * (y - c.y)) / d;
        const double v = ((double(c.y) - a.y) * (x - c.x) + (double(a.x) - c.x) * (y - c.y)) / d;
        const double w = 1.0 - u - v;
        if (u < -kEdge || v < -kEdge || w < -kEdge)
            continue;
        const double z = u * a.z + v * b.z + w * c.z;
        if (!top || z > *top)
            top = z;
    }
    return top;
}

} // namespace

namespace PartModelSurface {

bool HeightAt(const skPart& part, const skPoint& point, double& height)
{
    const skPartMaster* master = part.GetMaster();
    if (!master || master->ModelBytes.isEmpty())
        return false;
    const std::shared_ptr<const Faces> faces = FacesOf(master->ModelBytes);
    if (faces->triangles.empty() || faces->bounds.isEmpty())
        return false;
    // The plan point in the master's own plan, then in the model: the model's bounds cover the
    // master's solid area, as the 3D window stretches them.
    skMatrix2D inverse;
    if (!skMatrix2D::GetInverse(part.PlacementTransform(), inverse))
        return false;
    skPoint local;
    inverse.TransformPoint(local, point);
    const skRect area = master->GetSolidAreaBounds();
    const double width = area.x2 - area.x1, depth = area.y2 - area.y1;
    const platform::m3d::Box3f& box = faces->bounds;
    const double xe = double(box.max.x) - box.min.x, ye = double(box.max.y) - box.min.y;
    const double ze = double(box.max.z) - box.min.z;
    if (width <= 0.0 || depth <= 0.0 || xe <= 0.0 || ye <= 0.0)
        return false;
    const double x = box.min.x + (local.x - area.x1) * xe / width;
    const double y = box.min.y + (local.y - area.y1) * ye / depth;
    const std::optional<double> top = TopAt(*faces, x, y);
    if (!top)
        return false;
    // Upwards the model spans the part's height; without one it keeps its own size.
    const double partHeight = part.GetHeight();
    const double scale = partHeight != 0.0 && ze > 0.0 ? partHeight / ze : faces->unit;
    height = part.m_bottomHeight + (*top - box.min.z) * scale;
    return true;
}

void Install() { SetPartSurfaceProbe(&HeightAt); }

} // namespace PartModelSurface
