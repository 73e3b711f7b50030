// The pillar's 3D body: the prism between its bottom and top and the bands
// 2 mm proud of every face; and its shadow entry, which builds nothing.
#include "elements/pillar/skPillar.h"

#include "elements/shell/Slab3D.h"

namespace {

// The bands stand this far proud of each face.
constexpr double kBandProud = 2.0;
constexpr int kMappingKind = 3;

} // namespace

// Works in two passes: first every needed shape is made from the same outline, then each is
// placed. Body and bands differ only in centre height, height, outset and colour.
int skPillar::Set3DData(std::int32_t engineGroup, skPrimitiveList*)
{
    ElementEngine* engine = ElementEngine::Current();
    if (!engine)
        return 0;
    engine->WriteLog("skPillar::Set3DData 0");
    m_shapes.fill(kNo3DObject);
    m_shapes[0] = Slab3D::CreateOutlineShape(*engine, engineGroup, *this);
    if (ElementEngine::IsFailedShape(m_shapes[0]))
        return 0;
    for (int b = 0; b < BandCount; ++b) {
        // Written as a negation so that NaN is skipped along with zero and negative heights. The
        // slot keeps kNo3DObject, which the placing loop below looks for.
        if (!(m_bands[std::size_t(b)].height > 0))
            continue;
        const int band = Slab3D::CreateOutlineShape(*engine, engineGroup, *this);
        if (ElementEngine::IsFailedShape(band))
            return 0;
        m_shapes[std::size_t(b) + 1] = band;
    }
    engine->WriteLog("skPillar::Set3DData 1");
    const Slab3D::Frame frame = Slab3D::FrameOf(*this);
    engine->WriteLog("skPillar::Set3DData 2");
    double bottom = 0.0, height = 0.0;
    GetVerticalRange(bottom, height);
    engine->WriteLog("skPillar::Set3DData 3");
    // Shapes are placed by their centre: a body from 0 to 2500 is placed at 1250.
    Slab3D::PlaceAndColor(*engine, engineGroup, m_shapes[0], frame, bottom + height / 2, height, 0, m_color, height,
                          kMappingKind);
    // The skirting rises from the bottom, the crown hangs from the top, the wainscot starts at the
    // skirting's height and the cap rail sits on the wainscot. For a body from 0 to 2500 and
    // heights 100, 80, 900 and 50, the centres are 51, 2460, 550 and 1025, and the heights 99, 79,
    // 900 and 50. With a skirting height of 0 the wainscot starts at the bottom.
    const double h0 = m_bands[BandSkirting].height;
    const double h1 = m_bands[BandCrown].height;
    const double h2 = m_bands[BandWainscot].height;
    const double h3 = m_bands[BandCapRail].height;
    // Centre height and height of each band.
    const std::array<std::pair<double, double>, BandCount> spans{{
        {bottom + h0 / 2 + 1, h0 - 1},
        {bottom + height - h1 / 2, h1 - 1},
        {bottom + h0 + h2 / 2, h2},
        {bottom + h0 + h2 + h3 / 2, h3},
    }};
    for (int b = 0; b < BandCount; ++b) {
        const int shape = m_shapes[std::size_t(b) + 1];
        if (shape == kNo3DObject)
            continue;
        const auto [z, h] = spans[std::size_t(b)];
        // The band's full height goes along beside the placed one, for example 100 beside 99 for
        // the skirting.
        Slab3D::PlaceAndColor(*engine, engineGroup, shape, frame, z, h, kBandProud, m_bands[std::size_t(b)].color,
                              m_bands[std::size_t(b)].height, kMappingKind);
    }
    engine->WriteLog("skPillar::Set3DData 4");
    return 1;
}
