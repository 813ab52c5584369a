#pragma once
// The career clock and its daily rules: each career screen's Loop calls
// SuperManagerLoop once per tick (g_iDeltaMs of play). It recognises a
// competition day, finds the next entered competition, turns play into days
// (never past the next competition), trains, tires and wears the athlete,
// ends months, promotes and runs the check-ups. It speaks through four
// message queues that the screens pop newest first.

void SuperManagerLoop();

// Pushes: the clock stops; the id goes into slot `count` (count 99 keeps
// overwriting slot 99), the count grows and "bsimple.wav" plays. The
// manager's push adds nothing when the id is already queued.
void PonMensajeEntrenador(int id);
void PonMensajeMedico(int id);
void PonMensajeManager(int id);
// The most recent id of a queue, removed; -1 when it is empty.
int Career_PopAtleta();
int Career_PopMedico();
int Career_PopEntrenador();
int Career_PopManager();

// Class targets met over the sex's combined-event disciplines (a timed
// best of 0 never counts).
int CuentaMinimosSuperados();

// The medical check-up: joint levels taken, injury, medical leave, state
// and the doctor's message (ids 2-5).
void chequeo_medico();
