// The plain value records of the scene model. Texts are byte strings in the code page the
// file carries (CP932), never converted here.
#pragma once

#include <cstdint>
#include <string>

namespace korvath {

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
};

struct Vector2 {
    float x = 0, y = 0;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
};

class Triangle {
public:
    Triangle() = default;
    Triangle(std::uint32_t v0, std::uint32_t v1, std::uint32_t v2) : m_v{v0, v1, v2} {}
    std::uint32_t vertex0() const { return m_v[0]; }
    std::uint32_t vertex1() const { return m_v[1]; }
    std::uint32_t vertex2() const { return m_v[2]; }

private:
    std::uint32_t m_v[3] = {0, 0, 0};
};

struct BoundingBox {
    BoundingBox() = default;
    BoundingBox(const Vector3& lo, const Vector3& hi) : valid(1), min(lo), max(hi) {}
    std::int32_t valid = 0;
    Vector3 min;
    Vector3 max;
};

struct FloorPicture {
    std::string fileName;
    std::int32_t floorNumber = 0;
};

struct FileVersion {
    std::uint32_t major = 0, minor = 0, revision = 0;
};

}  // namespace korvath
