// The MSZIP, LZX and Quantum decoders at their edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>

#include "cabplugin/cab/HuffTable.h"
#include "cabplugin/cab/Lzx.h"
#include "cabplugin/cab/Mszip.h"
#include "cabplugin/cab/Quantum.h"
#include "cabplugin/cab/QuantumWindow.h"
#include "tests/cab/MemoryCabIo.h"
#include "tests/cab/SampleList.h"
#include "tests/support/TestSupport.h"
#include "tools/fixtures/CabWriter.h"
#include "tools/fixtures/LzxWriter.h"
#include "tools/fixtures/QuantumWriter.h"

namespace {

void* Alloc(uint32_t size) { return malloc(size); }
void Free(void* p) { free(p); }

// Deflate bits, least significant first; Huffman codes go in most significant first.
class DeflateBits {
public:
    // The block signature is put in directly and not counted in m_used. The deflate bits therefore
    // start on a fresh byte.
    DeflateBits() : m_bytes{uint8_t('C'), uint8_t('K')} {}
    void Bits(uint32_t v, unsigned n) {
        for (unsigned i = 0; i < n; i++) Bit((v >> i) & 1);
    }
    void Code(uint32_t code, unsigned n) {
        for (unsigned i = n; i-- > 0;) Bit((code >> i) & 1);
    }
    std::vector<uint8_t> Bytes() const { return m_bytes; }

private:
    // A new zero byte is added whenever the bit count is a multiple of 8, and bits fill it from
    // the bottom. Bits(1, 1) followed by Bits(1, 2) gives 0b011 = 3.
    void Bit(unsigned b) {
        if (m_used % 8 == 0) m_bytes.push_back(0);
        m_bytes.back() |= uint8_t(b << (m_used % 8));
        m_used++;
    }
    std::vector<uint8_t> m_bytes;
    unsigned m_used = 0;
};

// One handle serves all the Run calls of a test, so the history of one block is there for the
// next.
struct MszipFixture : ::testing::Test {
    void SetUp() override {
        uint32_t size = 0, allowance = 0;
        ASSERT_EQ(kCodecOk, Mszip_Create(&size, Alloc, Free, &allowance, &handle));
        EXPECT_EQ(0x8000u, size);
        // The largest accepted input is a full block plus 12 bytes, and the prefix test below
        // tries one byte more.
        EXPECT_EQ(0x8000u + 12, allowance);
    }
    void TearDown() override { EXPECT_EQ(kCodecOk, Mszip_Destroy(handle)); }
    // The count goes in as the room in the output and comes back as the number of bytes produced.
    int Run(const std::vector<uint8_t>& in, uint32_t* count) {
        *count = 0x8000;
        return Mszip_Decompress(handle, in.data(), uint32_t(in.size()), out.data(), count);
    }
    MszipHandle* handle = nullptr;
    std::vector<uint8_t> out = std::vector<uint8_t>(0x8000);
};

// i * 31 alone repeats every 256 bytes. The i >> 9 term shifts the pattern every 512 bytes, so a
// copy from a wrong distance is likely to show.
std::vector<uint8_t> Counting(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; i++) v[i] = uint8_t(i * 31 + (i >> 9));
    return v;
}

TEST_F(MszipFixture, StoredBlocksAndPrefix) {
    auto data = Counting(0x8000);
    // After the signature, 1 marks a final stored block. Its length 0x8000 and the complement
    // 0x7FFF follow, low byte first.
    std::vector<uint8_t> stored = {'C', 'K', 1, 0x00, 0x80, 0xFF, 0x7F};
    stored.insert(stored.end(), data.begin(), data.end());
    uint32_t count;
    ASSERT_EQ(kCodecOk, Run(stored, &count));
    EXPECT_EQ(0x8000u, count);
    EXPECT_EQ(data, out);

    // A stored block of length zero is valid and reports no output.
    EXPECT_EQ(kCodecOk, Run({'C', 'K', 1, 0, 0, 0xFF, 0xFF}, &count));
    EXPECT_EQ(0u, count);
    EXPECT_EQ(kCodecDataError, Run({'C', 'X', 1, 0, 0, 0xFF, 0xFF}, &count));
    // 5 and 0xFFFA are proper complements, so the header passes and only the missing three bytes
    // cause the error.
    EXPECT_EQ(kCodecDataError, Run({'C', 'K', 1, 5, 0, 0xFA, 0xFF, 1, 2}, &count)); // length beyond the input
    // These zeros have no signature either, yet the result is kCodecTooLarge, so the size has to
    // be checked before the contents.
    EXPECT_EQ(kCodecTooLarge, Run(std::vector<uint8_t>(0x8000 + 13, 0), &count));
}

