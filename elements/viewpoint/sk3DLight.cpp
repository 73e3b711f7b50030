/*
 * Gives scene lights their values, aims them by angle or by camera, and copies, compares and
 * archives them. CreateDefaultLights makes fresh lights and runs SetPreset on each; SetPreset
 * picks values by kind and passes the default kinds and presets -6 to -8 through ApplyCommonTail,
 * where an installed ILightCustomizer may replace them. That customizer is a single shared
 * pointer, so it has to be set before the lights are made. GetValues and SetValues fix one order
 * for the twenty doubles, on which archiving and comparison both rely.
 */
#include "elements/viewpoint/sk3DLight.h"

#include "core/geometry/Geometry2D.h"

#include "elements/viewpoint/LightCustomizer.h"
#include "elements/viewpoint/ViewStorage.h"
#include "elements/viewpoint/sk3DViewPoint.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"
#include "platform/numeric/CheckedConvert.h"
#include "platform/ui/Strings.h"

#include <cmath>
#include <numbers>

TESSARO_IMPLEMENT_SERIAL(sk3DLight, CObject, VERSIONABLE_SCHEMA | 1)
TESSARO_IMPLEMENT_SERIAL(sk3DLightArray, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr int kRenderLightName = 38055; // "Lumara用光源"
constexpr int kMainLightName = 38056;   // "主光源"
constexpr int kSubLightName = 38057;    // "副光源"
constexpr int kExtraLightName = 38058;  // "補助光源"
constexpr int kDefaultLightCount = 4;


ILightCustomizer*& installedCustomizer()
{
    // The pointer is borrowed: nothing here deletes it, so whoever calls Set must keep the object
    // alive until another pointer or null replaces it.
    static ILightCustomizer* customizer = nullptr;
    return customizer;
}

// One default kind: intensity, ambient share, azimuth, elevation.
struct DefaultKind
{
    double intensity, ambient, azimuth, elevation;
};

DefaultKind defaultKind(int kind)
{
    switch (kind) {
    case 0: return {100.0 / 255.0, 0.8, 30.0, 49.0};
    case 1: return {32.0 / 255.0, 0.25, 130.0, 29.0};
    case 2: return {80.0 / 255.0, 0.0, -110.0, -40.0};
    case 3: return {20.0 / 255.0, 0.0, -20.0, -20.0};
    // Kinds 4 and above share one aim, so extra lights coincide unless the customizer moves them.
    default: return {0.1, 0.0, -26.0, 45.0};
    }
}

// The grey pair (low, high) of a render preset for scheme 0..2.
struct GreyPair
{
    double low, high;
};

// A row is found by -kind - 1, so kind -1 reads row 0 and kind -8 row 7; the order of the rows
// matters. Greys are on the 0 to 255 scale.
constexpr GreyPair kRenderGreys[8][3] = {
    {{32, 64}, {64, 127}, {128, 192}},   // -1
    {{16, 32}, {30, 48}, {64, 96}},      // -2
    {{128, 230}, {112, 230}, {48, 116}}, // -3
    {{20, 20}, {25, 25}, {30, 30}},      // -4: fixed
    {{96, 154}, {128, 192}, {96, 127}},  // -5: level counts downward
    {{32, 64}, {16, 35.2}, {8, 20}},     // -6
    {{64, 128}, {32, 70.4}, {10, 25}},   // -7
    {{64, 128}, {32, 70.4}, {10, 25}},   // -8
};

// Goes from low to high in ten steps. Kind -1, scheme 1, level 5: 64 + 6.3 * 5 = 95.5, returned as
// 95.5 / 255, about 0.375. Kind -5 walks the same distance downward: scheme 0, level 10 gives 96 -
// 58 = 38. Level is not clamped, and a scheme outside 0 to 2 gives black.
double renderGrey(int kind, int scheme, int level)
{
    if (scheme < 0 || scheme > 2)
        return 0.0;
    // Kind has to be -1 to -8 here; SetPreset has returned for lower ones and handled 0 and above
    // before it calls.
    const GreyPair pair = kRenderGreys[-kind - 1][scheme];
    const double step = (pair.high - pair.low) / 10.0 * level;
    if (kind == -4)
        return pair.low / 255.0;
    return (kind == -5 ? pair.low - step : pair.low + step) / 255.0;
}

} // namespace

namespace LightCustomizer {

ILightCustomizer* Get() { return installedCustomizer(); }
void Set(ILightCustomizer* customizer) { installedCustomizer() = customizer; }

} // namespace LightCustomizer

