/*
 * Draws a red rectangle through vertex and index buffers in a real GL context and reads the pixels
 * back. FillLeftHalf creates and fills both buffers, and DrawRed sets plain colour state, binds
 * the arrays and draws. The same picture must come out of client memory and of buffer objects, and
 * also after the vertices are rewritten through a mapping. The last test looks at the client array
 * state itself.
 */
#include "engine/gl/Q7GLExt.h"

#include "GLFixture.h"
#include "engine/app/Q7Config.h"
#include "engine/gl/Q7GLState.h"
#include "engine/scene/Q7O3D.h"
#include "engine/gl/Q7VertexBuffer.h"

namespace {

// Two triangles covering the left half of the screen, at depth 0.
void FillLeftHalf(CQ7VertexBuffer* vb, CQ7IndexBuffer* ib, int dynamic) {
    const Q7Vertex v[4] = {{-1, -1, 0, 0, 0, 0, 1, 0, 0, 0}, {0, -1, 0, 0, 0, 0, 1, 0, 1, 0},
                           {0, 1, 0, 0, 0, 0, 1, 0, 1, 1}, {-1, 1, 0, 0, 0, 0, 1, 0, 0, 1}};
    const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
    vb->Create(Q7VB_OBJECT, dynamic, Q7VF_POS_NORMAL_TEX);
    vb->SetData(sizeof v, v);
    ib->Create(Q7IB_OBJECT, 0, 2);
    ib->SetData(sizeof idx, idx);
    // SetData receives only a size in bytes, 12 here, so the number of indices to draw is set
    // separately.
    ib->count = 6;
}

void DrawRed(const CQ7VertexBuffer& vb, const CQ7IndexBuffer& ib) {
    // Lighting and texturing are turned off so that the pixel colour depends on nothing but the
    // colour set here.
    Q7GL_DisableLighting();
    Q7GL_SetTextureMode(0);
    // Red is the lowest byte of this value and alpha the highest, while Pixel returns red in the
    // high byte, as 0xFF0000.
    Q7GL_SetColor(0xFF0000FFu);  // red, opaque
    vb.SetClientArrays();
    ib.Draw();
}

class VertexBufferGLTest : public GL3DTest {};

TEST_F(VertexBufferGLTest, MemoryAndBufferObjectsDrawTheSamePixels) {
    std::vector<uint8_t> frames[2];
    for (int vbo = 0; vbo < 2; ++vbo) {
        UseBufferObjects(vbo == 1);
        for (int dynamic = 0; dynamic < 2; ++dynamic) {
            CQ7VertexBuffer vb;
            CQ7IndexBuffer ib;
            FillLeftHalf(&vb, &ib, dynamic);
            // Compared with the setting as it now stands, not with the request, because a driver
            // without buffer objects leaves it at 0 and memory is used instead.
            EXPECT_EQ(vb.IsObject(), g_Config.UseARBVBO != 0);
            EXPECT_EQ(vb.Data() == nullptr, g_Config.UseARBVBO != 0);
            BeginFrame();
            DrawRed(vb, ib);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            EXPECT_EQ(Pixel(10, 20), 0xFF0000u);
            EXPECT_EQ(Pixel(50, 20), 0x000000u);
            // The second pass overwrites the first, so the final comparison uses the dynamic
            // buffer's frame of each kind.
            frames[vbo] = ReadAll();
        }
    }
    EXPECT_EQ(frames[0], frames[1]);
}

TEST_F(VertexBufferGLTest, MappedDynamicBufferObject) {
    UseBufferObjects(true);
    if (!g_Config.UseARBVBO) GTEST_SKIP() << "no buffer objects";
    CQ7VertexBuffer vb;
    CQ7IndexBuffer ib;
    FillLeftHalf(&vb, &ib, 1);
    Q7Vertex* v = static_cast<Q7Vertex*>(vb.MapBuffer(4 * sizeof(Q7Vertex)));
    ASSERT_NE(v, nullptr);
    const float xs[4] = {0, 1, 1, 0};  // the right half this time
    const float ys[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) v[i] = {xs[i], ys[i], 0, 0, 0, 0, 1, 0, 0, 0};
    // GL does not allow drawing from a buffer that is still mapped, so this must come before
    // DrawRed.
    vb.UnmapBuffer();
    BeginFrame();
    DrawRed(vb, ib);
    EXPECT_EQ(Pixel(10, 20), 0x000000u);
    EXPECT_EQ(Pixel(50, 20), 0xFF0000u);
}

TEST_F(VertexBufferGLTest, FormatZeroSetsExactlyItsArrays) {
    UseBufferObjects(false);
    CQ7VertexBuffer vb;
    vb.Create(Q7VB_OBJECT, 0, Q7VF_POS_NORMAL_TEX);
    EXPECT_EQ(vb.Kind(), Q7VB_MEMORY);
    // Turns on two arrays that the format lacks, to show that SetClientArrays switches off
    // leftovers as well as enabling its own.
    Q7GL_EnableColorArray();
    Q7GL_EnableTexCoordArray(1);
    const Q7Vertex v = {};
    vb.SetData(sizeof v, &v);
    vb.SetClientArrays();
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    // Texture coordinate arrays are kept per client texture unit, so the unit has to be selected
    // before each query.
    glClientActiveTextureARB(GL_TEXTURE0_ARB);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    glClientActiveTextureARB(GL_TEXTURE1_ARB);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    glClientActiveTextureARB(GL_TEXTURE0_ARB);
    // The direct GL calls above bypass the engine's cached state, so the cache is set by hand to
    // the unit now active.
    g_GLState.clientActiveTexture = 0;
    void* p = nullptr;
    glGetPointerv(GL_NORMAL_ARRAY_POINTER, &p);
    // The normal follows four floats in the vertex, 4 x 4 = 16 bytes.
    EXPECT_EQ(p, static_cast<const uint8_t*>(vb.Data()) + 16);
}

}  // namespace
