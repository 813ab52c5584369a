#pragma once
// What archery and precision shooting share, once: the tension input, the
// two sweeping aim cursors with the computer's stops, the fire command, the
// ring score, the leader test, the results window between attempts, the
// heads-up panel and the replay files. The power, meters and HUD sprites are
// the field events' (FieldGlobals.h: g_fFuerza, g_fMaxFuerza, g_pRadar,
// g_pBmpBarraFuerza, ...); the aim is g_Diana (SwimWeightsTargetsGlobals.h).
class CAttemptsWindow;

// The fire command is held: the Ctrl action (CONTROL 0) or PONE3 pressed;
// in keys mode player one fires with PONE4 (or the joystick held down),
// player two with PTWO4.
bool tiroarco_Disparo();
// One tick of the aim sway; false once the aim is complete. The computer
// (g_bUseCpu) stops at or past x 560, 540, 580 and y 380, 420, 400 for
// shots 0-2; a player's held fire stops the horizontal cursor at once and
// the vertical one from 500 ms of its sweep; a cursor that swept out and
// back stops at its start.
bool tiroarco_Oscilacion();
// Ring score of a point: 10 - r for the first ring r with trunc(distance
// to (564, 403)) <= 5 (r + 1), 0 beyond 50.
int tiroarco_Puntos(int x, int y);
// 0 competitor 0 leads (ties lead), 1 or 2 it is last, -1 otherwise.
int tiroarco_Lider();

// The tuning of both events: "basicos.ini" [BASE] of the archive and the
// country tuning ("LONGITUD") of competitor 0, scaled in career mode by the
// jumping form; false (logged for `init`) when VEL_VELOCIMETRO (above 0) or
// the sex's MAX_FUERZA (above 0, at most 1000) is missing or out of range.
// Keys mode from g_iControl; outside split-screen play g_iTurnoSplit := 0;
// player two's turn then sets g_iControl := 1 (his presses and fire are
// keys: his own in keys mode, player one's held on the gauge otherwise);
// the tutorial sets the computer-play flag when `tutorialCpu`.
class CQ7Pack;
bool Diana_LoadIni(CQ7Pack* archive, const char* init, bool tutorialCpu);
// The computer's power of an attempt: (B_FUERZA + B_SALTO + r) x maximum x
// 0.01 of competitor 0's athlete, r a draw below E_FUERZA (0 below 1).
float Diana_PotenciaCpu();

// The sweep step of an aim: 9 - trunc(6 power / maximum), 3-9 (9 for a
// maximum of 0 or values that are not finite).
int Diana_Paso(float power, float maxPower);
// Start of aiming: cursors at their starts, shown, the step from g_fFuerza.
void Diana_Apunta();
// Start of the next shot's aim with the step kept (precision shooting).
void Diana_ApuntaOtraVez();
// Both cursors shown or hidden.
void Diana_Cursores(bool visible);
// One tick of tension (the field events' power input and its bar).
void Diana_Tension();
void Diana_Teclas();
// The results window (integer marks) of attempts 1 .. attempt for the
// competitors; Diana_BorraResultados hides it. The window is opened by
// Diana_AbreResultados (its backdrop from the venue's scoreboard archive)
// and closed by Diana_CierraResultados (the event's End).
void Diana_AbreResultados(const char* section);
void Diana_Resultados(int attempt);
void Diana_BorraResultados();
void Diana_CierraResultados();
CAttemptsWindow& Diana_Ventana();
// Both HUD panels and the results window visible or not.
void Diana_MuestraPaneles(bool visible);
// The heads-up panel's six shaded bars.
void Diana_Panel();
// Replay file n: frames at most `capacity` of `frameSize` bytes; on success
// g_iCntFrame, the play position 0 and g_estadio come from the file.
bool Diana_LeeReplay(int number, void* frames, int capacity, int frameSize);
// The current attempt's replay of g_iCntFrame frames, with the header
// "%s/%s/%s" of g_szTitulo, the current competitor's country and
// "%d Punti" of its mark of attempt g_iIntento.
bool Diana_GrabaReplay(const void* frames, int capacity, int frameSize);
// The current competitor's mark of attempt n (1-3); 0 when not finite.
float Diana_Marca(int attempt);
void Diana_PonMarca(int attempt, float mark);
// The score row of attempt n (1-3) as "%d Punti" of the mark.
void Diana_Fila(int attempt);
// No other competitor has a mark above the current competitor's mark of
// the attempt (the replay of a leading attempt is kept).
bool Diana_NadieMejor(int attempt);

// --- the Init's and the End's shared steps -----------------------------------------

// The 3D engine, the replay file (`read`, when replaying: false when it
// is refused), the loading bar and the venue (the file's, or chosen).
bool Diana_Empieza(bool (*read)(int number));
// The event's archive and "marcador.dat" (kept until the End), the tuning
// (`loadIni`: false when refused), the heads-up panel into the 2D list and
// the results window of the section.
class CQ7Pack;
bool Diana_Archivos(CQ7Pack** archive, const char* name, bool (*loadIni)(CQ7Pack*), const char* section);
// Attempt 1 (3 in the tutorial), replay position 0, the rows "0 Punti".
void Diana_PrimerIntento();
// The three sounds of "sonidos\varios.dat" (a missing one logged).
void Diana_Sonidos(const char* init, const char* const names[3], int sounds[3]);
// The loading bar's end; a replay's view (texts gone, the viewer's bar);
// the crowd looping in a competition; the player's marks 0 when live.
void Diana_Listo(int crowd);
// The End's shared part: the network results, the results window, HUD
// and its pictures, the sounds, the archive, the venue, the closing
// animation; the tutorial, pause and country tuning back as before.
void Diana_Fin(bool ready, int sounds[3], CQ7Pack** archive);

// --- the frame's shared steps ---------------------------------------------------

class CAnimLib;
class CComplex2;
// Escape (new press) or an aborted match leaves as the turn-based events
// do; true when the event ended (the Loop returns false).
bool Diana_Salir(bool resultStands);
// Attempts 2 and 3: the attempt's mark += the previous attempt's mark.
void Diana_SumaAnterior();
// The end of an attempt: at attempt 3 of a competition the human plays
// alone, the closing animation unless the leader test gives -1 (true, the
// radar hidden); g_iCntFrame := g_iCuadroRepe + 1; the results window when
// played alone, outside the tutorial and without the animation.
bool Diana_CierreIntento(CAnimLib* lib, CComplex2* athlete);
// The attempt-over wait: while `waiting` a go-on press (or at once when
// the closing animation is `over`) keeps a leading attempt's replay (the
// event's writer) in a competition played alone by the human and moves to
// the next attempt.
enum { DIANA_ESPERA, DIANA_SIGUIENTE, DIANA_FIN };
int Diana_EsperaIntento(bool waiting, bool over, bool (*grabaReplay)());
// One tick of the replay-file view: the frame at g_iCuadroRepe applied,
// then the viewer's bar; false once it asks to leave (RetornaPrueba done).
bool Diana_Visor(const void* frames, int frameSize, void (*apply)(const void* frame));
// The pause key (key code 11, `allowed`) toggles g_bPausa; true while
// paused (the tick does nothing more).
bool Diana_Pausa(bool allowed);
// The record frame at g_iCuadroRepe is written by the caller; the position
// then moves on while below capacity - 1.
void Diana_SiguienteCuadro(int capacity);
