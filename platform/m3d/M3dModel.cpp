#include "platform/m3d/M3dModel.h"

#include "platform/m3d/M3dBitmap.h"
#include "platform/m3d/M3dBytes.h"
#include "platform/m3d/M3dSymbol.h"

#include <algorithm>
#include <cmath>

// Model section layout: a sequence of chunks, each a 4-byte ASCII tag, a u32 payload length
// and the payload. Readers skip chunks whose tag they do not know. Texts marked "narrow" are
// bytes in the ANSI code page; names are UTF-8. A "str" is a u32 byte count and the bytes.
//
//   NAME  narrow model name               ATTR  narrow attribute text
//   MAKR  narrow maker                    UNIT  u8 unit code
//   TEXR  str name, str format, u32 n, n picture bytes            (one per texture, in order)
//   MATL  str name, 68-byte colour record, i32 texture            (one per material)
//   MESH  i32 material, u32 vertex count v, u32 flags (1 normals, 2 texture coordinates,
//         4 colours), u32 index count i; v positions (3 f32), [v normals (3 f32)],
//         [v texture coordinates (2 f32)], [v colours (4 f32 RGBA)], i u32 indexes
//   NODE  str name, i32 parent, 16 f32 transform (column-major), u32 n, n i32 mesh indexes
//   SYMD  i32 kind, the record bytes (the rest of the chunk)       (one per symbol definition;
//         the record must hold what its kind's layout reads)
//   VIEW  camera                                                   (one per stored view)
//   WALK  u32 n, n keys of camera and f64 span                     (one per walk path)
//         where a camera is str narrow name, eye (3 f32), direction (3 f32), view angle,
//         twist and distance (f32); every value finite, spans not negative
//
// Every count is checked against the chunk's length before anything is allocated; indexes
// between chunks (a node's meshes, a mesh's material, a material's texture, a node's parent)
// are checked once the whole section is read.