void sk3DLight::SetDefaults()
{
    Name.clear();
    SetGrey(100.0 / 255.0);
    SetAngles(-26.0, 45.0);
    Ambient = 1.0;
    SpotExponent = 5.0;
    SpotAngle = 30.0;
    Attenuation = {0.0, 0.001, 0.0};
    Kind = Parallel;
    On = 1;
    EngineOption = 0;
}

void sk3DLight::SetAngles(double azimuth, double elevation)
{
    Azimuth = azimuth;
    Elevation = elevation;
    const double a = Radians(azimuth), e = Radians(elevation);
    // A unit vector from the origin toward the light, with Direction pointing back. Azimuth 0 and
    // elevation 0 give Position (1, 0, 0) and Direction (-1, 0, 0); elevation 90 puts the light
    // straight overhead.
    Position = {std::cos(a) * std::cos(e), std::sin(a) * std::cos(e), std::sin(e)};
    Direction = {-Position[0], -Position[1], -Position[2]};
}

void sk3DLight::SetGrey(double intensity)
{
    Color = {intensity, intensity, intensity};
    Color2 = Color;
}

// Kind, Name and EngineOption must be set before this call, because the customizer is shown them
// along with the values computed here.
void sk3DLight::ApplyCommonTail(int index, double intensity, double ambient, double azimuth, double elevation)
{
    SetAngles(azimuth, elevation);
    SetGrey(intensity);
    Ambient = ambient;
    SpotExponent = 5.0;
    SpotAngle = 30.0;
    Attenuation = {1.0, 0.0, 0.0};
    ILightCustomizer* customizer = LightCustomizer::Get();
    if (!customizer)
        return;
    // The plug-in sees the intensity on the scale it answers on: a grey level 0..255.
    DefaultLightSetting setting{Kind, intensity * 255.0, ambient, azimuth, elevation, Position, Attenuation,
                                EngineOption, Name};
    // On false the values set above stand. On true the answer is copied back, with the grey
    // divided by 255 again: 100 becomes about 0.392.
    if (!customizer->GetDefaultLightSetting(index, setting))
        return;
    Kind = setting.kind;
    EngineOption = setting.engineOption;
    SetGrey(setting.intensity / 255.0);
    Ambient = setting.ambient;
    Azimuth = setting.azimuth;
    Elevation = setting.elevation;
    Position = setting.position;
    Attenuation = setting.attenuation;
    Name = setting.name;
}

void sk3DLight::SetPreset(int scheme, const sk3DViewPoint* camera, int kind, int level)
{
    // Default kinds use neither scheme, camera nor level, so callers may pass null and -1 for
    // them.
    if (kind >= 0) {
        Kind = Parallel;
        On = 1;
        const DefaultKind values = defaultKind(kind);
        if (kind == 0)
            Name = platform::ui::LoadString(kMainLightName);
        else if (kind <= 3)
            Name = platform::ui::LoadString(kSubLightName) + QString::number(kind);
        else
            Name = platform::ui::LoadString(kExtraLightName);
        ApplyCommonTail(kind, values.intensity, values.ambient, values.azimuth, values.elevation);
        return;
    }
    if (kind < kFirstRenderPreset)
        return;
    Name = platform::ui::LoadString(kRenderLightName);
    Kind = kind == -4 ? Point : Parallel;
    EngineOption = kind <= -3 ? 3 : 0;
    const double grey = renderGrey(kind, scheme, level);
    // These three presets are aimed relative to the camera. With r = 90, kind -6 gets azimuth 90,
    // kind -7 gets 190 and kind -8 gets -10. Without a camera only Name, Kind and EngineOption
    // have changed by now.
    if (kind <= -6) {
        if (!camera)
            return;
        const double r = ReverseViewAzimuth(*camera);
        const double azimuth = kind == -6 ? r : kind == -7 ? r + 100.0 : r - 100.0;
        ApplyCommonTail(kind, grey, 0.0, azimuth, kind == -8 ? 0.0 : -20.0);
        return;
    }
    // Kinds -1 to -5 do not pass through ApplyCommonTail, so the customizer is not asked about
    // them.
    SetGrey(grey);
    Ambient = 0.0;
    Attenuation = {1.0, 0.0, 0.0};
    if (!camera)
        return;
    if (kind == -4) {
        Position = camera->Eye;
        return;
    }
    const double r = ReverseViewAzimuth(*camera);
    // Direction comes from the camera itself, not from the two angles below; SetAngles would
    // overwrite it and Position.
    Direction = camera->Direction;
    Azimuth = kind == -3 ? r - 180.0 : kind == -5 ? r + 180.0 : r;
    Elevation = kind == -1 ? 70.0 : kind == -2 ? 60.0 : kind == -3 ? 50.0 : -80.0;
}

