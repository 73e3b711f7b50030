// The published scene's lights: the engine's switched-on lights and the lamps that parts
// carry in their attribute 330, each a light item and a node placed by its direction.
#include "converter/job/Converter.h"

#include "platform/ini/ProfileFile.h"
#include "platform/text/CodePage.h"

#include <cmath>
#include <cstring>

using namespace platform::engine3d;

namespace {

// Two sources of light meet in AddLight: the engine's own lights, read by index, and a block of
// 32-bit values that an object carries. Both reach it as a LightRecord with the direction in
// values 6 to 8 and the position in 9 to 11, and it makes a light item and a node that holds it.
// The object walk calls AddPartLight with the part's node, so such a lamp hangs below that part.
// Cameras borrow the same axis construction through CameraAxesMatrix.
constexpr int kPartLightAttribute = 330;

// Record value k <- attribute value kFromAttribute[k].
constexpr int kFromAttribute[21] = {4, 5, 6, 1, 2, 3, 18, 19, 20, 15, 16, 17, 9, 21, 22, 14, 13, 10, 11, 12, 7};

// Right, up and forward as the node's columns 0..2 and the position as column 3.
korvath::Matrix44 axesMatrix(const C3DVector& forwardIn, const C3DVector& position, bool fixedAxes)
{
    C3DVector right(1, 0, 0, 0), up(0, 1, 0, 0), forward(0, 0, 1, 0);
    if (!fixedAxes) {
        // A forward along Z has no cross product with Z, so X steps in as the reference. Forward
        // (1,0,0) gives right (0,1,0) and up (0,0,1); forward (0,0,-1) gives right (0,1,0) and up
        // (1,0,0). The limits apply before normalizing, so forward should be about unit length.
        const C3DVector reference = std::fabs(forwardIn.GetX()) < 0.01f && std::fabs(forwardIn.GetY()) < 0.01f
                                        ? C3DVector(1, 0, 0)
                                        : C3DVector(0, 0, 1);
        const C3DVector r = reference.Cross(forwardIn);
        const C3DVector u = forwardIn.Cross(r);
        r.Normalize(right);
        u.Normalize(up);
        forwardIn.Normalize(forward);
        // The fourth components become the matrix's bottom row, which must be 0 under the axes;
        // the position brings its own W, so callers pass 1 there.
        right.SetW(0);
        up.SetW(0);
        forward.SetW(0);
    }
    korvath::Matrix44 m;
    const C3DVector* columns[4] = {&right, &up, &forward, &position};
    for (unsigned c = 0; c < 4; ++c) {
        m.Set(0, c, columns[c]->GetX());
        m.Set(1, c, columns[c]->GetY());
        m.Set(2, c, columns[c]->GetZ());
        m.Set(3, c, columns[c]->GetW());
    }
    return m;
}

}  // namespace

korvath::Matrix44 CameraAxesMatrix(const C3DVector& forward, const C3DVector& position)
{
    return axesMatrix(forward, position, false);
}

int Converter::AddSceneLights(korvath::Scene& scene, korvath::Node* parent, const QString& lightFilePath)
{
    // The light count is read back from this file, so it must be written first.
    m_engine.EngineWriteLightFile(lightFilePath);
    const int n = platform::ini::getPrivateProfileInt(u"MLT", u"number", 0, lightFilePath);
    std::vector<int> on;
    for (int i = 0; i < n; ++i)
        on.push_back(m_engine.EngineIsLightOn(i));
    for (int i = 0; i < n; ++i) {
        // Skipped lights keep their index: with 0 and 2 on, the ids are Light_000 and Light_002.
        if (on[std::size_t(i)] != 1)
            continue;
        LightRecord record;
        std::string name;
        m_engine.EngineGetLight(i, record, name);
        AddLight(scene, i, platform::text::toAnsi(QString::fromStdString(name)).toStdString(), record, parent);
    }
    return 0;
}

