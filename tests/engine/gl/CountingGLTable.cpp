/*
 * Stands in for OpenGL with a table of functions that only append a text line to one shared log.
 * While a ScopedCountingTable lives, calls made through the Q7GL table land here, and tests
 * inspect them with Calls or Count. The log outlives the object and is cleared when the next one
 * is built.
 */
#include "CountingGLTable.h"

#include <cstdio>

namespace countinggl {
namespace {

// Arguments left out print as 0x0000, so each line has two numbers.
void Log(const char* name, unsigned a = 0, unsigned b = 0) {
    char line[96];
    std::snprintf(line, sizeof line, "%s 0x%04X 0x%04X", name, a, b);
    Calls().push_back(line);
}

// Starts at 1 because OpenGL reserves 0 as no list; it is not reset between scopes.
GLuint g_nextList = 1;

// Entries are matched by position, so their order must follow the members of Q7GLTable. Most float
// values are not logged.
const Q7GLTable kTable = {
    [](GLenum c) { Log("Enable", c); },
    [](GLenum c) { Log("Disable", c); },
    [](GLenum s, GLenum d) { Log("BlendFunc", s, d); },
    [](GLenum f, GLclampf) { Log("AlphaFunc", f); },
    [](GLboolean on) { Log("DepthMask", on); },
    [](const GLubyte* c) { Log("Color4ubv", c[0] | c[1] << 8, c[2] | c[3] << 8); },
    [](GLenum t, GLuint n) { Log("BindTexture", t, n); },
    [](GLenum u) { Log("ActiveTexture", u); },
    [](GLenum u) { Log("ClientActiveTexture", u); },
    [](GLenum a) { Log("EnableClientState", a); },
    [](GLenum a) { Log("DisableClientState", a); },
    [](GLenum n, GLint v) { Log("LightModeli", n, static_cast<unsigned>(v)); },
    [](GLenum l, GLenum n, const GLfloat*) { Log("Lightfv", l, n); },
    [](GLenum f, GLenum n, const GLfloat*) { Log("Materialfv", f, n); },
    [](GLenum f, GLenum n, GLfloat) { Log("Materialf", f, n); },
    [](GLenum n, GLint v) { Log("Fogi", n, static_cast<unsigned>(v)); },
    [](GLenum n, GLfloat) { Log("Fogf", n); },
    [](GLenum n, const GLfloat*) { Log("Fogfv", n); },
    [](GLenum t, GLenum m) { Log("Hint", t, m); },
    [](GLclampf, GLclampf, GLclampf, GLclampf) { Log("ClearColor"); },
    [](GLfloat) { Log("PointSize"); },
    [](GLint x, GLint y, GLsizei w, GLsizei h) {
        // Packs two values into one number: x 10, y 20 gives 0x000A0014.
        Log("Scissor", static_cast<unsigned>(x) << 16 | static_cast<unsigned>(y),
            static_cast<unsigned>(w) << 16 | static_cast<unsigned>(h));
    },
    [](GLfloat, GLfloat) { Log("PolygonOffset"); },
    [](GLsizei) -> GLuint {
        Log("GenLists");
        return g_nextList++;
    },
    [](GLuint first, GLsizei) { Log("DeleteLists", first); },
    [](GLenum mode, GLsizei count, GLenum, const void*) { Log("DrawElements", mode, static_cast<unsigned>(count)); },
};

}  // namespace

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

ScopedCountingTable::ScopedCountingTable() {
    Calls().clear();
    Q7GL_SetTable(&kTable);
}

ScopedCountingTable::~ScopedCountingTable() { Q7GL_SetTable(nullptr); }

int Count(const std::string& prefix) {
    int n = 0;
    // "Enable" also matches "EnableClientState"; end the prefix with a space to count one
    // function.
    for (const auto& c : Calls())
        if (c.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
}

}  // namespace countinggl
