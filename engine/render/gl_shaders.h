/*
 * Holds the GLSL text of the renderer's programs as vertex and fragment string pairs. World-space
 * vertex stages place points with uModel and uViewProj, while the full-screen and UI ones work
 * straight in screen space; each hands its outputs to its fragment stage by name, so a renamed or
 * retyped varying must change in both strings. The lit pair is completed by defines put in front
 * of it: the fragment text needs NL_LIGHTS, and NL_SHADOW has to be given to both stages or to
 * neither because vShadow crosses between them.
 */
#pragma once
// Shader sources without their #version line: the renderer prefixes "#version 330 core" on desktop or
// "#version 300 es" with precisions on GLES 3, so both dialects compile the same text.
namespace nl::shaders {

// Lit surfaces: metallic/glossiness shading with a fake night environment, lights, fog. Compiled in
// variants: NL_LIGHTS lights (0..6, unrolled), NL_SHADOW samples the directional shadow map for light 0.
// A software rasteriser runs both sides of every branch and pays for a loop even when it runs no turn,
// so what a draw does not need is left out of its program instead. The picture is the exception: a
// surface without one reads the renderer's white picture, since a variant of its own would double the
// lit programs the driver builds and holds (a megabyte or two each) to save one cheap read.
inline constexpr const char* kLitVertex = R"(
uniform mat4 uModel;
uniform mat4 uNormalMat;
uniform mat4 uViewProj;
#ifdef NL_SHADOW
uniform mat4 uShadowMat;
out vec4 vShadow;
#endif
in vec3 aPos;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(uNormalMat) * aNormal;
    vUv = aUv;
    vColor = aColor;
#ifdef NL_SHADOW
    vShadow = uShadowMat * w;
#endif
    gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kLitFragment = R"(
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform float uMetallic;
uniform float uGloss;
uniform float uAlpha;
uniform vec3 uEmission;
uniform vec3 uCamPos;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uEnvSkyLow;
uniform vec3 uEnvSkyHigh;
uniform vec3 uEnvGroundNear;
uniform vec3 uEnvGroundFar;
uniform vec3 uEnvBand;
#if NL_LIGHTS > 0
uniform vec4 uLightPos[NL_LIGHTS];    // xyz position, or direction towards the light when w is 0
uniform vec4 uLightColor[NL_LIGHTS];  // rgb times intensity, w range
uniform vec4 uLightSpot[NL_LIGHTS];   // xyz spot axis, w cosine of the half cone (-2: no cone)
#endif
#ifdef NL_SHADOW
uniform sampler2D uShadowMap;
in vec4 vShadow;
#endif
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;

// What is round the surface (RenderSettings::environment; by default a night city: a moonlit sky
// above, lamp-lit asphalt below), a glowing band at the horizon and warm lamp streaks that glossy
// finishes show sharply and rough ones smear. Bright enough that chrome and metal read as mirrors of
// sky and ground, not as black.
vec3 environment(vec3 r, float rough) {
    float y = r.y;
    vec3 sky = mix(uEnvSkyLow, uEnvSkyHigh, clamp(y * 1.5, 0.0, 1.0));
    vec3 ground = mix(uEnvGroundNear, uEnvGroundFar, clamp(-y * 2.0, 0.0, 1.0));
    vec3 c = mix(ground, sky, smoothstep(-0.06, 0.06, y));
    c += uEnvBand * exp(-abs(y) * mix(30.0, 3.0, rough)) * mix(1.0, 0.35, rough);
    // Five streaks around the horizon: sin(5 x azimuth) from the sine of the azimuth, no atan.
    float s = r.x * inversesqrt(max(r.x * r.x + r.z * r.z, 1e-6));
    float s2 = s * s;
    float wave = s * (5.0 - 20.0 * s2 + 16.0 * s2 * s2);
    float streak = pow(max(wave, 0.0), mix(80.0, 3.0, rough));
    c += vec3(1.0, 0.85, 0.6) * streak * smoothstep(0.0, 0.25, y) * smoothstep(0.7, 0.2, y) * (1.0 - rough);
    return c;
}

#if NL_LIGHTS > 0
// Light i on a surface of normal n seen from v.
vec3 lightTerm(int i, vec3 n, vec3 v, vec3 diffuse, vec3 fresnel, float power, float norm) {
    vec3 l;
    float att = 1.0;
    if (uLightPos[i].w == 0.0) {
        l = uLightPos[i].xyz;
    } else {
        vec3 d = uLightPos[i].xyz - vWorld;
        float dist2 = dot(d, d);
        l = d * inversesqrt(max(dist2, 1e-6));
        float r = uLightColor[i].w;
        float fall = clamp(1.0 - dist2 / (r * r), 0.0, 1.0);
        att = fall * fall;
        float c = dot(-l, uLightSpot[i].xyz);
        float cone = smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.25), c);
        att *= uLightSpot[i].w > -1.5 ? cone : 1.0;
    }
    float nl = max(dot(n, l), 0.0);
    vec3 h = normalize(l + v);
    float highlight = norm * pow(max(dot(n, h), 0.0), power);
    return uLightColor[i].rgb * (att * nl) * (diffuse + fresnel * highlight);
}
#endif