int Converter::AddLight(korvath::Scene& scene, int index, const std::string& name, const LightRecord& record,
                        korvath::Node* parent)
{
    const auto& v = record.values;
    const std::string id = QString::asprintf("Light_%03d", index).toStdString();
    auto* light = new korvath::Light(id, name);
    // Kinds 0 to 2 become types 1 to 3; another kind leaves the light's initial type.
    if (record.kind >= 0 && record.kind <= 2)
        light->SetType(record.kind + 1);
    // Value 12 scales this colour only: 0.8 with a factor of 0.5 is published as 0.4.
    light->SetColor1({v[3] * v[12], v[4] * v[12], v[5] * v[12], 1});
    light->SetColor2({v[0], v[1], v[2], 1});
    light->SetColor3({v[0], v[1], v[2], 1});
    light->SetParam2(v[17]);
    light->SetParam3(v[18]);
    light->SetParam4(v[19]);
    light->SetParam1(record.kind != 0 ? v[16] : 180.0f);
    light->SetParam0(v[15]);
    light->SetDirection({v[6], v[7], v[8]});
    scene.AddLight(light);

    const bool sun = record.kind == 0;
    // Kind 0 has no position of its own and is put at its negated direction: (0,0,-1) places it at
    // (0,0,1). Its node keeps unit axes, so the direction stands in the light item alone.
    const C3DVector position = sun ? C3DVector(-v[6], -v[7], -v[8], 1) : C3DVector(v[9], v[10], v[11], 1);
    auto* node = new korvath::Node(QStringLiteral("Light_%1").arg(index).toStdString(), name);
    node->SetMatrix(axesMatrix(C3DVector(v[6], v[7], v[8]), position, sun));
    node->SetItem(light);
    if (parent)
        parent->AddChild(node);
    else
        scene.AddNode(node);
    return 0;
}

int Converter::AddPartLight(korvath::Scene& scene, Handle object, korvath::Node* partNode, const C3DMatrix&)
{
    const int length = m_engine.EngineGetUserDataSize(object, kPartLightAttribute);
    if (length <= 0)
        return 0;
    std::vector<char> bytes(static_cast<std::size_t>(length));
    if (m_engine.EngineGetUserData(object, kPartLightAttribute, bytes.data(), length) < 0)
        return 0;
    // Values beyond the attribute's end count as 0.
    const auto q = [&bytes](int k) {
        std::uint32_t value = 0;
        // With 88 bytes, value 21 is the last one read, and value 22 would end at 92 and gives 0.
        if (std::size_t(k + 1) * 4 <= bytes.size())
            std::memcpy(&value, bytes.data() + 4 * k, 4);
        return value;
    };
    LightRecord record;
    // The bits are copied, not converted, because these twenty values are floats. The direction
    // comes from attribute values 18 to 20 and the position from 15 to 17. Table entry 20 is left
    // out since the kind is an integer.
    for (int k = 0; k < 20; ++k) {
        const std::uint32_t bits = q(kFromAttribute[k]);
        std::memcpy(&record.values[std::size_t(k)], &bits, 4);
    }
    record.kind = std::int32_t(q(kFromAttribute[20]));
    // The switch stands in q23 when the attribute holds it whole; a shorter one is on.
    const int on = length >= 96 ? std::int32_t(q(23)) : 1;

    Placement placement;
    m_engine.EngineGetPlacement(object, placement);
    korvath::Matrix44 turn;
    turn *= korvath::Matrix44::RotationZ(DegToRad(placement.rotation.z));
    turn *= korvath::Matrix44::RotationX(DegToRad(placement.rotation.x));
    turn *= korvath::Matrix44::RotationY(DegToRad(placement.rotation.y));
    const korvath::Vector3 d = turn.TransformDirection({record.values[6], record.values[7], record.values[8]});
    record.values[6] = d.x;
    record.values[7] = d.y;
    record.values[8] = d.z;
    const std::string name = QString::asprintf("PartsLight_%03d", object).toStdString();
    // The count includes lamps already added, so each gets a new index: with three lights present
    // the next is 103. The offset keeps clear of the engine's lights while their indices stay
    // below 100.
    if (on == 1)
        AddLight(scene, scene.GetLightCount() + 100, name, record, partNode);
    return 0;
}
