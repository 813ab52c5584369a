/*
 * Builds sound from arithmetic and encodes it as WAV or Ogg Vorbis bytes. Sweep is the one place
 * samples are made, as oscillator times envelope, and Note is a sweep whose two ends are equal.
 * RenderPiece walks the bars, lays pad, bass, lead and drum notes into a left and a right Wave
 * with Mix, then clamps and interleaves them for OggBytes. Mix adds sample to sample without
 * resampling, so the buffers it joins need the same rate. Noise state lives inside a single Sweep
 * call, so a sound depends on its arguments alone.
 */
#include "tools/datakit/KitAudio.h"

#include <algorithm>
#include <cmath>

#include "tools/fixtures/OggWriter.h"
#include "tools/fixtures/WavWriter.h"

namespace datakit {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Small deterministic noise source.
struct Noise {
    uint32_t state;
    float Next() {
        // Unsigned overflow wraps by definition, which the sequence relies on. The lowest 8 bits
        // are dropped because they repeat soonest in such a generator; the next 16 map 0 to -1 and
        // 65535 to just under 1.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>((state >> 8) & 0xFFFF) / 32768.0f - 1.0f;
    }
};

// The phase counts whole cycles, not radians, so 2.25 is a quarter of the way through the third
// cycle.
float Osc(Voice v, double phase, Noise& noise) {
    const double f = phase - std::floor(phase);
    switch (v) {
        case Voice::kSine: return static_cast<float>(std::sin(2 * kPi * f));
        case Voice::kSquare: return f < 0.5 ? 0.6f : -0.6f;
        case Voice::kSaw: return static_cast<float>(1.2 * f - 0.6);
        case Voice::kTriangle: return static_cast<float>(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
        case Voice::kNoise: return noise.Next();
        case Voice::kBell:
            // The upper partials are not whole multiples of the note, so they take the unwrapped
            // phase; with f they would jump at each cycle's end and click.
            return static_cast<float>(0.6 * std::sin(2 * kPi * f) + 0.3 * std::sin(2 * kPi * phase * 2.76) +
                                      0.1 * std::sin(2 * kPi * phase * 5.4));
        case Voice::kPluck:
            return static_cast<float>(0.7 * std::sin(2 * kPi * f) + 0.3 * std::sin(4 * kPi * f));
    }
    return 0.0f;
}

float Envelope(Voice v, double t, double length) {
    const double attack = v == Voice::kNoise ? 0.002 : 0.01;
    double a = t < attack ? t / attack : 1.0;
    double decay = 1.0;
    if (v == Voice::kBell || v == Voice::kPluck) decay = std::exp(-t * 4.0);
    // Short notes fade over 30% of their length instead of 0.05 s: a 0.03 s hat starts its release
    // at 0.021 s.
    const double release = std::min(0.05, length * 0.3);
    const double r = t > length - release ? (length - t) / release : 1.0;
    return static_cast<float>(a * decay * std::max(0.0, r));
}

}  // namespace

void Wave::Mix(const Wave& other, double at, float gain) {
    const size_t start = static_cast<size_t>(at * rate);
    // A start past the end adds nothing, and this test must come before the unsigned subtraction
    // below. A note that overruns the buffer is cut there, not wrapped to the beginning. A
    // negative time is not allowed for.
    if (start >= s.size()) return;
    const size_t n = std::min(other.s.size(), s.size() - start);
    for (size_t i = 0; i < n; ++i) s[start + i] += other.s[i] * gain;
}

// Twelve semitones double the frequency: 81 gives 880 Hz, 57 gives 220 Hz.
double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

Wave Note(Voice voice, double hz, double seconds, float gain, uint32_t seed) {
    return Sweep(voice, hz, hz, seconds, gain, seed);
}

Wave Sweep(Voice voice, double hz0, double hz1, double seconds, float gain, uint32_t seed) {
    Wave w;
    w.Resize(seconds);
    Noise noise{seed};
    double phase = 0.0;
    for (size_t i = 0; i < w.s.size(); ++i) {
        const double t = static_cast<double>(i) / w.rate;
        // A length of zero leaves the buffer empty, so this division is not reached.
        const double hz = hz0 + (hz1 - hz0) * (t / seconds);
        w.s[i] = gain * Envelope(voice, t, seconds) * Osc(voice, phase, noise);
        // Summing the phase step by step keeps the waveform continuous while the pitch moves.
        // Noise notes pass 0 Hz, as their oscillator ignores the phase.
        phase += hz / w.rate;
    }
    return w;
}

Bytes WavBytes(const Wave& w) {
    std::vector<uint8_t> data;
    data.reserve(w.s.size() * 2);
    for (float v : w.s) {
        // Clamping first keeps the result within 16 bits. A sample of -0.5 becomes -16000, stored
        // low byte first as 80 C1.
        const int x = static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32000.0f));
        data.push_back(static_cast<uint8_t>(x & 0xFF));
        data.push_back(static_cast<uint8_t>((x >> 8) & 0xFF));
    }
    fixtures::WavLayout layout;
    layout.rate = w.rate;
    return fixtures::MakeWav(layout, data);
}

