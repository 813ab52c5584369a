#pragma once
// Steps the throws' attempt frames share: the crowd and attempt calls, the
// sand splashes, the official who walks to the mark and measures it, the
// after-landing board, the end of an attempt's common part.
class CComplex2;

// Sounds of the throws' bank (EventSounds.cpp order) and its samples.
enum {
    SND_INTENTO1 = 0,
    SND_FALTA1 = 3,
    SND_LARGO = 7,
    SND_FUERTE = 8,
    SND_NORMAL = 9,
    SND_CORTO = 10,
};
enum { MUESTRA_PUBLICO = 0, MUESTRA_AMBIENTE = 1, MUESTRA_JAULA = 2, MUESTRA_SUELTA = 5 };

// A venue above 0 is a stadium (crowd sounds); venue 0 the training ground.
bool Throw_Stadium();
void Throw_Play(int handle, int loop = 0);
// One of the four foul reactions (a draw, in a stadium only).
void Throw_FoulCall();
// The start of an attempt: the crowd (stadium) or the ground's ambience,
// the attempt's banner and call, the needle back to 0.
void Throw_AttemptCalls();
// Splashes whose frame has passed 17 are hidden.
void Throw_HideSplashes();
// The official walks to the mark point until `reach` units from it, then
// measures (animation 3, showing the mark at its frame 29); the camera point
// drifts; g_fTiempoFase counts while measuring (always without the official).
// A walk that has not arrived after 600 ticks ends at the mark.
void Throw_Official(float reach);
// The official walks out to the mark from 300 and 200 units short of it,
// the camera `camera` watching him.
void Throw_OfficialWalksOut(int camera);
// The heading of the athlete's head at its current frame, and its unit
// direction (x, z) when asked.
float Throw_HeadHeading(float* dirX = nullptr, float* dirZ = nullptr);
// The angle window of the throws (cap 1.1781125, 57.2956 a radian): the
// angle rises while its control is held; true once it is let go after
// rising (the release).
bool Throw_AngleLetGo();
// The official turns to each visible model in turn (blend 1.0).
void Throw_OfficialLooks(CComplex2* const* models, int count);
// The after-landing board at 2500 ms: true when the win/lose animation began.
bool Throw_Board();
// The go-on of an ended attempt (states 6 and 7): false while it waits;
// then the frame count, the mark line and the record check are done.
bool Throw_AttemptOver(bool winLose, const void* frames);
