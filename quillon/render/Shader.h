#pragma once
// Materials ("shaders"): a named material has up to four detail levels, a
// level up to six passes, a pass a render state, vertex modifiers and six
// texture stages. The parser (ShaderParser.h) builds them, the pass factory
// (ShaderPasses.h) turns parsed passes into the classes that draw them, and
// the registry and queue (ShaderManager.h) keep and draw them.
#include <cstdint>
#include <string>
#include <vector>

#include "quillon/BenchGLState.h"
#include "quillon/scene/BenchMath.h"
#include "engine/math/Q7Matrix.h"

class CQ7Textura;
class CQ7SubMesh;
class CQ7VertexBuffer;
class CQ7Light;

enum {
    Q7_SHADER_PASSES = 6,      // passes of a level
    Q7_SHADER_STAGES = 6,      // texture stages of a pass
    Q7_SCRIPT_STAGES = 4,      // stages a script can address (TXTR0 .. TXTR3)
    Q7_SHADER_MODIFIERS = 4,   // vertex modifiers of a pass, texture modifiers of a stage
    Q7_SHADER_LEVELS = 4,      // LOWDETAIL, MEDIUMDETAIL, HIGHDETAIL, ULTRADETAIL
    Q7_ITEM_LIGHTS = 7,        // dynamic lights of one draw item
    Q7_ANIMATION_FRAMES = 99,  // frames of an animated stage
};

// Modifier kinds: 1 TCROTATE, 2 TCSHIFT, 3 TCEXPAND, 4 TCGENERATE REFLECTION,
// 5 TCGENERATE FIXREFLECTION, 6 VROTATE, 7 VEXPAND, 10 VSHAPE_ELECTR, 11 VXPRG.
struct CQ7ShaderModifier {
    CQ7ShaderModifier();
    int32_t kind = 0;
    CQ7Wave waves[3];  // each a constant 1.0 until set
    float axis[3] = {0.0f, 0.0f, 0.0f};
};

// One texture stage. Owns one texture reference per loaded frame.
struct CQ7TextureStage {
    CQ7TextureStage() = default;
    ~CQ7TextureStage() { Release(); }
    CQ7TextureStage(CQ7TextureStage&&) = default;
    CQ7TextureStage& operator=(CQ7TextureStage&&) = default;
    CQ7TextureStage(const CQ7TextureStage&) = delete;
    CQ7TextureStage& operator=(const CQ7TextureStage&) = delete;

    // Loads the frames of a named stage: the name itself for one frame,
    // else the name followed by the frame number "%02d" from 01; the frame
    // count becomes the number that loaded (a failed frame stays empty).
    void LoadTextures();
    // Gives every texture reference back; the frame array goes.
    void Release();
    // The frame shown at `time`: 0 with fewer than two frames or a rate of
    // 0 or below, else fmod(time x rate, frames) truncated.
    int FrameAt(float time) const;
    // The texture matrix of the texture-coordinate modifiers at `time`
    // (rotation, shift, scale about the centre, in list order); false when
    // none of kinds 1 to 3 applies.
    bool BuildTexMatrix(float time, CQ7Matrix* out) const;
    // Kind 4 or 5 among the modifiers.
    bool GeneratesReflection() const;
    // Texture kind for the texture manager: 1 height map, 3 normal map,
    // the cube-map target, else the 2D target.
    int TextureKind() const;

    std::string name;                  // empty: no texture
    std::vector<CQ7Textura*> frames;   // empty until loaded; null entries failed
    int32_t wrap = 0x2901;             // GL_REPEAT
    int32_t frameCount = 1;
    float frameRate = 0.0f;
    int32_t mapKind = 0;               // 0 plain, 1 height map, 2 normal map
    int32_t cubeMap = 0;
    std::vector<CQ7ShaderModifier> modifiers;
};

struct CQ7DrawItem;

// One pass. The parser fills a plain pass; the factory moves its contents
// into the class that draws it. The base class draws nothing.
class CQ7ShaderPass {
public:
    CQ7ShaderPass();
    virtual ~CQ7ShaderPass() = default;
    CQ7ShaderPass(const CQ7ShaderPass&) = delete;
    CQ7ShaderPass& operator=(const CQ7ShaderPass&) = delete;

    // Prepares the GL state for all the items of the pass.
    virtual void Begin() {}
    // Sub-pass `index` of one item: true in *draw asks for the submesh to be
    // drawn after the call; 1 asks to be called again with index + 1.
    virtual int Draw(const CQ7DrawItem& item, int index, bool* draw) {
        (void)item;
        (void)index;
        *draw = false;
        return 0;
    }
    virtual void DrawEnd(const CQ7DrawItem& item, int lastIndex) {
        (void)item;
        (void)lastIndex;
    }
    virtual void End() {}

