/*
 * Holds the OpenGL entry points that the state code calls through, the real ones unless
 * Q7GL_SetTable installs another set.
 */
#include "engine/gl/Q7GLTable.h"

#include "engine/gl/Q7GLExt.h"

namespace {

void ActiveTexture(GLenum unit) {
    // The extension pointer is read at each call, so kRealTable does not depend on when it is
    // filled; while it is null the request is dropped.
    if (glActiveTextureARB) glActiveTextureARB(unit);
}

void ClientActiveTexture(GLenum unit) {
    if (glClientActiveTextureARB) glClientActiveTextureARB(unit);
}

const Q7GLTable kRealTable = {
    glEnable,      glDisable,       glBlendFunc,         glAlphaFunc,       glDepthMask,
    glColor4ubv,   glBindTexture,   ActiveTexture,       ClientActiveTexture,
    glEnableClientState,            glDisableClientState, glLightModeli,    glLightfv,
    glMaterialfv,  glMaterialf,     glFogi,              glFogf,            glFogfv,
    glHint,        glClearColor,    glPointSize,         glScissor,         glPolygonOffset,
    glGenLists,    glDeleteLists,   glDrawElements,
};

const Q7GLTable* g_pTable = &kRealTable;

}  // namespace

const Q7GLTable& Q7GL_Table() { return *g_pTable; }

// Only the pointer is kept, so the table must outlive its use. The state cache is untouched, so a
// new table receives just the changes that follow.
void Q7GL_SetTable(const Q7GLTable* table) { g_pTable = table ? table : &kRealTable; }
