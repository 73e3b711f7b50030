/*
 * Maps the model's colours, layers and line styles to what DXF entities carry: a colour number, a
 * layer name and a line-type name.
 */
#include "core/DxfEntities.h"

#include "core/ModelServices.h"

#include <array>
#include <cstdlib>

namespace {

// The DXF reference colours by colour number, red, green and blue.
constexpr std::array<std::array<int, 3>, 16> kReferenceColors{{
    {0, 0, 0}, {255, 0, 0}, {128, 128, 0}, {0, 255, 0}, {0, 128, 128}, {0, 0, 255}, {255, 0, 255}, {0, 0, 0},
    {128, 128, 128}, {128, 0, 0}, {128, 128, 0}, {0, 128, 0}, {0, 128, 128}, {0, 0, 128}, {128, 0, 128}, {0, 0, 0},
}};

} // namespace

int CDxfFile::NearestColorIndex(platform::gdi::COLORREF rgb)
{
    const int r = int(rgb & 0xFF), g = int((rgb >> 8) & 0xFF), b = int((rgb >> 16) & 0xFF);
    // The table holds no white, so without this test white would land on some other colour.
    if (r == 255 && g == 255 && b == 255)
        return 7;
    // Above the largest possible distance, 3 * 255 = 765, so the first entry is always taken.
    int best = 1000;
    int answer = 0;
    for (int i = 0; i < int(kReferenceColors.size()); ++i) {
        const auto& c = kReferenceColors[std::size_t(i)];
        const int distance = std::abs(c[0] - r) + std::abs(c[1] - g) + std::abs(c[2] - b);
        // Strictly less keeps the lowest number among equals: (128, 128, 0) stands at 2 and 10 and
        // gives 2.
        if (distance < best) {
            best = distance;
            answer = i;
            if (distance == 0)
                break;
        }
    }
    // Black matches entry 0 first, which is not handed out as a colour number; 7 takes its place.
    return answer == 0 ? 7 : answer;
}

QString MakeDxfLayerName(int layer)
{
    const IModelDocument* document = ModelServices::Document();
    if (!document)
        return QString();
    if (document->GetDxfLayerByNumber())
        return QString::number(layer);
    QString name = document->GetLayerName(layer);
    return name.replace(QChar(u'・'), QChar(u'-'));
}

QString DxfStyleToLineType(int style)
{
    switch (style) {
    case 1:
        return QStringLiteral("DASHED");
    case 2:
        return QStringLiteral("DOT");
    case 3:
        return QStringLiteral("DASHDOT");
    case 4:
        return QStringLiteral("DIVIDE");
    default:
        return QStringLiteral("CONTINUOUS");
    }
}