namespace platform::m3d {

namespace {

constexpr quint32 HasNormals = 1, HasTexCoords = 2, HasColors = 4;

constexpr quint32 tag(const char (&t)[5])
{
    return quint32(quint8(t[0])) | quint32(quint8(t[1])) << 8 | quint32(quint8(t[2])) << 16
        | quint32(quint8(t[3])) << 24;
}

void writeStr(ByteWriter& w, const QByteArray& s)
{
    w.u32(quint32(s.size()));
    w.bytes(s);
}

QByteArray readStr(ByteReader& r)
{
    return r.bytes(r.u32());
}

void writeChunk(ByteWriter& out, quint32 t, const QByteArray& payload)
{
    out.u32(t);
    out.u32(quint32(payload.size()));
    out.bytes(payload);
}

QByteArray materialPayload(const Material& m)
{
    ByteWriter w;
    writeStr(w, m.name.toUtf8());
    for (const float* v : {m.record.first, m.record.color, m.record.third, m.record.fourth})
        for (int i = 0; i < 3; ++i)
            w.f32(v[i]);
    for (float s : m.record.scalars)
        w.f32(s);
    w.i32(m.record.flags);
    w.i32(m.texture);
    return w.data();
}

QByteArray meshPayload(const Mesh& m)
{
    ByteWriter w;
    const size_t v = m.positions.size();
    const quint32 flags = (m.normals.size() == v && v ? HasNormals : 0)
        | (m.texCoords.size() == v && v ? HasTexCoords : 0) | (m.colors.size() == v && v ? HasColors : 0);
    w.i32(m.material);
    w.u32(quint32(v));
    w.u32(flags);
    w.u32(quint32(m.indices.size()));
    for (const Vec3f& p : m.positions) {
        w.f32(p.x);
        w.f32(p.y);
        w.f32(p.z);
    }
    if (flags & HasNormals)
        for (const Vec3f& n : m.normals) {
            w.f32(n.x);
            w.f32(n.y);
            w.f32(n.z);
        }
    if (flags & HasTexCoords)
        for (const Vec2f& t : m.texCoords) {
            w.f32(t.x);
            w.f32(t.y);
        }
    if (flags & HasColors)
        for (const Rgba& c : m.colors) {
            w.f32(c.r);
            w.f32(c.g);
            w.f32(c.b);
            w.f32(c.a);
        }
    for (quint32 i : m.indices)
        w.u32(i);
    return w.data();
}

QByteArray nodePayload(const Node& n)
{
    ByteWriter w;
    writeStr(w, n.name.toUtf8());
    w.i32(n.parent);
    for (float f : n.transform)
        w.f32(f);
    w.u32(quint32(n.meshes.size()));
    for (int m : n.meshes)
        w.i32(m);
    return w.data();
}

void writeCamera(ByteWriter& w, const SceneCamera& c)
{
    writeStr(w, c.name);
    for (float f : {c.eye.x, c.eye.y, c.eye.z, c.direction.x, c.direction.y, c.direction.z, c.viewAngle, c.twist,
                    c.distance})
        w.f32(f);
}

bool readCamera(ByteReader& r, SceneCamera& c)
{
    c.name = readStr(r);
    for (float* f : {&c.eye.x, &c.eye.y, &c.eye.z, &c.direction.x, &c.direction.y, &c.direction.z, &c.viewAngle,
                     &c.twist, &c.distance}) {
        *f = r.f32();
        if (!std::isfinite(*f))
            return false;
    }
    return r.ok();
}

bool readWalkPath(ByteReader& r, std::vector<WalkPathKey>& keys)
{
    constexpr quint64 kSmallestKey = 4 + 9 * 4 + 8; // an empty name
    const quint32 n = r.u32();
    if (!r.ok() || quint64(n) * kSmallestKey > quint64(r.remaining()))
        return false;
    keys.resize(n);
    for (WalkPathKey& key : keys) {
        if (!readCamera(r, key.camera))
            return false;
        key.span = r.f64();
        if (!std::isfinite(key.span) || key.span < 0)
            return false;
    }
    return r.ok() && r.remaining() == 0;
}

bool readMaterial(ByteReader& r, Material& m)
{
    m.name = QString::fromUtf8(readStr(r));
    for (float* v : {m.record.first, m.record.color, m.record.third, m.record.fourth})
        for (int i = 0; i < 3; ++i)
            v[i] = r.f32();
    for (float& s : m.record.scalars)
        s = r.f32();
    m.record.flags = r.i32();
    m.texture = r.i32();
    return r.ok();
}

bool readMesh(ByteReader& r, Mesh& m)
{
    m.material = r.i32();
    const quint32 v = r.u32();
    const quint32 flags = r.u32();
    const quint32 ni = r.u32();
    const quint64 perVertex = 12 + (flags & HasNormals ? 12 : 0) + (flags & HasTexCoords ? 8 : 0)
        + (flags & HasColors ? 16 : 0);
    // Both counts are checked against what the chunk holds before anything is allocated.
    if (!r.ok() || quint64(v) * perVertex + quint64(ni) * 4 != quint64(r.remaining()) || ni % 3)
        return false;
    auto vec3 = [&r](std::vector<Vec3f>& out, quint32 n) {
        out.resize(n);
        for (Vec3f& p : out)
            p = {r.f32(), r.f32(), r.f32()};
    };
    vec3(m.positions, v);
    if (flags & HasNormals)
        vec3(m.normals, v);
    if (flags & HasTexCoords) {
        m.texCoords.resize(v);
        for (Vec2f& t : m.texCoords)
            t = {r.f32(), r.f32()};
    }
    if (flags & HasColors) {
        m.colors.resize(v);
        // A colour's shares run from 0 to 1; one that is no number reads as 0.
        const auto share = [&r] {
            const float f = r.f32();
            return f > 0.0f ? std::min(f, 1.0f) : 0.0f;
        };
        for (Rgba& c : m.colors)
            c = {share(), share(), share(), share()};
    }
    m.indices.resize(ni);
    for (quint32& i : m.indices) {
        i = r.u32();
        if (i >= v)
            return false;
    }
    return r.ok();
}

bool readNode(ByteReader& r, Node& n)
{
    n.name = QString::fromUtf8(readStr(r));
    n.parent = r.i32();
    for (float& f : n.transform)
        f = r.f32();
    const quint32 count = r.u32();
    if (!r.ok() || quint64(count) * 4 != quint64(r.remaining()))
        return false;
    n.meshes.resize(count);
    for (int& m : n.meshes)
        m = r.i32();
    return r.ok();
}

// Cross references, checked once every chunk is read.
bool consistent(const M3dModel& m)
{
    const auto within = [](int i, size_t n, bool noneAllowed) {
        return (noneAllowed && i == -1) || (i >= 0 && size_t(i) < n);
    };
    for (const Material& mat : m.materials)
        if (!within(mat.texture, m.textures.size(), true))
            return false;
    for (const Mesh& mesh : m.meshes)
        if (!within(mesh.material, m.materials.size(), true))
            return false;
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        const Node& n = m.nodes[i];
        if (n.parent != -1 && (n.parent < 0 || size_t(n.parent) >= i))
            return false;
        for (int mesh : n.meshes)
            if (!within(mesh, m.meshes.size(), false))
                return false;
    }
    return true;
}

} // namespace

void Box3f::add(const Vec3f& p)
{
    if (isEmpty()) {
        min = max = p;
        return;
    }
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

Matrix4 multiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 out{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[k * 4 + r] * b[c * 4 + k];
            out[c * 4 + r] = s;
        }
    return out;
}