// Elevation comes before Azimuth, the reverse of the SetAngles arguments. SetValues must unpack in
// exactly this order, and a change here would misread lights already saved.
std::array<double, 20> sk3DLight::GetValues() const
{
    return {Color[0],    Color[1],    Color[2],    Color2[0], Color2[1],    Color2[2],     Direction[0],
            Direction[1], Direction[2], Position[0], Position[1], Position[2], Ambient,       Elevation,
            Azimuth,     SpotExponent, SpotAngle,  Attenuation[0], Attenuation[1], Attenuation[2]};
}

void sk3DLight::SetValues(const std::array<double, 20>& v)
{
    Color = {v[0], v[1], v[2]};
    Color2 = {v[3], v[4], v[5]};
    Direction = {v[6], v[7], v[8]};
    Position = {v[9], v[10], v[11]};
    Ambient = v[12];
    Elevation = v[13];
    Azimuth = v[14];
    SpotExponent = v[15];
    SpotAngle = v[16];
    Attenuation = {v[17], v[18], v[19]};
}

bool sk3DLight::operator==(const sk3DLight& other) const
{
    // Doubles are compared exactly, without a tolerance. EngineOption counts too, although it is
    // not archived.
    return Name == other.Name && GetValues() == other.GetValues() && Kind == other.Kind && On == other.On &&
           EngineOption == other.EngineOption;
}

void sk3DLight::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Name;
        for (const double value : GetValues())
            ar << value;
        ar << Kind << On;
        return;
    }
    // GetValues returns copies, so reading needs its own array, which SetValues then spreads over
    // the fields.
    std::array<double, 20> values{};
    ar >> Name;
    for (double& value : values)
        ar >> value;
    ar >> Kind >> On;
    SetValues(values);
}

sk3DLight& sk3DLightArray::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        throw CInvalidArgException();
    return *m_items[std::size_t(index)];
}

void sk3DLightArray::RemoveAt(int index)
{
    // Called only for its range check, which throws before erase could get a bad iterator.
    GetAt(index);
    m_items.erase(m_items.begin() + index);
}

void sk3DLightArray::CopyFrom(const sk3DLightArray& other) { ViewStorage::CopyItems(m_items, other.m_items); }

bool sk3DLightArray::NameExists(const QString& name) const
{
    for (const auto& item : m_items)
        if (item->Name == name)
            return true;
    return false;
}

int sk3DLightArray::MakeUniqueName(const QString& base, QString& out) const
{
    return ViewStorage::NumberedName(base, out, [&](const QString& name) { return NameExists(name); }) ? 1 : 0;
}

void sk3DLightArray::CreateDefaultLights()
{
    m_items.clear();
    int count = kDefaultLightCount;
    if (ILightCustomizer* customizer = LightCustomizer::Get()) {
        // A negative answer keeps the default of four; 0 is a valid answer and leaves the list
        // empty.
        const int answer = customizer->GetDefaultLightCount();
        if (answer >= 0)
            count = answer;
    }
    for (int i = 0; i < count; ++i) {
        auto light = std::make_unique<sk3DLight>();
        light->SetPreset(-1, nullptr, i, -1);
        m_items.push_back(std::move(light));
    }
}

void sk3DLightArray::Serialize(CArchive& ar) { ViewStorage::SerializeItems(ar, m_items); }

// The result lies in -180 to 180. Direction (1, 2) has an angle of 63.43, floored to 63, and gives
// 63 - 180 = -117; direction (1, -2) gives 180 - 63 = 117.
int ReverseViewAzimuth(const sk3DViewPoint& camera)
{
    const double dx = camera.Direction[0], dy = camera.Direction[1];
    // Handled first so that a camera looking straight up or down gives 0 instead of dividing 0 by
    // 0 below.
    if (dx == 0.0)
        return dy > 0.0 ? -90 : dy < 0.0 ? 90 : 0;
    const int d = platform::numeric::TruncatedOr(std::floor(std::acos(dx / std::hypot(dx, dy)) * 180.0 / std::numbers::pi), 0);
    if (dy > 0.0)
        return d - 180;
    if (dy < 0.0)
        return 180 - d;
    return dx > 0.0 ? 180 : 0;
}
