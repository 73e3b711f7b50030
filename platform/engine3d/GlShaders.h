// The renderer's shader programs. Every program but the background's draws instances: the
// vertex stage takes each instance's placement and look from its record (DrawList.h) in the
// attributes from kInstanceAttribute on, which advance once per instance.
#pragma once

#include <QByteArray>
#include <QOpenGLFunctions_3_3_Core>

#include <compare>

namespace platform::engine3d {

inline constexpr int kMaxLights = 8;
inline constexpr GLuint kInstanceAttribute = 4;  // to 10
// The edges' vertices, in attributes 0 and 1: the edge's two ends (the first vertex of a pair
// stands at the first).

// A program and the places of its uniforms (-1 where it has none of that name).
struct GlProgram {
    GLuint id = 0;
    GLint viewProjection;
    // The eye, for lighting and silhouettes.
    GLint eye, viewDirection, parallel;
    // Lit faces.
    GLint tileSize, repeat, faceMin, faceSize, picture, textureFlags, ambientLight, sky, lightColor, lightDirection, lightPosition, lightSpot,
        lightAttenuation, diffuseBoost;
    // Lines and shadows: one colour for all, or each instance's own.
    GLint useFlatColor, flatColor;
    // Placed edges: those shorter than uShortest pixels are passed over.
    GLint halfViewport, shortest;
    // Faces: the floor darkened by the shadows' mask.
    GLint shadowMask, shadowArea, floorHeight, shadowStrength;
};

// What a faces program is built for. Each leaves out of its source what its faces do not
// show, so that a renderer without a graphics card runs no code for it.
struct FacesLook {
    enum Picture { None, Coordinates, Planar };  // by the mesh's coordinates, or laid on its planes
    bool vertexColor = false;                    // the vertices' colours rather than the material's
    Picture picture = None;
    bool shadowed = false;      // the floor, darkened by the shadows' mask
    bool smoothShadow = false;  // four samples of the mask a pixel, where the frame is multisampled
    auto operator<=>(const FacesLook&) const = default;
};

enum class ShaderKind {
    Flat,         // lines, shadows and stencil marks in one colour
    Edges,        // the edges always shown, in the instances' colours or in one
    PlacedEdges,  // outline edges placed in the world, in one colour, those too short to see
                  // passed over
    Silhouettes,  // smooth edges where the surface turns away, in one colour
    Background,   // a picture over the whole output
};

// 0 in `id` when it does not build (the reason goes to the log).
GlProgram buildProgram(QOpenGLFunctions_3_3_Core* gl, ShaderKind kind);
// The program that resolves a multisampled frame of `samples` samples (texture unit 0, uniform
// uHeight) into the picture's rows, upright and in its byte order; 0 when it does not build.
GLuint buildResolveProgram(QOpenGLFunctions_3_3_Core* gl, int samples);
// Lit faces with `look`, under lights of the given kinds in order (LightRecord::kind, one
// byte each, at most kMaxLights): their colours, directions and places come in uniforms.
GlProgram buildFacesProgram(QOpenGLFunctions_3_3_Core* gl, const QByteArray& lightKinds, const FacesLook& look);

}  // namespace platform::engine3d
