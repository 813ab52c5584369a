// The swimming race's handler: what the track races' handler takes (set-up,
// go, states, signals, results, finishes, race over, abort) with all of its
// checks; the swimming sends no message of its own.
#include "game/events/track/CarreraRed.h"
#include "game/framework/launcher/EventEntries.h"

void rec_info_natacion(void* message, uint32_t size, uint32_t from, uint32_t) {
    int sender;
    CarreraRed_Recibe(message, size, from, &sender);
}
