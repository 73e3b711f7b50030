// Every in-place transform, applied to each object family that answers them
// (a polyline with an arrow end, a part, a group of both, a track with its
// cameras and a free wire with its recorded ends), gives the results it has
// always given, to the last bit: each row holds, per object, a digest of the
// bit patterns of what the transform leaves (points, position, angle, scales,
// mirror flag, cameras, recorded ends and bounds).
#include "PartFixture.h"

#include "core/skGroup.h"
#include "elements/track/skTrack.h"
#include "elements/wire/skWire.h"

#include <bit>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using parttest::PartTest;

using Values = std::vector<double>;

// Order counts in every list built here: digest hashes the values in sequence, so putting y before
// x would change every digest that includes a point.
void addPoint(Values& out, const skPoint& p)
{
    out.push_back(p.x);
    out.push_back(p.y);
}

// Corners go in as x1, y1, x2, y2. Nothing is sorted, so a rectangle whose corners come out
// swapped gets a different digest from the same rectangle in normal order.
void addRect(Values& out, const skRect& r) { out.insert(out.end(), {r.x1, r.y1, r.x2, r.y2}); }

// The stored m_bounds are read as the transform left them, not recomputed here, so a slot that
// moves the points and leaves old bounds behind shows up as a mismatch.
Values lineValues(const skPolyline& line)
{
    Values out;
    for (const skPoint& p : line.Points())
        addPoint(out, p);
    addRect(out, line.m_bounds);
    return out;
}

// Position, angle, mirror flag, the three scales and the bounds, in that order. The flag is cast
// because the list holds doubles only, so a mirrored part differs from an unmirrored one in one
// whole value.
Values partValues(const skPart& part)
{
    Values out;
    addPoint(out, part.m_position);
    out.insert(out.end(), {part.m_angle, double(part.m_reverse), part.m_widthScale, part.m_depthScale,
                           part.m_heightScale});
    addRect(out, part.m_bounds);
    return out;
}

// The track's own line comes first, then five numbers per camera in ViewPoints order. Only the
// elements 0 and 1 of Eye and Direction are read, so a change in any other element would go
// unnoticed.
Values trackValues(const skTrack& track)
{
    Values out = lineValues(track);
    for (const auto& camera : track.ViewPoints)
        out.insert(out.end(), {camera->Eye[0], camera->Eye[1], camera->Direction[0], camera->Direction[1],
                               camera->Distance});
    return out;
}

// The recorded ends are members apart from the points. Appending them catches a slot that moves
// the points and forgets m_startPoint or m_endPoint.
Values wireValues(const skWire& wire)
{
    Values out = lineValues(wire);
    addPoint(out, wire.m_startPoint);
    addPoint(out, wire.m_endPoint);
    return out;
}

// FNV-1a over the bit patterns: -0 and 0 differ, as do neighbouring doubles.
std::uint64_t digest(const Values& values)
{
    // An empty list returns this start value unchanged. The arithmetic is unsigned and wraps
    // modulo 2^64, which the hash relies on.
    std::uint64_t h = 0xcbf29ce484222325;
    for (const double v : values) {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        // Eight rounds with shifts 0, 8 up to 56 take the lowest byte first, whatever the byte
        // order of the machine. 1.0 has the pattern 0x3FF0000000000000 and so feeds six zero
        // bytes, then F0, then 3F. The xor must stay before the multiplication, since the other
        // order is a different hash.
        for (int i = 0; i < 64; i += 8) {
            h ^= (bits >> i) & 0xFF;
            h *= 0x100000001b3ull;
        }
    }
    return h;
}

// Spells the values out for the failure messages. A digest tells only that something differs,
// while these numbers can be compared between two runs.
std::string text(const Values& values)
{
    std::string out;
    // The longest finite double takes 26 characters here: blank, sign, 0x1., 13 hex digits, a
    // five-character exponent with its p, and the terminator. A longer text would be cut by
    // snprintf, not written past the end.
    char buffer[40];
    for (const double v : values) {
        // %a prints the exact binary value in hexadecimal, so two neighbouring doubles never look
        // alike, as they could with a short decimal format.
        std::snprintf(buffer, sizeof buffer, " %a", v);
        out += buffer;
    }
    return out;
}

