// The benchmark's text scripts: the first byte picks the reader (material
// script, particle graphics, particle definition, ambient light sets, sound
// shader), the rest is the file it reads.
#include <string>

#include "quillon/BenchGlobals.h"
#include "quillon/particles/Particles.h"
#include "quillon/render/ShaderManager.h"
#include "quillon/render/ShaderParser.h"
#include "quillon/scene/Ambient.h"
#include "quillon/scene/SoundShaders.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {

namespace {

// Braces make a vector holding the one byte; parentheses would make one of that many zeros. The
// text follows without a terminating null.
Bytes Script(uint8_t reader, const std::string& text) {
    Bytes b{reader};
    b.insert(b.end(), text.begin(), text.end());
    return b;
}

}  // namespace

// One seed for each reader, its first byte being the case that Run switches on.
void Seeds(std::vector<Seed>* seeds) {
    seeds->push_back({"material", Script(0, "A STDMAT METAL a\r\nB\r\n{\r\nMEDIUMDETAIL\r\n{\r\nPASS\r\n{\r\n"
                                            "BLENDFUNC ONE ONE\r\nKCOLOR0 SIN 0 1 0 2 K 1 K 1 K 1\r\n"
                                            "VERTEXSHADER VEXPAND K 1 K 2 K 1\r\nTXTR0\r\n{\r\nNAME b\r\n"
                                            "ANIMATION 4 2\r\nTEXCOORDSHADER TCROTATE SIN 0 1 0 1\r\n}\r\n}\r\n}\r\n}\r\n")});
    seeds->push_back({"gfx", Script(1, "pert.tga\r\nsheet.tga\r\n0,0,64,64\r\nEND\r\n")});
    seeds->push_back({"part", Script(2, "SYSTEM\r\n{\r\nPOWER: 2\r\nSTYLE: BLUR\r\nSTARTCOLOR: 1, 2, 3\r\n"
                                        "BLENDFUNC: ONE ZERO\r\nNAME: \"a\"\r\n}\r\n")});
    seeds->push_back({"ambient", Script(3, "default\r\nk\r\n1,1,1\r\n1,1,1\r\n1,1,1\r\n1,1,1\r\n0,1,0\r\n1,1,1\r\n"
                                           "1,2,3\r\n4,5\r\n30,0\r\nEND\r\n*END\r\n")});
    seeds->push_back({"sound", Script(4, "File \"a.wav\"\r\nMinDist 5\r\nMaxDist AUTO\r\nGain 0\r\n*END\r\n")});
}

void Run(const uint8_t* data, size_t size) {
    // Without a reader byte there is nothing to choose by, and size - 1 would wrap round to a huge
    // length.
    if (size == 0) return;
    WriteFile("script", data + 1, size - 1);
    // Both globals are set again for each input, so a parse does not depend on what an earlier
    // input left in them.
    g_iShaderDetail = 3;
    g_iGpuPath = 2;
    // The remainder gives every byte value a reader: 7 picks case 2, as 2 does.
    switch (data[0] % 5) {
    case 0:
        Q7Shader_ParseFile("script");
        // The tables outlive this call, so they are freed here whether or not the parse succeeded;
        // otherwise one input's entries would meet the next.
        Q7Shader_FreeAll();
        break;
    case 1:
        g_ParticleManager.LoadGfx(nullptr, "script");
        g_ParticleManager.FreeAll();
        break;
    // The braces end the effect's life inside this case, since later labels may not jump past its
    // construction.
    case 2: {
        CQ7ParticleEffect effect;
        effect.ReadFile(nullptr, "script");
        break;
    }
    case 3:
        // "default" is the set name that the ambient seed begins with; it is applied only after a
        // successful load.
        if (Q7Ambient_Load("script")) Q7Ambient_ApplyByName("default", 123.0f, false);
        Q7Ambient_FreeAll();
        break;
    default: {
        CQ7SoundShader shader;
        shader.Read(nullptr, "script");
        break;
    }
    }
}

}  // namespace q7fuzz
