#pragma once
// What the lift's rules show and play: the event's models, prompt picture,
// captions and sounds (Weightlifting.cpp). Each does nothing when the
// event has not built the piece it touches.

enum HalteSound { HALTE_SND_CHOQUE, HALTE_SND_PUBLICO, HALTE_SND_ESFUERZO1, HALTE_SND_ESFUERZO2, HALTE_SND_ESFUERZO3 };

void HalteView_Sound(int which);
// The "halteric.bmp" prompt to give the phase command.
void HalteView_ShowPrompt(bool visible);
// The frame on the lifter and the bar.
void HalteView_DrawFrame(float frame);
// The tutorial captions' tick.
void HalteView_UpdateCaptions();
