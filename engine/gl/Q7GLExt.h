#pragma once
// OpenGL and window-system extensions: one flag per extension the engine
// knows (g_b<extension name>, e.g. g_bGL_ARB_multitexture; the row "GL" is
// g_bGL) and one pointer per entry point. Code calls an entry point by its
// own name (glActiveTextureARB(...)): each name below is a macro for the
// engine's pointer, null until fetched. Test the flag before calling.
//
// Include this header instead of <GL/gl.h> wherever extension entry points
// are called; it includes gl.h and glext.h first.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

#include "engine/gl/Q7WglTypes.h"

#define Q7_GLEXT(name) extern uint8_t g_b##name;
#define Q7_GLPROC(type, name) extern type q7p_##name;
#include "engine/gl/Q7GLExtList.inc"
#undef Q7_GLEXT
#undef Q7_GLPROC

// wglGetExtensionsStringARB, fetched on its own by OGL_ListExtensions.
extern PFNWGLGETEXTENSIONSSTRINGARBPROC q7p_wglGetExtensionsStringARB;
#define wglGetExtensionsStringARB q7p_wglGetExtensionsStringARB

// Looks up an entry point by name; null when there is none.
typedef void (*Q7GLProcLookup)(void);
typedef Q7GLProcLookup (*Q7GLGetProc)(const char* name);

// Reads the window-system extension pointer and the GL version of the
// current context, then OGL_GetProcs(true). Needs a current context.
void OGL_ListExtensions();

// The window-system extensions alone, without a context: their flags and
// entry points; every GL row reads as unsupported until OGL_ListExtensions.
void OGL_ListWindowExtensions();

// Tests every extension of the table and fetches the entry points of the
// supported ones. Pointers already set stay; with enable false every flag
// is cleared and nothing is fetched.
void OGL_GetProcs(bool enable);

// The same over given strings and lookup (null strings count as empty):
// the core of OGL_GetProcs, usable without a context.
void OGL_GetProcsFrom(const char* glExtensions, const char* wglExtensions, bool enable,
                      Q7GLGetProc lookup);

// True when enable is set and name is a whole blank-separated name of the
// GL extension string or of the window-system string. The name "GL" stands
// for core OpenGL: present whenever a GL extension string exists.
bool OGL_IsExtensionSupported(const char* name, bool enable);

// Whole-name test over one extension string (null counts as empty).
bool OGL_HasExtensionName(const char* extensions, const char* name);

// Fetches one entry point into *pointer (a pointer variable) when it is
// null and *flag is set; a missing entry point clears *flag. Nothing when
// enable is false.
void OGL_FetchProc(const char* name, void* pointer, uint8_t* flag, bool enable);

