#pragma once
// The player's options file "setup.ini" (section GLOBAL, read and rewritten
// whole) and the detail preset. The option globals are declared in
// VelmGlobals.h.

// Every key into its global (CONEXION excepted: always 1); a key that is
// missing or out of range takes its first-run value, so a missing file gives
// a playable set. Then the mute and the two volumes are applied.
void Read_Configuracion();
// Every key from its global, in the file's order, and the resolution chosen
// on the options screen into "system.cfg" (the running size is kept).
void Write_Configuracion();
// LOD, both shadows, extras and furniture from DETALLE.
void ApplyDetailPreset();

// A key of the file, its global, the range it may hold and its first-run value.
struct SetupIntKey {
    const char* name;
    int* value;
    int minimum, maximum;
    int firstRun;  // taken when the key is missing or out of range
};
struct SetupFloatKey {
    const char* name;
    float* value;
    float minimum, maximum;
    float firstRun;  // taken when the key is missing (read as -1), not finite or out of range
};
// The keys in the order the writer sets them (integers before the floats,
// the players' keys after them).
int SetupIni_IntKeys(const SetupIntKey** keys);
int SetupIni_FloatKeys(const SetupFloatKey** keys);
