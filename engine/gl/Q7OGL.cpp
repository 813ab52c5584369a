/*
 * Brings up OpenGL for the frame window and takes it down again. GetWGLExtensions and
 * OGL_SetDisplayMode belong before OGL_Initialize, because the desktop depth, window extensions
 * and mode flag they record decide which pixel formats are requested. OGL_Initialize goes from
 * format to context to extension list, and only then reads limits and sets default state, since
 * those steps test the extension flags. OGL_Resize builds the 3D projection once g_bGLReady is
 * set, and OGL_Finalize clears that flag.
 */
#include "engine/gl/Q7OGL.h"

#include <cstring>

#include "engine/app/Q7App.h"
#include "engine/app/Q7Build.h"
#include "engine/app/Q7Config.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/gl/Q7VertexBuffer.h"
#include "platform/display.h"
#include "platform/message_box.h"

platform::WindowHandle g_hDC = 0;
platform::WindowHandle g_hRC = 0;
uint32_t g_iScrWd = 800;
uint32_t g_iScrHg = 600;
uint32_t g_iScrBPP = 32;
int32_t g_iDesktopBPP = 32;
uint8_t g_bDisplayModeChanged = 0;
// Far distance given to glFrustum in OGL_Resize; a new value takes effect at the next resize.
float g_fFarPlane = 64000.0f;

namespace {

constexpr int kMaxDisplayModes = 1000;

// Above 16 bits each channel gets 8; otherwise the split is 5, 6, 5. Alpha is left to the caller.
void ColorBitsInto(int colorBits, platform::GLPixelRequest* r) {
    const bool deep = colorBits > 16;
    r->red = deep ? 8 : 5;
    r->green = deep ? 8 : 6;
    r->blue = deep ? 8 : 5;
}

// Scans the platform's modes until one matches depth, width and height exactly. Without a match
// *found still holds the configured size and depth with refresh rate 0, so a caller can use it
// whatever the result.
bool FindDisplayMode(platform::DisplayMode* found) {
    platform::DisplayMode mode;
    for (int i = 0; i < kMaxDisplayModes && platform::GetDisplayMode(i, &mode); ++i) {
        if (mode.bitsPerPixel == g_Config.ScrBPP && mode.width == g_Config.ScrWd &&
            mode.height == g_Config.ScrHg) {
            *found = mode;
            return true;
        }
    }
    found->width = g_Config.ScrWd;
    found->height = g_Config.ScrHg;
    found->bitsPerPixel = g_Config.ScrBPP;
    found->refreshRate = 0;
    return false;
}

void SetScreenSize(int colorBits) {
    g_iScrWd = static_cast<uint32_t>(g_Config.ScrWd);
    g_iScrHg = static_cast<uint32_t>(g_Config.ScrHg);
    g_iScrBPP = static_cast<uint32_t>(colorBits);
}

// Needs both the series word and one of the model numbers in the name, and applies only when the
// build turns the rule on. A null name counts as not lacking.
bool RendererLacksRectangles(const char* renderer) {
    if (!renderer || !g_Q7Build.rectangleRendererRule) return false;
    if (!std::strstr(renderer, "RADEON") && !std::strstr(renderer, "Radeon")) return false;
    for (const char* model : {"8500", "9000", "9100", "9200"})
        if (std::strstr(renderer, model)) return true;
    return false;
}

void ReadLimits() {
    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    g_GLState.maxTextureSize = value;
    // One unit is the answer when multitexturing is absent and the query is skipped.
    value = 1;
    if (g_bGL_ARB_multitexture) glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &value);
    // Kept within 1 to 4: a driver reporting 8 units gives 4, one reporting 0 gives 1.
    g_GLState.maxTextureUnits = value < 1 ? 1 : value > 4 ? 4 : value;
    GLfloat anisotropy = 0.0f;
    if (g_bGL_EXT_texture_filter_anisotropic)
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    // A software rasteriser pays for every extra sample on the processor: a
    // race frame takes several times its tick. A limit of 0 keeps every
    // texture's anisotropy unset, whatever "system.cfg" asks for.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (anisotropy > 0.0f && OGL_IsSoftwareRenderer(renderer)) {
        static bool logged = false;
        if (!logged) Q7_Log("OGL: software renderer %s, anisotropic filtering off\n", renderer);
        logged = true;
        anisotropy = 0.0f;
    }
    g_GLState.maxAnisotropy = anisotropy;
}

