// The texts of the benchmark's three GPU program files. The ARB programs and
// the GLSL sources are real; the NV texture-shader and register-combiner
// texts are kept for the NV path, which has no compiler here.
//
// Normal maps hold red (x + 1) / 2, green (1 - y) / 2 with y toward the next
// row (increasing t), blue (z + 1) / 2. The mesh binormal B points toward
// decreasing v, so a map normal n is n.x T - n.y B + n.z N.
#include "tools/quillondata/SceneData.h"

namespace quillondata {

namespace {

// Holds shader texts as string constants and hands them out as lists of section name and text, one
// list per program file. The sections of the first file are fixed texts; the GLSL ones are joined
// from shared pieces when asked for. In a joined text the order matters, since GLSL wants a
// uniform or function declared before its use: samplers come first, then helpers, then main. A
// vertex and a fragment stage meant for each other must also declare the same varyings, so a
// change to one has to be made in both.
const char* const kParticle2FX =
    "!!TS1.0\n"
    "texture_2d();\n"
    "offset_rectangle(tex0, 0.08, 0.0, 0.0, 0.08);\n"
    "nop();\n"
    "nop();\n";

// Rectangle textures are addressed in texels, not from 0 to 1, so the scale of 24 is a distance in
// texels: a map value of 0.5 moves the read by 12. TEX does no division by w, so texcoord[1] must
// arrive already in window units.
const char* const kTextShadOffset2D =
    "!!ARBfp1.0\n"
    "# The screen copy (rectangle, unit 1) read at the window position moved\n"
    "# by the perturbation map's slopes (unit 0).\n"
    "PARAM scale = {24.0, 24.0, 0.0, 0.0};\n"
    "TEMP offset, coord;\n"
    "TEX offset, fragment.texcoord[0], texture[0], 2D;\n"
    "MAD coord, offset, scale, fragment.texcoord[1];\n"
    "TEX result.color, coord, texture[1], RECT;\n"
    "END\n";

const char* const kBumpNoFog =
    "!!RC1.0\n"
    "{\n"
    "  rgb {\n"
    "    spare0 = expand(col0) . expand(tex3);\n"
    "  }\n"
    "}\n"
    "out.rgb = spare0 * tex0 + const0;\n"
    "out.a = unsigned_invert(zero);\n";

// Hands on the fog register, whose alpha holds the fog factor, so it suits the same blending as
// kFpFogPass.
const char* const kFogPassRC =
    "!!RC1.0\n"
    "out.rgb = fog.rgb;\n"
    "out.a = fog.a;\n";

// The alpha comes from the first texture alone; neither the second texture nor the vertex colour
// changes it.
const char* const kAltLighting2T1 =
    "!!RC1.0\n"
    "{\n"
    "  rgb {\n"
    "    spare0 = tex0 * tex1;\n"
    "  }\n"
    "}\n"
    "out.rgb = spare0 * col0;\n"
    "out.a = tex0.a;\n";

// One line per texture unit in order, so the nop has to stay: without it the later lines would
// move down a unit, and the plain lookup that kBumpNoFog reads as tex3 would no longer be on unit
// 3.
const char* const kTsBump =
    "!!TS1.0\n"
    "texture_2d();\n"
    "nop();\n"
    "dependent_gb(tex0);\n"
    "texture_2d();\n";

const char* const kVpInfinite =
    "!!ARBvp1.0\n"
    "# Bump mapping by the sun: light direction into tangent space.\n"
    "PARAM mvp[4] = { state.matrix.mvp };\n"
    "PARAM lightDir = program.local[0];\n"
    "PARAM diffuse = program.local[1];\n"
    "TEMP l;\n"
    "DP4 result.position.x, mvp[0], vertex.position;\n"
    "DP4 result.position.y, mvp[1], vertex.position;\n"
    "DP4 result.position.z, mvp[2], vertex.position;\n"
    "DP4 result.position.w, mvp[3], vertex.position;\n"
    "DP3 l.x, vertex.attrib[14], lightDir;\n"
    "DP3 l.y, vertex.attrib[15], lightDir;\n"
    "DP3 l.z, vertex.normal, lightDir;\n"
    "MAD result.color, l, 0.5, 0.5;\n"
    "MOV result.color.secondary, diffuse;\n"
    "MOV result.texcoord[0], vertex.texcoord[0];\n"
    "MOV result.texcoord[3], vertex.texcoord[0];\n"
    "END\n";

// Subtracts the untransformed vertex, so lightPos must be in object space too. The attenuation
// coordinate is 0.5 at the light itself and moves away from it by d times atten: 100 units at an
// atten of 0.005 reach 1.0, the map's edge. It uses d and not the normalized l, since it needs the
// distance.
const char* const kVpLocal =
    "!!ARBvp1.0\n"
    "# Bump mapping by a point light: direction and attenuation coordinates.\n"
    "PARAM mvp[4] = { state.matrix.mvp };\n"
    "PARAM lightPos = program.local[4];\n"
    "PARAM atten = program.local[5];\n"
    "TEMP d, l, len;\n"
    "DP4 result.position.x, mvp[0], vertex.position;\n"
    "DP4 result.position.y, mvp[1], vertex.position;\n"
    "DP4 result.position.z, mvp[2], vertex.position;\n"
    "DP4 result.position.w, mvp[3], vertex.position;\n"
    "SUB d, lightPos, vertex.position;\n"
    "DP3 len.x, d, d;\n"
    "RSQ len.x, len.x;\n"
    "MUL l, d, len.x;\n"
    "DP3 d.w, vertex.attrib[14], l;\n"
    "MAD result.color, l, 0.5, 0.5;\n"
    "MAD result.texcoord[2], d, atten, 0.5;\n"
    "MOV result.texcoord[0], vertex.texcoord[0];\n"
    "MOV result.texcoord[3], vertex.texcoord[0];\n"
    "END\n";

// state.fog.params holds the fog's end in z and 1 / (end - start) in w, so this is linear fog: 1
// up to the start, 0 from the end on. With start 100 and end 300, a coordinate of 250 gives 50 /
// 200 = 0.25, and the blend keeps a quarter of the picture. The saturation holds the factor within
// 0..1 outside that span.
const char* const kFpFogPass =
    "!!ARBfp1.0\n"
    "# Fog colour with the fog factor as alpha, for (1 - alpha, alpha) blending.\n"
    "PARAM fogColor = state.fog.color;\n"
    "PARAM fogParams = state.fog.params;\n"
    "TEMP f;\n"
    "SUB f.x, fogParams.z, fragment.fogcoord.x;\n"
    "MUL_SAT f.x, f.x, fogParams.w;\n"
    "MOV result.color.xyz, fogColor;\n"
    "MOV result.color.w, f.x;\n"
    "END\n";

// The light's attenuation in object space: the product of the map at the
// light-relative position over the range, nothing past the range.
const char* const kAttenuation =
    "float Attenuation(vec3 d, float radius) {\n"
    "    vec3 p = d / max(radius, 0.0001);\n"
    "    float a = texture2D(atten2D, p.xy * 0.5 + 0.5).a * texture2D(atten2D, vec2(p.z * 0.5 + 0.5, 0.5)).a;\n"
    "    return length(d) < radius ? a : 0.0;\n"
    "}\n";

// `specular` adds the eye position and eyeVec, which the "specular" text of AltLightFS reads; the
// two have to be used together. Both positions are compared with gl_Vertex and so must be in
// object space. ftransform gives the same depth as fixed-function drawing, which lets a light pass
// match a surface already drawn that way.
std::string AltLightVS(bool specular) {
    // The first piece is made a std::string because two plain literals can't be joined with +.
    return std::string(
               "// Per-light vertex stage: object-space light vector, normal, uv.\n"
               "uniform vec3 vcLightPos;\n") +
           (specular ? "uniform vec3 vcEyePos;\nvarying vec3 eyeVec;\n" : "") +
           "varying vec3 lightVec;\n"
           "varying vec3 normal;\n"
           "varying vec2 uv;\n"
           "void main() {\n"
           "    gl_Position = ftransform();\n"
           "    uv = gl_MultiTexCoord0.xy;\n"
           "    normal = gl_Normal;\n"
           "    lightVec = vcLightPos - gl_Vertex.xyz;\n" +
           (specular ? "    eyeVec = vcEyePos - gl_Vertex.xyz;\n" : "") + "}\n";
}

std::string AltLightFS(const char* kind) {
    // A std::string, so that the comparisons below look at the text and not at pointers. A kind
    // other than "specular" or "alpha blend" gives the plain shader.
    const std::string k = kind;
    std::string s = "// One light added to the surface (" + k + ").\n"
                    "uniform vec4 colKd;\n"
                    "uniform float fLightRadio;\n"
                    "uniform sampler2D txtr0;\n"
                    "uniform sampler2D atten2D;\n";
    if (k == "specular") s += "uniform vec4 colKs;\nuniform float fShininess;\nvarying vec3 eyeVec;\n";
    s += "varying vec3 lightVec;\nvarying vec3 normal;\nvarying vec2 uv;\n";
    // Has to follow the declaration of atten2D, which the function samples. For d = (50, 0, 0) and
    // a radius of 100 it reads the map at (0.75, 0.5) and at (0.5, 0.5) and multiplies the two
    // alphas.
    s += kAttenuation;
    // Vectors interpolated across a triangle get shorter, so both are normalized again for each
    // pixel. Attenuation gets the raw lightVec because it needs the true distance. The max keeps a
    // surface turned away from the light from subtracting colour.
    s += "void main() {\n"
         "    vec3 n = normalize(normal);\n"
         "    vec3 l = normalize(lightVec);\n"
         "    float a = Attenuation(lightVec, fLightRadio);\n"
         "    vec4 base = texture2D(txtr0, uv);\n"
         "    vec3 colour = colKd.rgb * base.rgb * max(dot(n, l), 0.0) * a;\n";
    // The exponent is held at 1 or more because pow(0, 0) is undefined in GLSL. The highlight
    // isn't multiplied by the base texture, so it keeps the colour of colKs.
    if (k == "specular")
        s += "    vec3 h = normalize(l + normalize(eyeVec));\n"
             "    colour += colKs.rgb * pow(max(dot(n, h), 0.0), max(fShininess, 1.0)) * a;\n";
    // The blended kind scales its light by the texture's alpha: at 0.25 a quarter of it is put
    // out, with that same alpha beside it. The other kinds write an alpha of 1.
    s += k == "alpha blend" ? "    gl_FragColor = vec4(colour * base.a, base.a);\n"
                            : "    gl_FragColor = vec4(colour, 1.0);\n";
    s += "}\n";
    return s;
}

// Tangent space from the coordinate arrays of units 1 and 2.
const char* const kBumpVS =
    "uniform vec3 vcEyePos;\n"
    "varying vec3 tangentLight;\n"
    "varying vec3 tangentEye;\n"
    "varying vec2 uv;\n"
    "vec3 ToTangent(vec3 v) {\n"
    "    vec3 t = normalize(gl_MultiTexCoord1.xyz);\n"
    "    vec3 b = -normalize(gl_MultiTexCoord2.xyz);\n"
    "    return vec3(dot(v, t), dot(v, b), dot(v, gl_Normal));\n"
    "}\n";

// Undoes the map's packing, with green reversed: a green of 0.25 gives y = 1 - 0.5 = 0.5, and (1 -
// 0.5) / 2 is 0.25 again. Since y here grows with v, ToTangent negates the mesh binormal to match;
// changing one sign alone would light bumps as dents along that axis. Filtering shortens the
// vector, hence the normalize.
const char* const kBumpDecode =
    "vec3 MapNormal(vec2 at) {\n"
    "    vec3 c = texture2D(normalmap, at).rgb;\n"
    "    return normalize(vec3(c.r * 2.0 - 1.0, 1.0 - c.g * 2.0, c.b * 2.0 - 1.0));\n"
    "}\n";

}  // namespace

// The prefix of each name agrees with the header its text starts with: TS_ with !!TS1.0, RC_ with
// !!RC1.0, VP_ with !!ARBvp1.0 and FP_ with !!ARBfp1.0.
std::vector<fixtures::ProgramSection> ProgramSectionsDL() {
    return {{"TS_Particle2FX", kParticle2FX},  {"FP_TextShadOffset2D", kTextShadOffset2D},
            {"RC_BumpNoFog", kBumpNoFog},      {"RC_FogPass", kFogPassRC},
            {"RC_AltLighting2T1", kAltLighting2T1}, {"TS_Bump", kTsBump},
            {"VP_BumpInfiniteLight", kVpInfinite}, {"VP_BumpLocalLight", kVpLocal},
            {"FP_FogPass", kFpFogPass}};
}

// The alpha blend fragment text has no vertex text of its own: it reads the same three varyings as
// the plain one, so the plain vertex stage serves both.
std::vector<fixtures::ProgramSection> ProgramSectionsAltLight() {
    return {{"GLSL_AltLightingVS", AltLightVS(false)},
            {"GLSL_AltLightingFS", AltLightFS("plain")},
            {"GLSL_AltLightingFSAlphaBlend", AltLightFS("alpha blend")},
            {"GLSL_AltLightingSpecularVS", AltLightVS(true)},
            {"GLSL_AltLightingSpecularFS", AltLightFS("specular")}};
}

std::vector<fixtures::ProgramSection> ProgramSectionsAltLightBump() {
    // kBumpVS brings vcEyePos, the varyings and ToTangent, so it goes between this stage's own
    // uniform and main. vcLightDir is used as the vector toward the light, in object space, and is
    // the same for each vertex.
    const std::string infiniteVS = std::string("// Bump mapping by the sun: vertex stage.\n") +
                                   "uniform vec3 vcLightDir;\n" + kBumpVS +
                                   "void main() {\n"
                                   "    gl_Position = ftransform();\n"
                                   "    uv = gl_MultiTexCoord0.xy;\n"
                                   "    tangentLight = ToTangent(vcLightDir);\n"
                                   "    tangentEye = ToTangent(vcEyePos - gl_Vertex.xyz);\n"
                                   "}\n";
    // The one bump text with an ambient term and the texture's own alpha, and it has no
    // attenuation, as the sun has no range.
    const std::string infiniteFS = std::string(
                                       "// Bump mapping by the sun: ambient, diffuse and specular.\n"
                                       "uniform vec4 colKd;\nuniform vec4 colKs;\nuniform vec4 colAmbient;\n"
                                       "uniform vec4 colSceneAmbient;\nuniform float fShininess;\n"
                                       "uniform sampler2D txtr0;\nuniform sampler2D normalmap;\n"
                                       "varying vec3 tangentLight;\nvarying vec3 tangentEye;\nvarying vec2 uv;\n") +
                                   kBumpDecode +
                                   "void main() {\n"
                                   "    vec3 n = MapNormal(uv);\n"
                                   "    vec3 l = normalize(tangentLight);\n"
                                   "    vec3 h = normalize(l + normalize(tangentEye));\n"
                                   "    vec4 base = texture2D(txtr0, uv);\n"
                                   "    vec3 colour = (colAmbient.rgb + colSceneAmbient.rgb) * base.rgb;\n"
                                   "    colour += colKd.rgb * base.rgb * max(dot(n, l), 0.0);\n"
                                   "    colour += colKs.rgb * pow(max(dot(n, h), 0.0), max(fShininess, 1.0));\n"
                                   "    gl_FragColor = vec4(colour, base.a);\n"
                                   "}\n";
    // The light vector goes out twice: objectLight stays in object space, where Attenuation looks
    // up its map, while tangentLight is turned to meet the decoded normal.
    const std::string localVS = std::string("// Bump mapping by a point light: vertex stage.\n") +
                                "uniform vec3 vcLightPos;\nvarying vec3 objectLight;\n" + kBumpVS +
                                "void main() {\n"
                                "    gl_Position = ftransform();\n"
                                "    uv = gl_MultiTexCoord0.xy;\n"
                                "    objectLight = vcLightPos - gl_Vertex.xyz;\n"
                                "    tangentLight = ToTangent(objectLight);\n"
                                "    tangentEye = ToTangent(vcEyePos - gl_Vertex.xyz);\n"
                                "}\n";
    // Both helpers follow the samplers they read, normalmap and atten2D. The attenuation scales
    // the sum, so diffuse and highlight both end at the light's range; no ambient is added, or it
    // would count once for each light.
    const std::string localFS = std::string(
                                    "// Bump mapping by a point light: one light added.\n"
                                    "uniform vec4 colKd;\nuniform vec4 colKs;\nuniform float fShininess;\n"
                                    "uniform float fLightRadio;\nuniform sampler2D txtr0;\n"
                                    "uniform sampler2D normalmap;\nuniform sampler2D atten2D;\n"
                                    "varying vec3 objectLight;\nvarying vec3 tangentLight;\n"
                                    "varying vec3 tangentEye;\nvarying vec2 uv;\n") +
                                kBumpDecode + kAttenuation +
                                "void main() {\n"
                                "    vec3 n = MapNormal(uv);\n"
                                "    vec3 l = normalize(tangentLight);\n"
                                "    vec3 h = normalize(l + normalize(tangentEye));\n"
                                "    float a = Attenuation(objectLight, fLightRadio);\n"
                                "    vec4 base = texture2D(txtr0, uv);\n"
                                "    vec3 colour = colKd.rgb * base.rgb * max(dot(n, l), 0.0);\n"
                                "    colour += colKs.rgb * pow(max(dot(n, h), 0.0), max(fShininess, 1.0));\n"
                                "    gl_FragColor = vec4(colour * a, 1.0);\n"
                                "}\n";
    // Vertex and fragment texts stand in pairs. The local pair shares objectLight as well as the
    // varyings of the infinite pair, so stages can't be swapped between them.
    return {{"GLSL_AltLightingBumpInfiniteLightVS", infiniteVS},
            {"GLSL_AltLightingBumpInfiniteLightFS", infiniteFS},
            {"GLSL_AltLightingBumpLocalLightVS", localVS},
            {"GLSL_AltLightingBumpLocalLightFS", localFS}};
}

}  // namespace quillondata
