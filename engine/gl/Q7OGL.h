#pragma once
// The OpenGL device layer: display mode, pixel format and context of the
// frame window, the engine's default GL state, the 3D projection, the 2D
// pass, and small immediate-mode 2D helpers.
#include <cstdint>

#include "platform/gl_window.h"
#include "platform/window.h"

extern platform::WindowHandle g_hDC;  // the window whose surface GL draws to
extern platform::WindowHandle g_hRC;  // the window holding the context; 0: none
extern uint32_t g_iScrWd, g_iScrHg, g_iScrBPP;
extern int32_t g_iDesktopBPP;
extern uint8_t g_bDisplayModeChanged;
extern float g_fFarPlane;

void OGL_SetDisplayMode();
// Pixel format (the multisampled path first, then the plain one), context,
// limits and default state. False with the "no accelerated OpenGL" message
// shown once, when every path failed.
bool OGL_Initialize(platform::WindowHandle window);
bool SetupPixelFormat(platform::WindowHandle window);
bool OGL_SetupARBPixelFormat(platform::WindowHandle window);
bool OGL_Finalize(platform::WindowHandle window);
void OGL_Resize(platform::WindowHandle window);
void OGL_Begin2D();
void OGL_End2D();
void OGL_SetAmbientLight(float r, float g, float b, float a);
void OGL_FillRect(int x, int y, int w, int h, uint32_t color);
void OGL_DrawRaisedFrame(int x, int y, int w, int h, int n);
void OGL_DrawSunkenFrame(int x, int y, int w, int h, int n);
void OGL_DrawRect(int x, int y, int w, int h, int n, uint32_t color);
void OGL_DrawWireSphere(const float centre[3], float radius);
bool OGL_MakeCurrent();
const char* OGL_GetErrorString(unsigned error);

// The desktop's depth and the window-system extensions, read before the
// frame window's pixel format is chosen; the GL extensions are read on the
// frame window's own context (no throw-away window or context).
void GetWGLExtensions(platform::WindowHandle window);

// The requests of the multisampled path, in the order they are tried:
// with alpha and samples, without samples, without alpha.
int OGL_ARBPixelRequests(int colorBits, int antialiasing, bool multisample,
                         platform::GLPixelRequest out[3]);
// The request of the plain path and its fallback format.
platform::GLPixelRequest OGL_PlainPixelRequest(int colorBits, int screenBPP);

// Whether the GL_RENDERER name is one of Mesa's software rasterisers
// (llvmpipe, softpipe, swrast); a null name is not. On those the driver's
// anisotropy limit is taken as 0, so no texture filters anisotropically.
bool OGL_IsSoftwareRenderer(const char* renderer);

// Shows "ERROR: El sistema no soporta OpenGL acelerado" once per run.
void OGL_ReportNoAcceleration();
