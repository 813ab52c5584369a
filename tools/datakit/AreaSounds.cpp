// Sounds: the menus' button and curtain effects, the four event sound banks
// with their samples, and the ten anthems. Sounds are always loose files;
// each bank's ".dat" archive only names its folder, so it holds an index.
#include <cstring>
#include <string>
#include <vector>

#include "tools/datakit/Areas.h"
#include "tools/datakit/Catalog.h"
#include "tools/datakit/Kit.h"
#include "tools/datakit/KitAudio.h"

namespace datakit {
namespace {

// One folder of WAV files and the archive that names it.
void AddBank(Kit& kit, const std::string& archive, const std::vector<std::pair<std::string, Wave>>& files) {
    // The folder is the archive's path cut at its first dot, so "sonidos\saltos.dat" gives
    // "sonidos\saltos". A dot earlier in the path would cut it too soon.
    std::string folder = archive.substr(0, archive.find('.'));
    std::string index;
    for (const auto& [name, wave] : files) {
        kit.File(folder + "\\" + name, WavBytes(wave));
        // The index lists bare file names, one per line and without the folder, in the order
        // given.
        index += name + "\r\n";
    }
    kit.Pack(archive).AddText("index.txt", index);
}

// An empty stretch of fixed length, on which the other effects place their notes at chosen
// offsets.
Wave Silence(double seconds) {
    Wave w;
    w.Resize(seconds);
    return w;
}

// Crowd murmur: many soft noise bursts with a slow swell.
Wave Crowd(double seconds, uint32_t seed, float gain) {
    Wave w = Silence(seconds);
    for (int i = 0; i < 40; ++i) {
        // The start times are scattered by arithmetic, not by a random source, so the same seed
        // gives the same murmur at every build. For seed 11 and i 0, 407 % 100 = 7, which puts the
        // burst at 2.5 * 7 / 110, about 0.16 s. Dividing by 110 keeps every start within the first
        // nine tenths of the length.
        const double at = seconds * ((seed * 37 + i * 53) % 100) / 110.0;
        w.Mix(Note(Voice::kNoise, 0, 0.4, gain * 0.25f, seed * 100 + i), at);
    }
    // Eight faint saw notes between 180 and 340 lie under the noise, at a fifth of its gain and
    // evenly spaced, the last starting at seven ninths of the length.
    for (int i = 0; i < 8; ++i)
        w.Mix(Note(Voice::kSaw, 180 + 40 * ((seed + i) % 5), 0.5, gain * 0.05f), seconds * i / 9.0);
    return w;
}

// Two blasts at one pitch, 0.05 s apart, the second ending exactly at 0.6 s. The seed picks one of
// four pitches from 2600 to 2840.
Wave Whistle(uint32_t seed) {
    Wave w = Silence(0.6);
    w.Mix(Note(Voice::kSine, 2600 + 80 * (seed % 4), 0.25, 0.35f), 0.0);
    w.Mix(Note(Voice::kSine, 2600 + 80 * (seed % 4), 0.3, 0.35f), 0.3);
    return w;
}

Wave Bell() {
    Wave w = Silence(1.6);
    // The strikes are 0.22 s apart while each rings for 0.9 s, so they overlap. The last starts at
    // 0.66 and ends at 1.56, within the 1.6 s.
    for (int i = 0; i < 4; ++i) w.Mix(Note(Voice::kBell, 1320, 0.9, 0.3f), i * 0.22);
    return w;
}

// The noise burst itself is the base, so no Silence is needed, and the falling tone of 0.3 s fits
// within its 0.35 s. The fixed noise seed makes each call give the same shot.
Wave Gun() {
    Wave w = Note(Voice::kNoise, 0, 0.35, 0.8f, 99);
    w.Mix(Sweep(Voice::kSine, 160, 40, 0.3, 0.5f), 0.0);
    return w;
}

// A falling tone gives the weight and a noise burst of 0.08 s the impact. Seed 7 starts the fall
// at 110 + 10 * 2 = 130.
Wave Thud(uint32_t seed) {
    Wave w = Sweep(Voice::kSine, 110 + 10 * (seed % 5), 40, 0.25, 0.6f);
    w.Mix(Note(Voice::kNoise, 0, 0.08, 0.25f, seed), 0.0);
    return w;
}

Wave Steps(uint32_t seed) {
    Wave w = Silence(1.0);
    // Six short bursts 0.16 s apart; the last ends at 0.84 s, so the second closes with a short
    // pause.
    for (int i = 0; i < 6; ++i) w.Mix(Note(Voice::kNoise, 0, 0.04, 0.3f, seed + i), i * 0.16);
    return w;
}

// Both pitches are 0, so the noise seed is all that differs between two calls.
Wave Whoosh(uint32_t seed) { return Sweep(Voice::kNoise, 0, 0, 0.45, 0.3f, seed); }

// The seed sets the starting pitch, from 180 to 255; the fall ends at 120 each time.
Wave Grunt(uint32_t seed) { return Sweep(Voice::kSaw, 180 + 15 * (seed % 6), 120, 0.35, 0.35f); }

Wave Voice1(uint32_t seed) {
    // An announcer's short call: two falling vowels.
    Wave w = Silence(0.9);
    // The two calls use different remainders, 7 here and 5 below, so a pair of pitches repeats
    // only after 35 seeds. Seed 21 starts them at 260 and 250, seed 22 at 280 and 270.
    w.Mix(Sweep(Voice::kTriangle, 260 + 20 * (seed % 7), 200, 0.35, 0.35f), 0.0);
    w.Mix(Sweep(Voice::kTriangle, 230 + 20 * (seed % 5), 170, 0.4, 0.35f), 0.42);
    return w;
}

// A varied effect for a bank file: the families rotate by position.
Wave BankEffect(size_t i, uint32_t bankSeed) {
    // The factor 131 keeps the banks' seeds apart as long as a bank has no more than 131 files;
    // the longest here has 24. File 3 of bank 2 gets seed 265, and as a Grunt it starts at 195.
    const uint32_t seed = bankSeed * 131 + static_cast<uint32_t>(i);
    // The sound depends on the position in the list, not on the name. "010101.wav" is a Whoosh in
    // the speed bank, where it is ninth, and Steps in the distance bank, where it is first.
    // Inserting a name changes the sounds of those after it.
    switch (i % 7) {
        case 0: return Steps(seed);
        case 1: return Whoosh(seed);
        case 2: return Thud(seed);
        case 3: return Grunt(seed);
        case 4: return Voice1(seed);
        case 5: return Crowd(1.2, seed, 0.5f);
        default: return Whistle(seed);
    }
}

// The names arrive as a plain pointer, so the count has to come from the same array; a larger one
// would read past its end.
std::vector<std::pair<std::string, Wave>> Bank(const char* const* names, size_t count, uint32_t seed) {
    std::vector<std::pair<std::string, Wave>> files;
    for (size_t i = 0; i < count; ++i) files.emplace_back(names[i], BankEffect(i, seed));
    return files;
}

void AddMenuSounds(Kit& kit) {
    Wave boton = Note(Voice::kSine, 1400, 0.06, 0.35f);
    Wave beep = Note(Voice::kSquare, 880, 0.09, 0.3f);
    // The higher tone enters at 0.05 s, before the first ends at 0.09, so the two run into each
    // other.
    beep.Mix(Note(Voice::kSquare, 1320, 0.07, 0.2f), 0.05);
    Wave bsimple = Note(Voice::kTriangle, 660, 0.08, 0.35f);
    Wave pasapan = Sweep(Voice::kNoise, 0, 0, 0.35, 0.35f, 5);
    pasapan.Mix(Sweep(Voice::kSine, 300, 900, 0.3, 0.2f), 0.0);
    AddBank(kit, "manager\\sonidos.dat",
            {{"boton.wav", boton}, {"beep.wav", beep}, {"bsimple.wav", bsimple}, {"pasapan.wav", pasapan}});
}

void AddEventBanks(Kit& kit) {
    static const char* const kJumps[] = {"030101.wav",   "030102.wav",   "030103.wav",   "03020101.wav",
                                         "03020201.wav", "03020202.wav", "03020203.wav", "03020204.wav",
                                         "03020205.wav", "030401.wav",   "030402.wav",   "030403.wav",
                                         "030404.wav",   "030405.wav",   "030301.wav",   "030302.wav",
                                         "030303.wav",   "030304.wav",   "030406.wav",   "040401.wav",
                                         "040302.wav"};
    static const char* const kThrows[] = {"050101.wav", "050102.wav", "050103.wav", "050201.wav",
                                          "050202.wav", "050203.wav", "050204.wav", "050301.wav",
                                          "050302.wav", "050401.wav", "050402.wav"};
    static const char* const kSpeed[] = {"89.wav",       "89_BIS.wav",   "90.wav",       "91.wav",
                                         "92.wav",       "010103.wav",   "010104.wav",   "010105.wav",
                                         "010101.wav",   "010102.wav",   "01030101.wav", "01030102.wav",
                                         "01030103.wav", "01030201.wav", "01030202.wav", "01020101.wav",
                                         "01020102.wav", "010401.wav",   "010402.wav",   "010403.wav",
                                         "010404.wav",   "01060101.wav", "01060201.wav", "01060202.wav"};
    static const char* const kDistance[] = {"010101.wav",   "010102.wav",   "020101.wav", "010403.wav",
                                            "010404.wav",   "01060101.wav", "01060201.wav", "01060202.wav",
                                            "020301.wav",   "020302.wav",   "020303.wav", "020501.wav",
                                            "020503.wav",   "020504.wav",   "020505.wav", "010103.wav",
                                            "010104.wav",   "89_BIS.wav"};
    // The last argument is the bank's seed. It differs for each of the four banks, so names found
    // in more than one don't get identical sounds.
    AddBank(kit, "sonidos\\saltos.dat", Bank(kJumps, std::size(kJumps), 1));
    AddBank(kit, "sonidos\\lanza.dat", Bank(kThrows, std::size(kThrows), 2));
    AddBank(kit, "sonidos\\vel.dat", Bank(kSpeed, std::size(kSpeed), 3));
    AddBank(kit, "sonidos\\fondo.dat", Bank(kDistance, std::size(kDistance), 4));

    // The general samples: crowd, whistle, gun, bell and the ceremony sounds.
    AddBank(kit, "sonidos\\samples.dat",
            {{"01_1.wav", Crowd(2.5, 11, 0.6f)},
             {"02_2.wav", Crowd(4.0, 12, 0.45f)},
             {"06_2.wav", Whistle(3)},
             {"07_1.wav", Crowd(2.0, 13, 0.8f)},
             {"07_2.wav", Crowd(2.0, 14, 0.8f)},
             {"07_3.wav", Crowd(2.0, 15, 0.8f)},
             {"08_1.wav", Crowd(3.0, 16, 0.7f)},
             {"11_1.wav", Gun()},
             {"14_13.wav", Voice1(21)},
             {"14_19.wav", Voice1(22)},
             {"18_1.wav", Thud(7)},
             {"bellring.wav", Bell()}});
    // The shared folder the game opens at start-up.
    kit.Pack("sonidos\\varios.dat").AddText("index.txt", "sonidos\\samples\\\r\n");
    // The races' start beep and gun, loose in the shared folder.
    kit.File("sonidos\\varios\\bip.wav", WavBytes(Note(Voice::kSine, 880, 0.18, 0.5f)));
    // The same shot as "11_1.wav" in the samples bank, since Gun takes no seed.
    kit.File("sonidos\\varios\\pistola.wav", WavBytes(Gun()));
}

// A short anthem per country: a slow, stately tune in its own key.
Wave Anthem(int c) {
    static const int kTune[16] = {0, 2, 4, 4, 5, 4, 2, 0, 4, 5, 7, 7, 5, 4, 2, 0};
    static const int kScale[8] = {0, 2, 4, 5, 7, 9, 11, 12};
    // Steps of 5 modulo 12 visit all twelve semitones before repeating, so countries 0 to 11 each
    // get their own root between 55 and 66.
    const int root = 55 + (c * 5) % 12;
    const double beat = 0.42;
    // Sixteen beats of 0.42 s plus 0.8 s make 7.52 s; the last note starts at 6.3 and has faded
    // out by about 6.97.
    Wave w = Silence(16 * beat + 0.8);
    for (int i = 0; i < 16; ++i) {
        // Every third note, from the second on, is shifted by the country's number, and the
        // remainder keeps it inside the eight entries of kScale. For country 3 the second note
        // becomes (2 + 3) % 8 = 5, that is 9 semitones, and with root 58 the melody plays 79.
        const int degree = (kTune[i] + c * (i % 3 == 1 ? 1 : 0)) % 8;
        w.Mix(Note(Voice::kBell, Midi(root + 12 + kScale[degree]), beat * 1.6, 0.28f), i * beat);
        // On every other beat a lower voice joins, an octave below the melody's range and limited
        // to the first five scale steps. It lasts two beats, so each note holds until the next one
        // begins.
        if (i % 2 == 0) w.Mix(Note(Voice::kTriangle, Midi(root + kScale[degree % 5]), beat * 2, 0.2f), i * beat);
    }
    return w;
}

void AddAnthems(Kit& kit) {
    std::vector<std::pair<std::string, Wave>> files;
    // A country's row number shapes its tune, so reordering kCountryTable changes the anthems as
    // well as the order of the index.
    for (int c = 0; c < kCountries; ++c) files.emplace_back(kCountryTable[c].anthem, Anthem(c));
    AddBank(kit, "sonidos\\himnos.dat", files);
}

}  // namespace

// The three groups write to different archives and folders, so none depends on another having run
// first.
void BuildSounds(Kit& kit) {
    AddMenuSounds(kit);
    AddEventBanks(kit);
    AddAnthems(kit);
}

}  // namespace datakit
