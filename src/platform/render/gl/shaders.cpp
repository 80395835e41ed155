/*
 * Builds complete GLSL sources by putting a version line and a set of defines in front of fixed
 * shader bodies. The mesh shaders share one vertex and one fragment body, and the defines chosen
 * from the shader's name switch parts of them on. The sprite, background and edge passes have
 * bodies without variants, the last two sharing a vertex stage. Nothing here calls GL; the
 * returned text is ready to compile.
 */
#include "platform/render/gl/shaders.h"

namespace eng::gl {

namespace {

// The curl turns height above uPointY into an angle, so the strip keeps its length. With uPointY
// 0, radius 1 and a vertex at y = 1.571, z = 0, the angle is a quarter turn and the vertex lands
// at y = 1, z = -1; its normal (0, 0, 1) turns to (0, 1, 0). The lower limit on the radius
// prevents a division by zero. Curling happens before uModel, in the mesh's own space.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform float uPointY;
uniform float uCurlRadius;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec3 p = aPosition;
    vec3 n = aNormal;
#ifdef CURL
    // Above _PointY the strip rolls up towards -z around a cylinder of radius _CurlRadius.
    float over = p.y - uPointY;
    if (over > 0.0) {
        float r = max(uCurlRadius, 1e-4);
        float a = over / r;
        float reach = r + p.z;
        p.y = uPointY + reach * sin(a);
        p.z = -r + reach * cos(a);
        float c = cos(a), s = sin(a);
        n = vec3(n.x, n.y * c + n.z * s, -n.y * s + n.z * c);
    }
#endif
    vec4 world = uModel * vec4(p, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * n;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// The light directions are used as pointing from the surface to the light and are not normalized
// in Lit, so they must arrive with length 1. Ambient depends on the normal's height: n.y = 1 gives
// the sky colour, -1 the ground colour, 0 half of each. Back faces flip the normal, so both sides
// of a surface are lit. uGlossiness narrows the highlights: 0.5 gives an exponent of 52 under
// SHINE, and 84 and 14 for the two lobes under GLOSS. Highlights add to the colour but never to
// alpha.
constexpr const char* kMeshFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform vec4 uColorB;
uniform sampler2D uMainTex;
uniform sampler2D uMaskTex;
uniform sampler2D uMaskedTex;
uniform vec3 uCameraPosition;
uniform vec3 uKeyDirection, uKeyColor, uFillDirection, uFillColor;
uniform vec3 uAmbientSky, uAmbientGround, uRimColor;
uniform float uRimPower;
uniform float uGlossiness;
uniform float uShine;
uniform bool uUnlit;  // the "unlit" shader: the material's own colour, in the lit program
out vec4 fragColor;

vec3 Lit(vec3 albedo, vec3 n, vec3 toViewer) {
    float key = max(dot(n, uKeyDirection), 0.0);
    float fill = max(dot(n, uFillDirection), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    float rim = pow(1.0 - clamp(dot(n, toViewer), 0.0, 1.0), uRimPower);
    return albedo * (ambient + uKeyColor * key + uFillColor * fill) + uRimColor * rim;
}

void main() {
    vec4 look = uColor * texture(uMainTex, vUv) * vColor;
    float mask = texture(uMaskTex, vUv).r;
#if defined(MASK)
    look = mix(look, uColorB * texture(uMaskedTex, vUv), mask);
#elif defined(MASK_COLOR)
    look = mix(look, uColorB, mask);
#endif
    if (uUnlit) {
        fragColor = look;
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toViewer = normalize(uCameraPosition - vWorldPosition);
    vec3 color = Lit(look.rgb, n, toViewer);
#ifdef SHINE
    // Where the mask is set the surface is polished: tight highlights of both lights, and a clear
    // coat that mirrors a soft room (a bright window band above, the warm floor below), strongest
    // at grazing angles, so the gloss follows the surface's curves rather than lightening it evenly.
    float power = mix(8.0, 96.0, uGlossiness);
    float highlight = pow(max(dot(n, normalize(uKeyDirection + toViewer)), 0.0), power);
    float fillHighlight = pow(max(dot(n, normalize(uFillDirection + toViewer)), 0.0), power);
    vec3 mirrored = reflect(-toViewer, n);
    float window = smoothstep(0.35, 0.6, mirrored.y) * (1.0 - smoothstep(0.8, 0.95, mirrored.y));
    vec3 room = mix(uAmbientGround * 0.5, uAmbientSky, smoothstep(-0.3, 0.5, mirrored.y)) + uKeyColor * window;
    float fresnel = 0.08 + 0.92 * pow(1.0 - clamp(dot(n, toViewer), 0.0, 1.0), 4.0);
    color += (uKeyColor * highlight + uFillColor * fillHighlight + room * fresnel * uGlossiness) * mask * uShine;
#endif
#ifdef GLOSS
    // A wet surface: a tight glint and a broad sheen of the key light, a glint of the fill, and
    // a pale edge at grazing angles, everywhere.
    float keyFacing = max(dot(n, normalize(uKeyDirection + toViewer)), 0.0);
    float fillFacing = max(dot(n, normalize(uFillDirection + toViewer)), 0.0);
    float tight = mix(8.0, 160.0, uGlossiness);
    float glint = pow(keyFacing, tight) + 0.35 * pow(keyFacing, mix(4.0, 24.0, uGlossiness));
    float edge = pow(1.0 - clamp(dot(n, toViewer), 0.0, 1.0), 4.0);
    color += (uKeyColor * glint + uFillColor * pow(fillFacing, tight) + vec3(edge * 0.25)) * uShine;
#endif
    fragColor = vec4(color, look.a);
}
)";

// There is no model matrix, so positions must already be in the space uViewProjection expects.
// Location 1 is the uv here but the normal in the mesh shader, so the two need different vertex
// layouts.
constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// For the dot, d is 0 at the centre of the uv square and 1 at the middle of each side. At uv
// (0.75, 0.5) d is 0.5 and the dot is solid; at (1, 0.5) it has faded to nothing, and the corners
// are clear. vColor tints all three modes.
constexpr const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform int uMode;  // 0 picture, 1 alpha-only picture (glyphs), 2 soft round dot
out vec4 fragColor;
void main() {
    vec4 t = texture(uMainTex, vUv);
    if (uMode == 1) t = vec4(1.0, 1.0, 1.0, t.a);
    if (uMode == 2) {
        float d = length(vUv - vec2(0.5)) * 2.0;
        t = vec4(1.0, 1.0, 1.0, 1.0 - smoothstep(0.55, 1.0, d));
    }
    fragColor = t * vColor;
}
)";

// One triangle over the whole screen, on the far plane; also the edge pass's, which ignores vHeight.
constexpr const char* kScreenTriangleVertex = R"(
out float vHeight;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The smoothstep flattens the gradient near both ends: a quarter of the way up, the top colour has
// a share of about 0.16.
constexpr const char* kBackgroundFragment = R"(
in float vHeight;
uniform vec4 uBottom;
uniform vec4 uTop;
out vec4 fragColor;
void main() { fragColor = mix(uBottom, uTop, smoothstep(0.0, 1.0, vHeight)); }
)";

// Edges found by the contrast of a pixel's brightness with its four diagonal neighbours; along an
// edge the pixel is blended with samples taken across it, in the direction the brightness changes
// least. Pixels without contrast keep their colour exactly, so flat colour and fine texture stay.
constexpr const char* kEdgeSmoothingFragment = R"(
uniform sampler2D uFrame;
uniform vec2 uTexel;
out vec4 fragColor;
const float kContrastShare = 1.0 / 8.0;  // of the brightest neighbour's brightness
const float kContrastFloor = 1.0 / 24.0;  // darker corners are left alone
const float kSpanMax = 8.0;                // pixels along the edge at most
float Brightness(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 At(vec2 uv) { return texture(uFrame, uv).rgb; }
void main() {
    vec2 uv = gl_FragCoord.xy * uTexel;
    vec4 centre = texture(uFrame, uv);
    float m = Brightness(centre.rgb);
    float nw = Brightness(At(uv + vec2(-1.0, 1.0) * uTexel));
    float ne = Brightness(At(uv + vec2(1.0, 1.0) * uTexel));
    float sw = Brightness(At(uv + vec2(-1.0, -1.0) * uTexel));
    float se = Brightness(At(uv + vec2(1.0, -1.0) * uTexel));
    float low = min(m, min(min(nw, ne), min(sw, se)));
    float high = max(m, max(max(nw, ne), max(sw, se)));
    if (high - low < max(kContrastFloor, high * kContrastShare)) {
        fragColor = centre;
        return;
    }
    vec2 along = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float damping = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(along.x), abs(along.y)) + damping);
    along = clamp(along * scale, vec2(-kSpanMax), vec2(kSpanMax)) * uTexel;
    vec3 near = 0.5 * (At(uv + along * (1.0 / 3.0 - 0.5)) + At(uv + along * (2.0 / 3.0 - 0.5)));
    vec3 wide = near * 0.5 + 0.25 * (At(uv - along * 0.5) + At(uv + along * 0.5));
    float w = Brightness(wide);
    // The wide blend reached past the edge's own colours: keep the near one.
    fragColor = vec4((w < low || w > high) ? near : wide, centre.a);
}
)";

