#pragma once
// The engine's stages of a drawn frame, called by the program's frame in
// this order: Q7App_BeginFrame, the 3D pass, Q7App_LoadViewMatrix, the 2D
// pass with Q7App_Render2D, Q7App_EndFrame.

// Depth writes on, blending and alpha test off; colour and depth cleared.
void Q7App_BeginFrame();
// The view matrix becomes the model-view matrix.
void Q7App_LoadViewMatrix();
// The engine's 2D pass (GUI and queued texts) with fog off around it.
void Q7App_Render2D();
// Presents the frame, a screenshot while Insert is held, back to 3D state.
void Q7App_EndFrame();