Vec3f transformPoint(const Matrix4& m, const Vec3f& p)
{
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Matrix4 M3dModel::worldTransform(int node) const
{
    Matrix4 m = identityMatrix();
    // Parents always precede their children, so this walk ends.
    for (int n = node; n >= 0 && size_t(n) < nodes.size(); n = nodes[size_t(n)].parent)
        m = multiply(nodes[size_t(n)].transform, m);
    return m;
}

Box3f M3dModel::nodeBounds(int node) const
{
    Box3f box;
    if (node < 0 || size_t(node) >= nodes.size())
        return box;
    const Matrix4 world = worldTransform(node);
    for (int mesh : nodes[size_t(node)].meshes)
        if (mesh >= 0 && size_t(mesh) < meshes.size())
            for (const Vec3f& p : meshes[size_t(mesh)].positions)
                box.add(transformPoint(world, p));
    return box;
}

Box3f M3dModel::bounds() const
{
    Box3f box;
    for (size_t n = 0; n < nodes.size(); ++n) {
        const Box3f b = nodeBounds(int(n));
        if (!b.isEmpty()) {
            box.add(b.min);
            box.add(b.max);
        }
    }
    return box;
}

QByteArray writeM3dModel(const M3dModel& model)
{
    ByteWriter w;
    writeChunk(w, tag("NAME"), model.name);
    writeChunk(w, tag("ATTR"), model.attribute);
    writeChunk(w, tag("MAKR"), model.maker);
    writeChunk(w, tag("UNIT"), QByteArray(1, char(model.unitCode)));
    for (const Texture& t : model.textures) {
        ByteWriter p;
        writeStr(p, t.name.toUtf8());
        writeStr(p, t.format);
        writeStr(p, t.picture);
        writeChunk(w, tag("TEXR"), p.data());
    }
    for (const Material& m : model.materials)
        writeChunk(w, tag("MATL"), materialPayload(m));
    for (const Mesh& m : model.meshes)
        writeChunk(w, tag("MESH"), meshPayload(m));
    for (const Node& n : model.nodes)
        writeChunk(w, tag("NODE"), nodePayload(n));
    for (const SymbolDef& s : model.symbols) {
        ByteWriter p;
        p.i32(s.kind);
        p.bytes(s.record);
        writeChunk(w, tag("SYMD"), p.data());
    }
    for (const SceneCamera& v : model.views) {
        ByteWriter p;
        writeCamera(p, v);
        writeChunk(w, tag("VIEW"), p.data());
    }
    for (const auto& path : model.walkPaths) {
        ByteWriter p;
        p.u32(quint32(path.size()));
        for (const WalkPathKey& key : path) {
            writeCamera(p, key.camera);
            p.f64(key.span);
        }
        writeChunk(w, tag("WALK"), p.data());
    }
    return w.data();
}

M3dError readM3dModel(const QByteArray& section, M3dModel& out)
{
    M3dModel m;
    ByteReader r(section);
    while (r.remaining() > 0) {
        const quint32 t = r.u32();
        const quint32 length = r.u32();
        if (!r.need(length))
            return M3dError::Truncated;
        const qsizetype begin = r.pos();
        ByteReader c(section, begin, begin + qsizetype(length));
        r.skip(length);
        bool ok = true;
        switch (t) {
        case tag("NAME"): m.name = c.bytes(length); break;
        case tag("ATTR"): m.attribute = c.bytes(length); break;
        case tag("MAKR"): m.maker = c.bytes(length); break;
        case tag("UNIT"): m.unitCode = c.u8(); break;
        case tag("TEXR"): {
            Texture tex;
            tex.name = QString::fromUtf8(readStr(c));
            tex.format = readStr(c);
            tex.picture = readStr(c);
            m.textures.push_back(std::move(tex));
            break;
        }
        case tag("MATL"): ok = readMaterial(c, m.materials.emplace_back()); break;
        case tag("MESH"): ok = readMesh(c, m.meshes.emplace_back()); break;
        case tag("NODE"): ok = readNode(c, m.nodes.emplace_back()); break;
        case tag("SYMD"): {
            SymbolDef s;
            s.kind = c.i32();
            s.record = c.bytes(quint64(c.remaining()));
            ok = symbolRecordFits(s); // callers read a record by its kind's layout
            m.symbols.push_back(std::move(s));
            break;
        }
        case tag("VIEW"): ok = readCamera(c, m.views.emplace_back()); break;
        case tag("WALK"): ok = readWalkPath(c, m.walkPaths.emplace_back()); break;
        default: break; // a later addition to the format
        }
        if (!ok || !c.ok())
            return M3dError::BadModel;
    }
    if (!consistent(m))
        return M3dError::BadModel;
    out = std::move(m);
    return M3dError::None;
}

M3dError readModelData(const QByteArray& modelData, M3dModel& model)
{
    M3dContainer c;
    if (const M3dError e = parseModelData(modelData, c); e != M3dError::None)
        return e;
    return readM3dModel(c.model, model);
}

M3dError readModelFile(const QByteArray& fileBytes, M3dModel& model)
{
    M3dContainer c;
    if (const M3dError e = parseM3dFile(fileBytes, c); e != M3dError::None)
        return e;
    return readM3dModel(c.model, model);
}

QByteArray writeModelFile(const M3dModel& model, const QByteArray& thumbnailBmp, const BlockMap& blocks)
{
    M3dContainer c;
    c.thumbnail = thumbnailBmp;
    quint32 size = 0;
    if (thumbnailSize(c.thumbnail, size) != M3dError::None || size != quint32(c.thumbnail.size()))
        c.thumbnail = makeBmp(1, 1, {0xFFFFFFFFu});
    c.model = writeM3dModel(model);
    c.blocks = blocks;
    return composeM3dFile(c);
}

} // namespace platform::m3d