// The call of one slot with arguments that leave no factor at 1 and no centre at the origin.
struct SlotCall
{
    // Used in the failure messages only. Rows are matched to calls by index, not by this text.
    const char* name;
    // Taking the base class lets one entry serve the polyline, the part, the group, the track and
    // the wire alike.
    std::function<void(skPrimitive&)> apply;
};

// MirrorLine gets kLine1 before kLine2 and MirrorLineXY gets them the other way round. The
// expected rows show what this does: the polyline and the wire hash the same for both directions
// of the line, the part, the group and the track do not.
const skPoint kFrom(12.5, -7.25), kTo(-301.75, 45.125), kCentre(33.3, -12.1), kLine1(100.0, 50.0),
    kLine2(-30.0, 400.0);
// The first direction has length 1 (0.0784 + 0.9216), the second length 5. (3, -4) points the same
// way as the (0.6, -0.8) of RotateCosSinAtXY, yet the rows of RotateDirAt and RotateCosSinAtXY
// differ, so neither call can stand in for the other here. kFactors is uneven and has one negative
// factor, so it stretches and mirrors at once.
const skPoint kUnitDirection(0.28, 0.96), kLongDirection(3.0, -4.0), kFactors(1.5, -0.75);
constexpr double kAngle = 0.7, kFactor = 2.5;

skMatrix2D shear() { return skMatrix2D(0.8, 0.3, -0.4, 1.1, 15.0, -20.0); }

const std::vector<SlotCall>& slotCalls()
{
    // Built on the first call and shared afterwards. The position of an entry is its key into
    // kExpected, so inserting, removing or moving one needs the same change in that table. The
    // lambdas capture nothing and read the constants above when they run.
    static const std::vector<SlotCall> calls = {
        {"MoveFromTo", [](skPrimitive& o) { o.MoveFromTo(kFrom, kTo); }},
        {"MoveFromToXY", [](skPrimitive& o) { o.MoveFromToXY(kFrom.x, kFrom.y, kTo.x, kTo.y); }},
        {"MoveByPoint", [](skPrimitive& o) { o.MoveByPoint(kTo); }},
        {"MoveByVector", [](skPrimitive& o) { o.MoveByVector(kFrom); }},
        {"MoveBy", [](skPrimitive& o) { o.MoveBy(-0.1, 0.3); }},
        {"RotateDirAt", [](skPrimitive& o) { o.RotateDirAt(kLongDirection, kCentre); }},
        {"RotateCosSinAtXY", [](skPrimitive& o) { o.RotateCosSinAtXY(0.6, -0.8, kCentre.x, kCentre.y); }},
        {"RotateDirAtXY", [](skPrimitive& o) { o.RotateDirAtXY(kUnitDirection, kCentre.x, kCentre.y); }},
        {"RotateCosSinAt", [](skPrimitive& o) { o.RotateCosSinAt(-0.96, 0.28, kCentre); }},
        {"RotateDir", [](skPrimitive& o) { o.RotateDir(kLongDirection); }},
        {"RotateCosSin", [](skPrimitive& o) { o.RotateCosSin(kUnitDirection.x, kUnitDirection.y); }},
        {"RotateAt", [](skPrimitive& o) { o.RotateAt(kAngle, kCentre); }},
        {"RotateAtXY", [](skPrimitive& o) { o.RotateAtXY(-2.9, kCentre.x, kCentre.y); }},
        {"Rotate", [](skPrimitive& o) { o.Rotate(kAngle); }},
        {"MirrorLineABC", [](skPrimitive& o) { o.MirrorLineABC(0.3, -1.2, 55.0); }},
        {"MirrorLineABC no line", [](skPrimitive& o) { o.MirrorLineABC(0.0, 0.0, 5.0); }},
        {"MirrorLine", [](skPrimitive& o) { o.MirrorLine(kLine1, kLine2); }},
        {"MirrorLineXY", [](skPrimitive& o) { o.MirrorLineXY(kLine2.x, kLine2.y, kLine1.x, kLine1.y); }},
        {"ReflectAt", [](skPrimitive& o) { o.ReflectAt(kCentre); }},
        {"ReflectAtXY", [](skPrimitive& o) { o.ReflectAtXY(kFrom.x, kFrom.y); }},
        {"ReflectOrigin", [](skPrimitive& o) { o.ReflectOrigin(); }},
        {"MirrorAtX", [](skPrimitive& o) { o.MirrorAtX(kCentre.x); }},
        {"FlipX", [](skPrimitive& o) { o.FlipX(); }},
        {"MirrorAtY", [](skPrimitive& o) { o.MirrorAtY(kCentre.y); }},
        {"FlipY", [](skPrimitive& o) { o.FlipY(); }},
        {"ScalePositionAt", [](skPrimitive& o) { o.ScalePositionAt(kFactor, kCentre); }},
        {"ScalePositionAtXY", [](skPrimitive& o) { o.ScalePositionAtXY(0.3, kCentre.x, kCentre.y); }},
        {"ScalePosition", [](skPrimitive& o) { o.ScalePosition(kFactor); }},
        {"ScaleXYAt", [](skPrimitive& o) { o.ScaleXYAt(kFactors, kCentre); }},
        {"ScaleXYAtXY", [](skPrimitive& o) { o.ScaleXYAtXY(kFactors, kFrom.x, kFrom.y); }},
        {"ScaleXYVector", [](skPrimitive& o) { o.ScaleXYVector(kFactors); }},
        {"ScaleXYAtPoint", [](skPrimitive& o) { o.ScaleXYAtPoint(-1.0, 1.0, kCentre); }},
        {"ScaleXYAtXYXY", [](skPrimitive& o) { o.ScaleXYAtXYXY(0.5, 3.0, kCentre.x, kCentre.y); }},
        {"ScaleXY", [](skPrimitive& o) { o.ScaleXY(kFactors.x, kFactors.y); }},
        {"ScaleAtEx", [](skPrimitive& o) { o.ScaleAtEx(kFactor, kCentre, 0); }},
        {"ScaleAt", [](skPrimitive& o) { o.ScaleAt(kFactor, kCentre); }},
        {"ScaleAtXY", [](skPrimitive& o) { o.ScaleAtXY(-1.0, kCentre.x, kCentre.y); }},
        {"Scale", [](skPrimitive& o) { o.Scale(kFactor); }},
        {"Transform", [](skPrimitive& o) { o.Transform(shear()); }},
        {"OffsetByPoint", [](skPrimitive& o) { o.OffsetByPoint(kTo); }},
        {"OffsetByVector", [](skPrimitive& o) { o.OffsetByVector(kFrom); }},
        {"OffsetBackByPoint", [](skPrimitive& o) { o.OffsetBackByPoint(kTo); }},
        {"OffsetBackByVector", [](skPrimitive& o) { o.OffsetBackByVector(kFrom); }},
        {"MultiplyBy", [](skPrimitive& o) { o.MultiplyBy(-1.75); }},
        {"DivideBy", [](skPrimitive& o) { o.DivideBy(3.0); }},
        {"DivideBy zero", [](skPrimitive& o) { o.DivideBy(0.0); }},
    };
    return calls;
}

