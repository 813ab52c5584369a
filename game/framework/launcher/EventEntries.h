#pragma once
// The entry points the events provide to the launcher: each event's Init
// (no arguments, true; it installs its own Loop and End) and the races'
// network receive handlers. Declared here, defined by the events; a name is
// used in the launcher's table (EventTable.cpp) once its event exists.
#include <cstdint>

// Field events.
bool InitSaltoL();      // 5 long jump
bool InitTripSaltoL();  // 6 triple jump
bool Initaltura();      // 7 high jump
bool Initpertiga();     // 8 pole vault
bool InitPeso();        // 9 shot put
bool InitJabalina();    // 10 javelin
bool InitDisco();       // 11 discus
bool Initmartillo();    // 12 hammer
// Track races.
bool Initvelocidad();   // 0-2
bool Initvallas();      // 3, 4
bool Initfondo();       // 13-16, 32
bool Initfondo();       // 13-16 and 32
bool Initrelevos();     // 17, 18
// Swimming, weightlifting and targets.
bool Initnatacion();       // 19-26
bool Inithalterofilia();   // 27
bool Inittiroarco();       // 28
bool Inittiroplato();      // 29
bool Inittiroprecision();  // 30

// Race handlers: (message, size, sender id, receiver id).
void rec_info_velocidad(void* message, uint32_t size, uint32_t from, uint32_t to);
void rec_info_vallas(void* message, uint32_t size, uint32_t from, uint32_t to);
void rec_info_fondo(void* message, uint32_t size, uint32_t from, uint32_t to);
void rec_info_relevos(void* message, uint32_t size, uint32_t from, uint32_t to);
void rec_info_natacion(void* message, uint32_t size, uint32_t from, uint32_t to);
