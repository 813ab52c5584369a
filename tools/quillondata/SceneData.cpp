/*
 * Makes the files of the logo scene in memory: material scripts, particle systems, light settings,
 * a sound, textures, shader programs and models. Scripts are kept as literals with plain line
 * feeds and get CR LF ends on their way into the list, while binary files come from fixture makers
 * or are computed here. The files refer to one another by name: lists name scripts, and scripts
 * name textures. A path changed in SceneFiles must therefore be changed in the literals that
 * mention it too.
 */
#include "tools/quillondata/SceneData.h"

#include <cmath>

#include "tools/fixtures/ScenePictures.h"
#include "tools/fixtures/WavWriter.h"

namespace quillondata {

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Use this for text written with plain line feeds only, since CrLf adds a carriage return before
// each one. The entry is a loose file, and engineDefault keeps its default of false.
DataFile Text(const std::string& path, const std::string& text) { return {path, Bytes(CrLf(text)), false}; }

// Each script named here needs an entry in SceneFiles, where the same path is written with forward
// slashes. A new .shd file has to be added in both places.
const char* const kShaderList =
    "// The material scripts of the benchmark.\n"
    "shaders\\logo.shd\n"
    "shaders\\effects.shd\n"
    "*END\n";

// The materials differ in the detail levels they define: METAL has three, BASE has low and ultra,
// STRIPES only medium, and LETTERS is a single line without a block. Some texture names carry an
// extension and others do not: "Textures\logometal" stands for a .tga entry of SceneFiles, while
// the letters and stripes name their .dds. SKY and WAVES have no folder because those pictures lie
// at the top of the data folder and are listed by Files, not here.
const char* const kLogoScript =
    "// Materials of the logo.\n"
    "/* The metal of the ring: a reflective texture at medium detail, bump\n"
    "   mapping and a lit detail pass at the highest.\n"
    "*/\n"
    "METAL\n"
    "{\n"
    "    LOWDETAIL STDMAT METAL \"Textures\\logometal\"\n"
    "    MEDIUMDETAIL\n"
    "    {\n"
    "        PASS\n"
    "        {\n"
    "            MATERIAL SHINYMETAL\n"
    "            TXTR0\n"
    "            {\n"
    "                NAME \"Textures\\logometal\"\n"
    "            }\n"
    "            TXTR1\n"
    "            {\n"
    "                NAME SKY\n"
    "                CUBEMAP\n"
    "                WRAPMODE CLAMP\n"
    "                TEXCOORDSHADER TCGENERATE REFLECTION\n"
    "            }\n"
    "        }\n"
    "    }\n"
    "    ULTRADETAIL\n"
    "    {\n"
    "        PASS\n"
    "        {\n"
    "            SHADERMATERIAL BUMPDIFFUSE\n"
    "            MATERIAL SHINYMETAL\n"
    "            TXTR0\n"
    "            {\n"
    "                NAME \"Textures\\bumps_n\"\n"
    "                NORMALMAP\n"
    "            }\n"
    "            TXTR1\n"
    "            {\n"
    "                NAME \"Textures\\logometal\"\n"
    "            }\n"
    "        }\n"
    "        PASS\n"
    "        {\n"
    "            LIGHTING YES\n"
    "            MATERIAL MATTE\n"
    "            BLENDFUNC ONE ONE   // the metal lit once more over its bumps\n"
    "            TXTR0\n"
    "            {\n"
    "                NAME \"Textures\\logometal\"\n"
    "            }\n"
    "        }\n"
    "    }\n"
    "}\n"
    "\n"
    "LETTERS STDMAT SHINYMATTE \"Textures\\letters.dds\"\n"
    "\n"
    "STRIPES\n"
    "{\n"
    "    MEDIUMDETAIL\n"
    "    {\n"
    "        PASS\n"
    "        {\n"
    "            CULLFACE NO\n"
    "            ALPHATEST GE 0.5\n"
    "            TXTR0\n"
    "            {\n"
    "                NAME \"Textures\\stripes.dds\"\n"
    "                WRAPMODE CLAMP\n"
    "            }\n"
    "        }\n"
    "    }\n"
    "}\n"
    "\n"
    "BASE\n"
    "{\n"
    "    LOWDETAIL STDMAT PLASTIC \"Textures\\plinth\"\n"
    "    ULTRADETAIL\n"
    "    {\n"
    "        PASS\n"
    "        {\n"
    "            SHADERMATERIAL BUMPSPECULARALPHA\n"
    "            MATERIAL PLASTIC\n"
    "            TXTR0\n"
    "            {\n"
    "                NAME WAVES\n"
    "                HEIGHTMAP\n"
    "            }\n"
    "            TXTR1\n"
    "            {\n"
    "                NAME \"Textures\\plinth\"\n"
    "            }\n"
    "        }\n"
    "    }\n"
    "}\n"
    "\n"
    "// A shape for collisions only.\n"
    "HIDDEN\n"
    "{\n"
    "    LOWDETAIL DRAWNONE\n"
    "}\n";

// Both materials add their colour to what is already drawn and leave the depth buffer unwritten,
// so they brighten the picture without hiding what is drawn after them. The 4 in the ANIMATION
// line of RING agrees with the four files RING01 to RING04 that SceneFiles makes. NAME gives only
// their common stem, so the frame count and the loop there must change together.
const char* const kEffectsScript =
    "// Glowing materials: the halo behind the logo and the glows on its ring.\n"
    "RING\n"
    "{\n"
    "    LOWDETAIL\n"
    "    {\n"
    "        PASS\n"
    "        {\n"
    "            LIGHTING NO\n"
    "            ZWRITE NO\n"
    "            BLENDFUNC SRC_ALPHA ONE\n"
    "            SORT YES\n"
    "            KCOLOR0 SIN 0.55 1 0 2 K 0.8 K 0.6 K 0.9\n"
    "            VERTEXSHADER VEXPAND SIN 0.97 1.03 0 3 SIN 0.97 1.03 0 3 K 1\n"
    "            TXTR0\n"
    "            {\n"
    "                NAME \"Textures\\RING\"\n"
    "                ANIMATION 4 2\n"
    "                TEXCOORDSHADER TCROTATE SIN -0.02 0.02 0 0.5\n"
    "            }\n"
    "        }\n"
    "    }\n"
    "}\n"
    "\n"
    "GLOW\n"
    "{\n"
    "    LOWDETAIL\n"
    "    {\n"
    "        PASS\n"
    "        {\n"
    "            BILLBOARD 20\n"
    "            LIGHTING NO\n"
    "            ZWRITE NO\n"
    "            BLENDFUNC ONE ONE\n"
    "            SORT LAST\n"
    "            OCCLFLARE 1 0.5 0\n"
    "            TXTR0\n"
    "            {\n"
    "                NAME \"Textures\\glow\"\n"
    "                WRAPMODE CLAMP\n"
    "            }\n"
    "        }\n"
    "    }\n"
    "}\n";

// Writes two texture names, then one line "x,y,w,h" for each rectangle of the particle sheet, so a
// rectangle at 0,0 of 64 by 32 gives "0,0,64,32". The rectangles are taken from the fixtures
// instead of being typed here, which lets this text follow a change in that table. Their order is
// kept as it comes.
std::string GfxFile() {
    std::string text = "Textures\\perturb\nTextures\\particles\n";
    for (const fixtures::SheetRect& r : fixtures::ParticleSheetRects())
        text += std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," + std::to_string(r.h) + "\n";
    return text + "END\n";
}

// Lists the four systems whose texts follow. As with the material list, each line needs its own
// entry in SceneFiles, and a system left out here would be written to disk without being named by
// any list.
const char* const kParticleList =
    "Shaders\\Part\\SPARKS.part\n"
    "Shaders\\Part\\SMOKE.part\n"
    "Shaders\\Part\\HAZE.part\n"
    "Shaders\\Part\\PULSE.part\n"
    "END\n";

// Size, alpha, speed and colour each have a start, a middle and an end value, with a separate time
// for the middle one. Alpha ends at 0, so a spark fades out instead of vanishing at full strength.
// The blend adds to the picture, which suits something that glows: overlapping sparks grow
// brighter.
const char* const kSparks =
    "SYSTEM\n"
    "{\n"
    "    NAME: \"sparks\"\n"
    "    RADIALEMITTER: TRUE\n"
    "    ANGLERADIAL: 35\n"
    "    RANDANGLERADIAL: 40\n"
    "    NUMPARTBORN: 6\n"
    "    BORNRATE: 0.06\n"
    "    RANDBORNRATE: 0.04\n"
    "    STARTTIME: 0\n"
    "    FINALTIME: 100000\n"
    "    POWER: 2.4\n"
    "    RANDPOWER: 1.2\n"
    "    FORCES: 0 -0.05 0\n"
    "    LIFETIME: 1.1\n"
    "    RANDLIFETIME: 0.5\n"
    "    STYLE: BLUR\n"
    "    TIMEUPDATEOLDPOS: 0.12\n"
    "    SIZE: 4\n"
    "    STARTSIZE: 1\n"
    "    MIDSIZE: 0.8\n"
    "    ENDSIZE: 0.3\n"
    "    MIDSIZETIME: 0.5\n"
    "    STARTALPHA: 1\n"
    "    MIDALPHA: 0.9\n"
    "    ENDALPHA: 0\n"
    "    MIDALPHATIME: 0.6\n"
    "    STARTVEL: 1\n"
    "    MIDVEL: 0.7\n"
    "    ENDVEL: 0.4\n"
    "    MIDVELTIME: 0.5\n"
    "    STARTCOLOR: 255, 235, 130\n"
    "    MIDCOLOR: 255, 150, 40\n"
    "    ENDCOLOR: 210, 50, 10\n"
    "    MIDCOLORTIME: 0.4\n"
    "    BLENDFUNC: SRC_ALPHA ONE\n"
    "    PARTICLEGFX: 0\n"
    "}\n";

// Alpha starts and ends at 0 with its peak of 0.55 between, so a puff neither appears nor
// disappears abruptly. Unlike the sparks it uses ordinary alpha blending, which lets grey smoke
// cover and darken what is behind it; adding it would only brighten. The three speed factors are
// equal, so no middle time is given for them.
const char* const kSmoke =
    "SYSTEM\n"
    "{\n"
    "    NAME: \"smoke\"\n"
    "    NUMPARTBORN: 1\n"
    "    BORNRATE: 0.25\n"
    "    RANDBORNRATE: 0.1\n"
    "    FINALTIME: 100000\n"
    "    POWER: 0.6\n"
    "    RANDPOWER: 0.3\n"
    "    RANDPOSITION: 40\n"
    "    RANDDIRECTION: 0.3\n"
    "    FORCES: 0 0.01 0\n"
    "    LIFETIME: 3\n"
    "    RANDLIFETIME: 1\n"
    "    SIZE: 10\n"
    "    RANDSIZE: 4\n"
    "    STARTSIZE: 0.6\n"
    "    MIDSIZE: 1.2\n"
    "    ENDSIZE: 2\n"
    "    MIDSIZETIME: 0.4\n"
    "    SPIN: 0.3\n"
    "    RANDSPIN: 0.2\n"
    "    STARTSPIN: 1\n"
    "    MIDSPIN: 1\n"
    "    ENDSPIN: 0.5\n"
    "    MIDSPINTIME: 0.5\n"
    "    STARTALPHA: 0\n"
    "    MIDALPHA: 0.55\n"
    "    ENDALPHA: 0\n"
    "    MIDALPHATIME: 0.25\n"
    "    STARTVEL: 1\n"
    "    MIDVEL: 1\n"
    "    ENDVEL: 1\n"
    "    STARTCOLOR: 170, 175, 185\n"
    "    MIDCOLOR: 140, 145, 160\n"
    "    ENDCOLOR: 110, 115, 130\n"
    "    MIDCOLORTIME: 0.5\n"
    "    BLENDFUNC: SRC_ALPHA ONE_MINUS_SRC_ALPHA\n"
    "    PARTICLEGFX: 1\n"
    "}\n";

// The colours stay white throughout and only size and alpha change. No BLENDFUNC is given, unlike
// in the other three systems; POSTRENDERFX is the setting that sets this one apart from them.
const char* const kHaze =
    "// Heat haze over the sparks: drawn as a distortion of the finished frame.\n"
    "SYSTEM\n"
    "{\n"
    "    NAME: \"haze\"\n"
    "    POSTRENDERFX: TRUE\n"
    "    NUMPARTBORN: 1\n"
    "    BORNRATE: 0.2\n"
    "    FINALTIME: 100000\n"
    "    POWER: 0.8\n"
    "    RANDPOSITION: 12\n"
    "    LIFETIME: 2\n"
    "    SIZE: 22\n"
    "    STARTSIZE: 0.8\n"
    "    MIDSIZE: 1\n"
    "    ENDSIZE: 1.4\n"
    "    MIDSIZETIME: 0.5\n"
    "    STARTALPHA: 1\n"
    "    MIDALPHA: 0.6\n"
    "    ENDALPHA: 0\n"
    "    MIDALPHATIME: 0.5\n"
    "    STARTVEL: 1\n"
    "    MIDVEL: 1\n"
    "    ENDVEL: 1\n"
    "    STARTCOLOR: 255, 255, 255\n"
    "    MIDCOLOR: 255, 255, 255\n"
    "    ENDCOLOR: 255, 255, 255\n"
    "    PARTICLEGFX: 1\n"
    "}\n";

// POWER is 0, so the visible motion comes from the size values growing from 0.5 to 1.1 and not
// from particles flying outwards. Alpha is 0 at both ends, which hides the jump in size from the
// end of one ring to the start of the next.
const char* const kPulse =
    "// A ring that swells round the logo, facing the way its emitter faces.\n"
    "SYSTEM\n"
    "{\n"
    "    NAME: \"pulse\"\n"
    "    PARTPERPENDDIR: TRUE\n"
    "    NUMPARTBORN: 1\n"
    "    BORNRATE: 2.5\n"
    "    FINALTIME: 100000\n"
    "    POWER: 0\n"
    "    LIFETIME: 1.4\n"
    "    SIZE: 95\n"
    "    STARTSIZE: 0.5\n"
    "    MIDSIZE: 0.8\n"
    "    ENDSIZE: 1.1\n"
    "    MIDSIZETIME: 0.5\n"
    "    STARTALPHA: 0\n"
    "    MIDALPHA: 0.45\n"
    "    ENDALPHA: 0\n"
    "    MIDALPHATIME: 0.3\n"
    "    STARTCOLOR: 120, 190, 255\n"
    "    MIDCOLOR: 150, 210, 255\n"
    "    ENDCOLOR: 200, 230, 255\n"
    "    MIDCOLORTIME: 0.5\n"
    "    BLENDFUNC: SRC_ALPHA ONE\n"
    "    PARTICLEGFX: 2\n"
    "}\n";

// Ten lines a key: name, four colours, the light's direction, a fifth
// colour, three values, two values, duration and one more value.
const char* const kAmbient =
    "default\n"
    "noon\n"
    "0.40,0.40,0.40\n"
    "1.00,1.00,1.00\n"
    "0.80,0.80,0.80\n"
    "0.30,0.35,0.40\n"
    "-0.4,0.4,-0.4\n"
    "0.20,0.25,0.30\n"
    "1.0,0.5,0.25\n"
    "0.5,2.0\n"
    "-1,0\n"
    "END\n"
    "dusk\n"
    "evening\n"
    "0.35,0.25,0.25\n"
    "0.90,0.60,0.40\n"
    "0.60,0.50,0.40\n"
    "0.20,0.20,0.30\n"
    "-0.8,0.2,-0.3\n"
    "0.30,0.20,0.20\n"
    "0.8,0.4,0.2\n"
    "0.4,1.5\n"
    "40,1\n"
    "night\n"
    "0.10,0.10,0.20\n"
    "0.30,0.30,0.50\n"
    "0.20,0.20,0.40\n"
    "0.05,0.05,0.10\n"
    "0.0,1.0,0.0\n"
    "0.05,0.05,0.10\n"
    "0.2,0.2,0.4\n"
    "0.2,1.0\n"
    "60,0\n"
    "END\n"
    "*END\n";

// "hum.wav" is given without its folder, although the file is listed as "Sound/hum.wav". Loop 1
// relies on the wave joining end to start without a step, which Hum provides by holding whole
// periods only.
const char* const kHumShader =
    "Desc \"The logo's low hum\"\n"
    "File \"hum.wav\"\n"
    "MinDist 50\n"
    "MaxDist AUTO\n"
    "Gain 0.6\n"
    "Loop 1\n"
    "*END\n";

// One second of a 110 Hz hum with two overtones, 16-bit mono, 22050 Hz.
std::vector<uint8_t> Hum() {
    // The layout is left at its defaults, so the samples made below must match them; a change of
    // rate, width or channels has to be made in both.
    fixtures::WavLayout layout;
    std::vector<uint8_t> data;
    // 22050 samples at 22050 a second last exactly one second. In that time the three tones
    // complete 110, 220 and 330 whole periods, so the sound can repeat without a click. Another
    // length or pitch should keep these counts whole.
    for (int i = 0; i < 22050; ++i) {
        const double t = i / 22050.0, w = 6.283185307179586 * 110.0 * t;
        // The three weights add up to 0.8, so the product with 12000 stays within 9600 on either
        // side of zero. That is well inside the 16-bit range, and the cast below cannot overflow.
        const double v = 0.5 * std::sin(w) + 0.2 * std::sin(2 * w) + 0.1 * std::sin(3 * w);
        const int16_t s = static_cast<int16_t>(v * 12000);
        // Wave files hold samples with the low byte first, whatever the host's own order. A sample
        // of -2 is FFFE in hexadecimal and is stored as FE, then FF.
        data.push_back(static_cast<uint8_t>(s & 0xFF));
        data.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
    }
    return fixtures::MakeWav(layout, data);
}

}  // namespace

