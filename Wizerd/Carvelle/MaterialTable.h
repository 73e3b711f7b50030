#pragma once
// The attribute trailer of a material picture: a bitmap file followed by a table
// that begins "MTB". The wizard reads two of its entries: the attach block
// ("貼付方法"), how the picture is laid on a face, and "反射方法", how it reflects.

#include <QByteArray>
#include <QString>

#include <optional>

namespace carvelle {

// The attach block (68 bytes): how a texture is mapped.
struct TextureAttach
{
    qint32 kind = 0;        // at 0
    qint32 parameter = 0;   // at 4
    qint32 flags = 0;       // at 8, the mapping flags
    qint32 further = 0;     // at 12
    float opacity = 1.0f;   // at 16
    qint32 fitFlag = 0;     // at 20, the attach mode: 0 the tile sizes are repeat counts
    double tileWidth = 0.0; // at 24
    double tileHeight = 0.0; // at 32
};

// The reflection entry: an integer, a percentage byte and two reals.
struct TextureReflection
{
    qint32 kind = 0;
    quint8 percent = 0;
    float strength = 0.0f;
    float size = 0.0f;
};

struct MaterialTable
{
    TextureAttach attach;
    std::optional<TextureReflection> reflection;
};

// The trailer of a material picture file's bytes; nothing when the file has none
// or it is damaged (every offset and count is checked against the bytes).
std::optional<MaterialTable> ReadMaterialTable(const QByteArray &file);
std::optional<MaterialTable> ReadMaterialTableFile(const QString &path);

// A trailer holding the two entries, for the catalogue's pictures and tests.
QByteArray WriteMaterialTable(const MaterialTable &table);

} // namespace carvelle
