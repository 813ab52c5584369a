/*
 * Ties one GL display list to an object's lifetime, freeing the old list only while g_bGLReady is
 * set.
 */
#include "engine/gl/Q7GLState.h"
#include "engine/gl/Q7GLTable.h"

CQ7DisplayList::~CQ7DisplayList() {
    if (m_name != 0 && g_bGLReady) Q7GL_Table().DeleteLists(static_cast<GLuint>(m_name), 1);
}

void CQ7DisplayList::Create() {
    if (m_name != 0 && g_bGLReady) Q7GL_Table().DeleteLists(static_cast<GLuint>(m_name), 1);
    m_name = static_cast<int32_t>(Q7GL_Table().GenLists(1));
}