#ifdef NL_SHADOW
float shadowAt(vec3 n, vec3 l) {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    float bias = 0.0015 + 0.003 * (1.0 - max(dot(n, l), 0.0));
    vec2 texel = 0.75 / vec2(textureSize(uShadowMap, 0));
    float lit = 0.0;
    lit += (p.z - bias <= texture(uShadowMap, p.xy + vec2(-texel.x, -texel.y)).r) ? 0.25 : 0.0;
    lit += (p.z - bias <= texture(uShadowMap, p.xy + vec2(texel.x, -texel.y)).r) ? 0.25 : 0.0;
    lit += (p.z - bias <= texture(uShadowMap, p.xy + vec2(-texel.x, texel.y)).r) ? 0.25 : 0.0;
    lit += (p.z - bias <= texture(uShadowMap, p.xy + vec2(texel.x, texel.y)).r) ? 0.25 : 0.0;
    bool outside = p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0;
    return outside ? 1.0 : lit;
}
#endif

void main() {
    vec4 base = uColor * texture(uMainTex, vUv) * vColor;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = uCamPos - vWorld;
    float eyeDist = length(toEye);
    vec3 v = toEye / max(eyeDist, 1e-4);
    float m = clamp(uMetallic, 0.0, 1.0);
    float g = clamp(uGloss, 0.0, 1.0);
    float rough = max(1.0 - g, 0.03);
    vec3 diffuse = base.rgb * (1.0 - m);
    vec3 f0 = mix(vec3(0.04), base.rgb, m);
    float nv = max(dot(n, v), 0.001);
    float k = 1.0 - nv;
    float k2 = k * k;
    vec3 fresnel = f0 + (max(vec3(g), f0) - f0) * (k2 * k2 * k);
    float power = exp2(12.0 * g + 1.0);
    float norm = (power + 8.0) / 25.13;
    vec3 color = diffuse * mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
#if NL_LIGHTS > 0
#ifdef NL_SHADOW
    color += lightTerm(0, n, v, diffuse, fresnel, power, norm) * shadowAt(n, uLightPos[0].xyz);
#else
    color += lightTerm(0, n, v, diffuse, fresnel, power, norm);
#endif
#endif
#if NL_LIGHTS > 1
    color += lightTerm(1, n, v, diffuse, fresnel, power, norm);
#endif
#if NL_LIGHTS > 2
    color += lightTerm(2, n, v, diffuse, fresnel, power, norm);
#endif
#if NL_LIGHTS > 3
    color += lightTerm(3, n, v, diffuse, fresnel, power, norm);
#endif
#if NL_LIGHTS > 4
    color += lightTerm(4, n, v, diffuse, fresnel, power, norm);
#endif
#if NL_LIGHTS > 5
    color += lightTerm(5, n, v, diffuse, fresnel, power, norm);
#endif
    color += environment(reflect(-v, n), rough) * fresnel * (0.25 + 0.75 * g) * 1.6;
    color += uEmission;
    float fog = 1.0 - exp(-uFogDensity * eyeDist);
    color = mix(color, uFogColor, clamp(fog, 0.0, 1.0));
    fragColor = vec4(color, base.a * uAlpha);
}
)";