// The second block holds nothing but a match at the largest deflate distance. It can only decode
// if the handle kept all 32768 bytes of the first block.
TEST_F(MszipFixture, MatchReachesIntoThePreviousBlock) {
    auto first = fixtures::MszipBlocks(Counting(0x8000));
    ASSERT_EQ(1u, first.size());
    uint32_t count;
    ASSERT_EQ(kCodecOk, Run(first[0].data, &count));
    ASSERT_EQ(0x8000u, count);
    DeflateBits b;
    b.Bits(1, 1);
    b.Bits(1, 2);        // fixed codes
    // In the fixed code the 7-bit values start at symbol 256, the end of block, so code 1 is
    // symbol 257, the shortest match.
    b.Code(1, 7);        // length 3
    b.Code(29, 5);       // distance base 24577
    b.Bits(8191, 13);    // + 8191 = 32768
    b.Code(0, 7);        // end of block
    ASSERT_EQ(kCodecOk, Run(b.Bytes(), &count));
    ASSERT_EQ(3u, count);
    // From position 0 of the second block, 32768 back is the first byte of the first block, so the
    // output is 0, 31, 62.
    auto expected = Counting(3);
    EXPECT_EQ(expected, std::vector<uint8_t>(out.begin(), out.begin() + 3));
}

TEST_F(MszipFixture, BadDeflateData) {
    DeflateBits tooMany;
    tooMany.Bits(1, 1);
    tooMany.Bits(2, 2);
    // The field counts from 257, so 30 gives 287, one more than the 286 that deflate allows.
    tooMany.Bits(30, 5); // 287 literal/length codes
    tooMany.Bits(0, 5);
    tooMany.Bits(0, 4);
    DeflateBits reserved;
    reserved.Bits(1, 1);
    // Block type 3 has no meaning in deflate and must be refused from the header alone.
    reserved.Bits(3, 2);
    auto blocks = fixtures::MszipBlocks(Counting(20000));
    auto cut = blocks[0].data;
    // Half of a well-formed block ends in the middle of its data, so the decoder has to notice
    // that the input ran out.
    cut.resize(cut.size() / 2);
    uint32_t count;
    EXPECT_EQ(kCodecDataError, Run(tooMany.Bytes(), &count));
    EXPECT_EQ(kCodecDataError, Run(reserved.Bytes(), &count));
    EXPECT_EQ(kCodecDataError, Run(cut, &count));
    EXPECT_EQ(kCodecDataError, Run({'C', 'K'}, &count));
}

// A complete set of `used` code lengths of at most 16 bits (an even split
// of codes, split further at random) spread over `count` symbols.
std::vector<uint8_t> RandomCompleteLengths(unsigned count, unsigned used, std::mt19937& random) {
    // Two codes of length 1 fill the code space. Each step replaces a code of length n by two of
    // length n + 1, which keeps it exactly full: 1, 1 becomes 2, 1, 2. `used` must be at least 2
    // and at most `count`.
    std::vector<uint8_t> codes = {1, 1};
    while (codes.size() < used) {
        size_t i = random() % codes.size();
        // A 16-bit code cannot be split without passing the length limit, so another one is drawn.
        if (codes[i] == 16) continue;
        codes[i]++;
        codes.push_back(codes[i]);
    }
    std::vector<uint8_t> lengths(count, 0);
    std::copy(codes.begin(), codes.end(), lengths.begin());
    // Shuffling mixes unused symbols among the used ones, so the builder has to skip zero lengths
    // anywhere in the list.
    std::shuffle(lengths.begin(), lengths.end(), random);
    return lengths;
}

