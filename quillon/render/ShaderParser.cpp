/*
 * Turns material scripts into shaders registered with the shader manager. Q7Shader_LoadList
 * collects script names and Q7Shader_ParseFile feeds each script, upper-cased line by line, to a
 * ScriptReader. The reader tracks the block depth and fills the current shader, level, pass and
 * texture stage; a closing brace hands the finished part to its owner. When a shader's block
 * closes, the level fitting the detail setting is chosen, and after each file the whole shader
 * list is sorted again.
 */
#include "quillon/render/ShaderParser.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "quillon/BenchGlobals.h"
#include "quillon/BenchLines.h"
#include "quillon/render/Shader.h"
#include "quillon/render/ShaderManager.h"
#include "quillon/render/ShaderPasses.h"
#include "engine/app/Q7Globals.h"
#include "engine/files/Q7ResFile.h"
#include "engine/files/Q7Str.h"
#include "engine/gl/Q7GLExt.h"

namespace {

constexpr int kLine = 256;
constexpr int kToken = 128;

struct Preset {
    const char* name;
    CQ7Material material;
};

// Names here and in the tables below are in capitals because lines are upper-cased before the
// comparison; a lower-case entry would never match.
const Preset kPresets[] = {
    {"MATTE", {{0.4f, 0.4f, 0.4f, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, 1}},
    {"SHINYMATTE", {{0.4f, 0.4f, 0.4f, 1}, {1, 1, 1, 1}, {0.4f, 0.4f, 0.4f, 1}, 6}},
    {"METAL", {{0.4f, 0.4f, 0.4f, 1}, {1, 1, 1, 1}, {0.8f, 0.8f, 0.8f, 1}, 12}},
    {"SHINYMETAL", {{0.4f, 0.4f, 0.4f, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, 26}},
    {"PLASTIC", {{0.4f, 0.4f, 0.4f, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, 96}},
    {"WATER", {{0.2f, 0.2f, 0.8f, 1}, {0, 0.3f, 0.5f, 1}, {0.7f, 0.9f, 1, 1}, 8}},
};

const struct {
    const char* name;
    int factor;
} kBlendFactors[] = {
    {"ZERO", GL_ZERO},
    {"ONE", GL_ONE},
    {"SRC_ALPHA", GL_SRC_ALPHA},
    {"ONE_MINUS_SRC_ALPHA", GL_ONE_MINUS_SRC_ALPHA},
    {"DST_COLOR", GL_DST_COLOR},
    {"ONE_MINUS_DST_COLOR", GL_ONE_MINUS_DST_COLOR},
    {"SRC_COLOR", GL_SRC_COLOR},
    {"ONE_MINUS_SRC_COLOR", GL_ONE_MINUS_SRC_COLOR},
    {"DST_ALPHA", GL_DST_ALPHA},
    {"ONE_MINUS_DST_ALPHA", GL_ONE_MINUS_DST_ALPHA},
};

// Words are compared whole, so G does not catch GE and the order is free.
const struct {
    const char* name;
    int function;
} kAlphaFunctions[] = {{"GE", GL_GEQUAL}, {"LE", GL_LEQUAL}, {"G", GL_GREATER},
                       {"L", GL_LESS},    {"NE", GL_NOTEQUAL}, {"E", GL_EQUAL}};

// A word's index is its slot in the shader's levels, so the order must rise from lowest to highest
// detail, as EndShader relies on it.
const char* const kLevelWords[Q7_SHADER_LEVELS] = {"LOWDETAIL", "MEDIUMDETAIL", "HIGHDETAIL", "ULTRADETAIL"};
// The index plus 2 is the wave type that Q7Shader_ParseWave stores: SIN is 2 and CUADRO 6, while 1
// is a constant.
const char* const kWaveWords[] = {"SIN", "TRI", "SIERRA", "ISIERRA", "CUADRO"};

const CQ7Material* FindPreset(const char* name) {
    for (const Preset& p : kPresets)
        if (std::strcmp(p.name, name) == 0) return &p.material;
    return nullptr;
}

// Reads a number into *out; a token that is not one leaves *out.
void ReadFloat(const char* token, float* out) {
    float v = 0.0f;
    if (std::sscanf(token, "%f", &v) == 1) *out = v;
}

// A fraction is cut off: 2.7 gives 2. A token that is no number leaves *out, so callers set their
// default first.
void ReadInt(const char* token, int32_t* out) {
    int v = 0;
    if (std::sscanf(token, "%d", &v) == 1) *out = v;
}

// The next token, or the text between the next pair of double quotes when
// the token begins with one.
void NextName(const char* line, int* position, char* out, int capacity) {
    // Looks ahead on a copy, so the function called below still starts at the caller's position
    // and advances it itself.
    int at = *position;
    while (line[at] == ' ' || line[at] == '\t' || line[at] == '(' || line[at] == ')' || line[at] == ',') ++at;
    if (line[at] == '"')
        Q7Str_NextQuoted(line, position, out, capacity);
    else
        Q7Str_NextToken(line, position, out, capacity);
}

// One script being read: the block depth and what is current.
class ScriptReader {
public:
    // False when the line ends the file (no "{" where a block must open).
    bool Line(const char* line);

private:
    void CloseBlock();
    void Header(const char* line, int at);
    void Keyword(const char* line, int at);
    bool LevelKeyword(const char* word, const char* line, int at);
    bool PassKeyword(const char* word, const char* line, int at);
    bool StageKeyword(const char* word, const char* line, int at);
    void EndStage();
    void EndPass();
    void EndShader();
    void OneStdMatPass(CQ7ShaderLevel* level, const char* line, int at);
    CQ7TextureStage& Stage() { return m_pass->stages[m_stage]; }

    // 0 between shaders, 1 in a shader, 2 in a level, 3 in a pass, 4 in a texture stage.
    int m_depth = 0;
    bool m_mustOpen = false;
    // Owned by the manager from Header on; this just marks the shader being filled.
    CQ7Shader* m_shader = nullptr;
    CQ7ShaderLevel* m_level = nullptr;
    // Owned here until EndPass passes it on. Null outside a pass and for a pass without a level,
    // whose keywords are then skipped.
    std::unique_ptr<CQ7ShaderPass> m_pass;
    int m_stage = 0;
    bool m_inStage = false;
    int m_passKind = 0;
    // Both lists collect modifiers while a block is read and are moved to the pass or stage at its
    // closing brace.
    std::vector<CQ7ShaderModifier> m_vertexModifiers;
    std::vector<CQ7ShaderModifier> m_stageModifiers;
};

// The order of the tests matters: an awaited opening brace comes before anything else. A closing
// brace at depth 0 is ignored, so the depth cannot fall below 0.
bool ScriptReader::Line(const char* line) {
    if (m_mustOpen) {
        if (line[0] != '{') return false;
        ++m_depth;
        m_mustOpen = false;
        return true;
    }
    if (line[0] == '}') {
        if (m_depth > 0) CloseBlock();
        return true;
    }
    if (m_depth == 0)
        Header(line, 0);
    else
        Keyword(line, 0);
    return true;
}

// Tests the depth after the close: 3 means a stage has ended, 2 a pass, 0 the shader. At 1 a level
// has ended, which needs no work, as its passes were added one by one.
void ScriptReader::CloseBlock() {
    --m_depth;
    if (m_depth == 3) EndStage();
    if (m_depth == 2) EndPass();
    if (m_depth == 0) EndShader();
}

void ScriptReader::EndStage() {
    if (m_pass) Stage().modifiers = std::move(m_stageModifiers);
    m_stageModifiers.clear();
    m_inStage = false;
}

void ScriptReader::EndPass() {
    // Both members are taken out first, so they are empty for the next pass even on the early
    // return.
    std::unique_ptr<CQ7ShaderPass> parsed = std::move(m_pass);
    std::vector<CQ7ShaderModifier> modifiers = std::move(m_vertexModifiers);
    m_vertexModifiers.clear();
    if (!parsed || !m_level) return;
    parsed->vertexModifiers = std::move(modifiers);
    // Runs after the modifiers are set, so that Q7Shader_CreatePass gets the pass complete. It
    // takes that pass over and returns the one to keep; if the level refuses it, it is deleted
    // here.
    CQ7ShaderPass* pass = Q7Shader_CreatePass(parsed.release(), m_passKind);
    if (!m_level->AddPass(pass)) delete pass;
}

// Frees the levels above the detail setting and chooses the highest one left. With detail 2 and
// just LOWDETAIL and ULTRADETAIL scripted, slot 3 is deleted, slots 2 and 1 are empty and slot 0
// is chosen. If none is left, chosen is null and the shader draws nothing. Raising the detail
// later needs the script read again.
void ScriptReader::EndShader() {
    m_pass.reset();
    m_level = nullptr;
    if (!m_shader) return;
    const int detail = g_iShaderDetail < 0 ? 0 : g_iShaderDetail > 3 ? 3 : g_iShaderDetail;
    for (int slot = Q7_SHADER_LEVELS - 1; slot >= 0; --slot) {
        if (slot > detail) {
            delete m_shader->levels[slot];
            m_shader->levels[slot] = nullptr;
            continue;
        }
        m_shader->chosen = nullptr;
        for (int below = slot; below >= 0 && !m_shader->chosen; --below) m_shader->chosen = m_shader->levels[below];
        break;
    }
    m_shader = nullptr;
}

void ScriptReader::OneStdMatPass(CQ7ShaderLevel* level, const char* line, int at) {
    CQ7ShaderPass* pass = Q7Shader_CreatePass(new CQ7ShaderPass, 0);
    level->AddPass(pass);
    Q7Shader_PresetMaterial(line, &at, pass);
}

// A line at depth 0 begins a shader named by its first token. The form NAME STDMAT MATTE TEXTURE
// is a whole shader on one line: no block opens, EndShader does not run for it, and so the chosen
// level is set here.
void ScriptReader::Header(const char* line, int at) {
    char name[kToken], word[kToken];
    Q7Str_NextToken(line, &at, name, kToken);
    m_shader = new CQ7Shader;
    m_shader->name = name;
    Q7Shader_Add(m_shader);
    m_level = nullptr;
    m_pass.reset();
    Q7Str_NextToken(line, &at, word, kToken);
    if (std::strcmp(word, "STDMAT") != 0) {
        m_mustOpen = true;
        return;
    }
    CQ7ShaderLevel* low = new CQ7ShaderLevel;
    m_shader->levels[0] = low;
    m_shader->chosen = low;
    OneStdMatPass(low, line, at);
    m_shader = nullptr;
}

void ScriptReader::Keyword(const char* line, int at) {
    char word[kToken];
    Q7Str_NextToken(line, &at, word, kToken);
    if (LevelKeyword(word, line, at)) return;
    if (std::strcmp(word, "PASS") == 0) {
        // The block opens whatever happens, so that the depth stays right.
        m_mustOpen = true;
        m_passKind = 0;
        m_pass.reset(m_level ? new CQ7ShaderPass : nullptr);
        m_vertexModifiers.clear();
        return;
    }
    // Accepts a single digit below Q7_SCRIPT_STAGES; TXTR10 fails on the test of word[5].
    if (std::strncmp(word, "TXTR", 4) == 0 && word[4] >= '0' && word[4] < '0' + Q7_SCRIPT_STAGES && !word[5]) {
        m_stage = word[4] - '0';
        m_stageModifiers.clear();
        m_inStage = true;
        m_mustOpen = true;
        return;
    }
    if (!m_pass) return;
    if (!PassKeyword(word, line, at)) StageKeyword(word, line, at);
}

// True for a level word even when there is no shader, so the line is not tried as another keyword.
// STDMAT and DRAWNONE complete the level on the same line; otherwise a block must follow.
bool ScriptReader::LevelKeyword(const char* word, const char* line, int at) {
    int slot = -1;
    for (int i = 0; i < Q7_SHADER_LEVELS; ++i)
        if (std::strcmp(word, kLevelWords[i]) == 0) slot = i;
    if (slot < 0) return false;
    if (!m_shader) return true;
    CQ7ShaderLevel*& stored = m_shader->levels[slot];
    // A level named twice replaces the earlier one, and chosen must not keep pointing to what is
    // deleted next.
    if (m_shader->chosen == stored) m_shader->chosen = nullptr;
    delete stored;
    stored = new CQ7ShaderLevel;
    m_level = stored;
    char next[kToken];
    int after = at;
    Q7Str_NextToken(line, &after, next, kToken);
    if (std::strcmp(next, "STDMAT") == 0)
        OneStdMatPass(stored, line, after);
    else if (std::strcmp(next, "DRAWNONE") == 0)
        stored->drawNone = 1;
    else
        m_mustOpen = true;
    return true;
}

// True when the word belongs to a pass, even if its arguments are unusable; Keyword tries
// StageKeyword just for the rest.
bool ScriptReader::PassKeyword(const char* word, const char* line, int at) {
    CQ7PassState& s = m_pass->state;
    char a[kToken], b[kToken];
    auto next = [&](char* out) { Q7Str_NextToken(line, &at, out, kToken); };
    if (std::strcmp(word, "CULLFACE") == 0) {
        next(a);
        s.culling = static_cast<uint8_t>(Q7Shader_ParseBool(a));
    } else if (std::strcmp(word, "LIGHTING") == 0) {
        next(a);
        s.lighting = static_cast<uint8_t>(Q7Shader_ParseBool(a));
    } else if (std::strcmp(word, "MATERIAL") == 0) {
        next(a);
        if (const CQ7Material* m = FindPreset(a)) s.material = *m;
    } else if (std::strcmp(word, "LOCALVIEWER") == 0) {
        next(a);
        s.localViewer = static_cast<uint8_t>(Q7Shader_ParseBool(a));
    } else if (std::strcmp(word, "BLENDFUNC") == 0) {
        next(a);
        next(b);
        s.blendSource = Q7Shader_ParseBlendFactor(a);
        s.blendDestination = Q7Shader_ParseBlendFactor(b);
        s.blending = 1;
    } else if (std::strcmp(word, "ALPHATEST") == 0) {
        next(a);
        if (std::strcmp(a, "NO") == 0) {
            s.alphaTest = 0;
        } else {
            s.alphaTest = 1;
            // An unknown comparison word leaves the test on with the function the pass already
            // had. GE 0.5 keeps fragments whose alpha is at least 0.5.
            for (const auto& f : kAlphaFunctions)
                if (std::strcmp(a, f.name) == 0) s.alphaFunction = f.function;
            next(b);
            ReadFloat(b, &s.alphaReference);
        }
    } else if (std::strcmp(word, "ZWRITE") == 0) {
        next(a);
        s.depthWrite = static_cast<uint8_t>(Q7Shader_ParseBool(a));
    } else if (std::strcmp(word, "KCOLOR0") == 0) {
        Q7Shader_ParseColorWave(m_pass.get(), line, &at);
    } else if (std::strcmp(word, "SORT") == 0) {
        next(a);
        const struct {
            const char* word;
            int sortClass;
        } classes[] = {{"YES", 3}, {"NO", 2}, {"LAST", 4}, {"TERRBLEND", 1}};
        // Q7Shader_CompareOrder puts lower classes first, so the drawing order is TERRBLEND, NO,
        // YES, LAST.
        for (const auto& c : classes)
            if (std::strcmp(a, c.word) == 0) m_pass->sortClass = c.sortClass;
    } else if (std::strcmp(word, "TEXCOORDSHADER") == 0) {
        // Outside a stage block the line is accepted and has no effect.
        if (!m_inStage) return true;
        CQ7ShaderModifier mod;
        next(a);
        if (std::strcmp(a, "TCROTATE") == 0) {
            mod.kind = 1;
            Q7Shader_ParseWave(&mod.waves[0], line, &at);
        } else if (std::strcmp(a, "TCSHIFT") == 0 || std::strcmp(a, "TCEXPAND") == 0) {
            // The third letter tells TCSHIFT from TCEXPAND; both read two waves where TCROTATE
            // reads one.
            mod.kind = a[2] == 'S' ? 2 : 3;
            Q7Shader_ParseWave(&mod.waves[0], line, &at);
            Q7Shader_ParseWave(&mod.waves[1], line, &at);
        } else if (std::strcmp(a, "TCGENERATE") == 0) {
            next(b);
            mod.kind = std::strcmp(b, "REFLECTION") == 0 ? 4 : std::strcmp(b, "FIXREFLECTION") == 0 ? 5 : 0;
        }
        // Kind 0 is not stored, and modifiers beyond Q7_SHADER_MODIFIERS are dropped.
        if (mod.kind && m_stageModifiers.size() < Q7_SHADER_MODIFIERS) m_stageModifiers.push_back(mod);
    } else if (std::strcmp(word, "VERTEXSHADER") == 0 || std::strcmp(word, "VSHAPE_ELECTR") == 0 ||
               std::strcmp(word, "VXPRG") == 0) {
        CQ7ShaderModifier mod;
        // The second letter tells the three words apart: S in VSHAPE_ELECTR, X in VXPRG, E in
        // VERTEXSHADER.
        if (word[1] == 'S') {
            mod.kind = 10;
            next(a);
            ReadFloat(a, &mod.waves[0].maximum);
        } else if (word[1] == 'X') {
            mod.kind = 11;
        } else {
            next(a);
            if (std::strcmp(a, "VROTATE") == 0) {
                mod.kind = 6;
                Q7Shader_ParseVector(line, &at, mod.axis);
                Q7Shader_ParseWave(&mod.waves[0], line, &at);
            } else if (std::strcmp(a, "VEXPAND") == 0) {
                mod.kind = 7;
                for (CQ7Wave& w : mod.waves) Q7Shader_ParseWave(&w, line, &at);
            }
        }
        if (mod.kind && m_vertexModifiers.size() < Q7_SHADER_MODIFIERS) m_vertexModifiers.push_back(mod);
    } else if (std::strcmp(word, "BILLBOARD") == 0 || std::strcmp(word, "BILLBOARDY") == 0) {
        next(a);
        // BILLBOARD has nine letters, so word[9] is its terminator or the Y of BILLBOARDY. The
        // value is kept on the shader, not the pass: in AddDrawItem 1 builds facing quads and 2
        // upright ones.
        m_shader->billboard = word[9] == 'Y' ? 2 : 1;
        ReadFloat(a, &m_shader->billboardSize);
    } else if (std::strcmp(word, "PIXELSHADER") == 0 || std::strcmp(word, "SHADERMATERIAL") == 0) {
        next(a);
        const int kind = std::strcmp(a, "BUMPSPECULARALPHA") == 0 || std::strcmp(a, "BUMPDIFFUSE") == 0 ? 1
                         : std::strcmp(a, "CRISTAL") == 0                                                 ? 2
                                                                                                          : 0;
        if (kind) {
            // Kept until EndPass, which gives it to Q7Shader_CreatePass. Lighting is switched on
            // here, but a later LIGHTING line of the same pass still overrides it.
            m_passKind = kind;
            s.lighting = 1;
            m_shader->shaderMaterial = 1;
        }
    } else if (std::strcmp(word, "OCCLFLARE") == 0) {
        next(a);
        ReadInt(a, &m_shader->flareKind);
        next(a);
        ReadFloat(a, &m_shader->flareNumber);
        next(a);
        // Read through a local so that a token that is no number gives 0, as a negative value
        // does.
        int32_t value = 0;
        ReadInt(a, &value);
        m_shader->flareInt = value < 0 ? 0 : value;
    } else {
        // These two words are accepted without effect, which keeps them from StageKeyword.
        return std::strcmp(word, "TEXTURES") == 0 || std::strcmp(word, "KCOLOR1") == 0;
    }
    return true;
}

bool ScriptReader::StageKeyword(const char* word, const char* line, int at) {
    CQ7TextureStage& stage = Stage();
    char a[kToken];
    if (std::strcmp(word, "NAME") == 0) {
        NextName(line, &at, a, kToken);
        stage.name = a;
    } else if (std::strcmp(word, "ANIMATION") == 0) {
        Q7Str_NextToken(line, &at, a, kToken);
        // Starts from the present count, so a token that is no number does not reset it. The
        // result is held between 1 and Q7_ANIMATION_FRAMES: 0 becomes 1.
        int32_t frames = stage.frameCount;
        ReadInt(a, &frames);
        stage.frameCount = frames < 1 ? 1 : frames > Q7_ANIMATION_FRAMES ? Q7_ANIMATION_FRAMES : frames;
        Q7Str_NextToken(line, &at, a, kToken);
        ReadFloat(a, &stage.frameRate);
    } else if (std::strcmp(word, "WRAPMODE") == 0) {
        Q7Str_NextToken(line, &at, a, kToken);
        // Clamping to the edge keeps the border colour out of filtered texture edges; GL_CLAMP is
        // the fallback without the extension.
        if (std::strcmp(a, "CLAMP") == 0) stage.wrap = g_bGL_EXT_texture_edge_clamp ? GL_CLAMP_TO_EDGE : GL_CLAMP;
        if (std::strcmp(a, "REPEAT") == 0) stage.wrap = GL_REPEAT;
    } else if (std::strcmp(word, "HEIGHTMAP") == 0) {
        stage.mapKind = 1;
    } else if (std::strcmp(word, "NORMALMAP") == 0) {
        stage.mapKind = 2;
    } else if (std::strcmp(word, "CUBEMAP") == 0) {
        stage.cubeMap = 1;
    } else {
        return false;
    }
    return true;
}

}  // namespace

// YES alone counts as true; ON or 1 give 0.
int Q7Shader_ParseBool(const char* token) { return std::strcmp(token, "YES") == 0 ? 1 : 0; }

// An unknown word gives GL_ZERO, which as a destination factor also affects the order in
// Q7Shader_CompareOrder.
int Q7Shader_ParseBlendFactor(const char* token) {
    for (const auto& f : kBlendFactors)
        if (std::strcmp(token, f.name) == 0) return f.factor;
    return GL_ZERO;
}

// Resets the wave, reads one and moves *position past it. SIN 0 1 0.25 2 gives type 2, minimum 0,
// maximum 1, phase 0.25 and frequency 2; K 0.5 and a plain 0.5 both give type 1 with minimum 0.5.
void Q7Shader_ParseWave(CQ7Wave* wave, const char* line, int* position) {
    *wave = CQ7Wave();
    char token[kToken];
    Q7Str_NextToken(line, position, token, kToken);
    if (std::strcmp(token, "K") == 0) {
        wave->type = 1;
        Q7Str_NextToken(line, position, token, kToken);
        ReadFloat(token, &wave->minimum);
        return;
    }
    for (uint32_t i = 0; i < 5; ++i) {
        if (std::strcmp(token, kWaveWords[i]) != 0) continue;
        wave->type = i + 2;
        float* fields[4] = {&wave->minimum, &wave->maximum, &wave->phase, &wave->frequency};
        for (float* f : fields) {
            Q7Str_NextToken(line, position, token, kToken);
            ReadFloat(token, f);
        }
        return;
    }
    // A plain constant must begin with a digit; a negative one takes the K form, as in K -0.5.
    if (std::isdigit(static_cast<unsigned char>(token[0]))) {
        wave->type = 1;
        ReadFloat(token, &wave->minimum);
    }
}

// All four waves are read even after a varying one, so *position ends behind the last. Four
// constants, as in 1 1 1 0.5, are packed once into the colour; otherwise it is 0 and the waves
// carry the values.
void Q7Shader_ParseColorWave(CQ7ShaderPass* pass, const char* line, int* position) {
    CQ7Wave* waves = pass->state.colorWaves;
    bool constant = true;
    for (int i = 0; i < 4; ++i) {
        Q7Shader_ParseWave(&waves[i], line, position);
        constant = constant && waves[i].type == 1;
    }
    pass->state.color =
        constant ? Q7GL_PackColor(waves[0].minimum, waves[1].minimum, waves[2].minimum, waves[3].minimum) : 0;
}

// A token that is no number is used up, but its component keeps the value it had.
void Q7Shader_ParseVector(const char* line, int* position, float out[3]) {
    char token[kToken];
    for (int i = 0; i < 3; ++i) {
        Q7Str_NextToken(line, position, token, kToken);
        ReadFloat(token, &out[i]);
    }
}

// Reads a preset and then a texture name. An unknown preset leaves the pass state as it was, and
// the texture is still read.
void Q7Shader_PresetMaterial(const char* line, int* position, CQ7ShaderPass* pass) {
    char preset[kToken], texture[kToken];
    Q7Str_NextToken(line, position, preset, kToken);
    CQ7PassState& s = pass->state;
    if (const CQ7Material* m = FindPreset(preset)) {
        s.material = *m;
    } else if (std::strcmp(preset, "ALPHAMATTE") == 0 || std::strcmp(preset, "ALPHAMETAL") == 0) {
        // Letters 5 and 6 are MA in ALPHAMATTE and ME in ALPHAMETAL. Both base names must stay in
        // kPresets, as the result is dereferenced without a test.
        s.material = *FindPreset(preset[5] == 'M' && preset[6] == 'A' ? "MATTE" : "METAL");
        s.alphaTest = 1;
        s.alphaFunction = GL_GEQUAL;
        s.alphaReference = 0.5f;
    } else if (std::strcmp(preset, "DECAL") == 0) {
        s.lighting = 0;
        s.depthWrite = 0;
        s.blending = 1;
        s.blendSource = GL_SRC_ALPHA;
        s.blendDestination = GL_ONE_MINUS_SRC_ALPHA;
    }
    NextName(line, position, texture, kToken);
    pass->stages[0].name = texture;
    pass->stages[0].frameCount = 1;
}

// False just when the file cannot be opened. A script that stops at a missing opening brace still
// gives true, and the shaders registered before that stay in the list.
bool Q7Shader_ParseFile(const char* fileName) {
    CQ7ResFile file;
    if (!file.Open(g_pszResArchive, fileName)) return false;
    ScriptReader reader;
    char line[kLine];
    while (NextCompleteLine(&file, line, kLine)) {
        Q7Str_ToUpper(line, line);
        if (!reader.Line(line)) break;
    }
    file.Close();
    Q7Shader_SortAll();
    return true;
}

// Collects the names and closes the list file before a script is opened. A line *END, in either
// case, stops the reading; a script that cannot be opened is passed over.
void Q7Shader_LoadList(const char* listName) {
    CQ7ResFile file;
    if (!file.Open(g_pszResArchive, listName)) return;
    char line[kLine];
    std::vector<std::string> scripts;
    while (NextCompleteLine(&file, line, kLine) && strcasecmp(line, "*END") != 0) scripts.push_back(line);
    file.Close();
    for (const std::string& script : scripts) Q7Shader_ParseFile(script.c_str());
}
