/*
 * Turns a name or a bitmap into an OpenGL texture and takes it down again. LoadTxtr generates the
 * GL name, lets the build's hook try first, then produces a bitmap and hands it to Create, which
 * shrinks it if needed, sets the sampling and calls Upload. All of this acts on the bound texture,
 * so GenName has to run before Create. Release leaves -1 and null behind, so the destructor can
 * follow an explicit call.
 */
#include "engine/pictures/Q7Textura.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/pictures/Q7Bitmap.h"
#include "engine/app/Q7Build.h"
#include "engine/app/Q7Config.h"
#include "engine/gl/Q7GLExt.h"
#include "engine/gl/Q7GLState.h"
#include "engine/app/Q7Globals.h"
#include "engine/app/Q7Log.h"
#include "engine/pictures/Q7TextureList.h"

namespace {

char* CopyName(const char* name) {
    if (!name) return nullptr;
    size_t len = std::strlen(name);
    char* copy = new (std::nothrow) char[len + 1];
    if (copy) std::memcpy(copy, name, len + 1);
    return copy;
}

// Pixels for the texture's name: a generated map or a picture file.
bool ProducePixels(const char* name, Bitmap* picture) {
    static const char kLookup[] = "__q7plookup";
    // sizeof counts the closing null, hence the -1. The exponent is the number right after the
    // prefix: "__q7plookup8.5" gives 8.5, and a name with no number keeps 0.
    if (std::strncmp(name, kLookup, sizeof kLookup - 1) == 0) {
        float exponent = 0.0f;
        std::sscanf(name + sizeof kLookup - 1, "%f", &exponent);
        return CreateLookupBitmap(picture, exponent);
    }
    if (std::strcmp(name, "__2Dattnmap") == 0) return Q7P_GenerateAttnMap2D(picture);
    if (std::strcmp(name, "__1Dattnmap") == 0) return Q7P_GenerateAttnMap1D(picture);
    return picture->Load(name);
}

// Smallest k >= 1 for which both sides fit the maximum.
int ShrinkSteps(uint32_t w, uint32_t h, uint32_t maxSize) {
    // Starting at 1 is right only because the caller has already returned for pictures that fit. A
    // 4096 x 1024 picture with a maximum of 1024 gives k = 2.
    int k = 1;
    while ((w >> k) > maxSize || (h >> k) > maxSize) ++k;
    return k;
}

void ShrinkToFit(Bitmap* picture) {
    int maxSize = g_GLState.maxTextureSize;
    if (picture->m_bCompressed || maxSize <= 0) return;
    uint32_t max = static_cast<uint32_t>(maxSize);
    if (picture->m_uWidth <= max && picture->m_uHeight <= max) return;
    int k = ShrinkSteps(picture->m_uWidth, picture->m_uHeight, max);
    uint8_t* level = nullptr;
    if (!Q7_BuildMipLevel(k, &level, picture)) return;
    uint32_t w = picture->m_uWidth >> k, h = picture->m_uHeight >> k;
    // The shift can reach zero on a narrow side: 4096 x 2 with k = 2 gives 1024 x 0, which becomes
    // 1024 x 1, the size Q7_BuildMipLevel produced.
    w = w ? w : 1;
    h = h ? h : 1;
    picture->AdoptPixels(level, static_cast<size_t>(w) * h * picture->BytesPerPixel());
    picture->m_uWidth = w;
    picture->m_uHeight = h;
}

}  // namespace

int Q7Txtr_WrapMode(int wrap) {
    return wrap == GL_CLAMP_TO_EDGE && !g_bGL_EXT_texture_edge_clamp ? GL_CLAMP : wrap;
}

int Q7Txtr_GLTarget(int target) { return target >= 1 && target <= 3 ? GL_TEXTURE_2D : target; }

CQ7Textura::CQ7Textura(const char* name, int magFilter, int minFilter, bool mipmaps, int wrap, int target)
    : m_pszName(CopyName(name)),
      m_iMagFilter(magFilter),
      m_iMinFilter(minFilter),
      m_bMipmaps(mipmaps),
      m_iWrap(wrap),
      m_iTarget(target) {}

CQ7Textura::CQ7Textura(int magFilter, int minFilter, int wrap, int target)
    : m_iMagFilter(magFilter), m_iMinFilter(minFilter), m_iGLName(0), m_iWrap(wrap), m_iTarget(target) {}

CQ7Textura::~CQ7Textura() { Release(); }

const char* CQ7Textura::GetShortName() const {
    if (!m_pszName) return "";
    const char* slash = std::strrchr(m_pszName, '\\');
    return slash ? slash + 1 : m_pszName;
}

