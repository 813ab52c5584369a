/*
 * Holds the shared effect time and step, both zero at first.
 */
#include "quillon/scene/EffectClock.h"

float g_fEffectTime = 0.0f;
float g_fEffectStep = 0.0f;