std::vector<float> RenderPiece(const Piece& p) {
    // The tempo must be above zero. At 112 a beat lasts about 0.536 s and a bar about 2.14 s.
    const double beat = 60.0 / p.bpm;
    const double bar = 4 * beat;
    const size_t bars = p.roots.size();
    Wave left, right;
    // The rate is set before Resize, which multiplies by it to size the buffer.
    left.rate = right.rate = kMusicRate;
    left.Resize(bars * bar);
    right.Resize(bars * bar);
    static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    for (size_t b = 0; b < bars; ++b) {
        // Bars beyond the end of the minor list count as major.
        const bool minor = b < p.minor.size() && p.minor[b];
        const int* scale = minor ? kMinor : kMajor;
        const int root = p.roots[b];
        const double t0 = b * bar;
        // Pad: the triad, soft, across the bar.
        for (int degree : {0, 2, 4}) {
            // Note renders at kEffectRate, and setting the rate below relabels the samples without
            // converting them. Pitch and length hold because kEffectRate and kMusicRate are equal;
            // changing one alone would detune the music.
            Wave pad = Note(Voice::kTriangle, Midi(root + 12 + scale[degree]), bar, 0.07f);
            pad.rate = kMusicRate;
            left.Mix(pad, t0, 1.0f);
            right.Mix(pad, t0, 0.8f);
        }
        // Bass: root on beats 1 and 3, fifth on 2 and 4.
        for (int k = 0; k < 4; ++k) {
            const int n = root - 12 + (k % 2 ? 7 : 0);
            Wave bass = Note(Voice::kSaw, Midi(n), beat * 0.9, 0.16f);
            left.Mix(bass, t0 + k * beat);
            right.Mix(bass, t0 + k * beat);
        }
        // Lead: one scale degree per eighth note.
        for (int e = 0; e < 8; ++e) {
            // The melody runs on across bars and repeats at its own length, so 16 entries last two
            // bars. The max avoids a remainder by zero when it is empty.
            const size_t idx = (b * 8 + e) % std::max<size_t>(1, p.melody.size());
            if (p.melody.empty() || p.melody[idx] < 0) continue;
            const int d = p.melody[idx];
            // Degrees of 7 and up continue in the next octave: 9 in major is scale[2] = 4 plus 12,
            // so 16 semitones above root + 24.
            const int n = root + 24 + scale[d % 7] + 12 * (d / 7);
            Wave lead = Note(p.lead, Midi(n), beat * 0.45, 0.11f);
            left.Mix(lead, t0 + e * beat / 2, 0.7f);
            right.Mix(lead, t0 + e * beat / 2, 1.0f);
        }
        if (!p.drums) continue;
        for (int k = 0; k < 4; ++k) {
            Wave kick = Sweep(Voice::kSine, 120, 45, 0.18, 0.45f);
            if (k % 2 == 0) {
                left.Mix(kick, t0 + k * beat);
                right.Mix(kick, t0 + k * beat);
            } else {
                // The seed moves with bar and beat, so successive snares differ yet come out the
                // same on each run.
                Wave snare = Note(Voice::kNoise, 0, 0.12, 0.16f, p.seed + static_cast<uint32_t>(b * 4 + k));
                left.Mix(snare, t0 + k * beat);
                right.Mix(snare, t0 + k * beat);
            }
            for (int h = 0; h < 2; ++h) {
                Wave hat = Note(Voice::kNoise, 0, 0.03, 0.06f, p.seed * 31 + static_cast<uint32_t>(b * 8 + k * 2 + h));
                left.Mix(hat, t0 + k * beat + h * beat / 2, 0.6f);
                right.Mix(hat, t0 + k * beat + h * beat / 2, 1.0f);
            }
        }
    }
    std::vector<float> out(left.s.size() * 2);
    for (size_t i = 0; i < left.s.size(); ++i) {
        // The layers are summed without a limit, so peaks can pass 1 and are clipped only here.
        out[2 * i] = std::clamp(left.s[i], -1.0f, 1.0f);
        out[2 * i + 1] = std::clamp(right.s[i], -1.0f, 1.0f);
    }
    return out;
}

Bytes OggBytes(const std::vector<float>& stereo, float quality) {
    return fixtures::EncodeOggVorbis(2, kMusicRate, stereo, quality);
}

}  // namespace datakit
