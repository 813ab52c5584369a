/*
 * Turns scrambled program files into named text sections and builds GPU programs from them.
 * Q7ProgText_Read hands the raw bytes to Q7ProgText_Parse, the build functions look sections up
 * with Q7ProgText_Find, and the text is freed once the programs exist. ARB programs go straight
 * from a section to a GL name; GLSL programs are created, attached, linked and asked for their
 * locations, in that order. A step that fails leaves the handle at 0, which turns the later steps
 * into no-ops. The GLSL program in use is cached here, so program changes have to go through Use
 * and Q7Glsl_UseNone.
 */
#include "quillon/render/GpuPrograms.h"

#include <strings.h>

#include <cstring>

#include "quillon/BenchGlobals.h"
#include "quillon/render/ProgramFile.h"
#include "engine/app/Q7Config.h"
#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/files/Q7ResFile.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"

CQ7ProgramSet g_Programs;

const char* const kQ7ProgramFileDL = "data2\\q7gldl.prgc";
const char* const kQ7ProgramFileAltLight = "data2\\q7_altlight.glslc";
const char* const kQ7ProgramFileAltLightBump = "data2\\q7_altlight_bump.glslc";

// Indexed by Q7Uniform, so the order here must follow that enum: Q7U_TXTR0 is 9 and entry 9 is
// "txtr0". A name out of place would make ReadLocations store the location of another uniform.
const char* const kQ7UniformNames[Q7U_COUNT] = {
    "vcEyePos", "vcLightPos", "vcLightDir", "colKd",  "colKs",   "colAmbient",
    "colSceneAmbient", "fLightRadio", "fShininess", "txtr0", "atten2D", "normalmap",
};

namespace {

// Handle last given to glUseProgramObjectARB, 0 for the fixed pipeline. Use and Q7Glsl_UseNone
// skip the GL call when it already matches, so a program selected without them would go unnoticed.
uint32_t g_currentProgram = 0;
CQ7ProgText g_dlText;

// A non-zero program handle implies that this test held when the program was made, which is why
// AttachObject and LinkProgram check just the handle.
bool ShaderObjects() {
    return g_bGL_ARB_shader_objects && g_bGL_ARB_vertex_shader && g_bGL_ARB_fragment_shader &&
           glCreateProgramObjectARB && glCreateShaderObjectARB;
}

// The info log of a shader or program object, logged under `what`.
void LogInfo(uint32_t object, const char* what) {
    GLint length = 0;
    glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    if (length <= 1) {
        Q7_Log("Quillon: %s failed", what);
        return;
    }
    std::string log(static_cast<size_t>(length), '\0');
    glGetInfoLogARB(object, length, nullptr, &log[0]);
    Q7_Log("Quillon: %s failed: %s", what, log.c_str());
}

// GL may hold several error flags and glGetError returns one per call, so it is read until none is
// left. Callers do this first so that a later glGetError reports their own calls.
void ClearGLError() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

// Compiles a section of `text` and attaches it to each program, then lets
// the shader object go (it lives on with its programs). A section that is
// missing or does not compile leaves the programs unbuilt (deleted).
void AttachSection(const CQ7ProgText& text, const char* section, unsigned type,
                   std::initializer_list<CQ7GlslProgram*> programs) {
    const CQ7ProgSection* s = Q7ProgText_Find(text, section);
    const uint32_t shader = s ? GLCreateShaderObject(type, s->text.c_str()) : 0;
    if (!s) Q7_Log("Quillon: program section %s missing", section);
    // Delete sets the handle to 0, so a later AttachSection skips this program and LinkProgram
    // returns false; one bad section is enough to leave it unbuilt.
    for (CQ7GlslProgram* p : programs) {
        if (shader)
            p->AttachObject(shader);
        else
            p->Delete();
    }
    if (shader) glDeleteObjectARB(shader);
}

struct GlslPair {
    CQ7GlslProgram* program;
    const char* vertex;
    const char* fragment;
};

// Builds programs from one file's sections: each gets its vertex and
// fragment section, is linked and reads its uniform locations.
void BuildPairs(const CQ7ProgText& text, std::initializer_list<GlslPair> pairs) {
    for (const GlslPair& p : pairs) {
        if (!p.program->InitShaderProgram()) return;
        AttachSection(text, p.vertex, GL_VERTEX_SHADER_ARB, {p.program});
        AttachSection(text, p.fragment, GL_FRAGMENT_SHADER_ARB, {p.program});
        if (p.program->LinkProgram()) p.program->ReadLocations();
    }
}

// A missing section is passed over without a log and leaves the program as it was; a text that is
// found but refused is logged.
void LoadSection(CQ7ArbProgram* program, const char* section, bool fragment) {
    const CQ7ProgSection* s = Q7ProgText_Find(g_dlText, section);
    if (!s) return;
    const bool loaded = fragment ? program->LoadFragmentProgram(s->text.c_str())
                                 : program->LoadVertexProgram(s->text.c_str());
    if (!loaded) Q7_Log("Quillon: program %s not loaded", section);
}

void ParseSection(const char* section, uint32_t* list) {
    const CQ7ProgSection* s = Q7ProgText_Find(g_dlText, section);
    if (s) OGLParse(s->text.c_str(), list);
}

}  // namespace