void CQ7Textura::Bind() const { Q7GL_BindTexture(m_iTarget, m_iGLName); }

void CQ7Textura::GenName() {
    Q7GL_SetTextureMode(m_iTarget == GL_TEXTURE_RECTANGLE ? Q7_TEXTARGET_RECT : Q7_TEXTARGET_2D);
    GLuint name = 0;
    glGenTextures(1, &name);
    m_iGLName = static_cast<int>(name);
    Bind();
    // glGetError clears one flag per call, so the loop runs until none is left and later checks do
    // not see old errors.
    while (glGetError() != GL_NO_ERROR) {
    }
}

void CQ7Textura::Release() {
    if (m_iGLName > 0) {
        // GL may hand a deleted name out again. Clearing the cached bindings keeps a new texture
        // with the same number from being taken for one that is already bound.
        for (int32_t& bound : g_GLState.boundTexture) bound = -1;
        if (g_Q7Build.releaseKeepsTextureUnits) Q7GL_ForgetTextureModes();
        if (g_bGLReady) {
            GLuint name = static_cast<GLuint>(m_iGLName);
            glDeleteTextures(1, &name);
            if (!g_Q7Build.releaseKeepsTextureUnits) Q7GL_SetTextureMode(0);
        }
    }
    m_iGLName = -1;
    delete[] m_pszName;
    m_pszName = nullptr;
}

bool CQ7Textura::LoadTxtr() {
    m_iWrap = Q7Txtr_WrapMode(m_iWrap);
    if (g_bGLReady) GenName();
    if (g_Q7Build.loadTextureKind) {
        // A negative result means the hook did not handle this texture and the normal path goes
        // on; 0 is failure and a positive value success.
        const int built = g_Q7Build.loadTextureKind(this);
        if (built >= 0) return built != 0;
    }
    // Other targets succeed here with no pixels uploaded; they have at most a GL name.
    if (m_iTarget != GL_TEXTURE_2D && m_iTarget != GL_TEXTURE_1D) return true;
    Bitmap picture;
    // A failure leaves the GL name in place, so the caller has to delete the object, as
    // Q7Txtr_Load does.
    if (!m_pszName || !ProducePixels(m_pszName, &picture)) {
        Q7_Log("(ERR) CQ7Textura::LoadTxtr ->Error leyendo bitmap");
        return false;
    }
    if (!picture.m_bCompressed && !Q7Txtr_UploadsDepth(picture.m_uBitsPerPixel)) return false;
    Create(&picture);
    return true;
}

void CQ7Textura::SetSampling(int target) const {
    glTexParameteri(target, GL_TEXTURE_WRAP_S, m_iWrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, m_iWrap);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, m_iMagFilter);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, m_iMinFilter);
    if (target == GL_TEXTURE_2D && g_Config.AnisotropicFilter && g_bGL_EXT_texture_filter_anisotropic) {
        float wanted = g_Config.MaxAnisotropic < g_GLState.maxAnisotropy ? g_Config.MaxAnisotropic
                                                                        : g_GLState.maxAnisotropy;
        // The smaller of the setting and the driver's limit is used: 16 wanted with a limit of 8
        // gives 8. Values below 1 are not passed on because GL rejects them.
        if (wanted >= 1.0f) glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, wanted);
    }
}

void CQ7Textura::Create(Bitmap* picture) {
    // The size is stored before the context check so that it is known without GL, and again below
    // because ShrinkToFit may change it.
    m_iWidth = static_cast<int>(picture->m_uWidth);
    m_iHeight = static_cast<int>(picture->m_uHeight);
    m_iBytesPerTexel = picture->BytesPerPixel();
    if (!g_bGLReady) return;
    ShrinkToFit(picture);
    m_iWidth = static_cast<int>(picture->m_uWidth);
    m_iHeight = static_cast<int>(picture->m_uHeight);
    int target = Q7Txtr_GLTarget(m_iTarget);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    SetSampling(target);
    if (picture->m_bCompressed) {
        m_bCompressed = 1;
        if (g_bGL_EXT_texture_lod || g_iGLVersion >= 102) {
            // The maximum level is an index, so 3 stored levels give 2. Left at GL's default, a
            // chain that stops before 1 x 1 would be incomplete under a mipmap filter.
            glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, picture->m_iLevels - 1);
        } else {
            Q7_Log("\x0CRWARNING: textura comprimida sin texture_lod");
        }
    }
    Upload(m_bMipmaps != 0, picture, m_iTarget);
}
