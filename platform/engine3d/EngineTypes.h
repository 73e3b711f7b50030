// Values that pass through the 3D engine's calls: handles, result codes, the fixed-size
// material and light records, and the two camera forms.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform::engine3d {

// Handles are 32-bit integers. Groups, objects, nodes and models share one handle space
// (0 is the top of the scene); shapes, materials, textures and lights have their own.
using Handle = std::int32_t;

inline constexpr Handle kTop = 0;
inline constexpr Handle kCurrentGroup = -1;  // as a parent: the engine's current group

// Result codes the callers test for.
inline constexpr int kOk = 0;
inline constexpr int kNotFound = -1;        // no light, no texture, no hit
inline constexpr int kNoGroup = -2;         // failed or missing group, failed call
inline constexpr int kBadArgument = -3;     // an index, count or size out of range
inline constexpr int kNoBlock = -12;        // the object has no user-data block of that number
inline constexpr int kFailedObject = -17;   // a new object could not be made
inline constexpr int kFailedShape = -1401;  // a shape or mesh could not be made
inline constexpr int kWrongThread = -1801;  // a drawing call from a thread that does not own the drawing
inline constexpr int kNotBound = -1802;     // a drawing call before any drawing surface was bound
inline constexpr int kBadModel = -2301;     // model bytes or file that cannot be read
inline constexpr int kAviCancelled = 1;     // the compression choice was cancelled
inline constexpr int kAviFailed = -2800;    // the AVI file could not be begun or written
inline constexpr int kWriteFailed = -2300;  // a scene or picture file could not be written

// Transparency code that makes a group fully transparent (in place of a material).
inline constexpr Handle kTransparent = -6;

struct Vec3f {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3f&, const Vec3f&) = default;
};

// The 68-byte colour (material) record, handed whole to the engine: sixteen floats and a
// flag word. 0-2 ambient, 3-5 the displayed (diffuse) colour, 6-8 specular, 9-11
// emissive, 12 opacity (1 opaque), 13 and 14 kept as given, 15 shininess as a fraction.
struct MaterialRecord {
    std::array<float, 16> values{};
    std::int32_t flags = 0;

    Vec3f ambient() const { return {values[0], values[1], values[2]}; }
    Vec3f diffuse() const { return {values[3], values[4], values[5]}; }
    Vec3f specular() const { return {values[6], values[7], values[8]}; }
    Vec3f emissive() const { return {values[9], values[10], values[11]}; }
    float opacity() const { return values[12]; }
    float shininess() const { return values[15]; }

    // A plain colour (0x00BBGGRR): ambient and specular half the normalised colour,
    // opaque, shininess 0.5.
    static MaterialRecord fromRgb(std::uint32_t rgb);
    friend bool operator==(const MaterialRecord&, const MaterialRecord&) = default;
};
static_assert(sizeof(MaterialRecord) == 68);

// The 84-byte light record: twenty floats and the kind, in the order the document keeps
// its lights: colour, second colour, direction, position, ambient share, elevation,
// azimuth, spot exponent, spot angle, attenuation (constant, linear, quadratic).
struct LightRecord {
    enum Kind : std::int32_t { Parallel = 0, Point = 1, Spot = 2 };
    std::array<float, 20> values{};
    std::int32_t kind = Parallel;

    Vec3f color() const { return {values[0], values[1], values[2]}; }
    Vec3f direction() const { return {values[6], values[7], values[8]}; }
    Vec3f position() const { return {values[9], values[10], values[11]}; }
    float ambient() const { return values[12]; }
    float spotExponent() const { return values[15]; }
    float spotAngle() const { return values[16]; }
    Vec3f attenuation() const { return {values[17], values[18], values[19]}; }
    friend bool operator==(const LightRecord&, const LightRecord&) = default;
};
static_assert(sizeof(LightRecord) == 84);

// A light source defined on a model object: the light's position, direction, colour, spot and
// further values as a LightRecord, and whether it starts switched on (1).
constexpr int kObjectLightBlock = 9951;
struct ObjectLightDefinition {
    LightRecord record;
    std::int32_t on = 0;
};
static_assert(sizeof(ObjectLightDefinition) == 88);

