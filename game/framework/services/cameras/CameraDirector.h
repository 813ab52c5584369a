#pragma once
// The camera director: places an event camera once per tick for one of
// about sixty shots around a followed model; the slow automatic orbit of
// the races; the venue's four TV cameras; two small maths helpers. The
// director's remembered points and the parameters the events set before
// selecting a mode are globals declared in VelmGlobals.h.

class CCamara;
class CComplex2;
class CQ7Pack;

// Places `camera` for `mode` around `model` (its position and its heading,
// the rotation about Y). A null model stands at the origin with heading 0.
// Modes without a shot (3, 2000, ...) leave the camera untouched.
void CameraDirector_Update(CCamara* camera, int mode, CComplex2* model);

// "camaras.ini" of the venue archive: TV_CAM1-4, keys CORX, CORY, CORZ
// (-1 when missing) into g_vTvCam.
void TvCameras_Load(CQ7Pack* archive);

// A slow orbit of radius 200 around a point for both cameras.
void OrbitCamera_Start(float cx, float cy, float cz, float angle);
void OrbitCamera_Update();

float Point_Distance(const float a[3], const float b[3]);
// Cubic Hermite value at fraction t between samples i and i + 1 of a table
// of n floats (n >= 3, 0 <= i <= n - 2), one-sided slopes at the ends.
float Spline_Value(const float* table, float t, int i, int n);
