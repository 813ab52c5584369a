#pragma once
// CCamara: an event camera, a position and three angles (radians). Apply
// turns it into the view matrix and the view frustum of one viewport; the
// frame applies g_Camara (player one) and, in split view, g_Camara2.

class CCamara {
public:
    // At the origin, angles 0; the engine's view matrix becomes the identity.
    CCamara();

    void SetPosition(float x, float y, float z);
    // roll is stored and not used by Apply.
    void SetAngles(float pitch, float yaw, float roll);
    // Aims at the point: blend exactly 1 takes the target angles, any other
    // blend moves each angle that fraction of the way (no yaw wrapping).
    void LookAt(float x, float y, float z, float blend);
    void MoveForward(float d);
    // Moves d along the view (yaw offset 1.57, not pi/2).
    void MoveAlongView(float d);
    // g_mView, g_mViewProj and g_Frustum for this camera, the frustum taken
    // before the view's z mirror; loads the view into OpenGL when a context
    // exists. Clears the dirty flag.
    void Apply();

    float x = 0.0f, y = 0.0f, z = 0.0f;
    float pitch = 0.0f;  // about X, positive looks up
    float yaw = 0.0f;    // about Y
    float roll = 0.0f;
    bool dirty = true;   // changed since the last Apply
};
