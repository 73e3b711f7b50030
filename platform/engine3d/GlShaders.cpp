/*
 * Holds the GLSL sources as text pieces and builds programs by joining them, compiling each stage
 * and linking the result. Programs that draw instances share one vertex stage in two variants,
 * which passes a block named Vertex on to the fragment stage, or to a geometry stage first for
 * silhouettes. Programs for lit faces are generated to fit a list of light kinds and a look, so
 * their choices are made by the preprocessor. Failures are logged and come back as id 0, and the
 * caller owns each program returned.
 */
#include "platform/engine3d/GlShaders.h"

#include "platform/engine3d/EngineTypes.h"

#include <algorithm>
#include <vector>

namespace platform::engine3d {

namespace {

// Comes first in every list of parts, because GLSL allows nothing but comments and blanks before
// the #version line.
const char* const kVersion = "#version 330 core\n";

// What the vertex stage hands on, declared alike in every stage that passes it.
const char* const kVertexBlock = R"(Vertex {
    vec3 position;  // in the world
    vec3 normal;
    vec2 texCoord;
    vec4 color;
    flat vec4 diffuse;   // and the opacity
    flat vec4 specular;  // and the shininess
    flat vec3 glow;
})";

// The instance's record, one per instance (from kInstanceAttribute on).
const char* const kInstanceInputs = R"(
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iDiffuse;
layout(location = 9) in vec4 iSpecular;
layout(location = 10) in vec4 iGlow;
uniform mat4 uViewProjection;  // shadows: with the flattening onto the floor
// Hands a vertex on with its instance's look.
void handOn(vec4 world, vec3 normal, vec2 texCoord, vec4 color) {
    v.position = world.xyz;
    v.normal = normal;
    v.texCoord = texCoord;
    v.color = color;
    v.diffuse = iDiffuse;
    v.specular = iSpecular;
    v.glow = iGlow.rgb;
}
)";

// Locations 0 to 3 must match the order in which the mesh's vertex array lists its attributes. For
// a placement that stretches x by 2, the cofactors are 1, 2, 2, so a normal (1, 1, 0) becomes (1,
// 2, 0), the direction the inverse transpose gives as (0.5, 1, 0). Nothing is divided, so a
// placement flattened to zero volume yields no infinities. The length is not kept; the faces'
// fragment stage normalises it.
const char* const kVertexMain = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexCoord;
layout(location = 3) in vec4 aColor;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    // The cofactors of the placement turn normals as its inverse transpose does, up to a
    // scale and, for a mirrored placement, a sign that lighting either side makes no matter.
    mat3 m = mat3(iModel);
    handOn(world, mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * aNormal, aTexCoord, aColor);
    gl_Position = uViewProjection * world;
}
)";


// An edge's vertices carry both its ends: the first of a pair stands at the first.
const char* const kEdgesMain = R"(
layout(location = 0) in vec3 aFrom;
layout(location = 1) in vec3 aTo;
void main() {
    vec4 world = iModel * vec4((gl_VertexID & 1) == 0 ? aFrom : aTo, 1.0);
    handOn(world, vec3(0.0), vec2(0.0), vec4(1.0));
    gl_Position = uViewProjection * world;
}
)";

// Outline edges placed in the world (PlacedEdges.h), each vertex with both ends of its edge,
// so that both agree on whether it is too short to see: then both lie beyond the right of the
// view.
const char* const kPlacedEdgesVertex = R"(
layout(location = 0) in vec3 aFrom;
layout(location = 1) in vec3 aTo;
uniform mat4 uViewProjection;
uniform vec2 uHalfViewport;  // pixels
uniform float uShortest;     // pixels
void main() {
    vec4 a = uViewProjection * vec4(aFrom, 1.0), b = uViewProjection * vec4(aTo, 1.0);
    gl_Position = (gl_VertexID & 1) == 0 ? a : b;
    if (a.w > 0.0 && b.w > 0.0) {
        vec2 d = (a.xy / a.w - b.xy / b.w) * uHalfViewport;
        if (dot(d, d) < uShortest * uShortest) gl_Position = vec4(2.0, 0.0, 0.0, 1.0);
    }
}
)";

