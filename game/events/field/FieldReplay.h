#pragma once
// The field events' replay files and the replay viewer's controls. Files
// go through the launcher's Replay_Save and Replay_Load ("rep\rep%05d.sav":
// header, arcade state, frames of the running event's size).

// The current attempt's replay: header "%s/%s/%s" of the title, the country
// of g_iJugadorActual and "%.2fm" of its mark in attempt g_iIntento, then
// g_iCntFrame frames (at most the event's capacity; nothing for none).
// False when nothing was written.
bool FieldEvent_WriteReplay(const void* frames);
// The event's frame check: true when the frame may be shown (finite values,
// a known model); it may clamp what it keeps.
typedef bool (*FieldFrameCheck)(void* frame);
// Replay file n into `frames` (the event's capacity and frame size): taken
// only when the launcher's reader takes it, it holds at least one frame and
// every frame passes `check`; otherwise false with the arcade state and the
// records as they were. On success g_iCntFrame, g_iCuadroRepe (the first
// viewer frame) and g_estadio come from the file.
bool FieldEvent_ReadReplay(int number, void* frames, FieldFrameCheck check);
// After a frame was stored at g_iCuadroRepe: the index moves on while below
// the capacity minus one (the last slot is overwritten from then on).
void FieldEvent_NextRecordFrame();

enum FieldViewerResult { VIEWER_SIGUE, VIEWER_SALIR, VIEWER_CAMARA };
// One tick of the viewer's bar after the event applied frame g_iCuadroRepe:
// the cursor follows the mouse inside x 141-499, y 408-479; while playing
// the frame advances (up to the last) and "r" blinks every 12 ticks; the
// left button acts on the button under the cursor ((x - 156) / 46): 0 and 4
// step back and forth on every held tick, 1, 2 (play/pause) and 3 once per
// press, 5 (held) asks for the next camera (the jumps), 6 asks to leave. A press carried into the viewer is ignored until
// released.
FieldViewerResult FieldEvent_ViewerControls();
// Leaving the viewer: the replays screen's file returns to the launcher
// (true: the Loop returns false after RetornaPrueba); otherwise the next
// attempt (g_iIntento + 1, RetornaPrueba after the third) or live play
// again with the bar hidden (false; the event resets its state).
bool FieldEvent_LeaveViewer();
