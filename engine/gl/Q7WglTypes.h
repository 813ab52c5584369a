/*
 * Gives C signatures to window-system functions that are reached through pointers rather than
 * linked by name. The four handle types are all plain void pointers, so the compiler accepts a
 * region, a device context or a pbuffer in another's place, and callers must keep them apart. The
 * int results are WGL BOOLs: zero means failure.
 */
#pragma once
// Entry-point types of the window-system extensions the engine probes. The
// platform layer stands in for the window system: handles are opaque
// pointers, BOOL is int, and only the entry points the layer offers (see
// platform/gl_proc.h) are ever non-null.
#include <GL/gl.h>

typedef void* Q7WglHandle;
typedef void* Q7WglDC;
typedef void* Q7WglContext;
typedef void* Q7WglPbuffer;

typedef const char* (*PFNWGLGETEXTENSIONSSTRINGARBPROC)(Q7WglDC dc);

typedef Q7WglHandle (*PFNWGLCREATEBUFFERREGIONARBPROC)(Q7WglDC dc, int layer, unsigned type);
typedef void (*PFNWGLDELETEBUFFERREGIONARBPROC)(Q7WglHandle region);
typedef int (*PFNWGLSAVEBUFFERREGIONARBPROC)(Q7WglHandle region, int x, int y, int w, int h);
typedef int (*PFNWGLRESTOREBUFFERREGIONARBPROC)(Q7WglHandle region, int x, int y, int w, int h,
                                                int srcX, int srcY);

typedef int (*PFNWGLGETPIXELFORMATATTRIBIVARBPROC)(Q7WglDC dc, int format, int layer,
                                                   unsigned count, const int* attributes,
                                                   int* values);
typedef int (*PFNWGLGETPIXELFORMATATTRIBFVARBPROC)(Q7WglDC dc, int format, int layer,
                                                   unsigned count, const int* attributes,
                                                   float* values);
// In WGL a search that finds no match still succeeds with a count of zero, so test formatCount as
// well as the result before using formats[0].
typedef int (*PFNWGLCHOOSEPIXELFORMATARBPROC)(Q7WglDC dc, const int* intAttributes,
                                              const float* floatAttributes, unsigned maxFormats,
                                              int* formats, unsigned* formatCount);

typedef int (*PFNWGLMAKECONTEXTCURRENTARBPROC)(Q7WglDC drawDC, Q7WglDC readDC, Q7WglContext rc);
typedef Q7WglDC (*PFNWGLGETCURRENTREADDCARBPROC)(void);

// A WGL pbuffer is created, then asked for its device context; that context goes back through the
// release call before the pbuffer is destroyed. The attribute list holds name and value pairs
// ended by a zero.
typedef Q7WglPbuffer (*PFNWGLCREATEPBUFFERARBPROC)(Q7WglDC dc, int format, int width, int height,
                                                   const int* attributes);
typedef Q7WglDC (*PFNWGLGETPBUFFERDCARBPROC)(Q7WglPbuffer pbuffer);
typedef int (*PFNWGLRELEASEPBUFFERDCARBPROC)(Q7WglPbuffer pbuffer, Q7WglDC dc);
typedef int (*PFNWGLDESTROYPBUFFERARBPROC)(Q7WglPbuffer pbuffer);
typedef int (*PFNWGLQUERYPBUFFERARBPROC)(Q7WglPbuffer pbuffer, int attribute, int* value);

// While a pbuffer's buffer is bound as a texture, WGL does not allow rendering to it; release it
// first.
typedef int (*PFNWGLBINDTEXIMAGEARBPROC)(Q7WglPbuffer pbuffer, int buffer);
typedef int (*PFNWGLRELEASETEXIMAGEARBPROC)(Q7WglPbuffer pbuffer, int buffer);
typedef int (*PFNWGLSETPBUFFERATTRIBARBPROC)(Q7WglPbuffer pbuffer, const int* attributes);

typedef int (*PFNWGLSWAPINTERVALEXTPROC)(int interval);
