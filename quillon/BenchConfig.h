#pragma once
// The benchmark's "system.cfg": the engine's reader over the benchmark's keys
// (larger screens, shader detail, post-effect perturbation, alternative
// lighting and the light-pass flags; no rectangle-texture or sound-device
// keys), its lines, the configuration forced while measuring and the
// test-mode overrides.
#include <cstddef>
#include <string>

struct Q7ConfigKey;

// The keys in the order they are compared: the game's table without
// USETXTRRECTANGLE and SNDDEVICE, screens up to 4096, and the benchmark's
// own keys.
const Q7ConfigKey* Bench_ConfigKeys(size_t* count);
// After the record's defaults: ShaderDetail 3.
void Bench_ConfigDefaults();
// After the last line: ShaderDetail 0 turns FXPostPerturb off.
void Bench_ConfigAfterRead();
// The 29 lines of the file, each ended by CR LF.
std::string Bench_ConfigText();

// The measuring configuration over whatever the file held: 1024 x 768 x 32
// full screen, no vertical-blank wait, ShaderDetail 1 and the rest of the
// table; other settings keep their values.
void Bench_ForceConfiguration();
// Comma-separated "KEY=VALUE" settings read as "system.cfg" lines would be
// (the after-read rule included). False, with nothing changed, when an item
// has no "=" or names no key.
bool Bench_ApplyConfigOverrides(const char* list);
