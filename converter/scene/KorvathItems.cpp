/*
 * Appends the records of materials, lights, geometries and attribute values to a BinaryBuffer. The
 * order of the write calls is the file layout, and lists are preceded by their count. References
 * go through ReferenceIndex, so a referenced item must have its number before the referring record
 * is written. Checks run during writing, so an exception leaves a partial record in the buffer.
 */
#include "converter/scene/KorvathItems.h"

#include "converter/scene/KorvathException.h"

namespace korvath {

namespace {

void writeColor(BinaryBuffer& out, const Color& c)
{
    out.WriteFloat(c.r);
    out.WriteFloat(c.g);
    out.WriteFloat(c.b);
    out.WriteFloat(c.a);
}

}  // namespace

std::uint32_t ReferenceIndex(const ItemIndex& index, const Item* item, const Item& from)
{
    // No reference is a valid state and gets the all-ones number instead of an exception.
    if (!item)
        return 0xFFFFFFFFu;
    const auto it = index.find(item);
    // This also catches an item that belongs to the scene but has not been numbered yet.
    if (it == index.end())
        ThrowException("%s refers to %s, which is not in the scene", from.id.c_str(), item->id.c_str());
    return it->second;
}

void Material::Write(BinaryBuffer& out, const ItemIndex& index) const
{
    out.WriteString(id);
    out.WriteString(name);
    // B goes out before A; this order is part of the record and differs from that of the members.
    writeColor(out, colorB);
    writeColor(out, colorA);
    writeColor(out, colorC);
    writeColor(out, colorD);
    out.WriteFloat(shininess);
    out.WriteU32(ReferenceIndex(index, texture, *this));
}

void Light::Write(BinaryBuffer& out) const
{
    out.WriteString(id);
    out.WriteString(name);
    out.WriteU32(std::uint32_t(lightType));
    writeColor(out, color1);
    writeColor(out, color2);
    writeColor(out, color3);
    out.WriteFloat(direction.x);
    out.WriteFloat(direction.y);
    out.WriteFloat(direction.z);
    for (float p : param)
        out.WriteFloat(p);
}

void Geometry::Write(BinaryBuffer& out, const ItemIndex& index) const
{
    out.WriteString(id);
    out.WriteString(name);
    const auto writeVectors = [&out](const std::vector<Vector3>& list) {
        out.WriteU32(std::uint32_t(list.size()));
        for (const Vector3& v : list) {
            out.WriteFloat(v.x);
            out.WriteFloat(v.y);
            out.WriteFloat(v.z);
        }
    };
    writeVectors(m_positions);
    writeVectors(m_normals);
    out.WriteU32(std::uint32_t(m_texCoords.size()));
    for (const Vector2& v : m_texCoords) {
        out.WriteFloat(v.x);
        out.WriteFloat(v.y);
    }
    // Each position needs its own normal: 8 positions with no normals raise, although both lists
    // are already in the buffer by then.
    if (m_positions.size() != m_normals.size())
        ThrowAssertion("m_positions.size() == m_normals.size()", ".\\Geometry", 201);
    // Texture coordinates may be left out altogether, but not for some positions only.
    if (!(m_positions.size() == m_texCoords.size() || m_texCoords.empty()))
        ThrowAssertion("m_positions.size() == m_texCoords.size() || m_texCoords.empty()", ".\\Geometry", 202);
    out.WriteU32(std::uint32_t(m_triangles.size()));
    for (const Triangle& t : m_triangles) {
        // Indexes count from 0, so with 4 positions a triangle may name 0 to 3, and 4 raises.
        if (!(t.vertex0() < m_positions.size()))
            ThrowAssertion("m_triangles[i].vertex0() < m_positions.size()", ".\\Geometry", 206);
        if (!(t.vertex1() < m_positions.size()))
            ThrowAssertion("m_triangles[i].vertex1() < m_positions.size()", ".\\Geometry", 207);
        if (!(t.vertex2() < m_positions.size()))
            ThrowAssertion("m_triangles[i].vertex2() < m_positions.size()", ".\\Geometry", 208);
        out.WriteU32(t.vertex0());
        out.WriteU32(t.vertex1());
        out.WriteU32(t.vertex2());
    }
    out.WriteU32(ReferenceIndex(index, material, *this));
}

Extra Extra::Raw(std::int32_t tag, std::uint64_t bits)
{
    // The tag is not checked here; an unknown one shows up only in Write.
    Extra e;
    e.type = tag;
    e.value.bits = bits;
    return e;
}

void Extra::Write(BinaryBuffer& out) const
{
    // The tag goes first because it decides the width and kind of the value that follows.
    out.WriteU32(std::uint32_t(type));
    switch (type) {
    case ExtraNone:
        return;
    case ExtraBool:
        out.WriteU8(value.b ? 1 : 0);
        return;
    case ExtraChar:
    case ExtraUChar:
        // Keeps the low byte only: raw bits 0x1FF are written as 0xFF.
        out.WriteU8(std::uint8_t(value.bits));
        return;
    case ExtraShort:
    case ExtraUShort:
        out.WriteU16(std::uint16_t(value.bits));
        return;
    case ExtraInt:
    case ExtraLong:
    case ExtraUInt:
    case ExtraULong:
        // The long tags take four bytes, just like the int ones.
        out.WriteU32(std::uint32_t(value.bits));
        return;
    case ExtraFloat:
        out.WriteFloat(value.f);
        return;
    case ExtraDouble:
        out.WriteDouble(value.d);
        return;
    case ExtraString:
        out.WriteString(text);
        return;
    default:
        ThrowUnreachable(".\\Extra", 546);
    }
}

}  // namespace korvath
