#pragma once
// The frame every reader fuzz target shares. A target defines Seeds (valid
// inputs made with the fixture writers) and Run (one input through its
// reader); this frame supplies libFuzzer's entry points:
//   <target> -write_seeds=<folder>   writes the seeds there and ends;
//   otherwise each input runs in a private scratch folder that is also the
//   current folder, so readers of named files read what Run wrote there.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace q7fuzz {

using Bytes = std::vector<uint8_t>;

struct Seed {
    std::string name;
    Bytes bytes;
};

// Defined by each target.
void Seeds(std::vector<Seed>* seeds);
void Run(const uint8_t* data, size_t size);

// Writes `size` bytes to `name` in the scratch folder.
void WriteFile(const std::string& name, const uint8_t* data, size_t size);

// Consumes the input front to back: small numbers for choices, then pieces.
class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    uint16_t U16() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
    // The next `count` bytes (fewer at the end).
    Bytes Take(size_t count);
    // A piece of the length its 16-bit prefix gives.
    Bytes Piece() { return Take(U16()); }
    Bytes Rest() { return Take(m_size - m_pos); }
    bool Empty() const { return m_pos >= m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Prefixes `piece` with its 16-bit length (for seeds read back with Piece).
void AppendPiece(Bytes* out, const Bytes& piece);

}  // namespace q7fuzz