// Takes no Vertex block, since the placed edges' vertex stage hands nothing on but the position.
const char* const kPlacedEdgesFragment = R"(
uniform vec4 uFlatColor;
out vec4 fragColor;
void main() { fragColor = uFlatColor; }
)";

// Lit faces. Built with VERTEX_COLOR, PICTURE (0, or 1 by coordinates, 2 laid on planes),
// SHADOWED, SMOOTH_SHADOW and LIGHTS(n, toEye, base), the sum of the lights' shares, defined.
const char* const kFacesMain = R"(
uniform vec3 uEye;
uniform vec3 uViewDirection;  // unit; a parallel view sees every point along it
uniform bool uParallel;
uniform vec2 uTileSize;
// Repeat counts across the face (0: the picture is laid in tiles of uTileSize millimetres), and
// the face's box that they are counted across.
uniform vec2 uRepeat;
uniform vec3 uFaceMin;
uniform vec3 uFaceSize;
uniform sampler2D uPicture;
uniform int uTextureFlags;
uniform vec3 uAmbientLight;
uniform vec3 uSky;
uniform vec3 uLightColor[8];
uniform vec3 uLightDirection[8];
uniform vec3 uLightPosition[8];
uniform vec2 uLightSpot[8];
uniform vec3 uLightAttenuation[8];
uniform float uDiffuseBoost;
// Floor shadows from a mask drawn from above: it covers the floor's plane from the corner
// uShadowArea.xy, 1 / its size in .zw.
uniform sampler2D uShadowMask;
uniform vec4 uShadowArea;
uniform float uFloorHeight;
uniform float uShadowStrength;
out vec4 fragColor;

vec2 planarCoord(vec3 n) {
    vec3 a = abs(n);
    bool level = a.z >= a.x && a.z >= a.y, across = a.x >= a.y;
    vec2 p = level ? v.position.xy : (across ? v.position.yz : v.position.xz);
    if (uRepeat.x <= 0.0) return p / uTileSize;
    vec2 origin = level ? uFaceMin.xy : (across ? uFaceMin.yz : uFaceMin.xz);
    vec2 size = level ? uFaceSize.xy : (across ? uFaceSize.yz : uFaceSize.xz);
    return (p - origin) / max(size, vec2(1.0)) * uRepeat;
}

// What of this pixel the shadows cover, where the line of sight through it meets the
// floor's plane: as flattened casters drawn over the frame would cover it.
float shadowCover() {
    vec3 d = uParallel ? uViewDirection : v.position - uEye;
    vec3 p = abs(d.z) > 1e-6 ? v.position + d * ((uFloorHeight - v.position.z) / d.z) : v.position;
    vec2 c = (p.xy - uShadowArea.xy) * uShadowArea.zw;
#if SMOOTH_SHADOW
    vec2 dx = dFdx(c), dy = dFdy(c);
    return 0.25 * (texture(uShadowMask, c - 0.125 * dx - 0.375 * dy).r +
                   texture(uShadowMask, c + 0.375 * dx - 0.125 * dy).r +
                   texture(uShadowMask, c - 0.375 * dx + 0.125 * dy).r +
                   texture(uShadowMask, c + 0.125 * dx + 0.375 * dy).r);
#else
    return texture(uShadowMask, c).r;
#endif
}

// What light i gives a face of colour `base`, reaching it along `l` at `strength`.
vec3 shine(int i, vec3 l, float strength, vec3 n, vec3 toEye, vec3 base) {
    float diffuse = max(dot(n, l), 0.0) * (1.0 + uDiffuseBoost);
    vec3 h = normalize(l + toEye);
    float specular = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), 1.0 + v.specular.a * 127.0) : 0.0;
    return strength * uLightColor[i] * (base * diffuse + v.specular.rgb * specular * 0.5);
}

