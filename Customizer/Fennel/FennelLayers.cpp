/*
 * Composes the layer table as text, turns it into UTF-16LE bytes and keeps them in a static
 * buffer, so that their address can be handed to the host. Lines come out in the order of
 * kFennelLayers, not by layer number.
 */
#include "FennelLayers.h"

#include <QString>

namespace {

struct FennelLayer
{
    int number;
    const char16_t* name;
    int paletteKind;
    const char* folder; // null: the first line has no folder field
};

// Layer 12 stands between 2 and 3; there are no layers 9 and 11.
constexpr FennelLayer kFennelLayers[] = {
    {0, u"下絵", 0, nullptr},          {1, u"図面枠", 0, "Frame"},   {2, u"柱・壁・床", 4, "Floor"},
    {12, u"間仕切り", 0, "Partition"}, {3, u"ゾーン", 0, "Security"}, {4, u"建具", 0, "Fit"},
    {5, u"備品", 0, "Parts"},          {6, u"小物", 0, "Acssry"},    {7, u"天井", 0, "Ceiling"},
    {8, u"TEL・LAN", 0, "Tel"},        {10, u"設備記号", 0, "Ac"},
};

QByteArray composeFennelLayers()
{
    QString text;
    for (const FennelLayer& layer : kFennelLayers) {
        // After the palette kind, layer 1 ends in the fields 1 and Frame, while layer 0 ends in a
        // single 0 with no tab behind it.
        text += QString::number(layer.number) + u'\t' + QString::fromUtf16(layer.name)
                + QLatin1String("\tC8D2DC\tA0BEFF\t") + QString::number(layer.paletteKind)
                + QLatin1String(layer.folder ? "\t1\t" : "\t0");
        if (layer.folder)
            text += QLatin1String(layer.folder);
        text += QLatin1String("\r\n");
    }
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        // Low byte first: U+4E0B becomes 0B 4E.
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

} // namespace

const QByteArray& FennelLayerData()
{
    static const QByteArray data = composeFennelLayers();
    return data;
}