// The bytes are a run of records, one length byte followed by that many scrambled bytes, each
// record being one line. "[*NAME]" opens a section, "[*END]" closes it, and lines outside a
// section are ignored. A section joins the collection at its end line, so one still open when the
// bytes run out is not added.
void Q7ProgText_Parse(const uint8_t* bytes, size_t size, CQ7ProgText* collection) {
    uint8_t counter = kQ7ProgramCounterStart;
    bool inSection = false;
    bool tooLong = false;
    CQ7ProgSection current;
    // A length byte is at most 255, so a record always fits.
    uint8_t line[256];
    // The counter moves on by a fixed step for each record, wrapping at 256, and does so in the
    // loop header so that the continue statements below cannot skip it. Out of step, the following
    // lines would be unscrambled with the wrong counter.
    for (size_t at = 0; at < size; counter = static_cast<uint8_t>(counter + kQ7ProgramCounterStep)) {
        const size_t length = bytes[at++];
        if (length > size - at) break;
        std::memcpy(line, bytes + at, length);
        at += length;
        Q7Prog_Unscramble(line, length, counter);
        const std::string text(reinterpret_cast<const char*>(line), length);
        if (inSection && strcasecmp(text.c_str(), "[*END]") == 0) {
            if (tooLong)
                Q7_Log("Quillon: program section %s over 256 KiB dropped", current.name.c_str());
            else
                collection->push_back(std::move(current));
            current = CQ7ProgSection();
            inSection = false;
            continue;
        }
        if (!inSection) {
            if (text.compare(0, 2, "[*") != 0) continue;
            current.name = text.substr(2);
            if (!current.name.empty() && current.name.back() == ']') current.name.pop_back();
            inSection = true;
            tooLong = false;
            continue;
        }
        // Once a line does not fit, the section is marked but still read up to its end line, so
        // that the counter and the section state stay right for what follows.
        if (current.text.size() + text.size() + 2 > kQ7ProgSectionLimit) {
            tooLong = true;
            continue;
        }
        current.text += text;
        current.text += '\n';
        ++current.lineCount;
    }
}

bool Q7ProgText_Read(CQ7ProgText* collection, const char* fileName) {
    std::vector<uint8_t> bytes;
    if (!Q7Res_ReadWhole(g_pszResArchive, fileName, kQ7ProgFileLimit, &bytes)) return false;
    Q7ProgText_Parse(bytes.data(), bytes.size(), collection);
    return true;
}

const CQ7ProgSection* Q7ProgText_Find(const CQ7ProgText& collection, const char* name) {
    for (const CQ7ProgSection& s : collection)
        if (strcasecmp(s.name.c_str(), name) == 0) return &s;
    return nullptr;
}

void Q7ProgText_Free(CQ7ProgText* collection) {
    collection->clear();
    collection->shrink_to_fit();
}

// Any earlier program is deleted first, even if the new text is then refused, so name is 0 after a
// false result. On success the new program stays bound to its target.
bool CQ7ArbProgram::Load(unsigned target, const char* prefix, const char* text) {
    Delete();
    // Both prefixes are 7 characters long, so the version that follows, as in "!!ARBvp1.0", is not
    // compared.
    if (!text || std::strncmp(text, prefix, 7) != 0) return false;
    const bool supported = target == GL_FRAGMENT_PROGRAM_ARB ? g_bGL_ARB_fragment_program : g_bGL_ARB_vertex_program;
    if (!supported || !glGenProgramsARB || !glProgramStringARB || !glBindProgramARB) return false;
    ClearGLError();
    GLuint id = 0;
    glGenProgramsARB(1, &id);
    name = id;
    glBindProgramARB(target, id);
    glProgramStringARB(target, GL_PROGRAM_FORMAT_ASCII_ARB, static_cast<GLsizei>(std::strlen(text)), text);
    const GLenum error = glGetError();
    const GLubyte* message = glGetString(GL_PROGRAM_ERROR_STRING_ARB);
    // A non-empty error string counts as failure even without a GL error, so a text that only
    // draws a driver warning is refused too.
    if (error == GL_NO_ERROR && (!message || !message[0])) return true;
    GLint position = -1;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &position);
    Q7_Log("Quillon: ARB program error at %d: %s", position, message ? reinterpret_cast<const char*>(message) : "");
    Delete();
    return false;
}