// Turns "a\nb" into "a\r\nb" and leaves every other character alone. It does not look for a
// carriage return that is already there, so text that has passed through once must not be passed
// again: each line would end in two of them.
std::string CrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::vector<DataFile> SceneFiles() {
    // Texts go through Text for their line ends, while binary entries are given directly and must
    // not, since any byte of value 10 in them would gain an extra byte before it. The three models
    // are built from LogoTree with 3, 2 and 1 in falling detail; the medium one is written with 4
    // as its second argument where the others have 5, so the set holds both kinds.
    std::vector<DataFile> f = {
        Text("shaders/listaShaders.info", kShaderList),
        Text("shaders/logo.shd", kLogoScript),
        Text("shaders/effects.shd", kEffectsScript),
        {"Textures/logometal.tga", fixtures::MakeLogoMetalTga(), false},
        {"Textures/letters.dds", fixtures::MakeLettersDds(), false},
        {"Textures/stripes.dds", fixtures::MakeStripesDds(), false},
        {"Textures/plinth.tga", fixtures::MakePlinthTga(), false},
        {"Textures/glow.tga", fixtures::MakeGlowTga(), false},
        {"Textures/bumps_n.tga", fixtures::MakeBumpNormalTga(), false},
        {"Textures/particles.tga", fixtures::MakeParticleSheetTga(), false},
        {"Textures/perturb.tga", fixtures::MakePerturbationTga(), false},
        {"data2/q7gldl.prgc", fixtures::MakeProgramFile(ProgramSectionsDL()), false},
        {"data2/q7_altlight.glslc", fixtures::MakeProgramFile(ProgramSectionsAltLight()), false},
        {"data2/q7_altlight_bump.glslc", fixtures::MakeProgramFile(ProgramSectionsAltLightBump()), false},
        {"ModelZR/Logo_ZR_Final.ZRM", fixtures::WriteZrm(LogoTree(3), 5, 1), false},
        {"ModelZR/medium/Logo_ZR_Final.medium.ZRM", fixtures::WriteZrm(LogoTree(2), 4), false},
        {"ModelZR/low/Logo_ZR_Final.low.ZRM", fixtures::WriteZrm(LogoTree(1), 5, 1), false},
        Text("Varios/ambientlights.info", kAmbient),
        Text("sndshd/HUM.sndshd", kHumShader),
        {"Sound/hum.wav", Hum(), false},
        Text("shaders/particlesgfx.info", GfxFile()),
        Text("shaders/Particles.info", kParticleList),
        Text("shaders/Part/SPARKS.part", kSparks),
        Text("shaders/Part/SMOKE.part", kSmoke),
        Text("shaders/Part/HAZE.part", kHaze),
        Text("shaders/Part/PULSE.part", kPulse),
    };
    // Frames count from 1, giving RING01.tga to RING04.tga. The zero is part of the fixed text and
    // not padding, so a tenth frame would be named RING010.tga.
    for (int frame = 1; frame <= 4; ++frame)
        f.push_back({"Textures/RING0" + std::to_string(frame) + ".tga", fixtures::MakeRingFrameTga(frame), false});
    return f;
}

}  // namespace quillondata
