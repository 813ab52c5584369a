#pragma once
// The discus's, the shot put's and the two jumps' layout and moves in the
// kit (AreaThrowsJumps.cpp), shared with the tests that check them through
// the engine: where the circles, the runway and the pit lie, the frames the
// events wait for and the root motion of the runs and the jumps.
#include "tools/datakit/KitModel.h"

namespace datakit {

// Discus: the athlete starts at (-6500, -281) facing +x; the circle's
// centre, the cage (radius, opening toward +x). "discot.o3d" has 367
// frames: swings to 148, the wind-up to 268, the turn from 275 (the head
// faces down the field, 60-120 degrees, on frames 300-310 only), the
// follow-through, held at 366.
constexpr float kDiscoX = -6500.0f, kDiscoZ = -281.0f;
constexpr float kDiscoCircleX = -6440.0f, kDiscoCircleR = 125.0f;
constexpr float kDiscoCageR = 420.0f;
constexpr int kDiscoFrames = 367;
constexpr float kDiscoRadius = 7.4f;  // the flying discus (its half thickness in the tilt)
Pose DiscusPose(int frame);
float DiscusTurn(int frame);  // the body's turn about y (0: facing down the field)

// Shot put: the athlete at (-6270, 5, -3215) with heading 2.1292388 puts
// toward (0.852, 0.523). "posicion.o3d" 289 frames, "preparar.o3d" 90 (the
// glide, kShotGlide forward), "lanzar.o3d" 54 (the arm out at 31).
constexpr float kPesoX = -6270.0f, kPesoY = 5.0f, kPesoZ = -3215.0f, kPesoHeading = 2.1292388f;
constexpr int kPosicionFrames = 289, kPrepararFrames = 90, kLanzarFrames = 54;
constexpr int kPutFrame = 31;
constexpr float kShotGlide = 80.0f;
Pose ShotPose(int anim, int frame);  // anim 1 stance, 2 glide, 3 put

// Jumps: the runway at z -5496 up to the board, the pit beyond. The long
// jump's board at 2014 (start 4044 before it), the triple's at 911 (4244).
constexpr float kPistaSaltoZ = -5496.0f;
constexpr float kPistaSaltoInicio = -3400.0f;
constexpr float kPitStart = 2150.0f, kPitEnd = 3300.0f;
constexpr float kBoardLong = 2014.0f, kBoardTriple = 911.0f;
// Frames: "antesal" (long 113, triple 101), "carrera" (89, 48) whose frames
// before the run cycle carry the athlete kRunLong / kRunTriple, "ciclo" 24
// of kCycleStep each, "salto" (125, 251), "saltonul"/"saltomal" 80.
constexpr float kCycleStep = 33.0f;
constexpr int kCycleFrames = 24;
constexpr float kRunLong = 1993.0f;    // carrera frames 0-87
constexpr float kRunTriple = 807.0f;   // carrera frames 0-46
constexpr int kAntesalLong = 113, kAntesalTriple = 101;
constexpr int kCarreraLong = 89, kCarreraTriple = 48;
constexpr int kSaltoLong = 125, kSaltoTriple = 251;
constexpr int kNuloFrames = 80;
// The long jump: nothing on frames 0-6, 20 units on 7-9, 545 on 10-49 (the
// stretch the jump factor scales), seated from 50.
constexpr float kTakeOff = 20.0f, kLongFlight = 545.0f;
// The triple: hop 535 (10-47), step 380 (57-84), jump 380 (94-127), 20 in
// each of the stretches before (7-9, 48-56, 85-93), seated from 128.
constexpr float kHop = 535.0f, kStep = 380.0f, kJump = 380.0f;
// The root motion of a jump's frame (forward, units) and its pose.
float JumpStride(bool triple, int frame);
Pose JumpPose(bool triple, int frame);
float CarreraStride(bool triple, int frame);

}  // namespace datakit