// The ambient light comes mostly from uSky, high up on one side: faces of different directions
// differ even where no light reaches them, or where one light reaches them alike. What faces
// up keeps all of it, what faces the other way half.
float skyShare(vec3 n) {
    return 1.0 + 0.35 * (dot(n, uSky) - uSky.z);
}

// Light beyond full strength eases towards white instead of being cut there, so that bright
// faces turned different ways stay apart.
vec3 shoulder(vec3 c) {
    const float knee = 0.75;
    vec3 over = max(c - knee, 0.0);
    return min(c, vec3(knee)) + (1.0 - knee) * over / (over + (1.0 - knee));
}

vec3 parallelLight(int i, vec3 n, vec3 toEye, vec3 base) {
    return shine(i, -normalize(uLightDirection[i]), 1.0, n, toEye, base);
}

// A point light, fading with distance; a spot light lights only its cone.
vec3 pointLight(int i, bool spot, vec3 n, vec3 toEye, vec3 base) {
    vec3 d = uLightPosition[i] - v.position;
    float dist = length(d);
    vec3 l = d / max(dist, 1e-6);
    vec3 k = uLightAttenuation[i];
    float strength = 1.0 / max(k.x + k.y * dist * 0.001 + k.z * dist * dist * 1e-6, 1.0);
    if (spot) {
        float c = dot(-l, normalize(uLightDirection[i]));
        strength *= c < cos(radians(uLightSpot[i].y) * 0.5) ? 0.0 : pow(max(c, 0.0), uLightSpot[i].x);
    }
    return shine(i, l, strength, n, toEye, base);
}

void main() {
#if SHADOWED
    float shadow = shadowCover();  // before a hole may be cut: it takes the pixel's neighbours
#endif
    vec3 n = normalize(v.normal);
    vec3 toEye = uParallel ? -uViewDirection : normalize(uEye - v.position);
    if (dot(n, toEye) < 0.0) n = -n;  // faces are lit from whichever side is seen
#if VERTEX_COLOR
    vec4 base = v.color;
#else
    vec4 base = v.diffuse;
#endif
#if PICTURE
#if PICTURE == 2
    vec4 texel = texture(uPicture, planarCoord(n));
#else
    vec4 texel = texture(uPicture, uRepeat.x > 0.0 ? v.texCoord * uRepeat : v.texCoord);
#endif
    bool black = max(texel.r, max(texel.g, texel.b)) < 0.02;
    if (black && (uTextureFlags & 2) != 0 && (uTextureFlags & 4) == 0) discard;
    if (!(black && (uTextureFlags & 6) == 6)) base *= texel;  // flags 2 and 4: black shows the material
#endif
    vec3 color = v.glow + base.rgb * uAmbientLight * skyShare(n) + LIGHTS(n, toEye, base.rgb);
    fragColor = vec4(shoulder(color), base.a);
#if SHADOWED
    fragColor.rgb *= 1.0 - uShadowStrength * shadow;
#endif
}
)";

// Shared by the flat, edge and silhouette programs. The opacity of uFlatColor is kept, but an
// instance's own colour is drawn opaque, whatever its diffuse opacity is.
const char* const kFlatMain = R"(
uniform bool uUseFlatColor;
uniform vec4 uFlatColor;
out vec4 fragColor;
void main() { fragColor = uUseFlatColor ? uFlatColor : vec4(v.diffuse.rgb, 1.0); }
)";

// Smooth edges come with the corners opposite them in their two triangles; an edge is kept
// where both triangles lie on one side of the plane through it and the eye: there the
// surface turns away, whichever way the triangles wind.
const char* const kSilhouetteMain = R"(
layout(lines_adjacency) in;
layout(line_strip, max_vertices = 2) out;
uniform vec3 uEye;
uniform vec3 uViewDirection;
uniform bool uParallel;
void pass(int i) {
    v.position = near[i].position;
    v.normal = near[i].normal;
    v.texCoord = near[i].texCoord;
    v.color = near[i].color;
    v.diffuse = near[i].diffuse;
    v.specular = near[i].specular;
    v.glow = near[i].glow;
    gl_Position = gl_in[i].gl_Position;
    EmitVertex();
}
void main() {
    vec3 p = near[1].position, q = near[2].position;
    vec3 n = cross(q - p, uParallel ? -uViewDirection : uEye - p);
    if (sign(dot(n, near[0].position - p)) * sign(dot(n, near[3].position - p)) < 0.0) return;
    pass(1);
    pass(2);
    EndPrimitive();
}
)";

