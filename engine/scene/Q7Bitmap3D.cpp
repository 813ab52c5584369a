/*
 * Shows a picture, or a flipbook of pictures, on one quad in the 3D scene. Construction fixes the
 * corner rectangle from size and anchor flags and fills the picture slots. Update rebuilds the
 * matrix of a turned rectangle and steps the flipbook; Render then draws the corners with the
 * picture the frame counter has reached. A turned rectangle therefore shows a new position or
 * angle only after the next Update, an upright one at once.
 */
#include "engine/scene/Q7Bitmap3D.h"

#include <GL/gl.h>
#include <cmath>

#include "engine/gl/Q7GLState.h"
#include "engine/app/Q7Globals.h"
#include "engine/pictures/Q7Image.h"
#include "engine/scene/Q7RenderList.h"

// Starts from a rectangle centred on the origin and lets an anchor bit replace it; if several bits
// are set, the last match in the table wins. A 4 x 2 rectangle with 0x8 spans x -2 to 2 and y -2
// to 0, so it hangs below its position.
void Q7Bitmap3D_Anchor(float w, float h, int flags, float r[4]) {
    struct Anchor { int bit; float x0, x1, y0, y1; };  // factors of w and h
    static const Anchor kAnchors[] = {
        {0x4, 0, 1, -1, 0},      {0x8, -0.5f, 0.5f, -1, 0}, {0x10, -1, 0, -1, 0},
        {0x20, 0, 1, -0.5f, 0.5f}, {0x80, -1, 0, -0.5f, 0.5f}, {0x100, 0, 1, 0, 1},
        {0x200, -0.5f, 0.5f, 0, 1}, {0x400, -1, 0, 0, 1},
    };
    r[0] = -w / 2;
    r[1] = -h / 2;
    r[2] = w / 2;
    r[3] = h / 2;
    for (const Anchor& a : kAnchors) {
        if (!(flags & a.bit)) continue;
        r[0] = a.x0 * w;
        r[2] = a.x1 * w;
        r[1] = a.y0 * h;
        r[3] = a.y1 * h;
    }
}

CBitmap3D::CBitmap3D(float width, float height, Bitmap3DFrame* picture, int flags) {
    Init(width, height, flags);
    if (picture) LoadFrame(*picture, false);
    g_RenderList3D.Append(this);
}

CBitmap3D::CBitmap3D(float width, float height, Bitmap3DFrame* pictures, int flags, bool) {
    Init(width, height, flags);
    for (int i = 0; pictures && pictures[i].name && m_iNumFrames < kMaxFrames; ++i)
        LoadFrame(pictures[i], true);
    g_RenderList3D.Append(this);
}

CBitmap3D::~CBitmap3D() {
    delete[] m_pFrames;
    g_RenderList3D.Remove(this);
}

void CBitmap3D::Init(float width, float height, int flags) {
    m_fWidth = width;
    m_fHeight = height;
    m_iFlags = flags;
    m_pFrames = new CQ7Image[kMaxFrames];
    Q7Bitmap3D_Anchor(width, height, flags, m_fRect);
}

// The slot is counted even without a pack, so frame numbers keep matching the list. In a list,
// 0x100 sets both additive blending and the alpha test.
void CBitmap3D::LoadFrame(const Bitmap3DFrame& f, bool list) {
    CQ7Image& img = m_pFrames[m_iNumFrames++];
    if (f.pack) img.SetTexture(f.name, f.pack, 0);
    if (f.flags & 0x100) img.m_bAdditive = 1;
    if (f.flags & 0x1000) img.m_bMultiply = 1;
    if (list && (f.flags & 0x300)) img.m_bAlphaTest = 1;
}

CQ7Image* CBitmap3D::GetPicture(int i) const {
    return (i >= 0 && i < m_iNumFrames) ? &m_pFrames[i] : nullptr;
}

void CBitmap3D::SetPos(float x, float y, float z) {
    m_fPos[0] = x;
    m_fPos[1] = y;
    m_fPos[2] = z;
}

void CBitmap3D::SetAngles(float x, float y, float z) {
    m_fAngles[0] = x;
    m_fAngles[1] = y;
    m_fAngles[2] = z;
}