void SetTextureDefaults() {
    glEnable(GL_TEXTURE_2D);
    ReadLimits();
    // Rows of texture data are taken as tightly packed. With GL's default of 4, a row of three RGB
    // pixels, 9 bytes, would be read as 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void SetLightingDefaults() {
    glDisable(GL_COLOR_MATERIAL);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    OGL_SetAmbientLight(0.2f, 0.2f, 0.2f, 1.0f);
    if (g_bGL_EXT_separate_specular_color)
        glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    g_GLState.material = 1;
    Q7GL_SetMaterial(0);
}

void SetRasterDefaults() {
    glDisable(GL_AUTO_NORMAL);
    glDisable(GL_NORMALIZE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    // Chooses which material properties would follow the colour; the tracking itself stays off
    // through the next line.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glDisable(GL_COLOR_MATERIAL);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glDisable(GL_DITHER);
    glDisable(GL_POLYGON_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_POINT_SMOOTH);
}

void SetMultisampleState() {
    if (g_Config.Samples <= 1 || !g_bGL_ARB_multisample) return;
    glEnable(GL_MULTISAMPLE_ARB);
    // Bit 0 of the setting picks speed over quality. Settings 3 and 4 both request 4 samples, but
    // 3 asks for the fastest filter and 4 for the nicest.
    if (g_bGL_NV_multisample_filter_hint)
        glHint(GL_MULTISAMPLE_FILTER_HINT_NV, (g_Config.Antialising & 1) ? GL_FASTEST : GL_NICEST);
}

// A driver may offer the extension with a counter of zero bits, which can't count samples, so the
// counter size is checked as well.
bool OcclusionQueriesCount() {
    if (!g_bGL_ARB_occlusion_query || !glGetQueryivARB) return false;
    GLint bits = 0;
    glGetQueryivARB(GL_SAMPLES_PASSED_ARB, GL_QUERY_COUNTER_BITS_ARB, &bits);
    return bits != 0;
}

// Whether a context of this run has told the GL version: until then the
// multisampled path is tried on the window-system extensions alone.
bool g_versionRead = false;

// Which path chose the format: the multisampled one takes the real colour
// bits of the surface once its context exists.
enum class PixelPath { kNone, kARB, kPlain };

// Tries the multisampled path if the setting, GL version 1.4 (104) and the window extension allow
// it, then the plain one. The version test is waived until some context has reported a version, as
// MakeFormatAndContext checks it afterwards.
PixelPath ChoosePixelFormat(platform::WindowHandle window) {
    const bool arb = g_Config.UseARBPixelFormat && (g_iGLVersion >= 104 || !g_versionRead) &&
                     OGL_IsExtensionSupported("WGL_ARB_pixel_format", true);
    if (arb && OGL_SetupARBPixelFormat(window)) {
        Q7_Log("OGL: accelerated pixel format, %d samples\n", g_Config.Samples);
        return PixelPath::kARB;
    }
    if (!SetupPixelFormat(window)) return PixelPath::kNone;
    Q7_Log("OGL: plain pixel format, %u bits\n", g_iScrBPP);
    return PixelPath::kPlain;
}

bool MakeContext(platform::WindowHandle window) {
    g_hDC = window;
    if (!platform::CreateGLContext(window)) {
        g_hRC = 0;
        return false;
    }
    g_hRC = window;
    return true;
}

}  // namespace

bool OGL_IsSoftwareRenderer(const char* renderer) {
    if (!renderer) return false;
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (std::strstr(renderer, name)) return true;
    return false;
}

void OGL_ReportNoAcceleration() {
    static bool shown = false;
    if (shown) return;
    shown = true;
    platform::ShowMessageBox(g_Q7Build.messageCaption, "ERROR: El sistema no soporta OpenGL acelerado");
}

// The flag goes up only after the switch has succeeded. OGL_SetupARBPixelFormat reads it to choose
// between the configured depth and the desktop's.
void OGL_SetDisplayMode() {
    g_bDisplayModeChanged = 0;
    if (!g_Config.FullScreen) return;
    platform::DisplayMode mode;
    FindDisplayMode(&mode);
    if (!platform::SetFullscreenMode(mode)) return;
    g_bDisplayModeChanged = 1;
    if (g_pApp) g_pApp->m_FullScreenMode = mode;
}

