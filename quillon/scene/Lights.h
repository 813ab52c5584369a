#pragma once
// Dynamic lights: a table of 256 slots (the light nodes of model instances
// and timed lights), expired and listed once per drawn frame; each queued
// draw takes up to 7 of the listed lights, which the passes bind to GL
// lights 1 to 7. The per-pixel passes read the bound lights' values from
// the light tables (index 0 the sun, GL light 0) and clip each light's
// drawing to its screen rectangle and depth range. Occlusion flares are
// collected only while UseOcclFlares is on and draw nothing.
#include <cstdint>

#include "engine/math/Q7BBox.h"
#include "engine/math/Q7Vec3.h"

enum { Q7_LIGHT_SLOTS = 256, Q7_LIGHT_TABLE = 8 };

// Lifetimes: -1 permanent, -3 one more table update, -2 ends at the next
// update, a positive value a duration in seconds.
constexpr float kQ7LightPermanent = -1.0f;
constexpr float kQ7LightEndsNow = -2.0f;
constexpr float kQ7LightOneFrame = -3.0f;

class CQ7Light {
public:
    // Stores the values, the start time (the effect clock) and the cones:
    // an outer cone below the inner one becomes inner + 3.6 degrees, and
    // both become pi when the outer one exceeds a right angle.
    void Set(const Vec3& position, const Vec3& direction, float range, float outerCone, float innerCone, uint32_t mode,
             uint32_t type, float lifetime, const float diffuse[4], const float specular[4]);
    // Whether the light's range reaches a sphere.
    bool Touches(const Vec3& centre, float radius) const;
    // The range now: mode 1 with a positive lifetime shrinks it to 0 over
    // the lifetime; otherwise the range.
    float CurrentRange() const;
    // GL light n as a point light (world position: the model-view must be
    // the view), attenuation 4 / r^2; a light whose range is 0 now is off.
    // Nothing at hardware-light level 0.
    void Upload(int n) const;

    Vec3 position;
    float direction[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float outerCone = 0.0f, innerCone = 0.0f;
    uint8_t inUse = 0;
    uint32_t mode = 0;
    float lifetime = kQ7LightPermanent;
    float startTime = 0.0f;
    float range = 0.0f;
    uint32_t type = 1;
    float quadratic = 10.0f;   // 4 / range^2, or 10 for a range of 0 or below
    uint8_t ownedByInstance = 0;
};

class CQ7LightManager {
public:
    // Empties every slot and both counts.
    void Clear();
    // A slot from 0 for a type the hardware-light level admits (0 none, 1
    // type 3, 2 every type but 1, 3 all), null when refused or full.
    CQ7Light* AddLight(const Vec3& position, const Vec3& direction, float range, float outerCone, float innerCone,
                       uint32_t mode, uint32_t type, float lifetime, const float diffuse[4], const float specular[4]);
    // Frees a light in use (a second call changes nothing).
    void RemoveLight(CQ7Light* light);
    // Expires lifetimes, then lists the lights in view by type 3, 2, 1 as
    // far as the level admits.
    void Update();

    CQ7Light slots[Q7_LIGHT_SLOTS];
    int32_t used = 0;
    CQ7Light* visible[Q7_LIGHT_SLOTS] = {};
    int32_t visibleCount = 0;
};

extern CQ7LightManager g_LightManager;

// Whether the light's range reaches an oriented box (never a degenerate one).
bool Q7Light_InBox(const CQ7Light& light, const CQ7BBox& box);
// The item's lights to GL lights 1 .. count (world positions) with their
// table rows; every further GL light that is on goes off.
void Q7Light_BindLights(CQ7Light* const* lights, int count);
// Every GL light from 1 up that is on goes off.
void Q7Light_UnbindLights();
// Constant, linear and quadratic attenuation of GL light n, sent when any
// differs from the last sent.
void Q7Light_SetAttenuation(int n, float constant, float linear, float quadratic);
// Scissor rectangle (and, with the depth-bounds test on, depth bounds) of
// GL light n's sphere; a sphere that reaches the eye plane gets the whole
// viewport and the whole depth range.
void Q7Light_Projected(int n);
// The scissor rectangle Q7Light_Projected sets for a world-space sphere,
// as x, y, width, height within a viewport of width x height pixels.
void Q7Light_ScissorOf(const Vec3& centre, float radius, int width, int height, int out[4]);
// The sun's row of the light tables from GL light 0 and the light model.
void Q7Light_ReadSun();
// Forgets the attenuation sent to each GL light (a new context).
void Q7Light_ResetCache();

// Values of the lights bound by Q7Light_BindLights, by GL light number;
// row 0 is the sun (direction toward it in `position`).
struct CQ7LightTables {
    Vec3 position[Q7_LIGHT_TABLE];
    float diffuse[Q7_LIGHT_TABLE][4] = {};
    float specular[Q7_LIGHT_TABLE][4] = {};
    float ambient[Q7_LIGHT_TABLE][4] = {};
    float range[Q7_LIGHT_TABLE] = {};
    float sceneAmbient[4] = {};
};
extern CQ7LightTables g_LightTables;

// Occlusion flares: collected only while UseOcclFlares is on.
void Q7Flare_Add(int kind, int integer, float number, const Vec3& world);
void Q7Flare_Render();
void Q7Flare_DrawOcclusion();
// Drops the frame's flares.
void Q7Flare_Reset();
int Q7Flare_Count();
