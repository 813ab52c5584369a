#pragma once
#include <cstddef>

// What the podium, the finals and the win/lose animations share: the
// camera orbit, the medallists' models and the anthems.
class CComplex2;

struct CeremonyOrbit {
    float x = 0.0f, y = 0.0f, z = 0.0f;  // centre, y the camera's height
    float angle = 0.0f;
};
extern CeremonyOrbit g_Orbita;

// g_Camara at (x + r cos a, height, z - r sin a) looking at (x, lookAt, z).
void Orbit_Place(float radius, float height, float lookAt);

// Medallist i (0-2) of the running event: the competitor of `slot` in the
// podium's dress (swimmer, shooting figure, or their own body with their
// skin and bib "d<i>.bmp"); null for slot -1.
CComplex2* Ceremony_Medallist(int i, int slot);

// The anthem of a country name ("espa.wav" for any name outside the table).
const char* Ceremony_Anthem(const char* country);

// A new press of Escape or of player one's third or fifth key, or a mouse
// button held: a ceremony's way out.
bool Ceremony_LeavePressed();
// "ESCAPE, C or V: continue" with the names of player one's third and fifth
// keys; Ceremony_ShowLeaveKeys queues it centred near the screen's bottom.
void Ceremony_LeaveKeysText(char* text, size_t size);
void Ceremony_ShowLeaveKeys();
