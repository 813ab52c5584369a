/*
 * Tests the buffers' memory side, which needs no GL context: who owns the bytes, how blocks are
 * reused, and which kinds and formats are known. Data is copied into storage apart from the
 * scratch arena, so later arena use must not change it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/app/Q7Config.h"
#include "engine/app/Q7Globals.h"
#include "engine/gl/Q7VertexBuffer.h"

namespace {

// Without a context buffer objects are never in use.
TEST(VertexBufferTest, MemoryBuffersOwnTheirBytesAcrossArenaWraps) {
    g_Config.UseARBVBO = 1;  // the extension is absent: memory all the same
    CQ7VertexBuffer vb;
    vb.Create(Q7VB_OBJECT, 1, Q7VF_POS_NORMAL_TEX);
    EXPECT_EQ(vb.Kind(), Q7VB_MEMORY);
    uint8_t bytes[80];
    for (int i = 0; i < 80; ++i) bytes[i] = static_cast<uint8_t>(i);
    vb.SetData(sizeof bytes, bytes);
    const void* before = vb.Data();
    // Churn the arena through several wraps.
    for (int i = 0; i < 40; ++i) std::memset(g_Scratch.Alloc(1 << 20), 0xEE, 1 << 20);
    ASSERT_NE(vb.Data(), nullptr);
    EXPECT_EQ(std::memcmp(vb.Data(), bytes, sizeof bytes), 0);
    // Half of the 80 bytes fits the existing block, so the address must not change.
    vb.SetData(40, bytes);  // a smaller refill reuses the block
    EXPECT_EQ(vb.Data(), before);
    vb.Release();
    EXPECT_EQ(vb.Data(), nullptr);
    EXPECT_EQ(vb.Format(), Q7VF_NONE);
    // The configuration is global, so it is put back for later tests.
    g_Config.UseARBVBO = 0;
}

TEST(VertexBufferTest, KindsAndFormats) {
    CQ7VertexBuffer aligned;
    aligned.Create(Q7VB_ALIGNED, 0, 6);
    EXPECT_NE(aligned.MapBuffer(24), nullptr);
    aligned.UnmapBuffer();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned.Data()) % 32, 0u);
    CQ7VertexBuffer unknown;
    unknown.Create(7, 0, 0);
    // A kind the buffer does not know gets no storage, so mapping it returns null.
    EXPECT_EQ(unknown.MapBuffer(8), nullptr);
    CQ7IndexBuffer ib;
    ib.Create(Q7IB_OBJECT, 0, 2);
    EXPECT_EQ(ib.Kind(), Q7IB_MEMORY);
    EXPECT_NE(ib.MapBuffer(12), nullptr);
    ib.UnmapBuffer();
    // Mapping 12 bytes gives room to write but does not count as setting data, so the size stays
    // 0.
    EXPECT_EQ(ib.Size(), 0);
    // Format 13 is not a known one and must give a stride of 0.
    struct { int format, stride; } strides[] = {{0, 40}, {1, 48}, {5, 44}, {9, 16}, {12, 72}, {13, 0}};
    for (auto s : strides) EXPECT_EQ(Q7VB_Stride(s.format), s.stride) << s.format;
}

}  // namespace
