/*
 * Checks a bump allocator that hands out 32-byte aligned blocks from a fixed buffer and starts
 * again at the front when the end comes near. Requests too large for the buffer go to the heap,
 * and a live scope object keeps the offset from starting over. SetOffset places the offset by hand
 * to reach the edges.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/math/Q7Scratch.h"

namespace {

uint8_t* AlignedStart(const CQ7Scratch& a) {
    uintptr_t v = reinterpret_cast<uintptr_t>(a.Start());
    return reinterpret_cast<uint8_t*>((v + 31) & ~uintptr_t(31));
}

TEST(ScratchTest, BumpsInAlignedSteps) {
    CQ7Scratch arena;
    uint8_t* p = static_cast<uint8_t*>(arena.Alloc(100));
    EXPECT_EQ(p, AlignedStart(arena));
    // 100 bytes round up to 4 x 32 = 128, so the next block starts there.
    EXPECT_EQ(static_cast<uint8_t*>(arena.Alloc(1)), p + 128);
}

TEST(ScratchTest, WrapsNearTheEndOnly) {
    CQ7Scratch arena;
    // 100 bytes would fit in these 200, so the wrap shows that Alloc keeps a reserve at the end.
    arena.SetOffset(arena.Size() - 200);
    EXPECT_EQ(arena.Alloc(100), AlignedStart(arena));
    arena.SetOffset(arena.Size() - 300);
    uint8_t* p = static_cast<uint8_t*>(arena.Alloc(100));
    EXPECT_GE(p, arena.Start() + arena.Size() - 300);
    EXPECT_LE(p + 100, arena.Start() + arena.Size());
}

TEST(ScratchTest, OversizeRequestsComeFromTheHeap) {
    CQ7Scratch arena(4096);
    for (size_t n : {size_t(4096 - 128), size_t(4096), size_t(1) << 20}) {
        uint8_t* p = static_cast<uint8_t*>(arena.Alloc(n));
        ASSERT_NE(p, nullptr);
        bool inside = p >= arena.Start() && p < arena.Start() + arena.Size();
        EXPECT_FALSE(inside) << n;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 32, 0u);
        std::memset(p, 0xAB, n);  // the whole block is writable (ASan checks)
    }
    EXPECT_EQ(arena.Current(), arena.Start());
    // Adding 31 to round SIZE_MAX up would overflow to 30, which masks down to 0.
    EXPECT_EQ(arena.Alloc(SIZE_MAX), nullptr);  // not a small block for a huge size
    EXPECT_EQ(arena.Alloc(SIZE_MAX - 40), nullptr);
}

TEST(ScratchTest, ScopeNeverWrapsOntoLiveBlocks) {
    CQ7Scratch arena(4096);
    CQ7ScratchScope scope(arena);
    uint8_t* a = static_cast<uint8_t*>(arena.Alloc(3000));
    std::memset(a, 1, 3000);
    uint8_t* b = static_cast<uint8_t*>(arena.Alloc(1000));  // would wrap onto a
    ASSERT_NE(b, nullptr);
    std::memset(b, 2, 1000);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a[2999], 1);
}

}  // namespace
