#pragma once
// GPU programs built at GL set-up from the three program files: ARB
// fragment and vertex programs, GLSL program objects with the uniform
// locations the light passes set, and the NV texture-shader and
// register-combiner lists, which need nvparse: that kit does not exist
// here, so OGLParse answers "not available" and those lists are never made.
#include <cstdint>
#include <string>
#include <vector>

// One section of a program file.
struct CQ7ProgSection {
    std::string name;
    std::string text;   // lines, each ended by a line feed
    int32_t lineCount = 0;
};
typedef std::vector<CQ7ProgSection> CQ7ProgText;

// Reads a program file into `collection` (appended). A section whose text
// passes 256 KiB is dropped (logged); a record cut short ends the file.
// False when the file does not open or passes kQ7ProgFileLimit.
bool Q7ProgText_Read(CQ7ProgText* collection, const char* fileName);
// The section of that name without case, or null.
const CQ7ProgSection* Q7ProgText_Find(const CQ7ProgText& collection, const char* name);
void Q7ProgText_Free(CQ7ProgText* collection);
// Sections of unscrambled program-file bytes (the reader's core).
void Q7ProgText_Parse(const uint8_t* bytes, size_t size, CQ7ProgText* collection);
constexpr size_t kQ7ProgSectionLimit = 256 * 1024;
constexpr size_t kQ7ProgFileLimit = 16u << 20;

// An ARB vertex or fragment program; name 0 when not built.
class CQ7ArbProgram {
public:
    ~CQ7ArbProgram() { Delete(); }
    // The text must begin "!!ARBvp" / "!!ARBfp"; true when it loaded without
    // an error (a failed program is deleted).
    bool LoadVertexProgram(const char* text);
    bool LoadFragmentProgram(const char* text);
    void Delete();
    uint32_t name = 0;

private:
    bool Load(unsigned target, const char* prefix, const char* text);
};

// Uniforms the light passes set; each program reads the locations of its
// own names (-1 for names it does not declare).
enum Q7Uniform {
    Q7U_EYE_POS, Q7U_LIGHT_POS, Q7U_LIGHT_DIR, Q7U_KD, Q7U_KS, Q7U_AMBIENT, Q7U_SCENE_AMBIENT,
    Q7U_LIGHT_RADIO, Q7U_SHININESS, Q7U_TXTR0, Q7U_ATTEN2D, Q7U_NORMALMAP, Q7U_COUNT
};
extern const char* const kQ7UniformNames[Q7U_COUNT];

// A GLSL program object; handle 0 when not built (using it selects the
// fixed pipeline).
class CQ7GlslProgram {
public:
    ~CQ7GlslProgram() { Delete(); }
    bool InitShaderProgram();
    void AttachObject(uint32_t shader);
    // Links; a failed link deletes the program (handle 0), logged.
    bool LinkProgram();
    // Reads the locations of every known uniform name.
    void ReadLocations();
    // glUseProgramObjectARB when not already current.
    void Use() const;
    void Delete();
    int Location(Q7Uniform u) const { return handle ? locations[u] : -1; }
    uint32_t handle = 0;
    int locations[Q7U_COUNT] = {};
};
// Selects the fixed pipeline (program 0) when a program is current.
void Q7Glsl_UseNone();
// Forgets the current program (a new context).
void Q7Glsl_ResetCurrent();
// A compiled shader object of type GL_VERTEX_SHADER_ARB or
// GL_FRAGMENT_SHADER_ARB; 0 when it cannot be made or does not compile.
uint32_t GLCreateShaderObject(unsigned type, const char* source);

// Compiles a "!!TS1.0" or "!!RC1.0" text into a display list through
// nvparse; always false here (no list is made). Texts shorter than four
// characters are refused before they are looked at.
bool OGLParse(const char* text, uint32_t* displayList);

// The program set of the passes and the post effects.
struct CQ7ProgramSet {
    // NV display lists (never made, see OGLParse).
    uint32_t tsParticle2FX = 0, rcBumpNoFog = 0, tsBump = 0, rcFogPass = 0, rcAltLighting2T1 = 0;
    CQ7ArbProgram fpTextShadOffset2D, vpBumpInfiniteLight, vpBumpLocalLight, fpFogPass;
    CQ7GlslProgram altPlain, altBlend, altSpecular, bumpInfinite, bumpLocal;
};
extern CQ7ProgramSet g_Programs;

// File names of the program files.
extern const char* const kQ7ProgramFileDL;
extern const char* const kQ7ProgramFileAltLight;
extern const char* const kQ7ProgramFileAltLightBump;

// The NV/ARB set by ShaderDetail, FXPostPerturb and the GPU path.
void OGL_BuildPrograms();
void OGL_ReleasePrograms();
// At ShaderDetail 3: the three alternative-lighting programs and the two
// bump programs; otherwise nothing.
void OGL_BuildBumpAltLightPrograms();
void OGL_ReleaseBumpAltLightPrograms();
