// The particle files: the graphics file (perturbation texture, sheet
// texture, sheet rectangles), the definitions list and the definition files
// with their SYSTEM blocks. Every line is upper-cased as it is read.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>

#include "quillon/BenchLines.h"
#include "quillon/particles/Particles.h"
#include "quillon/render/BenchTextures.h"
#include "quillon/render/ShaderParser.h"
#include "engine/app/Q7Config.h"
#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/files/Q7ResFile.h"
#include "engine/files/Q7Str.h"
#include "engine/pictures/Q7TextureList.h"

namespace {

constexpr int kToken = 64;

// The next line, upper-cased; false at the end of the file (a line the
// file ends inside is not used).
bool NextUpper(CQ7ResFile* file, char line[256]) {
    if (!NextCompleteLine(file, line, 256)) return false;
    // Lets the literals below match whatever case the file uses. It also reaches texture paths,
    // definition paths and effect names, which are therefore used in upper case.
    Q7Str_ToUpper(line, line, 256);
    return true;
}

// Ties a key to the float member it fills. The value read is multiplied by the scale before it is
// stored, so a member can hold another unit than the file.
struct FloatKey {
    const char* key;
    float CQ7ParticleParams::*field;
    float scale;
};

// Only the two power keys are scaled: "POWER: 2" stores 60. Keys include their colon and are
// compared whole, so "SIZE:" does not match "RANDSIZE:".
const FloatKey kFloats[] = {
    {"POWER:", &CQ7ParticleParams::power, 30.0f},
    {"RANDPOWER:", &CQ7ParticleParams::randPower, 30.0f},
    {"BORNRATE:", &CQ7ParticleParams::bornRate, 1.0f},
    {"RANDBORNRATE:", &CQ7ParticleParams::randBornRate, 1.0f},
    {"STARTTIME:", &CQ7ParticleParams::startTime, 1.0f},
    {"FINALTIME:", &CQ7ParticleParams::finalTime, 1.0f},
    {"LIFETIME:", &CQ7ParticleParams::lifetime, 1.0f},
    {"RANDLIFETIME:", &CQ7ParticleParams::randLifetime, 1.0f},
    {"SPIN:", &CQ7ParticleParams::spin, 1.0f},
    {"RANDSPIN:", &CQ7ParticleParams::randSpin, 1.0f},
    {"SIZE:", &CQ7ParticleParams::size, 1.0f},
    {"RANDSIZE:", &CQ7ParticleParams::randSize, 1.0f},
    {"MIDCOLORTIME:", &CQ7ParticleParams::midColorTime, 1.0f},
    {"RANDPOSITION:", &CQ7ParticleParams::randPosition, 1.0f},
    {"RANDDIRECTION:", &CQ7ParticleParams::randDirection, 1.0f},
    {"TIMEUPDATEOLDPOS:", &CQ7ParticleParams::timeUpdateOldPos, 1.0f},
    {"ANGLERADIAL:", &CQ7ParticleParams::angleRadial, 1.0f},
    {"RANDANGLERADIAL:", &CQ7ParticleParams::randAngleRadial, 1.0f},
};

// The four values of a curve under its key prefix ("START", "MID", "END",
// "MID...TIME").
struct CurveKeys {
    // The position of a key is also the index in the curve: start, middle, end, then the time of
    // the middle value.
    const char* keys[4];
    float (CQ7ParticleParams::*curve)[4];
};

const CurveKeys kCurves[] = {
    {{"STARTACTIVITY:", "MIDACTIVITY:", "ENDACTIVITY:", "MIDACTIVITYTIME:"}, &CQ7ParticleParams::activity},
    {{"STARTLIFETIME:", "MIDLIFETIME:", "ENDLIFETIME:", "MIDLIFETIMETIME:"}, &CQ7ParticleParams::activity},
    {{"STARTSPIN:", "MIDSPIN:", "ENDSPIN:", "MIDSPINTIME:"}, &CQ7ParticleParams::spinCurve},
    {{"STARTALPHA:", "MIDALPHA:", "ENDALPHA:", "MIDALPHATIME:"}, &CQ7ParticleParams::alphaCurve},
    {{"STARTVEL:", "MIDVEL:", "ENDVEL:", "MIDVELTIME:"}, &CQ7ParticleParams::velocityCurve},
    {{"STARTSIZE:", "MIDSIZE:", "ENDSIZE:", "MIDSIZETIME:"}, &CQ7ParticleParams::sizeCurve},
};

// A token that is not a number leaves the target as it was, which during a parse means its default
// or the value from an earlier line.
void ReadFloat(const char* token, float* out, float scale = 1.0f) {
    float v = 0.0f;
    if (std::sscanf(token, "%f", &v) == 1) *out = v * scale;
}

void ReadInt(const char* token, int32_t* out) {
    int v = 0;
    if (std::sscanf(token, "%d", &v) == 1) *out = v;
}

// Parses one key line into the values; false for an unknown key.
bool ParseKey(CQ7ParticleParams* p, CQ7ParticleSystem* system, const char* line) {
    char key[kToken], value[kToken];
    int at = 0;
    Q7Str_NextToken(line, &at, key, kToken);
    // Remembers where the value starts, because NAME reads it again as a quoted string after the
    // plain token has already been taken.
    const int valueAt = at;
    Q7Str_NextToken(line, &at, value, kToken);
    // Takes the following token of the same line, for keys with more than one value; it moves the
    // shared position, so the calls must stay in file order.
    auto next = [&](char* out) { Q7Str_NextToken(line, &at, out, kToken); };
    for (const FloatKey& f : kFloats) {
        if (std::strcmp(key, f.key) != 0) continue;
        ReadFloat(value, &(p->*f.field), f.scale);
        return true;
    }
    for (const CurveKeys& c : kCurves)
        for (int i = 0; i < 4; ++i)
            if (std::strcmp(key, c.keys[i]) == 0) {
                ReadFloat(value, &(p->*c.curve)[i]);
                return true;
            }
    const struct {
        const char* key;
        Vec3 CQ7ParticleParams::*field;
    } vectors[] = {{"POSITION:", &CQ7ParticleParams::position},
                   {"DIRECTION:", &CQ7ParticleParams::direction},
                   {"FORCES:", &CQ7ParticleParams::forces}};
    for (const auto& v : vectors) {
        if (std::strcmp(key, v.key) != 0) continue;
        // The first component is already in the value buffer, and the other two are fetched one by
        // one. A component that does not parse keeps its earlier value without disturbing the
        // others.
        Vec3& out = p->*v.field;
        ReadFloat(value, &out.x);
        next(value);
        ReadFloat(value, &out.y);
        next(value);
        ReadFloat(value, &out.z);
        return true;
    }
    const struct {
        const char* key;
        uint32_t CQ7ParticleParams::*field;
    } colours[] = {{"STARTCOLOR:", &CQ7ParticleParams::startColor},
                   {"MIDCOLOR:", &CQ7ParticleParams::midColor},
                   {"ENDCOLOR:", &CQ7ParticleParams::endColor}};
    for (const auto& c : colours) {
        if (std::strcmp(key, c.key) != 0) continue;
        // Starts from black, so a channel that cannot be read counts as 0. The others are clamped
        // to 0 to 255, which keeps them from spilling into a neighbouring byte when packed.
        int rgb[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            if (k > 0) next(value);
            int v = 0;
            if (std::sscanf(value, "%d", &v) == 1) rgb[k] = v < 0 ? 0 : v > 255 ? 255 : v;
        }
        // Red goes in the lowest byte and the top byte is always opaque: 255, 128, 0 becomes
        // 0xFF0080FF.
        p->*c.field = static_cast<uint32_t>(rgb[0]) | static_cast<uint32_t>(rgb[1]) << 8 |
                      static_cast<uint32_t>(rgb[2]) << 16 | 0xFF000000u;
        return true;
    }
    if (std::strcmp(key, "PARTICLEGFX:") == 0) {
        ReadInt(value, &p->particleGfx);
    } else if (std::strcmp(key, "NUMPARTBORN:") == 0) {
        ReadInt(value, &p->numPartBorn);
    } else if (std::strcmp(key, "NUMOLDPOS:") == 0) {
        ReadInt(value, &p->numOldPos);
    } else if (std::strcmp(key, "BLENDFUNC:") == 0) {
        // The line holds the source factor first and the destination factor second.
        p->blendSource = Q7Shader_ParseBlendFactor(value);
        next(value);
        p->blendDestination = Q7Shader_ParseBlendFactor(value);
    } else if (std::strcmp(key, "PARTPERPENDDIR:") == 0) {
        // Only the exact word TRUE switches a flag on; anything else, including a missing value,
        // switches it off.
        p->perpendicular = std::strcmp(value, "TRUE") == 0;
    } else if (std::strcmp(key, "RADIALEMITTER:") == 0) {
        p->radial = std::strcmp(value, "TRUE") == 0;
    } else if (std::strcmp(key, "POSTRENDERFX:") == 0) {
        p->postEffect = std::strcmp(value, "TRUE") == 0;
    } else if (std::strcmp(key, "STYLE:") == 0) {
        const char* styles[4] = {"NORMAL", "ESTELA", "BLUR", "TAIL"};
        // The style is the index in the list, so BLUR gives 2. An unknown word falls back to 0,
        // the same as NORMAL.
        p->style = 0;
        for (int s = 0; s < 4; ++s)
            if (std::strcmp(value, styles[s]) == 0) p->style = s;
    } else if (std::strcmp(key, "NAME:") == 0) {
        char name[256];
        int quoted = valueAt;
        Q7Str_NextQuoted(line, &quoted, name, sizeof name);
        system->SetName(name);
    } else {
        // These two keys are recognised but store nothing; any other key reports false.
        return std::strcmp(key, "MOVEMENT:") == 0 || std::strcmp(key, "MAXPARTICLES:") == 0;
    }
    return true;
}

}  // namespace