// Camera by eye and direction (ordinals 1704/1706): the orbit centre lies `distance`
// along the unit view direction. The view angle is vertical, in degrees; writing 0 keeps
// the angle the camera had (a parallel projection is chosen separately).
struct CameraView {
    Vec3f eye;
    Vec3f direction{0, 1, 0};
    float viewAngle = 30;
    float twist = 0;  // degrees about the view direction
    float distance = 1000;
    std::string name;
};

// Camera by orbit angles (ordinals 1705/1707): the eye lies `distance` from the target
// in the direction (cos a cos e, sin a cos e, sin e) for elevation e and azimuth a in
// degrees, so the view direction follows the same formula as a light's direction.
struct OrbitView {
    float elevation = 0;
    float azimuth = 0;
    Vec3f target;
    float viewAngle = 30;
    float twist = 0;
    float distance = 1000;
    std::string name;
};

// Placement of a node or model (ordinals 1502/1503): rotation in degrees about x, y, z,
// applied in the order z, x, y after the scale.
struct Placement {
    Vec3f position;
    Vec3f rotation;
    Vec3f scale{1, 1, 1};
    friend bool operator==(const Placement&, const Placement&) = default;
};

// One hit of a ray (ordinals 2102, 2111, 2112).
struct RayHit {
    Handle group = kNoGroup;   // the group (or node) that holds the hit shape
    Handle object = kNoGroup;  // the object or model node the shape belongs to
    int shape = -1;
    float distance = -1;
    Vec3f point;
    Handle material = 0;  // material of the hit face, 0 for the default
};

// Texture placement (ordinal 2004): tile size in metres, flags, a second parameter kept as
// given, and opacity.
struct TextureMapping {
    int kind = 0;
    int parameter = 0;
    float width = 1;
    float height = 1;
    int flags = 0;
    int secondParameter = 0;
    float opacity = 1;
};

// How a texture reflects (ordinal 2049): the kind (0 does not reflect), the share of the face
// that shows the picture's own colour in percent (the rest reflects), the strength of the
// reflection and the size of its highlight (larger: sharper).
struct TextureReflection {
    int kind = 0;
    int percent = 100;
    double strength = 0;
    int size = 0;
    friend bool operator==(const TextureReflection&, const TextureReflection&) = default;
};

// One key of a part motion (ordinals 1526-1528, 1539): the node's placement at a time on
// the engine clock (2614), counted from the motion's start. Between keys the placement is
// interpolated linearly.
struct MotionKey {
    double time = 0;
    Placement placement;
};

// What a part model file tells before it is loaded (ordinal 4100): where its model data
// starts (the thumbnail's size), the model data's length, its extension block count and the
// file's byte count, which the loading calls take.
struct EngineFileInfo {
    int modelOffset = 0;
    int modelBytes = 0;
    int blockCount = 0;
    int byteCount = 0;
};

// The summary of a part model file (ordinal 9027): names, unit and extent of its model.
struct ModelFileSummary {
    std::string name;
    std::string maker;
    int unitCode = 0;
    int nodeCount = 0;
    int meshCount = 0;
    int blockCount = 0;
    Vec3f min;
    Vec3f max;
};

// Eye codes of a stereo viewport (ordinal 1263).
inline constexpr int kLeftEye = 5;
inline constexpr int kRightEye = 6;

// A part of the output drawn with its own eye (ordinals 1259-1263); pixels from the lower
// left of the output.
struct SubViewport {
    int x = 0, y = 0, width = 0, height = 0;
    int eye = 0;  // 0 the camera itself, kLeftEye or kRightEye
    bool on = false;
};

// Numbered options (ordinals 1257/1258) that change the drawing.
inline constexpr int kOptionShadow = 0x10000;         // shadow level: above 0 casts shadows on the floor
inline constexpr int kOptionStereoSeparation = 48;    // eye separation in mm (65 when not set)
inline constexpr int kOptionStereoParallax = 49;      // parallax: the eyes converge at the orbit centre times 2 / value
// Drawing quality while moving (1822 on): 1 (the starting value) draws in full, 0 draws
// quickly without pictures on faces, floor shadows or edges.
inline constexpr int kOptionMotionQuality = 0x30001;
// Samples a pixel that smooth the edges of the drawing, on screen and in pictures (the starting
// value is 4; 0 or 1 turns the smoothing off; the driver may offer fewer).
inline constexpr int kOptionAntialias = 0x30002;

}  // namespace platform::engine3d