// Spreads one pass through the pictures over t steps: 8 pictures and t = 40 give a speed of 0.2.
void CBitmap3D::SetDuration(float t) {
    m_fSpeed = (t == 0.0f || m_iNumFrames == 0) ? 1.0f : static_cast<float>(m_iNumFrames) / t;
}

void CBitmap3D::SetFrame(float f) {
    if (f >= 0.0f && f < static_cast<float>(m_iNumFrames)) m_fFrame = f;
}

void CBitmap3D::MoveForward(float d) {
    m_fPos[0] += d * std::sin(m_fAngles[1]);
    m_fPos[2] -= d * std::cos(m_fAngles[1]);
}

void CBitmap3D::MoveForward3D(float d) {
    m_fPos[1] -= d * std::sin(m_fAngles[0]);
    // 1.57 is about a quarter turn, so cos(b) is about -sin(yaw) and sin(b) about cos(yaw); with
    // no pitch this moves as MoveForward does.
    const float a = -(d * std::cos(m_fAngles[0])), b = m_fAngles[1] + 1.57f;
    m_fPos[0] += a * std::cos(b);
    m_fPos[2] += a * std::sin(b);
}

// Frame += speed, wrapped into [0, frame count) both ways.
void CBitmap3D::Advance() {
    m_fFrame = Q7Math_Wrap(m_fFrame + m_fSpeed, static_cast<float>(m_iNumFrames));
}

void CBitmap3D::StepFrame() {
    if (g_bPausa || !m_bVisible || m_iNumFrames < 1) return;
    Advance();
}

void CBitmap3D::Update() {
    if (!m_bVisible) return;
    if (m_iFlags & kRotate) {
        CQ7Matrix rx, ry, rz;
        rx.SetRotationX(-m_fAngles[0]);
        ry.SetRotationY(-m_fAngles[1]);
        rz.SetRotationZ(m_fAngles[2]);
        Multiply(&m_mMatrix, rx, ry);
        m_mMatrix.PostMultiply(rz);
        m_mMatrix.SetTranslation(m_fPos[0], m_fPos[1], m_fPos[2]);
    }
    // The matrix is already rebuilt here, so moves and turns still show while the game is paused.
    if (g_bPausa || m_iNumFrames < 2) return;
    Advance();
}

void CBitmap3D::GetCorners(float out[4][3]) const {
    const float xs[4] = {m_fRect[0], m_fRect[0], m_fRect[2], m_fRect[2]};
    const float ys[4] = {m_fRect[1], m_fRect[3], m_fRect[3], m_fRect[1]};
    for (int i = 0; i < 4; ++i) {
        if (m_iFlags & kRotate) {
            Vec3 p(xs[i], ys[i], 0.0f);
            m_mMatrix.TransformProject(&p);
            out[i][0] = p.x;
            out[i][1] = p.y;
            out[i][2] = p.z;
        } else {
            // The upright rectangle takes its x extents along z, and m_fAngles has no effect on
            // it.
            out[i][0] = m_fPos[0];
            out[i][1] = m_fPos[1] + ys[i];
            out[i][2] = m_fPos[2] + xs[i];
        }
    }
}

void CBitmap3D::Render() {
    if (!m_bVisible) return;
    Q7GL_SetColor(0xFFFFFFFFu);
    Q7GL_SetDepthWrite(false);
    Q7GL_DisableLighting();
    Q7GL_EnableCulling(false);
    float c[4][3];
    GetCorners(c);
    const int frame = static_cast<int>(m_fFrame);
    const CQ7Image* img = GetPicture(frame);
    if (img && img->m_pTexture) {
        Q7GL_SetTextureMode(Q7_TEXTARGET_2D);
        img->Apply();  // depth writes as the picture's blend leaves them
        Q7GL_DisableLighting();
    } else {
        Q7GL_SetTextureMode(0);
    }
    // GetCorners goes up one side and down the other; this order makes u follow the width and v
    // the height, so A gets (0, 0) and C gets (1, 1).
    static const int kOrder[4] = {0, 3, 2, 1};  // A, D, C, B
    static const float kUV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        glTexCoord2f(kUV[i][0], kUV[i][1]);
        glVertex3fv(c[kOrder[i]]);
    }
    glEnd();
    Q7GL_EnableCulling(true);
    Q7GL_DisableBlend();
    Q7GL_SetDepthWrite(true);
}