// Every canonical code, in the direct table and past it, looks up to its
// symbol and length; sets that are not complete are refused and no codes at
// all make an empty table.
TEST(HuffTable, CanonicalCodesLookUp) {
    // `bits` is the index width of the direct table. Codes longer than that are resolved through
    // the children array.
    struct Case {
        unsigned count, used, bits;
    } cases[] = {{8, 8, 7}, {20, 20, 8}, {20, 7, 8}, {249, 249, 10}, {249, 40, 10}, {656, 656, 12}, {656, 300, 12}};
    std::mt19937 random(7);
    for (const Case& k : cases) {
        for (int round = 0; round < 20; round++) {
            SCOPED_TRACE(testing::Message() << k.count << " symbols, " << k.used << " used, " << k.bits << " bits");
            std::vector<uint8_t> lengths = RandomCompleteLengths(k.count, k.used, random);
            std::vector<uint16_t> table(1u << k.bits);
            std::vector<int16_t> children(2 * k.count);
            ASSERT_TRUE(Huff_BuildPacked(lengths.data(), k.count, k.bits, table.data(), children.data()));
            uint32_t code = 0;
            // Canonical codes are handed out by length, then by symbol: the code goes up by one
            // after each symbol and doubles with each longer length. Lengths 1, 2, 3, 3 give 0,
            // 10, 110, 111.
            for (unsigned len = 1; len <= 16; len++, code <<= 1) {
                for (unsigned symbol = 0; symbol < k.count; symbol++) {
                    if (lengths[symbol] != len) continue;
                    // The bits after the code are ones: they must not count.
                    uint64_t aligned = (uint64_t(code) << (64 - len)) | (~uint64_t(0) >> len);
                    unsigned got = 0;
                    ASSERT_EQ(int(symbol), Huff_Lookup(table.data(), children.data(), k.bits, aligned, &got));
                    ASSERT_EQ(len, got);
                    code++;
                }
            }
        }
    }
    uint16_t table[256];
    int16_t children[40];
    const uint8_t none[20] = {};
    unsigned got = 0;
    // Having no codes is accepted, unlike an incomplete set, but then no bit pattern may find a
    // symbol.
    EXPECT_TRUE(Huff_BuildPacked(none, 20, 8, table, children));
    for (uint64_t code : {uint64_t(0), ~uint64_t(0), uint64_t(0x5A) << 56})
        EXPECT_EQ(-1, Huff_Lookup(table, children, 8, code, &got));
    // These lengths fill the code space exactly: 1/2 + 1/4 + 1/8 + 1/8 = 1. The other sixteen
    // symbols are unused.
    uint8_t lengths[20] = {1, 2, 3, 3};
    EXPECT_TRUE(Huff_BuildPacked(lengths, 20, 8, table, children));
    // In place of the last 3, a 4 brings the sum to 15/16 and a 2 brings it to 9/8, while 17 is
    // over the 16-bit limit.
    for (uint8_t refused : {4, 2, 17}) { // not complete, over-full, too long
        lengths[3] = refused;
        EXPECT_FALSE(Huff_BuildPacked(lengths, 20, 8, table, children));
        // The table still held the good codes built before the loop, so a refused build must also
        // clear it, or the zero pattern would find symbol 0.
        for (uint64_t code : {uint64_t(0), ~uint64_t(0)}) EXPECT_EQ(-1, Huff_Lookup(table, children, 8, code, &got));
    }
}

// The handle stays null until a test calls Create, and TearDown destroys it only if it was made.
struct LzxFixture : ::testing::Test {
    void Create(unsigned bits) {
        uint32_t size = 0, allowance = 0;
        LzxParams p{1u << bits, 0};
        ASSERT_EQ(kCodecOk, Lzx_Create(&size, &p, Alloc, Free, &allowance, &handle, nullptr, nullptr, nullptr,
                                       nullptr, nullptr));
    }
    void TearDown() override {
        if (handle) {
            EXPECT_EQ(kCodecOk, Lzx_Destroy(handle));
        }
    }
    // The output is cut to the count the decoder reports, so a failed call that produces nothing
    // leaves `out` empty.
    int Run(const std::vector<uint8_t>& in, std::vector<uint8_t>* out, uint32_t wanted) {
        out->assign(wanted, 0);
        uint32_t count = wanted;
        int r = Lzx_Decompress(handle, in.data(), uint32_t(in.size()), out->data(), &count);
        out->resize(count);
        return r;
    }
    LzxHandle* handle = nullptr;
};

