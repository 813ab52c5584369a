#pragma once
// The first screen: the camera flies round the outside of the stadium along
// a recorded path for 640 ticks while four captions follow one another;
// Escape, 0 or Enter (a new press) skips to the main menu. A click does not.
// Without "exterior.dat" or "data.dat" it goes straight on to the main menu.
class CCamara;
class CPath;

constexpr int kVisorFrames = 640;

bool InitVisor();
bool LoopVisor();
void EndVisor();

// Caption shown (0-3) once the frame counter has this value.
int Visor_Caption(int counter);
// The camera on the camera path and aimed along the target path at the
// counter's point. An empty camera path leaves the camera where it is, an
// empty target path leaves its angles.
void Visor_PlaceCamera(const CPath& camera, const CPath& target, int counter, CCamara* camara);