// Per slot call, in the order above: the digests for the polyline, the part,
// the group, the track and the wire.
struct Expected
{
    // Rows fill these by position and all five have the same type, so two swapped digests would
    // still compile and only fail at run time.
    std::uint64_t line, part, group, track, wire;
};

// The names at the row ends are comments. Some equalities are worth knowing before changing a
// slot: ScalePositionAt, ScaleAtEx and ScaleAt agree in all five columns, and ScaleXYAtPoint with
// factors -1 and 1 agrees with MirrorAtX except for the part and the group. The group has one
// digest, 0x35722d3ceaee8578, for the mirror without a line and for every Offset, MultiplyBy and
// DivideBy row, while OffsetByPoint matches MoveByPoint in the other four columns.
const Expected kExpected[] = {
    {0x366ebffb0a754df3, 0xea86de11c30f15a5, 0x3561d0d6168d7beb, 0xdd254aad4b1166d2, 0x82584702cee683c4}, // MoveFromTo
    {0x366ebffb0a754df3, 0xea86de11c30f15a5, 0x3561d0d6168d7beb, 0xdd254aad4b1166d2, 0x82584702cee683c4}, // MoveFromToXY
    {0x31ad4dcc3705488f, 0xd37ccf384cd24194, 0xd2bca5fc5a2d76cf, 0xf63fae4b26e16efa, 0xcb78151dac0462f8}, // MoveByPoint
    {0xeced3fdc332d893b, 0xec772cfdaab5570e, 0xfb978592e3268742, 0x12690eee881c766f, 0xd12a57d83e543e41}, // MoveByVector
    {0x82db5bb81ee1c04b, 0x2ccdb0b8cc129ae2, 0xcf8d1c687db28e59, 0xde16b634d632cb1e, 0xdf6ae25a8adbcf77}, // MoveBy
    {0x8ce584197fa58d97, 0xe01b18b138c8aeb8, 0x94b0ac645c701580, 0x7aa028258b9e1239, 0x31126c35ff76523c}, // RotateDirAt
    {0x077a8d2c005029ac, 0x07c7d3c536bf3a60, 0xfcf9a59acb21325e, 0xdeb3eb2510e76feb, 0xa3396d720780c349}, // RotateCosSinAtXY
    {0xfd0fe415910146fb, 0x14573377caf1fd19, 0x03035319ff7aa842, 0xafeea76b4aee79d2, 0x2d1668a8a699c31e}, // RotateDirAtXY
    {0xf6e590734f17337f, 0xbc63c67dd31a06ca, 0x1c3760aaf73abb0e, 0x71f1032d1a0fa819, 0x736b7cdf7bec689d}, // RotateCosSinAt
    {0x2a07d85a65dc357a, 0xbf9fe51cb93de6bc, 0xa876926e7057a0ed, 0x00bef47e9eeecaf6, 0xf81ab8909dd65b44}, // RotateDir
    {0x47846e7c8e5cd28c, 0x27a39de2d2669cf9, 0xa991b904d1fdfa86, 0x65bf2d9a4383cf9b, 0x312ce92274a5f495}, // RotateCosSin
    {0x5e281a2b1d03e6d1, 0xdf0f182bc9b5dd58, 0x34905cb5a19e1209, 0x1ec25f65c435a377, 0x9274996b94b87c12}, // RotateAt
    {0x923942371d4b0e97, 0x0775cbc2c655c0de, 0xa43773306ec51a25, 0x3efcd0cdc20b1327, 0x834adb87eae89173}, // RotateAtXY
    {0x921e38ff3c353944, 0xad0e59c09de66eee, 0x335380f50ff1274e, 0x851010dbe454f0e0, 0xd5718935bb41b395}, // Rotate
    {0x4ea0846a5e10fcbb, 0xf249e8bc70c79cbb, 0x2517c441adc92c33, 0x5c540d6306ce9c1f, 0xfccda3d2a96fd683}, // MirrorLineABC
    {0x58a9479274a67963, 0x9ccf270876c4ca59, 0x35722d3ceaee8578, 0x806833e05d7568de, 0xf4892d114dc628a2}, // MirrorLineABC no line
    {0x44ec5a3a98e0a41d, 0xefd2e35a186b4946, 0x296270ea3e662bdb, 0xc659bcd65f028626, 0xe96151fed4c01ab8}, // MirrorLine
    {0x44ec5a3a98e0a41d, 0x2960356b9956b49b, 0xa4597c3a5440c4d8, 0xa02009498273fb5e, 0xe96151fed4c01ab8}, // MirrorLineXY
    {0xf7c7b70d3c17c04a, 0x9bc12258975c44be, 0x8198ccdc7e7b02ee, 0xff7c95481d3e3c5c, 0xa6b46c072fbec733}, // ReflectAt
    {0x721f6982abaf69a7, 0x9767761f0939db6b, 0x4b2357401763b920, 0x004dae497446f480, 0x849208eda0e562e7}, // ReflectAtXY
    {0x322b700bd48645bb, 0xb1c19ac8cc9a2441, 0xd935571cf5ba231b, 0x10432c5a308d3119, 0xf7e4bd2256e91b0a}, // ReflectOrigin
    {0x22a434e6d66cbded, 0xcc33813eccd5dc47, 0x536fb5800d00306c, 0xa29ed6a76abc6513, 0xe1ee3ad31c8c092b}, // MirrorAtX
    {0xdc59a2e68b8fb02f, 0xaf7a69d6fd94f81f, 0x5f36f2f59bb9d2fa, 0xfbc928ae8e9d81ed, 0xeb951224904fbcc6}, // FlipX
    {0xc93179df1c71c600, 0x05016e68cc13c759, 0xc94137593fc14ab6, 0x170fe3393118759a, 0xd3d41ec78cde5496}, // MirrorAtY
    {0xe94a7593eeecc46f, 0x285512eaded42bb8, 0x7c9bb75dd979851d, 0xe3f70acafd2c7fb9, 0x09682916fc5e6686}, // FlipY
    {0x92d4077f29f830be, 0x91c0e369d06264d1, 0x9e2043d291b630b8, 0x04b59dce547cb63b, 0xaa75d3d0a1e6d9ce}, // ScalePositionAt
    {0x941f08e3ddfc70c4, 0x5787ded9c9d27cb5, 0x139695304bf531a3, 0x3b3d1d88c1780de7, 0x4c376360af265c38}, // ScalePositionAtXY
    {0x1f6e123bc9d83efd, 0x6599b84e1804d773, 0x69837d05e045131e, 0x8ca458a3c8f3a142, 0x1c5046a696cb9cc6}, // ScalePosition
    {0x70ae8ec383321c89, 0xae70ecdce9324cff, 0xb633e8c7ea1301e9, 0x577a8ce67127d664, 0x4953e24270484233}, // ScaleXYAt
    {0xc365301d79149395, 0x21a99b7a7aea6dc1, 0x8fb2df6173756f7f, 0x377ce89586c84a4b, 0xb0561066799986ea}, // ScaleXYAtXY
    {0x6f7db23fe6951fc3, 0x28b5bdbd9a6b9a1b, 0xfb63eec5a662bc1c, 0x87931e964afd828b, 0x545bc6a575a0491d}, // ScaleXYVector
    {0x22a434e6d66cbded, 0x6e97958dbe665c94, 0x03f0c812b9ab7cb5, 0xa29ed6a76abc6513, 0xe1ee3ad31c8c092b}, // ScaleXYAtPoint
    {0xadbd9097862e58dc, 0xce0a8537c8bebf50, 0xc889f3ddc10b9890, 0xc3c402fca9f8ed35, 0x6bd39c6d2589c111}, // ScaleXYAtXYXY
    {0x6f7db23fe6951fc3, 0x28b5bdbd9a6b9a1b, 0xfb63eec5a662bc1c, 0x87931e964afd828b, 0x545bc6a575a0491d}, // ScaleXY
    {0x92d4077f29f830be, 0x91c0e369d06264d1, 0x9e2043d291b630b8, 0x04b59dce547cb63b, 0xaa75d3d0a1e6d9ce}, // ScaleAtEx
    {0x92d4077f29f830be, 0x91c0e369d06264d1, 0x9e2043d291b630b8, 0x04b59dce547cb63b, 0xaa75d3d0a1e6d9ce}, // ScaleAt
    {0xf7c7b70d3c17c04a, 0x855fdde0b5fab333, 0xd545b4ce900ecc27, 0xff7c95481d3e3c5c, 0xa6b46c072fbec733}, // ScaleAtXY
    {0x1f6e123bc9d83efd, 0x6599b84e1804d773, 0x69837d05e045131e, 0x8ca458a3c8f3a142, 0x1c5046a696cb9cc6}, // Scale
    {0xaad3be3502ceb321, 0x124ad7f4974eaac3, 0xeb4ae3e875dcffea, 0xe36ceda3e5e967d4, 0xc4d7e96a61bd5f9d}, // Transform
    {0x31ad4dcc3705488f, 0xd37ccf384cd24194, 0x35722d3ceaee8578, 0xf63fae4b26e16efa, 0xcb78151dac0462f8}, // OffsetByPoint
    {0xeced3fdc332d893b, 0xec772cfdaab5570e, 0x35722d3ceaee8578, 0x12690eee881c766f, 0xd12a57d83e543e41}, // OffsetByVector
    {0xc7afd733992e9ded, 0xbf4fd723c0355c61, 0x35722d3ceaee8578, 0x9f2e60b8e7274b29, 0x93bae524fba38a84}, // OffsetBackByPoint
    {0xbcdda374a4da8afb, 0xdbcb2b79cc159597, 0x35722d3ceaee8578, 0x294d0dde2e2a5303, 0xecfe3a39a4fe3bdb}, // OffsetBackByVector
    {0xbeb75993a7e3b127, 0x62c08ac889268577, 0x35722d3ceaee8578, 0x5c242a0d07fd2682, 0x36762e3c0b7d23d5}, // MultiplyBy
    {0x58f918de9cf5e097, 0x1c67e8d2acaae7c4, 0x35722d3ceaee8578, 0x3a31d08864ca0766, 0xf4d02a9fcf400659}, // DivideBy
    {0x58a9479274a67963, 0x9ccf270876c4ca59, 0x35722d3ceaee8578, 0x97c7aab81535da5d, 0xf4892d114dc628a2}, // DivideBy zero
};