TEST_F(LzxFixture, WindowSizes) {
    // In turn: one bit too small, one bit too large, not a power of two, and zero. The null handle
    // pointer shows that the parameters are checked even when no decoder is asked for.
    for (uint32_t window : {1u << 14, 1u << 22, 3u << 15, 0u}) {
        uint32_t size = 0, allowance = 0;
        LzxParams p{window, 0};
        EXPECT_EQ(kCodecBadParameters,
                  Lzx_Create(&size, &p, Alloc, Free, &allowance, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    }
    Create(21);
}

TEST_F(LzxFixture, UncompressedAndVerbatimFramesRoundTrip) {
    // Past the first 64 KiB the window buffer grows (17, 21); the 128 KiB
    // window then wraps, and matches reach back across both.
    std::vector<uint8_t> data = Counting(200000);
    for (size_t i = 0; i < data.size(); i += 300) memcpy(&data[i], "repeated phrase ", 16);
    // This repeat lies 120000 bytes back, just inside the 131072-byte window of 17 bits. The next
    // one lies 70000 back.
    memcpy(&data[140000], &data[20000], 3000);
    memcpy(&data[190000], &data[120000], 3000);
    for (unsigned bits : {15u, 17u, 21u}) {
        for (auto kind : {fixtures::LzxKind::kUncompressed, fixtures::LzxKind::kVerbatim, fixtures::LzxKind::kAligned}) {
            SCOPED_TRACE(bits);
            if (handle) Lzx_Destroy(handle);
            // Clearing the handle keeps TearDown from destroying it a second time if the following
            // Create fails.
            handle = nullptr;
            Create(bits);
            std::vector<uint8_t> all, frame;
            for (const fixtures::CabBlock& b : fixtures::LzxBlocks(data, bits, kind)) {
                ASSERT_EQ(kCodecOk, Run(b.data, &frame, b.uncompressed));
                all.insert(all.end(), frame.begin(), frame.end());
            }
            EXPECT_EQ(data, all);
        }
    }
}

TEST_F(LzxFixture, MatchPastTheFrameFails) {
    Create(15);
    // 32766 literals and a match of 3 make 32769 bytes, one more than the 0x8000 the decoder is
    // asked for.
    std::vector<fixtures::LzxItem> items(0x8000 - 2, fixtures::LzxItem{'a', 0, 0});
    items.push_back(fixtures::LzxItem{0, 3, 1});
    std::vector<uint8_t> out;
    EXPECT_EQ(kCodecDataError, Run(fixtures::LzxVerbatimFrame(items, 0x8001, 15), &out, 0x8000));
    EXPECT_TRUE(out.empty());
}

// A match reaching before the folder's start reads zeros there, also after
// a reset of a window that held other bytes.
TEST_F(LzxFixture, MatchBeforeTheStartReadsZeros) {
    Create(15);
    // Items are literal, length and offset. After 'a' the match starts at position 1 - 3 = -2, so
    // it copies two zeros, the 'a', and then the two zeros it has just written.
    const std::vector<fixtures::LzxItem> items = {{'a', 0, 0}, {0, 5, 3}};
    const std::vector<uint8_t> expected = {'a', 0, 0, 'a', 0, 0};
    std::vector<uint8_t> out;
    ASSERT_EQ(kCodecOk, Run(fixtures::LzxVerbatimFrame(items, 6, 15), &out, 6));
    EXPECT_EQ(expected, out);
    // Filling the whole window with 'x' makes leftovers visible: without clearing on reset, the
    // match would copy 'x' where zeros are expected.
    std::vector<uint8_t> xs(0x8000, 'x');
    ASSERT_EQ(kCodecOk, Lzx_Reset(handle));
    ASSERT_EQ(kCodecOk, Run(fixtures::LzxBlocks(xs, 15, fixtures::LzxKind::kVerbatim)[0].data, &out, 0x8000));
    ASSERT_EQ(xs, out);
    ASSERT_EQ(kCodecOk, Lzx_Reset(handle));
    ASSERT_EQ(kCodecOk, Run(fixtures::LzxVerbatimFrame(items, 6, 15), &out, 6));
    EXPECT_EQ(expected, out);
}

// Matches leave the window ahead of them as it was: a match that reaches
// back almost the whole window, right after another match, reads the bytes
// of the previous pass there. Each frame is checked against a byte-by-byte
// copy of its items.
TEST_F(LzxFixture, MatchesKeepTheWindowAheadOfThem) {
    using Item = fixtures::LzxItem;
    const uint32_t window = 0x8000;
    std::vector<std::vector<Item>> frames(2);
    // The first frame fills the window exactly, so every slot holds a known byte of the previous
    // pass when the second frame starts.
    for (uint32_t i = 0; i < window; i++) frames[0].push_back(Item{uint8_t(i * 7 + (i >> 8)), 0, 0});
    for (uint32_t i = 0; i < 300; i++) frames[1].push_back(Item{uint8_t(i * 13 + 5), 0, 0});
    // Lengths and distances around the eight- and sixteen-byte copies and
    // the window's end.
    const Item matches[] = {{0, 3, 100},         {0, 3, window - 3}, {0, 9, 8},          {0, 4, window - 4},
                            {0, 17, 20},         {0, 5, window - 5}, {0, 257, 1000},     {0, 8, window - 3},
                            {0, 2, 9},           {0, 3, window - 6}, {0, 12, 1},         {0, 3, window - 3},
                            {0, 33, 16},         {0, 16, 16},        {0, 7, 40},         {0, 15, 17},
                            {0, 17, 16},         {0, 8, 23},         {0, 40, window - 20}, {0, 16, 300}};
    uint32_t size = 300;
    for (const Item& m : matches) {
        frames[1].push_back(m);
        size += m.length;
    }
    // Literals fill the frame up to its last 20 bytes, which are left for the closing match.
    for (uint32_t i = size; i < window - 20; i++) frames[1].push_back(Item{uint8_t(i), 0, 0});
    frames[1].push_back(Item{0, 20, 16}); // a last match that ends at the frame's end
    std::vector<uint8_t> expected;
    for (const auto& items : frames)
        for (const Item& it : items) {
            if (!it.length) expected.push_back(it.literal);
            // Copying one byte at a time lets a match read its own output, so length 12 at
            // distance 1 repeats one byte twelve times.
            for (uint32_t i = 0; i < it.length; i++) expected.push_back(expected[expected.size() - it.offset]);
        }
    ASSERT_EQ(2u * window, expected.size());
    Create(15);
    std::vector<uint8_t> all, out;
    for (const fixtures::CabBlock& b : fixtures::LzxVerbatimFrames(frames, 15)) {
        ASSERT_EQ(kCodecOk, Run(b.data, &out, b.uncompressed));
        all.insert(all.end(), out.begin(), out.end());
    }
    ASSERT_EQ(expected.size(), all.size());
    // Comparing byte by byte names the first wrong position instead of printing two 64 KiB
    // buffers.
    for (size_t i = 0; i < all.size(); i++) ASSERT_EQ(expected[i], all[i]) << "at " << i;
}

TEST_F(LzxFixture, E8Translation) {
    Create(15);
    std::vector<uint8_t> data(200, 0);
    auto put = [&](size_t at, int32_t v) {
        data[at] = 0xE8;
        memcpy(&data[at + 1], &v, 4);
    };
    put(100, 5);
    put(120, -50);
    put(140, -150);
    put(160, 1000);
    put(194, 7); // the sixth-last byte
    // The last argument is the translation size, 1000. For a value v after an 0xE8 at position p,
    // v from 0 to 999 becomes v - p, v from -p to -1 becomes v + 1000, and others stay.
    auto blocks = fixtures::LzxBlocks(data, 15, fixtures::LzxKind::kUncompressed, 1000);
    std::vector<uint8_t> out;
    ASSERT_EQ(kCodecOk, Run(blocks[0].data, &out, 200));
    auto value = [&](size_t at) {
        int32_t v;
        memcpy(&v, &out[at + 1], 4);
        return v;
    };
    // 5 - 100 = -95 and -50 + 1000 = 950. -150 lies below -140, and 1000 is not below the
    // translation size, so both are kept.
    EXPECT_EQ(-95, value(100));
    EXPECT_EQ(950, value(120));
    EXPECT_EQ(-150, value(140));
    EXPECT_EQ(1000, value(160));
    // LZX leaves the last ten bytes of a frame untranslated, so the 0xE8 at 194 of 200 keeps its
    // 7.
    EXPECT_EQ(0xE8, out[194]);
    EXPECT_EQ(7, out[195]);
}

TEST_F(LzxFixture, TranslationStopsAfter32768Frames) {
    Create(21);
    const uint32_t frames = 32769, frameSize = 16;
    std::vector<uint8_t> data(frames * frameSize, 0);
    for (uint32_t f = 0; f < frames; f++) data[f * frameSize] = 0xE8; // value 0 follows
    // The whole data is one uncompressed block whose header comes only once, so the block has to
    // carry on across the 32769 calls. The translation size of 1 << 30 is far above every position
    // used.
    std::vector<uint8_t> stream = fixtures::LzxUncompressedBlock(data, 21, 1 << 30);
    // The first input is the block header plus one frame, and each later input is just the 16
    // bytes of its frame.
    size_t at = stream.size() - data.size() + frameSize;
    std::vector<uint8_t> out, input(stream.begin(), stream.begin() + long(at));
    for (uint32_t f = 0; f < frames; f++) {
        ASSERT_EQ(kCodecOk, Run(input, &out, frameSize)) << f;
        int32_t v;
        memcpy(&v, &out[1], 4);
        // A stored 0 at position p turns into -p, so frame 2 reads -32. Frame 32768 is the first
        // past the limit and keeps its 0.
        ASSERT_EQ(f < 32768 ? -int32_t(f * frameSize) : 0, v) << f;
        // After the last frame `at` equals the stream size, and the min keeps the end of the slice
        // from running past the stream.
        input.assign(stream.begin() + long(at), stream.begin() + long(std::min(stream.size(), at + frameSize)));
        at += frameSize;
    }
}

struct QuantumFixture : ::testing::Test {
    void Create(uint32_t bits) {
        uint32_t size = 0, allowance = 0;
        QuantumParams p{bits, 1};
        ASSERT_EQ(kCodecOk, Quantum_Create(&size, &p, Alloc, Free, &allowance, &handle, nullptr, nullptr, nullptr,
                                           nullptr, nullptr));
    }
    void TearDown() override {
        if (handle) {
            EXPECT_EQ(kCodecOk, Quantum_Destroy(handle));
        }
    }
    // The length is passed apart from the vector so that a test can announce fewer bytes than it
    // holds. The count comes back only in the local copy, so tests judge the status and `out`.
    int Run(const std::vector<uint8_t>& in, uint32_t length, uint32_t count) {
        out.assign(0x8000, 0);
        return Quantum_Decompress(handle, in.data(), length, out.data(), &count);
    }
    QuantumHandle* handle = nullptr;
    std::vector<uint8_t> out;
};

TEST_F(QuantumFixture, WindowBits) {
    for (uint32_t bits : {9u, 22u, 10u, 21u}) {
        uint32_t size = 0, allowance = 0;
        QuantumParams p{bits, 1};
        QuantumHandle* created = nullptr;
        // Both ends of the range from 10 to 21 are allowed, and the values just outside are
        // refused.
        int expected = bits == 9 || bits == 22 ? kCodecBadParameters : kCodecOk;
        // With no place for a handle the call only checks the parameters, and its verdict must
        // match that of the real creation after it.
        EXPECT_EQ(expected, Quantum_Create(&size, &p, Alloc, Free, &allowance, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr));
        EXPECT_EQ(expected, Quantum_Create(&size, &p, Alloc, Free, &allowance, &created, nullptr, nullptr, nullptr,
                                           nullptr, nullptr));
        if (created) {
            EXPECT_EQ(0x8000u + 10240, allowance);
            EXPECT_EQ(kCodecOk, Quantum_Destroy(created));
        }
    }
}

// The Quantum sample decodes the same with its window in a spill file.
TEST_F(QuantumFixture, SpillWindowDecodesLikeMemory) {
    VELMORA_NEED_SAMPLES("cab");
    std::vector<uint8_t> expected;
    for (bool spill : {false, true}) {
        memio::Reset();
        memio::AllowDisk(true);
        // Refusing the allocation of exactly this size forces the window into a scratch file,
        // which the ScratchFiles check confirms.
        if (spill) memio::FailSize(1u << 18); // the Quantum folder's window
        CabErrorRecord error;
        ASSERT_EQ(1, memio::Extract("mszip_lzx_qtm.cab", &error, SamplePath(""))) << error.code;
        EXPECT_EQ(spill ? 1u : 0u, memio::ScratchFiles());
        for (const memio::Extracted& e : memio::Outputs())
            if (e.name == "qtm.txt") {
                // The run in memory comes first and sets the reference that the spilled run is
                // compared with.
                if (expected.empty()) expected = e.bytes;
                EXPECT_EQ(expected, e.bytes);
            }
    }
    // This also catches the case where qtm.txt was never among the outputs, which the loop alone
    // would pass over.
    EXPECT_EQ(59u, expected.size());
}

// Text with repeats, longer than a 64 KiB window so that matches wrap.
std::vector<uint8_t> QuantumText(size_t size) {
    std::vector<uint8_t> v;
    // A fixed seed makes the text the same on every run. The word is picked from the upper bits
    // because the low bits of such a generator repeat quickly.
    uint32_t seed = 7;
    while (v.size() < size) {
        seed = seed * 1103515245u + 12345u;
        static const char* kWords[] = {"lane ", "hurdle ", "record ", "javelin ", "\n", "42 ", "\xE8\x01 "};
        const char* w = kWords[(seed >> 16) % 7];
        v.insert(v.end(), w, w + strlen(w));
        if (seed % 11 == 0) v.push_back(uint8_t(seed >> 24));
    }
    v.resize(size);
    return v;
}

// Decodes the frames of one folder through the reader, window in memory or spilled.
std::vector<uint8_t> QuantumThroughReader(const std::vector<fixtures::CabBlock>& blocks, uint32_t size,
                                          unsigned bits, bool spill) {
    fixtures::CabWriter w;
    // The low bits select Quantum and the window bits sit above them, so 16 gives 0x1002.
    w.AddRawFolder(uint16_t(2 | bits << 8), blocks);
    w.AddEntry({"q.bin", {}}, 0, size);
    memio::Reset();
    memio::AddFile("q.cab", w.Build());
    if (spill) {
        memio::FailSize(1u << bits);                       // the window
        memio::FailSizeAfter(sizeof(QuantumPage), 3);      // only three page records
    }
    CabErrorRecord error;
    EXPECT_EQ(1, memio::Extract("q.cab", &error)) << error.code;
    EXPECT_EQ(spill ? 1u : 0u, memio::ScratchFiles());
    return memio::Outputs().empty() ? std::vector<uint8_t>() : memio::Outputs()[0].bytes;
}

TEST_F(QuantumFixture, EncodedFoldersDecodeInMemoryAndSpilled) {
    // 200000 bytes are more than three times the 65536-byte window, so its slots are overwritten
    // repeatedly in both runs.
    auto data = QuantumText(200000);
    auto blocks = fixtures::QuantumBlocks(data, 16);
    EXPECT_EQ(data, QuantumThroughReader(blocks, uint32_t(data.size()), 16, false));
    EXPECT_EQ(data, QuantumThroughReader(blocks, uint32_t(data.size()), 16, true));
}

TEST_F(QuantumFixture, MatchLongerThanTheBlockFails) {
    Create(15);
    // One literal and a match of 259 at distance 1 make 260 times 'a'.
    std::vector<uint8_t> frame = fixtures::QuantumFrame({{'a', 0, 0}, {0, 259, 1}}, 15);
    uint32_t length = uint32_t(frame.size());
    EXPECT_EQ(kCodecOk, Run(frame, length, 260));
    EXPECT_EQ(std::vector<uint8_t>(260, 'a'), std::vector<uint8_t>(out.begin(), out.begin() + 260));
    // Decoding changes the state of the handle, so it is reset before the same frame is tried
    // again from the start.
    Quantum_Reset(handle);
    // With only 100 bytes wanted, the match would run 160 bytes past the block and has to be
    // refused.
    EXPECT_EQ(kCodecDataError, Run(frame, length, 100));
    Quantum_Reset(handle);
    EXPECT_EQ(kCodecDataError, Run(frame, 1, 260)); // the code needs bits after the block
}

TEST_F(QuantumFixture, DamagedInputFails) {
    Create(15);
    const std::vector<uint8_t> few = {0x12, 0x34};
    // Two bytes run out long before a full frame is decoded.
    EXPECT_EQ(kCodecDataError, Run(few, 2, 0x8000));
    // One byte over the 0x8000 block limit gives its own error, even after the failure before it.
    EXPECT_EQ(kCodecTooLarge, Run(few, 2, 0x8001));
    // A failed decode must not leave the handle beyond use: reset still succeeds.
    EXPECT_EQ(kCodecOk, Quantum_Reset(handle));
}

}  // namespace
