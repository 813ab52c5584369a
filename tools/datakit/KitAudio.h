#pragma once
// Sound synthesis for the kit: short effects as 16-bit WAV and small looping
// pieces of music as Ogg Vorbis, from a few plain instruments. Everything is
// computed from fixed seeds, so the same call gives the same bytes.
#include <cstdint>
#include <vector>

#include "tools/datakit/Kit.h"

namespace datakit {

constexpr uint32_t kEffectRate = 22050;
constexpr uint32_t kMusicRate = 22050;

// A mono buffer of float samples at a fixed rate.
struct Wave {
    uint32_t rate = kEffectRate;
    std::vector<float> s;
    void Resize(double seconds) { s.assign(static_cast<size_t>(seconds * rate), 0.0f); }
    // Adds `other` starting at `at` seconds, scaled by gain.
    void Mix(const Wave& other, double at, float gain = 1.0f);
};

enum class Voice { kSine, kSquare, kSaw, kTriangle, kNoise, kBell, kPluck };

// One note: frequency in Hz, length in seconds, an attack/decay envelope.
Wave Note(Voice voice, double hz, double seconds, float gain = 0.5f, uint32_t seed = 1);
// A pitch sweep from hz0 to hz1 (whistles, swooshes, kicks).
Wave Sweep(Voice voice, double hz0, double hz1, double seconds, float gain = 0.5f, uint32_t seed = 1);
// Frequency of a MIDI note number (69 = A 440 Hz).
double Midi(int note);

// 16-bit mono PCM WAV of the wave (clipped to -1..1).
Bytes WavBytes(const Wave& w);

// A piece of music: `bars` bars of 4 beats at `bpm`, a chord progression
// (MIDI roots, one per bar, minor when negative offset is wanted by the
// caller through `minor`), bass, pad, lead melody and drums, mixed to
// stereo. The last bar leads back into the first so the piece loops.
struct Piece {
    int bpm = 112;
    std::vector<int> roots;       // one MIDI root per bar
    std::vector<bool> minor;      // per bar; empty means all major
    std::vector<int> melody;      // scale degrees per eighth note, -1 = rest
    Voice lead = Voice::kSquare;
    bool drums = true;
    uint32_t seed = 7;
};
// Interleaved stereo samples at kMusicRate.
std::vector<float> RenderPiece(const Piece& piece);
Bytes OggBytes(const std::vector<float>& stereo, float quality = 0.0f);

}  // namespace datakit