// Supplies the two source objects. Each call makes a new one, so no slot starts from what another
// slot left.
class TransformSlotsTest : public PartTest
{
protected:
    std::unique_ptr<skPolyline> Line() const
    {
        // The coordinates are multiples of one eighth and exact in binary, so any rounding in a
        // digest comes from the transform and not from the input.
        auto line = std::make_unique<skPolyline>(
            3, 0, 1, 0x0000FFu, std::vector<skPoint>{{10.5, 20.25}, {310.125, -40.5}, {150.75, 260.375}});
        line->m_lineEndStyle = 5;
        line->m_lineEndSize = 1.5f;
        // The end style and size are written straight into the members, so the bounds are computed
        // after them. They enter every digest that includes a polyline, which makes this order
        // part of the expected results.
        line->RecomputeBounds();
        return line;
    }
    // The angle of 35 keeps the part off the axes, so turning or mirroring it does not start from
    // the plain case of angle 0.
    std::unique_ptr<skPart> Desk() { return Place(250.5, -130.25, 35.0); }
};

} // namespace

TEST_F(TransformSlotsTest, EverySlotGivesTheResultsItAlwaysGave)
{
    const std::vector<SlotCall>& calls = slotCalls();
    // The loop runs over the calls and indexes kExpected with the same i, so a shorter table would
    // be read past its end. ASSERT ends the test before that can happen.
    ASSERT_EQ(std::size(kExpected), calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const SlotCall& call = calls[i];
        const Expected& expected = kExpected[i];

        const auto line = Line();
        call.apply(*line);
        // EXPECT lets the loop go on, so one run reports every slot and family that changed. The
        // text after << is built only when the comparison fails.
        EXPECT_EQ(digest(lineValues(*line)), expected.line) << call.name << ": polyline" << text(lineValues(*line));

        const auto part = Desk();
        call.apply(*part);
        EXPECT_EQ(digest(partValues(*part)), expected.part) << call.name << ": part" << text(partValues(*part));

        skGroup group(&list, 3, QStringLiteral("g"));
        // The pointers leave their unique_ptrs because the list below takes raw ones. They are
        // kept here to read the members after the transform.
        skPolyline* member = Line().release();
        skPart* desk = Desk().release();
        // The element type is spelled out because a plain braced list of skPolyline* and skPart*
        // has no single type to deduce.
        for (skPrimitive* object : std::initializer_list<skPrimitive*>{member, desk}) {
            // The group holds no pointer set here: the pair shares its m_group value and stands in
            // the list the group was constructed with. Nothing in this loop takes earlier pairs
            // out of that list, so the value is what ties this pair to this group.
            object->m_group = group.m_group;
            list.AddTail(object);
        }
        // Only the group is transformed. Whatever reaches the line and the desk goes through it.
        call.apply(group);
        Values grouped;
        // The group's own bounds come first, then the line, then the desk. That sequence is fixed
        // by the recorded digests.
        addRect(grouped, group.m_bounds);
        for (const Values& values : {lineValues(*member), partValues(*desk)})
            grouped.insert(grouped.end(), values.begin(), values.end());
        EXPECT_EQ(digest(grouped), expected.group) << call.name << ": group" << text(grouped);

        // The temporary line is destroyed at the end of this declaration, so the track must not
        // depend on it later. The same holds for the wire below.
        skTrack track(*Line());
        call.apply(track);
        EXPECT_EQ(digest(trackValues(track)), expected.track) << call.name << ": track" << text(trackValues(track));

        skWire wire(*Line(), skWire::kFree);
        call.apply(wire);
        EXPECT_EQ(digest(wireValues(wire)), expected.wire) << call.name << ": wire" << text(wireValues(wire));
    }
}
