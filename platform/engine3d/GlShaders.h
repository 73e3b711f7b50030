// The renderer's shader programs. Every program but the background's draws instances: the
// vertex stage takes each instance's placement and look from its record (DrawList.h) in the
// attributes from kInstanceAttribute on, which advance once per instance.
#pragma once

#include <QOpenGLFunctions_3_3_Core>

namespace platform::engine3d {

inline constexpr int kMaxLights = 8;
inline constexpr GLuint kInstanceAttribute = 4;  // to 10
// The edges' vertices, in attributes 0 to 3: the edge's two ends (the first vertex of a pair
// stands at the first), and the unit normals of the two faces that meet there, outward (zero
// where there is no such face).

// A program and the places of its uniforms (-1 where it has none of that name).
struct GlProgram {
    GLuint id = 0;
    GLint viewProjection;
    // The eye, for lighting and silhouettes.
    GLint eye, viewDirection, parallel;
    // Lit faces.
    GLint useVertexColor, useTexture, planarTexture, tileSize, picture, textureFlags, lightCount, ambientLight,
        lightKind, lightColor, lightDirection, lightPosition, lightSpot, lightAttenuation, diffuseBoost;
    // Lines and shadows: one colour for all, or each instance's own.
    GLint useFlatColor, flatColor;
    // Edges: those between two faces turned away are hidden; those shorter than uShortest
    // pixels too.
    GLint hideBack, halfViewport, shortest;
    // Faces: the floor darkened by the shadows' mask.
    GLint shadowed, shadowMask, shadowArea, floorHeight, shadowStrength, shadowSmooth;
};

enum class ShaderKind {
    Faces,        // lit faces with their pictures
    Flat,         // lines, shadows and stencil marks in one colour
    Edges,        // the edges always shown, in one colour: those of a closed surface between two
                  // faces turned away from the eye, and those too short to see, passed over
                  // where asked
    Silhouettes,  // smooth edges where the surface turns away, in one colour
    Background,   // a picture over the whole output
};

// 0 in `id` when it does not build (the reason goes to the log).
GlProgram buildProgram(QOpenGLFunctions_3_3_Core* gl, ShaderKind kind);

}  // namespace platform::engine3d
