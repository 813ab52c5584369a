// The swimming, weightlifting and target events' shared state.
#include "game/events/common/SwimWeightsTargetsGlobals.h"

EstadoHalterofilia g_Halte;
EstadoDiana g_Diana;
EstadoTiroArco g_Arco;
EstadoPrecision g_Precision;
EstadoPlato g_Plato;
