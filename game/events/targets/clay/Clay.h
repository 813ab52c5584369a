#pragma once
// Clay-pigeon shooting (event 29): three rounds of 15 clays from alternate
// sides, two at most in the air; the player holds the aim command while
// the gun is steady and releases it in the timing window to break the
// targeted clay. A round's mark is the running total of clays broken. The
// tutorial plays one round by the computer. State: g_Plato.
#include <cstdint>

class CQ7Pack;
class CParPlatos;
class CSecuencia;

bool Inittiroplato();
bool Looptiroplato();
void Endtiroplato();

// "Basicos.ini" [BASE] and the country tuning ("TiroPlato"), read and not
// used by the event.
void tiroplato_LoadIni(CQ7Pack* archive);
void tiroplato_Reset();
void tiroplato_Ronda();
void tiroplato_Jugada();
// The human's aim and shot, one tick, with the controller's command bits.
void tiroplato_Disparo(int bits);
// The computer's aim and shot, one tick.
void tiroplato_Demo();
void tiroplato_DemoRonda();
bool tiroplato_Lider();
void tiroplato_GrabaFrame();
void tiroplato_ReplayFrame();
void tiroplato_FinIntento();

// The turn-based helpers under clay's names.
bool tiroplato_Salir();
bool tiroplato_Pausa();
bool tiroplato_PreparaRed();
int tiroplato_AnimFinal();
void tiroplato_MuestraIntento(int n);
void tiroplato_TimerIntento();
bool tiroplato_Ventana();
void tiroplato_Moviola(int button);

// The event's clays and the shooter's sequence (tests drive them).
CParPlatos& tiroplato_Platos();
CSecuencia& tiroplato_Secuencia();