    // Every named stage's frames, once.
    void LoadTextures();
    // Binds the stages' frames at `time` on units 0 .. min(units, 6) - 1 with
    // their texture matrices and reflection generation; unit 0 active after.
    void ApplyStages(float time);
    // The unlit constant colour (or its waves at `time`) as the GL colour.
    void EvalConstColor(float time) const;
    // The product of the VEXPAND scales at `time`; false when there is none.
    bool EvalVertexModifiers(float time, CQ7Matrix* out) const;
    // Moves the parsed contents of another pass into this one.
    void TakeContents(CQ7ShaderPass* parsed);
    // Stage 0's first frame, loaded; null when none.
    const CQ7Textura* FirstTexture() const;

    CQ7PassState state;
    std::vector<CQ7ShaderModifier> vertexModifiers;
    CQ7TextureStage stages[Q7_SHADER_STAGES];
    int32_t sortClass = 2;  // 1 TERRBLEND, 2 NO, 3 YES, 4 LAST
    uint8_t texturesLoaded = 0;
};

// One detail level: owns up to six passes.
class CQ7ShaderLevel {
public:
    CQ7ShaderLevel() = default;
    ~CQ7ShaderLevel() { FreePasses(); }
    CQ7ShaderLevel(const CQ7ShaderLevel&) = delete;
    CQ7ShaderLevel& operator=(const CQ7ShaderLevel&) = delete;

    // Loads the textures of every pass (each pass once).
    void LoadTextures();
    // Appends a pass the level keeps; false (pass not taken) when it has six.
    bool AddPass(CQ7ShaderPass* pass);
    void FreePasses();
    void Clear();
    // Draws the queued items of one shader, or, with items null, its quads
    // (quadCount quads of `quadIndices` over the manager's quad vertices).
    void Draw(const CQ7DrawItem* items, int quadCount, const uint16_t* quadIndices);

    CQ7ShaderPass* passes[Q7_SHADER_PASSES] = {};
    int32_t passCount = 0;
    uint8_t drawNone = 0;
    uint8_t texturesLoaded = 0;
};

// A queued submesh of one frame.
struct CQ7DrawItem {
    CQ7SubMesh* submesh = nullptr;
    CQ7Matrix modelView;
    CQ7Matrix world;
    uint32_t colour = 0;  // 0: no override
    CQ7Light* lights[Q7_ITEM_LIGHTS] = {};
    int32_t lightCount = 0;
    uint8_t fog = 0;
    CQ7DrawItem* next = nullptr;
};

// One named material. Owns its levels.
class CQ7Shader {
public:
    CQ7Shader() = default;
    ~CQ7Shader() { FreeLevels(); }
    CQ7Shader(const CQ7Shader&) = delete;
    CQ7Shader& operator=(const CQ7Shader&) = delete;

    // Name and the four levels with their passes.
    void FreeLevels();
    // A chosen level with passes and without the DRAWNONE flag.
    bool Drawable() const;

    // Queues a submesh for this frame (nothing for a shader that does not
    // draw): billboard points become quads, anything else one draw item,
    // placed before the first queued item whose submesh address is not
    // below its own. A full pool drops it.
    void AddDrawItem(CQ7SubMesh* submesh, const CQ7Matrix& modelView, const CQ7Matrix& world, uint32_t colour,
                     CQ7Light* const* lights, int lightCount, bool fog);
    // One camera-facing quad at an eye-space centre, and one turning about
    // an eye-space half axis; both add the shader's flare.
    void AddBillboard(const Vec3& centre, float size, uint32_t colour);
    void AddAxisBillboard(const Vec3& centre, const Vec3& halfAxis, float size, uint32_t colour);

    std::string name;
    CQ7ShaderLevel* levels[Q7_SHADER_LEVELS] = {};
    CQ7ShaderLevel* chosen = nullptr;
    CQ7DrawItem* items = nullptr;
    uint8_t shaderMaterial = 0;
    int32_t billboard = 0;  // 0 none, 1 BILLBOARD, 2 BILLBOARDY
    std::vector<uint16_t> quadIndices;  // this frame's quads, six indices each
    int32_t quadCount = 0;
    float billboardSize = 0.0f;
    int32_t flareKind = -1;  // -1: no flare
    float flareNumber = 0.0f;
    int32_t flareInt = 0;
    CQ7Shader* next = nullptr;

private:
    // The frame's index block and the level's textures before a quad (its
    // aspect needs them); false for a shader that draws nothing.
    bool PrepareQuads();
    // The rest of a quad: the limits, four vertices from `corners`, the
    // indices and the flare.
    void AddQuad(const Vec3& centre, const Vec3 corners[4]);
};

// The aspect of a billboard's first texture (width / height), 1 without one.
float Q7Shader_BillboardAspect(const CQ7Shader& shader);