// Unlit, emissive, additive and particle surfaces; also skid marks (vertex colours).
inline constexpr const char* kUnlitVertex = R"(
uniform mat4 uModel;
uniform mat4 uViewProj;
in vec3 aPos;
in vec2 aUv;
in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * w;
}
)";

// Fog uses half the density of the lit shader: at density 0.004 and 250 units it covers 39 percent
// here against 63 there. For additive draws the fog target turns black, because adding the fog
// colour to a background that has it already would brighten it. The multiplication by alpha comes
// last, so that intensity, fog and fade all shape the light that is added. uPremultiply is both a
// factor and a switch, so pass exactly 0 or 1. The soft disc still multiplies by the bound
// texture.
inline constexpr const char* kUnlitFragment = R"(
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform float uIntensity;
uniform float uAlpha;
uniform float uSoftDisc;      // 1: no texture, draw a soft round puff
uniform float uPremultiply;   // 1 for additive blending
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() {
    vec4 c = uColor * texture(uMainTex, vUv) * vColor;
    if (uSoftDisc > 0.5) {
        float d = length(vUv * 2.0 - 1.0);
        c.a *= smoothstep(1.0, 0.2, d);
    }
    c.rgb *= uIntensity;
    c.a *= uAlpha;
    // Lamps glow through the fog more than lit surfaces do.
    float fog = 1.0 - exp(-uFogDensity * 0.5 * length(uCamPos - vWorld));
    c.rgb = mix(c.rgb, uFogColor * (1.0 - uPremultiply), clamp(fog, 0.0, 1.0));
    if (uPremultiply > 0.5) c.rgb *= c.a;
    fragColor = c;
}
)";

// Needs positions alone. When it fills the shadow map, uViewProj has to be the same light matrix
// that the lit pass receives as uShadowMat, or shadowAt compares depths from two different spaces.
inline constexpr const char* kDepthVertex = R"(
uniform mat4 uModel;
uniform mat4 uViewProj;
in vec3 aPos;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

// The depth that counts comes from gl_Position, not from this constant colour. Nothing is
// discarded, so a surface with see-through texels still writes depth over its whole geometry.
inline constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Projectors: the receivers drawn again with the projector's texture mapped from above.
inline constexpr const char* kProjectorVertex = R"(
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uProjector;
in vec3 aPos;
out vec4 vProj;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vProj = uProjector * w;
    gl_Position = uViewProj * w;
}
)";

// The division by w lets one shader serve perspective and orthographic projectors. Points outside
// the -1..1 box on any axis are dropped, and the rest map to the texture, so -1, 1 becomes uv 0,
// 1. Only the texture's alpha is read. Without additive mode the output is black with that alpha,
// a darkening in which the rgb of uColor plays no part. The additive colour is already scaled by
// a, so a blend that multiplies by source alpha would apply the fade twice.
inline constexpr const char* kProjectorFragment = R"(
uniform sampler2D uMainTex;
uniform float uHasTexture;
uniform vec4 uColor;
uniform float uAlpha;
uniform float uAdditive;
in vec4 vProj;
out vec4 fragColor;
void main() {
    vec3 p = vProj.xyz / vProj.w;
    if (any(greaterThan(abs(p), vec3(1.0)))) discard;
    vec2 uv = p.xy * 0.5 + 0.5;
    float a = uHasTexture > 0.5 ? texture(uMainTex, uv).a : smoothstep(1.0, 0.25, length(p.xy));
    a *= uColor.a * uAlpha * smoothstep(1.0, 0.6, p.z);
    if (uAdditive > 0.5)
        fragColor = vec4(uColor.rgb * a, a);
    else
        fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// Lens flares: screen-facing sprites of a fixed share of the screen height, scaled by brightness.
inline constexpr const char* kFlareVertex = R"(
uniform mat4 uViewProj;
uniform float uAspect;
in vec3 aPos;     // centre in the world
in vec2 aUv;      // corner, -1..1
in vec4 aColor;   // colour, a: size as a share of the screen height
out vec2 vUv;
out vec3 vColor;
void main() {
    vec4 c = uViewProj * vec4(aPos, 1.0);
    c.xy += aUv * vec2(aColor.a / uAspect, aColor.a) * c.w;
    vUv = aUv;
    vColor = aColor.rgb;
    gl_Position = c;
}
)";

