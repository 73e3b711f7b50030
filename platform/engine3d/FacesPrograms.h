// The lit faces' programs, one per look and set of lights, each built when first asked for.
// What they all read through one drawing of the scene is set once and handed to each
// program as it is next put to use.
#pragma once

#include "platform/engine3d/GlShaders.h"

#include <QMatrix4x4>
#include <QVector3D>
#include <QVector4D>

#include <array>
#include <map>
#include <utility>

namespace platform::engine3d {

// What every faces program reads alike.
struct FacesUniforms {
    QMatrix4x4 viewProjection;
    QVector3D eye, viewDirection;
    bool parallel = false;
    // The lights that are on: their kinds (LightRecord::kind, one byte each), and by light its
    // colour, direction, place, spot exponent and angle, and attenuation.
    QByteArray lightKinds;
    std::array<float, kMaxLights * 3> lightColor{}, lightDirection{}, lightPosition{}, lightAttenuation{};
    std::array<float, kMaxLights * 2> lightSpot{};
    QVector3D ambientLight;
    QVector3D sky;  // unit: where the ambient light comes from most
    float diffuseBoost = 0;
    // The shadows' mask, for shadowed looks.
    QVector4D shadowArea;
    float floorHeight = 0;
};

class FacesPrograms {
public:
    // The context must be current; the units are those the pictures and the shadows' mask
    // are bound to, and the share of light a shadow takes.
    FacesPrograms(QOpenGLFunctions_3_3_Core* gl, int pictureUnit, int shadowMaskUnit, float shadowStrength);
    ~FacesPrograms();  // the context must be current
    FacesPrograms(const FacesPrograms&) = delete;
    FacesPrograms& operator=(const FacesPrograms&) = delete;

    // Whether the faces' shaders build here, tried on the plainest look.
    bool ready() const { return m_ready; }
    // Forgets the programs without deleting them, with a context that is gone.
    void abandon();
    void setUniforms(const FacesUniforms& uniforms);
    // The program for `look` under the lights set, in use with the uniforms set; nullptr
    // when it does not build.
    const GlProgram* use(const FacesLook& look);

private:
    struct Built {
        GlProgram program;
        quint64 uniforms = 0;  // the serial of the uniforms it holds
    };
    void apply(const GlProgram& p) const;

    QOpenGLFunctions_3_3_Core* m_gl;
    int m_pictureUnit, m_shadowMaskUnit;
    float m_shadowStrength;
    bool m_ready = false;
    std::map<std::pair<QByteArray, FacesLook>, Built> m_built;
    FacesUniforms m_uniforms;
    quint64 m_serial = 1;
};

}  // namespace platform::engine3d
