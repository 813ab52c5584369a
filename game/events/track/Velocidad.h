#pragma once
// The sprints, events 0-2 (100, 200 and 400 m): Initvelocidad (declared
// with the other events' entries in launcher/EventEntries.h) builds the
// race, Loopvelocidad runs it alone, on a split screen, in the tutorial or
// from a replay, Endvelocidad frees it.

bool Loopvelocidad();
// The network frames of the host and of a client.
bool Loopvelocidad_server();
bool Loopvelocidad_cliente();
void Endvelocidad();
// The tuning and the computer runners' draw; false refuses the race.
bool velocidad_LoadIni();
// The restart from the blocks after a false start.
void Carrera_Reinicia();
// Blocks, assistants and cones hidden once player one is away.
void Velocidad_OcultaAtrezo();