// Assigning a fresh object restores every member to its initial value, so settings from an earlier
// parse cannot linger.
void CQ7ParticleParams::SetDefaults() { *this = CQ7ParticleParams(); }

// Expects the file to stand just after the opening brace. It reads up to and including the line
// that starts with a closing brace, so the caller goes on with the next block; the end of the file
// ends it too. The result of ParseKey is not used, so unknown keys are skipped.
void CQ7ParticleParams::Parse(CQ7ParticleSystem* system, CQ7ResFile* file) {
    SetDefaults();
    char line[256];
    while (NextUpper(file, line) && line[0] != '}') ParseKey(this, system, line);
}

// The new values are parsed completely before the old ones are replaced. Old parameters are
// deleted only when this system owns them; shared ones are left to their owner. From here on the
// system owns its set.
void CQ7ParticleSystem::ReadParams(CQ7ResFile* file) {
    CQ7ParticleParams* own = new CQ7ParticleParams;
    own->Parse(this, file);
    if (ownsParams) delete params;
    params = own;
    ownsParams = 1;
}

void CQ7ParticleEffect::SetNames(const char* effectName, const char* effectFile) {
    name = effectName ? effectName : "";
    fileName = effectFile ? effectFile : "";
}

// Returns the number of systems the effect now holds, not just those added, so a file that does
// not open returns the existing count.
int CQ7ParticleEffect::ReadFile(const char* archive, const char* file) {
    CQ7ResFile f;
    if (!f.Open(archive, file)) return static_cast<int>(systems.size());
    char line[256];
    while (NextUpper(&f, line)) {
        // A block must open with the line SYSTEM followed by a lone brace. Anything else ends the
        // reading, and the systems read so far are kept.
        if (std::strcmp(line, "SYSTEM") != 0 || !NextUpper(&f, line) || std::strcmp(line, "{") != 0) break;
        systems.push_back(std::make_unique<CQ7ParticleSystem>(true));
        systems.back()->ReadParams(&f);
    }
    return static_cast<int>(systems.size());
}