// Makes one triangle over the whole view from the vertex number alone, so no attributes are
// needed. Numbers 0, 1, 2 give p = (0, 0), (2, 0), (0, 2) and the corners (-1, -1), (3, -1), (-1,
// 3); what reaches past the view is clipped, and vCoord runs from 0 to 1 across the rest. The
// depth lies on the far plane. The resolve program uses this stage too, without reading vCoord.
const char* const kBackgroundVertex = R"(
out vec2 vCoord;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vCoord = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The picture's own opacity is ignored: the output is opaque.
const char* const kBackgroundFragment = R"(
in vec2 vCoord;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uPicture, vCoord).rgb, 1.0); }
)";

// Each pixel of the picture from the frame's pixel in the same column, counted from the other
// end: the mean of its samples, summed in order as a blit resolves them, blue first.
const char* const kResolveFragment = R"(
uniform sampler2DMS uFrame;
uniform int uHeight;
out vec4 fragColor;
void main() {
    ivec2 p = ivec2(int(gl_FragCoord.x), uHeight - 1 - int(gl_FragCoord.y));
    vec4 sum = texelFetch(uFrame, p, 0);
    for (int s = 1; s < SAMPLES; ++s)
        sum += texelFetch(uFrame, p, s);
    fragColor = (sum * (1.0 / float(SAMPLES))).bgra;
}
)";

// Compiles the parts as if they were one text. GL copies them during glShaderSource, so they need
// to live only until this returns, but each must end in a null, as no lengths are passed. The
// result is 0 after a failure; otherwise the caller has to delete the shader, which link() does.
GLuint compile(QOpenGLFunctions_3_3_Core* gl, GLenum kind, const std::vector<const char*>& parts)
{
    const GLuint shader = gl->glCreateShader(kind);
    gl->glShaderSource(shader, GLsizei(parts.size()), parts.data(), nullptr);
    gl->glCompileShader(shader);
    GLint ok = 0;
    gl->glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zeroed, so that a driver that writes no message still leaves a valid empty string.
        // Longer messages are cut at 1023 characters.
        char log[1024] = {};
        gl->glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        qWarning("engine3d: shader does not compile: %s", log);
        gl->glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Takes over the shaders: they are deleted whether or not the program links, so a caller must not
// use them again.
GLuint link(QOpenGLFunctions_3_3_Core* gl, const std::vector<GLuint>& shaders)
{
    GLuint program = 0;
    // A stage that did not compile is 0 in the list. It has been logged already, so no program is
    // made and no second message follows.
    if (std::find(shaders.begin(), shaders.end(), 0u) == shaders.end()) {
        program = gl->glCreateProgram();
        for (GLuint s : shaders)
            gl->glAttachShader(program, s);
        gl->glLinkProgram(program);
        GLint ok = 0;
        gl->glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            gl->glGetProgramInfoLog(program, sizeof log, nullptr, log);
            qWarning("engine3d: shaders do not link: %s", log);
            gl->glDeleteProgram(program);
            program = 0;
        }
    }
    // Deleting an attached shader only marks it: GL keeps it until the program goes, and the
    // linked program works on without it.
    for (GLuint s : shaders)
        if (s)
            gl->glDeleteShader(s);
    return program;
}