// Fills out[] from most to least demanding and returns how many entries are valid: 3 with
// multisampling, else 2. A depth of 32 gives 8 bits per channel, depth 24, alpha 8 and stencil 8;
// any other value gives 5, 6, 5 with depth 16 and neither alpha nor stencil.
int OGL_ARBPixelRequests(int colorBits, int antialiasing, bool multisample,
                         platform::GLPixelRequest out[3]) {
    const int d = colorBits == 32 ? 24 : 16;
    const int a = colorBits == 32 ? 8 : 0;
    platform::GLPixelRequest base;
    ColorBitsInto(d, &base);
    base.alpha = a;
    base.depth = d;
    base.stencil = a;
    base.doubleBuffer = true;
    base.accelerated = true;
    int count = 0;
    if (multisample) {
        out[count] = base;
        out[count].sampleBuffers = 1;
        // Rounds an odd count up to even: 1 becomes 2, 3 becomes 4, and 4 stays 4.
        out[count].samples = (antialiasing + 1) & ~1;
        ++count;
    }
    out[count++] = base;
    out[count] = base;
    out[count].alpha = 0;
    ++count;
    return count;
}

// Colour channels follow colorBits while alpha follows screenBPP. A 16-bit desktop with a 32-bit
// setting therefore asks for 5, 6, 5 with 8 bits of alpha.
platform::GLPixelRequest OGL_PlainPixelRequest(int colorBits, int screenBPP) {
    platform::GLPixelRequest request;
    ColorBitsInto(colorBits, &request);
    request.alpha = screenBPP == 32 ? 8 : 0;
    request.depth = 24;
    request.stencil = 0;
    request.doubleBuffer = true;
    return request;
}

bool OGL_SetupARBPixelFormat(platform::WindowHandle window) {
    const int c = g_bDisplayModeChanged ? g_Config.ScrBPP : g_iDesktopBPP;
    const bool multisample = g_Config.Antialising != 0 && g_bWGL_ARB_multisample;
    platform::GLPixelRequest requests[3];
    const int count = OGL_ARBPixelRequests(c, g_Config.Antialising, multisample, requests);
    // Reset first, so that a format without sample buffers, or no format at all, leaves
    // multisampling off in SetMultisampleState.
    g_Config.Samples = 1;
    for (int i = 0; i < count; ++i) {
        if (!platform::SetPixelFormat(window, requests[i])) continue;
        if (requests[i].sampleBuffers) g_Config.Samples = requests[i].samples;
        // The depth is the sum of the accepted request, so 8+8+8+8 gives 32 and the request
        // without alpha gives 24. OGL_Initialize replaces it with the surface's real bits when
        // they are known.
        SetScreenSize(requests[i].red + requests[i].green + requests[i].blue + requests[i].alpha);
        return true;
    }
    Q7_Log("#!OGL: no multisampled pixel format\n");
    return false;
}

bool SetupPixelFormat(platform::WindowHandle window) {
    const int colorBits = g_Config.FullScreen ? g_Config.ScrBPP : g_iDesktopBPP;
    platform::GLPixelRequest request = OGL_PlainPixelRequest(colorBits, g_Config.ScrBPP);
    if (!platform::SetPixelFormat(window, request)) {
        platform::GLPixelRequest fallback;  // RGBA8, depth 24, double-buffered
        if (!platform::SetPixelFormat(window, fallback)) return false;
    }
    SetScreenSize(colorBits);
    return true;
}

// Format and context; the extension list and version are read on that
// context. A version below 1.4 found only then chooses the format again
// without the multisampled path.
static PixelPath MakeFormatAndContext(platform::WindowHandle window) {
    PixelPath path = ChoosePixelFormat(window);
    if (path == PixelPath::kNone || !MakeContext(window)) return PixelPath::kNone;
    OGL_ListExtensions();
    // Only the first context can have been chosen without a known version; later calls have
    // already applied the version test in ChoosePixelFormat.
    const bool first = !g_versionRead;
    g_versionRead = g_versionRead || glGetString(GL_VERSION) != nullptr;
    if (!first || path != PixelPath::kARB || g_iGLVersion >= 104 || !g_versionRead) return path;
    platform::DeleteGLContext(window);
    // The version is known by now and below 104, so this second choice can only take the plain
    // path.
    path = ChoosePixelFormat(window);
    if (path == PixelPath::kNone || !MakeContext(window)) return PixelPath::kNone;
    // The list is read again because it has to describe the new context.
    OGL_ListExtensions();
    return path;
}