// GLSL allows only blanks and comments before #version, so it has to come first, and the defines
// must precede the body that tests them.
std::string Header(const std::string& defines) { return "#version 330 core\n" + defines; }

}  // namespace

// The name adds no define in MeshShader, so whoever draws must set uUnlit from this result.
bool MeshShaderIsUnlit(std::string_view name) { return name == "unlit"; }

// A name without a branch here, even a misspelt one, gets the plain lit code and no error.
ShaderCode MeshShader(const std::string& name) {
    std::string defines;
    if (name == "mask") defines += "#define MASK\n";
    if (name == "maskColor") defines += "#define MASK_COLOR\n";
    // SHINE scales its coat by the same mask that blends in the second colour, so the two cover
    // the same area.
    if (name == "maskShine") defines += "#define MASK\n#define SHINE\n";
    if (name == "curl") defines += "#define CURL\n";
    if (name == "glossy") defines += "#define GLOSS\n";
    // Both stages get the same defines, though CURL only affects the vertex body and the others
    // only the fragment body.
    return {Header(defines) + kMeshVertex, Header(defines) + kMeshFragment};
}

ShaderCode SpriteShader() { return {Header("") + kSpriteVertex, Header("") + kSpriteFragment}; }
// The triangle comes from gl_VertexID alone: 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), which
// covers the screen. Draw three vertices; no attributes are read.
ShaderCode BackgroundShader() { return {Header("") + kScreenTriangleVertex, Header("") + kBackgroundFragment}; }
// uTexel must be one over the frame's size in pixels. With a brightest sample of 0.8 the contrast
// must reach 0.1 to count as an edge. For white above black, `along` starts as (-2, 0), is scaled
// by 16 and clamped to -8 pixels, so the wide samples lie 4 pixels to either side along the edge.
ShaderCode EdgeSmoothingShader() { return {Header("") + kScreenTriangleVertex, Header("") + kEdgeSmoothingFragment}; }

}  // namespace eng::gl