// Finds the places of the program's uniforms.
GlProgram locate(QOpenGLFunctions_3_3_Core* gl, GLuint id)
{
    // With id 0 the places below are left unset, so a caller must check the id before using any of
    // them.
    GlProgram p;
    p.id = id;
    if (!id)
        return p;
    // GL answers -1 for a name the program lacks or does not use, and ignores values set at -1.
    // That is why one list of names can serve programs with quite different uniforms.
    const auto at = [&](const char* name) { return gl->glGetUniformLocation(id, name); };
    p.viewProjection = at("uViewProjection");
    p.eye = at("uEye");
    p.viewDirection = at("uViewDirection");
    p.parallel = at("uParallel");
    p.tileSize = at("uTileSize");
    p.repeat = at("uRepeat");
    p.faceMin = at("uFaceMin");
    p.faceSize = at("uFaceSize");
    p.picture = at("uPicture");
    p.textureFlags = at("uTextureFlags");
    p.ambientLight = at("uAmbientLight");
    p.sky = at("uSky");
    // For an array the plain name gives the place of its first element, from which several lights
    // can be set in one call.
    p.lightColor = at("uLightColor");
    p.lightDirection = at("uLightDirection");
    p.lightPosition = at("uLightPosition");
    p.lightSpot = at("uLightSpot");
    p.lightAttenuation = at("uLightAttenuation");
    p.diffuseBoost = at("uDiffuseBoost");
    p.useFlatColor = at("uUseFlatColor");
    p.flatColor = at("uFlatColor");
    p.halfViewport = at("uHalfViewport");
    p.shortest = at("uShortest");
    p.shadowMask = at("uShadowMask");
    p.shadowArea = at("uShadowArea");
    p.floorHeight = at("uFloorHeight");
    p.shadowStrength = at("uShadowStrength");
    return p;
}

// The vertex stage of every program that draws instances: placed faces, or edges.
GLuint instanceVertexShader(QOpenGLFunctions_3_3_Core* gl, bool edges)
{
    // The pieces join to "out Vertex { ... } v;", which must stand before kInstanceInputs because
    // handOn writes to v. The locations 4 to 10 written there have to agree with
    // kInstanceAttribute and with the attributes switched on for each vertex array.
    return compile(gl, GL_VERTEX_SHADER,
                   {kVersion, "out ", kVertexBlock, " v;\n", kInstanceInputs, edges ? kEdgesMain : kVertexMain});
}

}  // namespace

GlProgram buildProgram(QOpenGLFunctions_3_3_Core* gl, ShaderKind kind)
{
    std::vector<GLuint> shaders;
    // Neither this program nor the next one reads instance records, so they do without the shared
    // vertex stage.
    if (kind == ShaderKind::Background) {
        shaders = {compile(gl, GL_VERTEX_SHADER, {kVersion, kBackgroundVertex}),
                   compile(gl, GL_FRAGMENT_SHADER, {kVersion, kBackgroundFragment})};
    } else if (kind == ShaderKind::PlacedEdges) {
        // The vertex stage measures an edge in pixels. With uHalfViewport.x at 400, ends 0.002
        // apart across the view are 0.8 pixels apart; if uShortest is 1, then 0.64 < 1 and both
        // vertices move to x = 2, outside the view. An edge with an end at or behind the eye,
        // where w is not positive, is not measured and stays.
        shaders = {compile(gl, GL_VERTEX_SHADER, {kVersion, kPlacedEdgesVertex}),
                   compile(gl, GL_FRAGMENT_SHADER, {kVersion, kPlacedEdgesFragment})};
    } else {
        // Only Edges reads its two ends from attributes 0 and 1. Flat and Silhouettes take the
        // mesh's ordinary vertices.
        shaders.push_back(instanceVertexShader(gl, kind == ShaderKind::Edges));
        shaders.push_back(compile(gl, GL_FRAGMENT_SHADER, {kVersion, "in ", kVertexBlock, " v;\n", kFlatMain}));
        // The geometry stage sits between the other two: it reads the vertex stage's block as
        // near[] and writes it again as v, matched by the block's name. It expects lines with
        // adjacency, in the order corner, end, end, corner. For an edge along x seen from +z,
        // corners at y = 1 and y = -1 give opposite signs and the edge is dropped; with both at y
        // = 1 it is kept.
        if (kind == ShaderKind::Silhouettes)
            shaders.push_back(compile(gl, GL_GEOMETRY_SHADER,
                                      {kVersion, "in ", kVertexBlock, " near[];\nout ", kVertexBlock, " v;\n",
                                       kSilhouetteMain}));
    }
    return locate(gl, link(gl, shaders));
}