bool CQ7ArbProgram::LoadVertexProgram(const char* text) { return Load(GL_VERTEX_PROGRAM_ARB, "!!ARBvp", text); }
bool CQ7ArbProgram::LoadFragmentProgram(const char* text) { return Load(GL_FRAGMENT_PROGRAM_ARB, "!!ARBfp", text); }

// The name is cleared even when GL cannot be called, so a second Delete, such as the destructor's,
// does nothing.
void CQ7ArbProgram::Delete() {
    if (name && g_bGLReady && glDeleteProgramsARB) {
        const GLuint id = name;
        glDeleteProgramsARB(1, &id);
    }
    name = 0;
}

bool CQ7GlslProgram::InitShaderProgram() {
    Delete();
    if (!ShaderObjects()) return false;
    handle = glCreateProgramObjectARB();
    if (!handle) Q7_Log("Quillon: InitShaderProgram failed");
    return handle != 0;
}

void CQ7GlslProgram::AttachObject(uint32_t shader) {
    if (handle && shader) glAttachObjectARB(handle, shader);
}

bool CQ7GlslProgram::LinkProgram() {
    if (!handle) return false;
    glLinkProgramARB(handle);
    GLint linked = 0;
    glGetObjectParameterivARB(handle, GL_OBJECT_LINK_STATUS_ARB, &linked);
    if (linked) return true;
    LogInfo(handle, "LinkProgram");
    Delete();
    return false;
}

// Names that the linker dropped as unused come back as -1, just like names the program does not
// declare.
void CQ7GlslProgram::ReadLocations() {
    for (int u = 0; u < Q7U_COUNT; ++u)
        locations[u] = handle ? glGetUniformLocationARB(handle, kQ7UniformNames[u]) : -1;
}

void CQ7GlslProgram::Use() const {
    if (g_currentProgram == handle || !ShaderObjects()) return;
    g_currentProgram = handle;
    glUseProgramObjectARB(handle);
}

void CQ7GlslProgram::Delete() {
    if (handle && g_bGLReady && ShaderObjects()) {
        // GL keeps a program in use alive until it is deselected, and the cached handle would
        // outlive it; a new program given the same number would then be skipped by Use.
        if (g_currentProgram == handle) Q7Glsl_UseNone();
        glDeleteObjectARB(handle);
    }
    handle = 0;
    for (int& l : locations) l = -1;
}

void Q7Glsl_UseNone() {
    if (g_currentProgram == 0 || !ShaderObjects()) return;
    g_currentProgram = 0;
    glUseProgramObjectARB(0);
}

void Q7Glsl_ResetCurrent() { g_currentProgram = 0; }

uint32_t GLCreateShaderObject(unsigned type, const char* source) {
    if (!ShaderObjects()) return 0;
    ClearGLError();
    const uint32_t shader = glCreateShaderObjectARB(type);
    if (!shader) {
        Q7_Log("Quillon: GLCreateShaderObject (1) failed");
        return 0;
    }
    glShaderSourceARB(shader, 1, &source, nullptr);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteObjectARB(shader);
        Q7_Log("Quillon: ShaderSource failed");
        return 0;
    }
    glCompileShaderARB(shader);
    GLint compiled = 0;
    glGetObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
    if (compiled) return shader;
    LogInfo(shader, "GLCreateShaderObject (2)");
    glDeleteObjectARB(shader);
    return 0;
}

bool OGLParse(const char* text, uint32_t* displayList) {
    if (displayList) *displayList = 0;
    if (!text || std::strlen(text) < 4) return false;
    // Texture-shader and register-combiner texts ("!!TS1.0", "!!RC1.0")
    // need nvparse, which is not available: no list is made.
    return false;
}