// A tight core plus a wide faint halo, with a thin horizontal streak: 1.85 times the colour at the
// centre, and under 0.01 at distance 1, so the quad's edges do not show. Alpha is fixed at 1
// because the vertex stage spends the vertex alpha on size; any fade must already be in the rgb.
inline constexpr const char* kFlareFragment = R"(
in vec2 vUv;
in vec3 vColor;
out vec4 fragColor;
void main() {
    float d = length(vUv);
    float glow = exp(-d * d * 9.0) + 0.25 * exp(-d * 3.5);
    float streak = exp(-abs(vUv.y) * 60.0) * (1.0 - abs(vUv.x)) * 0.6;
    fragColor = vec4(vColor * (glow + streak), 1.0);
}
)";

// Full-screen passes: copy, separable blur, motion blur blend.
inline constexpr const char* kPostVertex = R"(
in vec2 aPos;
out vec2 vUv;
void main() {
    vUv = aPos * 0.5 + 0.5;
    gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

// One draw blurs along uStep only, so a full blur takes a horizontal and a vertical draw. The
// offsets fall between texels, letting five fetches stand for nine, which works only if the source
// is filtered linearly. The weights add up to 1 (0.227 + 2 x 0.316 + 2 x 0.070), so repeated
// passes keep the brightness. uSource must not be the picture being drawn into. uHistory is read
// only when its mix is above zero; 0.6 keeps 60 percent of the history.
inline constexpr const char* kPostFragment = R"(
uniform sampler2D uSource;
uniform sampler2D uHistory;
uniform vec2 uStep;     // blur step in texture units; zero copies
uniform float uHistoryMix;
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec4 c;
    if (uStep == vec2(0.0)) {
        c = texture(uSource, vUv);
    } else {
        c = texture(uSource, vUv) * 0.227027;
        c += (texture(uSource, vUv + uStep * 1.3846) + texture(uSource, vUv - uStep * 1.3846)) * 0.3162162;
        c += (texture(uSource, vUv + uStep * 3.2308) + texture(uSource, vUv - uStep * 3.2308)) * 0.0702703;
    }
    if (uHistoryMix > 0.0) c = mix(c, texture(uHistory, vUv), uHistoryMix);
    fragColor = vec4(c.rgb, 1.0);
}
)";

// Positions are in the units of uScreen with the origin at the bottom left: on 1280 x 720, 0, 0
// becomes -1, -1 and 640, 360 the centre. uScreen must not be zero. All vertices share one depth,
// so depth cannot order overlapping elements.
inline constexpr const char* kUiVertex = R"(
uniform vec2 uScreen;
in vec2 aPos;
in vec2 aUv;
in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Tint and fade travel in the vertices, so elements sharing a picture can differ in colour within
// one draw. The rgb is not multiplied by alpha here; that is left to the blend.
inline constexpr const char* kUiFragment = R"(
uniform sampler2D uMainTex;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = texture(uMainTex, vUv) * vColor; }
)";

}  // namespace nl::shaders