#define wglCreateBufferRegionARB q7p_wglCreateBufferRegionARB
#define wglDeleteBufferRegionARB q7p_wglDeleteBufferRegionARB
#define wglSaveBufferRegionARB q7p_wglSaveBufferRegionARB
#define wglRestoreBufferRegionARB q7p_wglRestoreBufferRegionARB
#define wglGetPixelFormatAttribivARB q7p_wglGetPixelFormatAttribivARB
#define wglGetPixelFormatAttribfvARB q7p_wglGetPixelFormatAttribfvARB
#define wglChoosePixelFormatARB q7p_wglChoosePixelFormatARB
#define wglMakeContextCurrentARB q7p_wglMakeContextCurrentARB
#define wglGetCurrentReadDCARB q7p_wglGetCurrentReadDCARB
#define wglCreatePbufferARB q7p_wglCreatePbufferARB
#define wglGetPbufferDCARB q7p_wglGetPbufferDCARB
#define wglReleasePbufferDCARB q7p_wglReleasePbufferDCARB
#define wglDestroyPbufferARB q7p_wglDestroyPbufferARB
#define wglQueryPbufferARB q7p_wglQueryPbufferARB
#define wglBindTexImageARB q7p_wglBindTexImageARB
#define wglReleaseTexImageARB q7p_wglReleaseTexImageARB
#define wglSetPbufferAttribARB q7p_wglSetPbufferAttribARB
#define glDrawRangeElements q7p_glDrawRangeElements
#define glMultiTexCoord1fARB q7p_glMultiTexCoord1fARB
#define glMultiTexCoord2fARB q7p_glMultiTexCoord2fARB
#define glMultiTexCoord3fARB q7p_glMultiTexCoord3fARB
#define glMultiTexCoord4fARB q7p_glMultiTexCoord4fARB
#define glMultiTexCoord1fvARB q7p_glMultiTexCoord1fvARB
#define glMultiTexCoord2fvARB q7p_glMultiTexCoord2fvARB
#define glMultiTexCoord3fvARB q7p_glMultiTexCoord3fvARB
#define glMultiTexCoord4fvARB q7p_glMultiTexCoord4fvARB
#define glActiveTextureARB q7p_glActiveTextureARB
#define glClientActiveTextureARB q7p_glClientActiveTextureARB
#define glCompressedTexImage3DARB q7p_glCompressedTexImage3DARB
#define glCompressedTexImage2DARB q7p_glCompressedTexImage2DARB
#define glCompressedTexImage1DARB q7p_glCompressedTexImage1DARB
#define glCompressedTexSubImage3DARB q7p_glCompressedTexSubImage3DARB
#define glCompressedTexSubImage2DARB q7p_glCompressedTexSubImage2DARB
#define glCompressedTexSubImage1DARB q7p_glCompressedTexSubImage1DARB
#define glGetCompressedTexImageARB q7p_glGetCompressedTexImageARB
#define glSampleCoverageARB q7p_glSampleCoverageARB
#define glSecondaryColor3bEXT q7p_glSecondaryColor3bEXT
#define glSecondaryColor3bvEXT q7p_glSecondaryColor3bvEXT
#define glSecondaryColor3dEXT q7p_glSecondaryColor3dEXT
#define glSecondaryColor3dvEXT q7p_glSecondaryColor3dvEXT
#define glSecondaryColor3fEXT q7p_glSecondaryColor3fEXT
#define glSecondaryColor3fvEXT q7p_glSecondaryColor3fvEXT
#define glSecondaryColor3iEXT q7p_glSecondaryColor3iEXT
#define glSecondaryColor3ivEXT q7p_glSecondaryColor3ivEXT
#define glSecondaryColor3sEXT q7p_glSecondaryColor3sEXT
#define glSecondaryColor3svEXT q7p_glSecondaryColor3svEXT
#define glSecondaryColor3ubEXT q7p_glSecondaryColor3ubEXT
#define glSecondaryColor3ubvEXT q7p_glSecondaryColor3ubvEXT
#define glSecondaryColor3uiEXT q7p_glSecondaryColor3uiEXT
#define glSecondaryColor3uivEXT q7p_glSecondaryColor3uivEXT
#define glSecondaryColor3usEXT q7p_glSecondaryColor3usEXT
#define glSecondaryColor3usvEXT q7p_glSecondaryColor3usvEXT
#define glSecondaryColorPointerEXT q7p_glSecondaryColorPointerEXT
#define wglSwapIntervalEXT q7p_wglSwapIntervalEXT
#define glVertexAttrib1sARB q7p_glVertexAttrib1sARB
#define glVertexAttrib1fARB q7p_glVertexAttrib1fARB
#define glVertexAttrib1dARB q7p_glVertexAttrib1dARB
#define glVertexAttrib2sARB q7p_glVertexAttrib2sARB
#define glVertexAttrib2fARB q7p_glVertexAttrib2fARB
#define glVertexAttrib2dARB q7p_glVertexAttrib2dARB
#define glVertexAttrib3sARB q7p_glVertexAttrib3sARB
#define glVertexAttrib3fARB q7p_glVertexAttrib3fARB
#define glVertexAttrib3dARB q7p_glVertexAttrib3dARB
#define glVertexAttrib4sARB q7p_glVertexAttrib4sARB
#define glVertexAttrib4fARB q7p_glVertexAttrib4fARB
#define glVertexAttrib4dARB q7p_glVertexAttrib4dARB
#define glVertexAttrib4NubARB q7p_glVertexAttrib4NubARB
#define glVertexAttrib1svARB q7p_glVertexAttrib1svARB
#define glVertexAttrib1fvARB q7p_glVertexAttrib1fvARB
#define glVertexAttrib1dvARB q7p_glVertexAttrib1dvARB
#define glVertexAttrib2svARB q7p_glVertexAttrib2svARB
#define glVertexAttrib2fvARB q7p_glVertexAttrib2fvARB
#define glVertexAttrib2dvARB q7p_glVertexAttrib2dvARB
#define glVertexAttrib3svARB q7p_glVertexAttrib3svARB
#define glVertexAttrib3fvARB q7p_glVertexAttrib3fvARB
#define glVertexAttrib3dvARB q7p_glVertexAttrib3dvARB
#define glVertexAttrib4bvARB q7p_glVertexAttrib4bvARB
#define glVertexAttrib4svARB q7p_glVertexAttrib4svARB
#define glVertexAttrib4ivARB q7p_glVertexAttrib4ivARB
#define glVertexAttrib4ubvARB q7p_glVertexAttrib4ubvARB
#define glVertexAttrib4usvARB q7p_glVertexAttrib4usvARB
#define glVertexAttrib4uivARB q7p_glVertexAttrib4uivARB
#define glVertexAttrib4fvARB q7p_glVertexAttrib4fvARB
#define glVertexAttrib4dvARB q7p_glVertexAttrib4dvARB
#define glVertexAttrib4NbvARB q7p_glVertexAttrib4NbvARB
#define glVertexAttrib4NsvARB q7p_glVertexAttrib4NsvARB
#define glVertexAttrib4NivARB q7p_glVertexAttrib4NivARB
#define glVertexAttrib4NubvARB q7p_glVertexAttrib4NubvARB
#define glVertexAttrib4NusvARB q7p_glVertexAttrib4NusvARB
#define glVertexAttrib4NuivARB q7p_glVertexAttrib4NuivARB
#define glVertexAttribPointerARB q7p_glVertexAttribPointerARB
#define glEnableVertexAttribArrayARB q7p_glEnableVertexAttribArrayARB
#define glDisableVertexAttribArrayARB q7p_glDisableVertexAttribArrayARB
#define glProgramStringARB q7p_glProgramStringARB
#define glBindProgramARB q7p_glBindProgramARB
#define glDeleteProgramsARB q7p_glDeleteProgramsARB
#define glGenProgramsARB q7p_glGenProgramsARB
#define glProgramEnvParameter4dARB q7p_glProgramEnvParameter4dARB
#define glProgramEnvParameter4dvARB q7p_glProgramEnvParameter4dvARB
#define glProgramEnvParameter4fARB q7p_glProgramEnvParameter4fARB
#define glProgramEnvParameter4fvARB q7p_glProgramEnvParameter4fvARB
#define glProgramLocalParameter4dARB q7p_glProgramLocalParameter4dARB
#define glProgramLocalParameter4dvARB q7p_glProgramLocalParameter4dvARB
#define glProgramLocalParameter4fARB q7p_glProgramLocalParameter4fARB
#define glProgramLocalParameter4fvARB q7p_glProgramLocalParameter4fvARB
#define glGetProgramEnvParameterdvARB q7p_glGetProgramEnvParameterdvARB
#define glGetProgramEnvParameterfvARB q7p_glGetProgramEnvParameterfvARB
#define glGetProgramLocalParameterdvARB q7p_glGetProgramLocalParameterdvARB
#define glGetProgramLocalParameterfvARB q7p_glGetProgramLocalParameterfvARB
#define glGetProgramivARB q7p_glGetProgramivARB
#define glGetProgramStringARB q7p_glGetProgramStringARB
#define glGetVertexAttribdvARB q7p_glGetVertexAttribdvARB
#define glGetVertexAttribfvARB q7p_glGetVertexAttribfvARB
#define glGetVertexAttribivARB q7p_glGetVertexAttribivARB
#define glGetVertexAttribPointervARB q7p_glGetVertexAttribPointervARB
#define glIsProgramARB q7p_glIsProgramARB
#define glBlendEquationEXT q7p_glBlendEquationEXT
#define glBlendColorEXT q7p_glBlendColorEXT
#define glBindBufferARB q7p_glBindBufferARB
#define glDeleteBuffersARB q7p_glDeleteBuffersARB
#define glGenBuffersARB q7p_glGenBuffersARB
#define glIsBufferARB q7p_glIsBufferARB
#define glBufferDataARB q7p_glBufferDataARB
#define glBufferSubDataARB q7p_glBufferSubDataARB
#define glGetBufferSubDataARB q7p_glGetBufferSubDataARB
#define glMapBufferARB q7p_glMapBufferARB
#define glUnmapBufferARB q7p_glUnmapBufferARB
#define glGetBufferParameterivARB q7p_glGetBufferParameterivARB
#define glGetBufferPointervARB q7p_glGetBufferPointervARB
#define glDeleteObjectARB q7p_glDeleteObjectARB
#define glGetHandleARB q7p_glGetHandleARB
#define glDetachObjectARB q7p_glDetachObjectARB
#define glCreateShaderObjectARB q7p_glCreateShaderObjectARB
#define glShaderSourceARB q7p_glShaderSourceARB
#define glCompileShaderARB q7p_glCompileShaderARB
#define glCreateProgramObjectARB q7p_glCreateProgramObjectARB
#define glAttachObjectARB q7p_glAttachObjectARB
#define glLinkProgramARB q7p_glLinkProgramARB
#define glUseProgramObjectARB q7p_glUseProgramObjectARB
#define glValidateProgramARB q7p_glValidateProgramARB
#define glUniform1fARB q7p_glUniform1fARB
#define glUniform2fARB q7p_glUniform2fARB
#define glUniform3fARB q7p_glUniform3fARB
#define glUniform4fARB q7p_glUniform4fARB
#define glUniform1iARB q7p_glUniform1iARB
#define glUniform2iARB q7p_glUniform2iARB
#define glUniform3iARB q7p_glUniform3iARB
#define glUniform4iARB q7p_glUniform4iARB
#define glUniform1fvARB q7p_glUniform1fvARB
#define glUniform2fvARB q7p_glUniform2fvARB
#define glUniform3fvARB q7p_glUniform3fvARB
#define glUniform4fvARB q7p_glUniform4fvARB
#define glUniform1ivARB q7p_glUniform1ivARB
#define glUniform2ivARB q7p_glUniform2ivARB
#define glUniform3ivARB q7p_glUniform3ivARB
#define glUniform4ivARB q7p_glUniform4ivARB
#define glUniformMatrix2fvARB q7p_glUniformMatrix2fvARB
#define glUniformMatrix3fvARB q7p_glUniformMatrix3fvARB
#define glUniformMatrix4fvARB q7p_glUniformMatrix4fvARB
#define glGetObjectParameterfvARB q7p_glGetObjectParameterfvARB
#define glGetObjectParameterivARB q7p_glGetObjectParameterivARB
#define glGetInfoLogARB q7p_glGetInfoLogARB
#define glGetAttachedObjectsARB q7p_glGetAttachedObjectsARB
#define glGetUniformLocationARB q7p_glGetUniformLocationARB
#define glGetActiveUniformARB q7p_glGetActiveUniformARB
#define glGetUniformfvARB q7p_glGetUniformfvARB
#define glGetUniformivARB q7p_glGetUniformivARB
#define glGetShaderSourceARB q7p_glGetShaderSourceARB
#define glBindAttribLocationARB q7p_glBindAttribLocationARB
#define glGetActiveAttribARB q7p_glGetActiveAttribARB
#define glGetAttribLocationARB q7p_glGetAttribLocationARB
#define glGenQueriesARB q7p_glGenQueriesARB
#define glDeleteQueriesARB q7p_glDeleteQueriesARB
#define glIsQueryARB q7p_glIsQueryARB
#define glBeginQueryARB q7p_glBeginQueryARB
#define glEndQueryARB q7p_glEndQueryARB
#define glGetQueryivARB q7p_glGetQueryivARB
#define glGetQueryObjectivARB q7p_glGetQueryObjectivARB
#define glGetQueryObjectuivARB q7p_glGetQueryObjectuivARB
#define glGenFencesNV q7p_glGenFencesNV
#define glDeleteFencesNV q7p_glDeleteFencesNV
#define glSetFenceNV q7p_glSetFenceNV
#define glTestFenceNV q7p_glTestFenceNV
#define glFinishFenceNV q7p_glFinishFenceNV
#define glIsFenceNV q7p_glIsFenceNV
#define glGetFenceivNV q7p_glGetFenceivNV
#define glCombinerParameterfvNV q7p_glCombinerParameterfvNV
#define glCombinerParameterfNV q7p_glCombinerParameterfNV
#define glCombinerParameterivNV q7p_glCombinerParameterivNV
#define glCombinerParameteriNV q7p_glCombinerParameteriNV
#define glCombinerInputNV q7p_glCombinerInputNV
#define glCombinerOutputNV q7p_glCombinerOutputNV
#define glFinalCombinerInputNV q7p_glFinalCombinerInputNV
#define glGetCombinerInputParameterfvNV q7p_glGetCombinerInputParameterfvNV
#define glGetCombinerInputParameterivNV q7p_glGetCombinerInputParameterivNV
#define glGetCombinerOutputParameterfvNV q7p_glGetCombinerOutputParameterfvNV
#define glGetCombinerOutputParameterivNV q7p_glGetCombinerOutputParameterivNV
#define glGetFinalCombinerInputParameterfvNV q7p_glGetFinalCombinerInputParameterfvNV
#define glGetFinalCombinerInputParameterivNV q7p_glGetFinalCombinerInputParameterivNV
#define glCombinerStageParameterfvNV q7p_glCombinerStageParameterfvNV
#define glGetCombinerStageParameterfvNV q7p_glGetCombinerStageParameterfvNV
#define glDepthBoundsEXT q7p_glDepthBoundsEXT
