/*
 * Keeps shader programs in a map by light kinds and look, and uploads shared values to a program
 * only when it is put to use. setUniforms stores the values and raises a serial; use() compares it
 * with the serial the program last received. A drawing therefore sets the uniforms first, then
 * calls use() for each look.
 */
#include "platform/engine3d/FacesPrograms.h"

namespace platform::engine3d {

FacesPrograms::FacesPrograms(QOpenGLFunctions_3_3_Core* gl, int pictureUnit, int shadowMaskUnit,
                             float shadowStrength)
    : m_gl(gl), m_pictureUnit(pictureUnit), m_shadowMaskUnit(shadowMaskUnit), m_shadowStrength(shadowStrength)
{
    m_ready = use(FacesLook{}) != nullptr;
    gl->glUseProgram(0);
}

FacesPrograms::~FacesPrograms()
{
    // Null after abandon(), when there is no context left to delete in.
    if (!m_gl)
        return;
    for (const auto& [key, built] : m_built)
        if (built.program.id)
            m_gl->glDeleteProgram(built.program.id);
}

void FacesPrograms::abandon()
{
    m_gl = nullptr;
    m_built.clear();
}

void FacesPrograms::setUniforms(const FacesUniforms& uniforms)
{
    m_uniforms = uniforms;
    // Starts at 1 while a new entry holds 0, so a fresh program always gets its values.
    ++m_serial;
}

const GlProgram* FacesPrograms::use(const FacesLook& look)
{
    // A failed build stays in the map with id 0, so later calls return nullptr without compiling
    // again.
    auto [it, added] = m_built.try_emplace({m_uniforms.lightKinds, look});
    Built& built = it->second;
    if (added) {
        built.program = buildFacesProgram(m_gl, m_uniforms.lightKinds, look);
        if (built.program.id) {
            // glUniform calls write to the program in use, so it is bound first; these three
            // values never change afterwards.
            m_gl->glUseProgram(built.program.id);
            m_gl->glUniform1i(built.program.picture, m_pictureUnit);
            m_gl->glUniform1i(built.program.shadowMask, m_shadowMaskUnit);
            m_gl->glUniform1f(built.program.shadowStrength, m_shadowStrength);
        }
    }
    if (!built.program.id)
        return nullptr;
    m_gl->glUseProgram(built.program.id);
    // A program keeps its uniform values while others are in use, so switching back within one
    // serial uploads nothing.
    if (built.uniforms != m_serial) {
        apply(built.program);
        built.uniforms = m_serial;
    }
    return &built.program;
}

void FacesPrograms::apply(const GlProgram& p) const
{
    const FacesUniforms& u = m_uniforms;
    m_gl->glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, u.viewProjection.constData());
    m_gl->glUniform3f(p.eye, u.eye.x(), u.eye.y(), u.eye.z());
    m_gl->glUniform3f(p.viewDirection, u.viewDirection.x(), u.viewDirection.y(), u.viewDirection.z());
    m_gl->glUniform1i(p.parallel, u.parallel);
    m_gl->glUniform3f(p.ambientLight, u.ambientLight.x(), u.ambientLight.y(), u.ambientLight.z());
    m_gl->glUniform3f(p.sky, u.sky.x(), u.sky.y(), u.sky.z());
    m_gl->glUniform3fv(p.lightColor, kMaxLights, u.lightColor.data());
    m_gl->glUniform3fv(p.lightDirection, kMaxLights, u.lightDirection.data());
    m_gl->glUniform3fv(p.lightPosition, kMaxLights, u.lightPosition.data());
    m_gl->glUniform2fv(p.lightSpot, kMaxLights, u.lightSpot.data());
    m_gl->glUniform3fv(p.lightAttenuation, kMaxLights, u.lightAttenuation.data());
    m_gl->glUniform1f(p.diffuseBoost, u.diffuseBoost);
    m_gl->glUniform4f(p.shadowArea, u.shadowArea.x(), u.shadowArea.y(), u.shadowArea.z(), u.shadowArea.w());
    m_gl->glUniform1f(p.floorHeight, u.floorHeight);
}

}  // namespace platform::engine3d
