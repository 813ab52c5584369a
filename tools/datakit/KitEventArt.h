#pragma once
// Pictures of the 31 events: a pictogram of the discipline on its group's
// colours with the event's name, at any size (menu tiles, loading screens).
#include <string>

#include "tools/datakit/KitPicture.h"

namespace datakit {

// `name` 0-32 as kEventName (31, 32: the women's rows of events 3 and 15).
Canvas EventPicture(int name, int w, int h, const std::string& caption = "");
// The menu group colour of an event (0-30).
Rgb EventColour(int event);
// The replay bar "moviola.bmp" (400 x 72, drawn at 140, 408): eight 46-wide
// buttons from x 16 (back, step back, play, step on, forward, camera, leave,
// -), the last one clear of the bar's right edge.
Canvas ReplayBar();
// The controls every event archive carries: the gauge frame "angulo1.bmp"
// (40 x 220), the speed bar "barrita.bmp" (16 x 150) and the replay bar's
// "moviola.bmp", "pause.bmp", "cursor.bmp" and "r.bmp".
void AddEventControls(KitPack& p);

}  // namespace datakit
