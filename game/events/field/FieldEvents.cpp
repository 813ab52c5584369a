/*
 * Maps a field event's number to its row of fixed settings. The lookup subtracts the first event
 * number instead of searching, so the rows must stay in ascending event order with no gaps. The
 * rows are constant, so callers share one pointer to them.
 */
#include "game/events/field/FieldEvents.h"

namespace {

// Cap times scale gives the largest angle shown: about 67.5 for throws (1.1781 x 57.2956) and 180
// for jumps (6.2832 x 28.6478).
constexpr float kThrowCap = 1.1781125f;
constexpr float kThrowScale = 57.2956f;
constexpr float kJumpCap = 6.2832f;
constexpr float kJumpScale = 28.6478f;

// The values are matched by position to FieldEventInfo, so a field added there must be added at
// the same place in every row.
const FieldEventInfo kCampos[kNumCampos] = {
    {5, "InitSaltoL", "longjump.dat", "LONGITUD", "LONGJUMP", "LONGJUMP", 0, FORMA_SALTO, 0, kJumpCap, kJumpScale, 1,
     "0.00m", 0, 36, 1800, 0, 0, 1, 6, 130.0f, 0.0f, 0, 1},
    {6, "InitTripSaltoL", "trilong.dat", "TRIPLE", "TRIPLEJUMP", "TRIPLEJUMP", 1, FORMA_SALTO, 0, kJumpCap, kJumpScale,
     1, "0.00m", 1, 60, 1800, 1, 0, 1, 6, 130.0f, 350.0f, 0, 1},
    {7, "Initaltura", "altura.dat", "altura", "ALTURA", "LONGJUMP", 1, FORMA_NINGUNA, 0, kJumpCap, kJumpScale, 0, "", 1,
     36, 2500, 0, 0, 0, 0, 0.0f, 0.0f, 0, 0},
    {8, "Initpertiga", "pertiga.dat", "PERTIGA", "PERTIGA", "LONGJUMP", 0, FORMA_NINGUNA, 0, kJumpCap, kJumpScale, 0,
     "", 0, 60, 3500, 1, 1, 0, 0, 0.0f, 0.0f, 0, 0},
    {9, "InitPeso", "lanzpeso.dat", "PESO", "PESO", "LONGJUMP", 0, FORMA_LANZAMIENTO, 1, kThrowCap, kThrowScale, 1,
     "00.00m", 0, 48, 3500, 0, 0, 1, 4, 130.0f, 0.0f, 0, 1},
    {10, "InitJabalina", "jabalina.dat", "JAVALINA", "JABALINA", "LONGJUMP", 0, FORMA_LANZAMIENTO, 0, kThrowCap,
     kThrowScale, 1, "00.00m", 0, 72, 3500, 0, 1, 1, 2, 130.0f, 0.0f, 0, 0},
    {11, "InitDisco", "disco.dat", "DISCO", "DISCO", "LONGJUMP", 1, FORMA_LANZAMIENTO, 1, kThrowCap, kThrowScale, 1,
     "00.00m", 1, 60, 5000, 0, 0, 1, 2, 130.0f, 0.0f, 0, 0},
    {12, "Initmartillo", "martillo.dat", "MARTILLO", "MARTILLO", "LONGJUMP", 0, FORMA_LANZAMIENTO, 1, kThrowCap,
     kThrowScale, 1, "00.00m", 0, 72, 3500, 0, 1, 1, 2, 130.0f, 0.0f, 0, 0},
};

}  // namespace

const FieldEventInfo* FieldEvent_Info(int event) {
    // Event 5 gives row 0 and 12 gives row 7; 4 and 13 give null.
    if (event < kPrimerCampo || event >= kPrimerCampo + kNumCampos) return nullptr;
    return &kCampos[event - kPrimerCampo];
}