// g_bGLReady stays 0 until the context and default state are in place, and remains 0 on failure,
// which keeps OGL_Resize from touching GL.
bool OGL_Initialize(platform::WindowHandle window) {
    g_bGLReady = 0;
    const PixelPath path = MakeFormatAndContext(window);
    if (path == PixelPath::kNone) {
        OGL_ReportNoAcceleration();
        return false;
    }
    const platform::GLPixelValues real = platform::GetPixelValues(window);
    if (path == PixelPath::kARB && real.ColorBits() > 0)
        g_iScrBPP = static_cast<uint32_t>(real.ColorBits());
    platform::ShowSystemCursor(false);
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so geometry drawn again at the same depth is not rejected.
    glDepthFunc(GL_LEQUAL);
    glClearDepth(1.0);
    glDepthRange(0.0, 1.0);
    // Folds three extension flags into one: any of them will do unless the renderer is on the
    // excluded list.
    g_bGL_ARB_texture_rectangle = (g_bGL_NV_texture_rectangle || g_bGL_EXT_texture_rectangle ||
                                   g_bGL_ARB_texture_rectangle) &&
                                  !RendererLacksRectangles(reinterpret_cast<const char*>(
                                      glGetString(GL_RENDERER)));
    SetTextureDefaults();
    SetLightingDefaults();
    SetRasterDefaults();
    SetMultisampleState();
    if (g_bWGL_EXT_swap_control) platform::SetSwapInterval(g_Config.WaitVBlank ? 1 : 0);
    // Turning the setting off makes Q7VB_UseBufferObjects false, and buffers created afterwards
    // use client memory.
    if (!g_bGL_ARB_vertex_buffer_object) g_Config.UseARBVBO = 0;
    g_bGLReady = 1;
    g_GLState.SetDefaults();
    Q7VB_ResetBindings();  // buffer names of an earlier context are gone
    if (!OcclusionQueriesCount()) g_Config.UseOcclFlares = 0;
    if (g_Q7Build.altLightingOff) g_Config.AltLighting = 0;
    if (g_Q7Build.afterGLInit) g_Q7Build.afterGLInit();
    return true;
}

// The hook runs while the context still exists, so it can make GL calls. Clearing g_bGLReady
// afterwards keeps a later CQ7GLTextrRect::Delete from calling GL.
bool OGL_Finalize(platform::WindowHandle window) {
    if (g_Q7Build.beforeGLFinalize) g_Q7Build.beforeGLFinalize();
    platform::DeleteGLContext(window);
    g_hRC = 0;
    g_bGLReady = 0;
    return true;
}

// The matrix is read back into g_mProjection because OGL_End2D reloads it after each 2D pass. The
// frustum's sides are fixed by the build, whatever the window's shape.
void OGL_Resize(platform::WindowHandle window) {
    if (!g_bGLReady) return;
    int width = 0, height = 0;
    platform::GetClientSize(window, &width, &height);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double* f = g_Q7Build.frustum;
    glFrustum(f[0], f[1], f[2], f[3], f[4], g_fFarPlane);
    glGetFloatv(GL_PROJECTION_MATRIX, g_mProjection.m);
    glMatrixMode(GL_MODELVIEW);
}

bool OGL_MakeCurrent() { return platform::MakeGLContextCurrent(g_hRC); }

// The codes 0x500 to 0x505 are consecutive and index the table directly: 0x502 gives entry 2,
// "invalid operation".
const char* OGL_GetErrorString(unsigned error) {
    static const char* const kNames[] = {"invalid enum",   "invalid value",   "invalid operation",
                                         "stack overflow", "stack underflow", "out of memory"};
    if (error >= 0x500 && error <= 0x505) return kNames[error - 0x500];
    return "desconocido";
}

void GetWGLExtensions(platform::WindowHandle) {
    g_iDesktopBPP = platform::DesktopBitsPerPixel();
    OGL_ListWindowExtensions();
}
