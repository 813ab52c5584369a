#pragma once
// The OpenGL calls the state cache makes, and the index buffers' draws, as
// a table of function pointers, so that tests can record them without a
// context. The real table calls
// OpenGL (extension entry points only when fetched).
#include <GL/gl.h>

struct Q7GLTable {
    void (*Enable)(GLenum cap);
    void (*Disable)(GLenum cap);
    void (*BlendFunc)(GLenum source, GLenum destination);
    void (*AlphaFunc)(GLenum function, GLclampf reference);
    void (*DepthMask)(GLboolean on);
    void (*Color4ubv)(const GLubyte* rgba);
    void (*BindTexture)(GLenum target, GLuint name);
    void (*ActiveTexture)(GLenum unit);
    void (*ClientActiveTexture)(GLenum unit);
    void (*EnableClientState)(GLenum array);
    void (*DisableClientState)(GLenum array);
    void (*LightModeli)(GLenum name, GLint value);
    void (*Lightfv)(GLenum light, GLenum name, const GLfloat* values);
    void (*Materialfv)(GLenum face, GLenum name, const GLfloat* values);
    void (*Materialf)(GLenum face, GLenum name, GLfloat value);
    void (*Fogi)(GLenum name, GLint value);
    void (*Fogf)(GLenum name, GLfloat value);
    void (*Fogfv)(GLenum name, const GLfloat* values);
    void (*Hint)(GLenum target, GLenum mode);
    void (*ClearColor)(GLclampf r, GLclampf g, GLclampf b, GLclampf a);
    void (*PointSize)(GLfloat size);
    void (*Scissor)(GLint x, GLint y, GLsizei width, GLsizei height);
    void (*PolygonOffset)(GLfloat factor, GLfloat units);
    GLuint (*GenLists)(GLsizei count);
    void (*DeleteLists)(GLuint first, GLsizei count);
    void (*DrawElements)(GLenum mode, GLsizei count, GLenum type, const void* indices);
};

// The table the state cache calls; the real one unless a test swapped it.
const Q7GLTable& Q7GL_Table();

// Makes the cache call the given table (null: the real one again).
void Q7GL_SetTable(const Q7GLTable* table);
