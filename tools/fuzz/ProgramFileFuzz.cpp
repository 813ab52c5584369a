// GPU program files: records unscrambled into sections.
#include "quillon/render/GpuPrograms.h"
#include "tools/fixtures/ProgramFileWriter.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {

void Seeds(std::vector<Seed>* seeds) {
    // One section holds an ARB fragment program and the other GLSL source, so the inputs grow from
    // both kinds of text.
    seeds->push_back({"programs", fixtures::MakeProgramFile({{"FP_FogPass", "!!ARBfp1.0\nMOV result.color, 0;\nEND\n"},
                                                              {"GLSL_VS", "void main() {\n}\n"}})});
}

void Run(const uint8_t* data, size_t size) {
    CQ7ProgText text;
    Q7ProgText_Parse(data, size, &text);
    Q7ProgText_Find(text, "FP_FogPass");
    uint32_t list = 0;
    // One list variable serves every call, so each section is parsed with whatever the one before
    // left there.
    for (const CQ7ProgSection& s : text) OGLParse(s.text.c_str(), &list);
}

}  // namespace q7fuzz
