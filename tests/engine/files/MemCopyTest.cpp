/*
 * Checks Q7_MemCopyMMX at zero, one, both sides of 64 bytes, and 8193 = 128 x 64 + 1, which leaves
 * an odd tail.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/files/Q7MemCopy.h"

TEST(MemCopyTest, CopiesEveryByteOfEverySize) {
    for (size_t count : {size_t(0), size_t(1), size_t(63), size_t(64), size_t(65), size_t(8193)}) {
        // One spare byte set to 0xEE reveals a write past the end.
        std::vector<uint8_t> source(count + 1), destination(count + 1, 0xEE);
        for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 7 + 1);
        Q7_MemCopyMMX(destination.data(), source.data(), count);
        EXPECT_TRUE(std::equal(source.begin(), source.begin() + count, destination.begin()))
            << count;
        EXPECT_EQ(destination[count], 0xEE) << "wrote past " << count;
    }
}
