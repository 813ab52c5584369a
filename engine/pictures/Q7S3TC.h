#pragma once
// Software decoding of S3TC (DXT1, DXT3, DXT5) blocks into 32-bit pixels
// stored blue, green, red, alpha. Strides are in bytes between output rows.
#include <cstddef>
#include <cstdint>

// The four colours (B, G, R, A each) of a colour block. Endpoints expand
// without bit replication (full red and blue are 248, green 252). dxt1Mode
// gives the three-colour-plus-transparent palette when c0 <= c1.
void Q7Dds_DecodeDXT1Block(const uint8_t* block, uint8_t colours[4][4], bool dxt1Mode);
void Q7Dds_ExpandColourIndices(const uint8_t* block, const uint8_t colours[4][4], uint8_t* out, size_t stride);
// Set only the alpha bytes of the 16 pixels.
void Q7Dds_DecodeDXT3Alpha(const uint8_t* block, uint8_t* out, size_t stride);
void Q7Dds_DecodeDXT5Alpha(const uint8_t* block, uint8_t* out, size_t stride);
// The eight alpha values of a DXT5 alpha block.
void Q7Dds_DXT5Palette(uint8_t a0, uint8_t a1, uint8_t palette[8]);

// Block size in bytes of a format code: 8 for DXT1, 16 for DXT3/5, 0 otherwise.
size_t Q7Dds_BlockSize(int format);
// Bytes of the whole blocks of a w x h level.
uint64_t Q7Dds_WholeBlockBytes(int format, uint32_t width, uint32_t height);
// Decodes the whole 4 x 4 blocks of a w x h level into out (w x h x 4 bytes,
// pixels outside whole blocks untouched). False when size is short.
bool Q7Dds_DecodeBlocks(int format, const uint8_t* data, size_t size, uint32_t width, uint32_t height,
                        uint8_t* out);
// Format code from the 32-byte pixel-format record: no code 1, "DXT1" 33776,
// "DXT3" 33778, "DXT5" 33779, anything else 33781.
int Q7Dds_GLFormat(const uint8_t* pixelFormat);