// ShaderDetail 1 and up with FXPostPerturb asks for the perturbation program; above 1 the bump and
// fog ones are added, split by g_iGpuPath. A file or section that is missing leaves its programs
// as they were.
void OGL_BuildPrograms() {
    if (g_dlText.empty()) Q7ProgText_Read(&g_dlText, kQ7ProgramFileDL);
    CQ7ProgramSet& p = g_Programs;
    if (g_iShaderDetail >= 1 && g_Config.FXPostPerturb) {
        if (g_bGL_NV_texture_shader)
            ParseSection("TS_Particle2FX", &p.tsParticle2FX);
        else
            LoadSection(&p.fpTextShadOffset2D, "FP_TextShadOffset2D", true);
    }
    if (g_iShaderDetail > 1) {
        if (g_iGpuPath == 1) {
            for (auto s : {std::make_pair("RC_BumpNoFog", &p.rcBumpNoFog), std::make_pair("RC_FogPass", &p.rcFogPass),
                           std::make_pair("RC_AltLighting2T1", &p.rcAltLighting2T1),
                           std::make_pair("TS_Bump", &p.tsBump)})
                ParseSection(s.first, s.second);
            LoadSection(&p.vpBumpInfiniteLight, "VP_BumpInfiniteLight", false);
            LoadSection(&p.vpBumpLocalLight, "VP_BumpLocalLight", false);
        } else {
            LoadSection(&p.fpFogPass, "FP_FogPass", true);
        }
    }
    const bool built = p.fpTextShadOffset2D.name || p.vpBumpInfiniteLight.name || p.vpBumpLocalLight.name ||
                       p.fpFogPass.name;
    // Both units are passed through mode 0 and 2D, ending with unit 1 at mode 0, unit 0 at 2D and
    // unit 0 active.
    if (built && g_GLState.maxTextureUnits > 1) {
        Q7GL_SetActiveTexture(1);
        Q7GL_SetTextureMode(Q7_TEXTARGET_2D);
        Q7GL_SetTextureMode(0);
        Q7GL_SetActiveTexture(0);
        Q7GL_SetTextureMode(0);
        Q7GL_SetTextureMode(Q7_TEXTARGET_2D);
    }
    Q7ProgText_Free(&g_dlText);
}

void OGL_ReleasePrograms() {
    CQ7ProgramSet& p = g_Programs;
    for (uint32_t* list : {&p.tsParticle2FX, &p.rcBumpNoFog, &p.tsBump, &p.rcFogPass, &p.rcAltLighting2T1}) {
        if (*list && g_bGLReady) glDeleteLists(*list, 1);
        *list = 0;
    }
    for (CQ7ArbProgram* a : {&p.fpTextShadOffset2D, &p.vpBumpInfiniteLight, &p.vpBumpLocalLight, &p.fpFogPass})
        a->Delete();
}

void OGL_BuildBumpAltLightPrograms() {
    if (g_iShaderDetail != 3) return;
    CQ7ProgramSet& p = g_Programs;
    CQ7ProgText text;
    Q7ProgText_Read(&text, kQ7ProgramFileAltLight);
    // altPlain and altBlend share one vertex section, compiled once and attached to both; if it
    // fails, both are deleted. altSpecular is built only when altPlain could be created.
    if (p.altPlain.InitShaderProgram()) {
        p.altBlend.InitShaderProgram();
        AttachSection(text, "GLSL_AltLightingVS", GL_VERTEX_SHADER_ARB, {&p.altPlain, &p.altBlend});
        AttachSection(text, "GLSL_AltLightingFS", GL_FRAGMENT_SHADER_ARB, {&p.altPlain});
        AttachSection(text, "GLSL_AltLightingFSAlphaBlend", GL_FRAGMENT_SHADER_ARB, {&p.altBlend});
        for (CQ7GlslProgram* program : {&p.altPlain, &p.altBlend})
            if (program->LinkProgram()) program->ReadLocations();
        BuildPairs(text, {{&p.altSpecular, "GLSL_AltLightingSpecularVS", "GLSL_AltLightingSpecularFS"}});
    }
    // Q7ProgText_Read appends, so the first file's sections are dropped before the same collection
    // takes the second.
    Q7ProgText_Free(&text);
    Q7ProgText_Read(&text, kQ7ProgramFileAltLightBump);
    BuildPairs(text, {{&p.bumpInfinite, "GLSL_AltLightingBumpInfiniteLightVS", "GLSL_AltLightingBumpInfiniteLightFS"},
                      {&p.bumpLocal, "GLSL_AltLightingBumpLocalLightVS", "GLSL_AltLightingBumpLocalLightFS"}});
    Q7ProgText_Free(&text);
}

void OGL_ReleaseBumpAltLightPrograms() {
    if (g_iShaderDetail != 3) return;
    CQ7ProgramSet& p = g_Programs;
    for (CQ7GlslProgram* program : {&p.altPlain, &p.altBlend, &p.altSpecular, &p.bumpInfinite, &p.bumpLocal})
        program->Delete();
    Q7Glsl_ResetCurrent();
}