void CQ7ParticleManager::LoadGfx(const char* archive, const char* fileName) {
    // The pool is allocated on the first call only, and before the file is opened. It therefore
    // exists even if the file is missing, and a later call leaves the particles in it alone.
    if (pool.empty()) {
        pool.assign(Q7_PARTICLE_POOL, CQ7Particle());
        keys.assign(Q7_PARTICLE_POOL, CQ7DepthKey{0, 0.0f});
        inUse = 0;
        cursor = 0;
    }
    CQ7ResFile file;
    if (!file.Open(archive, fileName)) return;
    char line[256];
    // The line is read before the setting is tested, so it is consumed even with the effect off
    // and the sheet stays the second line. A name of four characters or fewer loads nothing.
    if (NextUpper(&file, line) && std::strlen(line) > 4 && g_Config.FXPostPerturb)
        perturbation = Q7Txtr_Load(line, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, true, GL_CLAMP_TO_EDGE, Q7_TEXKIND_PERTURB);
    // Stays at 1 when there is no usable sheet, which avoids a division by zero below; the
    // rectangles then remain in pixels.
    float w = 1.0f, h = 1.0f;
    if (NextUpper(&file, line) && std::strlen(line) > 4) {
        sheet = Q7Txtr_Load(line, GL_LINEAR, GL_LINEAR, false, GL_CLAMP_TO_EDGE, GL_TEXTURE_2D);
        if (sheet && sheet->m_iWidth > 0 && sheet->m_iHeight > 0) {
            w = static_cast<float>(sheet->m_iWidth);
            h = static_cast<float>(sheet->m_iHeight);
        }
    }
    rectCount = 0;
    // Stops at a full table, an empty line, END or the end of the file.
    while (rectCount < Q7_PARTICLE_RECTS && NextUpper(&file, line) && line[0] && std::strcmp(line, "END") != 0) {
        int x = 0, y = 0, rw = 0, rh = 0;
        // A malformed line takes no slot, so the rectangles after it move up by one index.
        if (std::sscanf(line, "%d,%d,%d,%d", &x, &y, &rw, &rh) != 4) continue;
        // Stores the corners as texture coordinates and the size in pixels. On a 256x256 sheet,
        // "64,0,32,32" becomes 0.25, 0, 0.375, 0.125 with size 32 by 32.
        rects[rectCount++] = {x / w, y / h, (x + rw) / w, (y + rh) / h, static_cast<float>(rw), static_cast<float>(rh)};
    }
    file.Close();
    normalQuads.Create(Q7VB_OBJECT, 1, 4);
    postQuads.Create(Q7VB_OBJECT, 1, 2);
    quadIndices.Create(Q7IB_OBJECT, 0, 0);
    // The quad indices do not change, so they are uploaded once, six 16-bit values or 12 bytes per
    // quad. This is done only when a real buffer object was created and the shared index table
    // exists.
    if (quadIndices.IsObject() && g_pQuadIndices)
        quadIndices.SetData(kQ7QuadIndexQuads * 6 * static_cast<int>(sizeof(uint16_t)), g_pQuadIndices);
    Update();
}

void CQ7ParticleManager::LoadDefinitions(const char* archive, const char* listName) {
    CQ7ResFile file;
    if (!file.Open(archive, listName)) return;
    char line[256];
    // All names are collected and the list is closed before the first definition is opened, so the
    // list and a definition file are not open together.
    std::vector<std::string> names;
    while (NextUpper(&file, line) && std::strcmp(line, "END") != 0) names.push_back(line);
    file.Close();
    for (const std::string& n : names) {
        std::unique_ptr<CQ7ParticleEffect> definition = std::make_unique<CQ7ParticleEffect>();
        char shortName[256];
        Q7Str_GetFileName(n.c_str(), shortName, sizeof shortName);
        definition->SetNames(shortName, n.c_str());
        // The count is not checked: a definition file that does not open still adds an effect,
        // with its names but without systems. Loading a second list appends to the definitions
        // already there.
        definition->ReadFile(archive, n.c_str());
        definitions.push_back(std::move(definition));
    }
}