// The kinds are fixed in the source, so a change in the number, order or kind of lights needs
// another program, while new colours or places need only new uniforms. A light's position in
// lightKinds is also its index in the uniform arrays.
GlProgram buildFacesProgram(QOpenGLFunctions_3_3_Core* gl, const QByteArray& lightKinds, const FacesLook& look)
{
    // Each light's share is summed with its index written out, so that no light is looked up
    // by a variable index and no kind is chosen while drawing.
    QByteArray lights = "#define LIGHTS(n, e, b) (vec3(0.0)";
    // The shader's light arrays have eight elements, so lights past kMaxLights are left out of the
    // sum. A parallel light followed by a spot light gives (vec3(0.0) + parallelLight(0, n, e, b)
    // + pointLight(1, true, n, e, b)); without lights vec3(0.0) remains, still a valid expression.
    for (int i = 0; i < std::min(int(lightKinds.size()), kMaxLights); ++i) {
        const QByteArray index = QByteArray::number(i);
        switch (lightKinds[i]) {
        case LightRecord::Parallel:
            lights += " + parallelLight(" + index + ", n, e, b)";
            break;
        case LightRecord::Spot:
            lights += " + pointLight(" + index + ", true, n, e, b)";
            break;
        // A kind that is neither parallel nor spot is treated as a point light without a cone.
        default:
            lights += " + pointLight(" + index + ", false, n, e, b)";
        }
    }
    // The line break ends the #define; without it the next piece of source would become part of
    // the macro.
    lights += ")\n";
    // Each name is defined even when it is off, as 0, because GLSL does not take an unknown name
    // in #if for 0 as C++ does. The numbers of FacesLook::Picture go in as they are, so None,
    // Coordinates and Planar must stay 0, 1 and 2 to fit the tests in kFacesMain.
    const QByteArray defines = "#define VERTEX_COLOR " + QByteArray::number(look.vertexColor) + "\n#define PICTURE " +
                               QByteArray::number(int(look.picture)) + "\n#define SHADOWED " +
                               QByteArray::number(look.shadowed) + "\n#define SMOOTH_SHADOW " +
                               QByteArray::number(look.smoothShadow) + "\n" + lights;
    // The defines come after the version and before kFacesMain, whose #if lines test them. In that
    // stage the light sum is eased first and shadowed afterwards: a channel of 1.25 exceeds the
    // knee by 0.5 and becomes 0.75 + 0.25 * 0.5 / 0.75, about 0.917, and only then is it darkened
    // by the mask.
    return locate(gl, link(gl, {instanceVertexShader(gl, false),
                                compile(gl, GL_FRAGMENT_SHADER,
                                        {kVersion, defines.constData(), "in ", kVertexBlock, " v;\n", kFacesMain})}));
}

GLuint buildResolveProgram(QOpenGLFunctions_3_3_Core* gl, int samples)
{
    // The count is written into the source as the loop's limit and the divisor, so it must equal
    // the frame's own sample count, and another count needs another program. With 4 samples the
    // sum is multiplied by 0.25.
    const QByteArray samplesLine = "#define SAMPLES " + QByteArray::number(samples) + "\n";
    // Returns the bare id, without a GlProgram, so the caller finds uHeight itself. With uHeight
    // at 100, output row 0 reads frame row 99.
    return link(gl, {compile(gl, GL_VERTEX_SHADER, {kVersion, kBackgroundVertex}),
                     compile(gl, GL_FRAGMENT_SHADER, {kVersion, samplesLine.constData(), kResolveFragment})});
}

}  // namespace platform::engine3d
