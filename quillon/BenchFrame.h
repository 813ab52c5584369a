#pragma once
// The benchmark's frame stages around the engine's (engine/app/Q7Frame.h):
// an effects stage, the 2D pass with the flares' occlusion step, and a frame
// end that updates sound before the swap and resets the scene's queues.

// Model-view := the view; particles, post effects, flares, sound emitters.
void Q7App_RenderEffects();
// Fog off around: the 2D mode, the flares' occlusion step (UseOcclFlares),
// the GUI pass and the queued texts.
void Bench_Render2D();
// Sound update, swap, queue and pool resets, a screenshot while Insert is
// held, back to 3D state.
void Bench_EndFrame();
