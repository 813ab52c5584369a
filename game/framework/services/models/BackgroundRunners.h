#pragma once
// Up to eight figures jogging along the lanes of the 400 m track behind the
// jump events (the extras option): the first competitor's "rebaja.o3d"
// body, one lane path each from "400m.dat", one shared animation library.
// The models belong to the 3D list; the paths and the library to this module.

class CComplex2;
class CPath;

// n clamped to 0-8; lanes 1 .. n, each runner at a random point of its
// lane (rand() % 490), running. A lane without a path gets no runner, and
// without a first competitor there are none.
void BackgroundRunners_Load(int n);
// Each runner passes the points it reached, faces the look-ahead point and
// steps by its running animation.
void BackgroundRunners_Update();
// Every runner's lane index := one shared rand() % 299 (they steer there).
void BackgroundRunners_Reset();
// Frees the library and the paths; the models are left to the list.
void BackgroundRunners_Free();

int BackgroundRunners_Count();
CComplex2* BackgroundRunners_Model(int i);
CPath* BackgroundRunners_Path(int i);
