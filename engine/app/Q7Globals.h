#pragma once
// Engine globals shared by several subsystems (declarations; each is defined
// beside its owner).
#include <cstdint>

#include "engine/scene/Q7Frustum.h"
#include "engine/math/Q7Matrix.h"
#include "engine/math/Q7Scratch.h"

class CRenderList;
class CQ7TextureList;
class CQ7Font;
class CQ7TextQueue;

// Render lists (engine/Q7RenderList.cpp): the 3D scene, the 2D overlay and
// the loading screen.
extern CRenderList g_RenderList3D;
extern CRenderList g_RenderList2D;
extern CRenderList g_RenderListLoading;
extern int g_bSplitScreen;       // draw the 3D list once per view
extern int g_iSplitScreenSecond; // stored beside it, read by nothing
extern uint8_t g_bPausa;         // game paused: models and 3D bitmaps stop advancing

// Textures, fonts and screen text (Q7TextureList.cpp, Q7Font.cpp, Q7TextQueue.cpp).
extern CQ7TextureList g_TextureList;
extern CQ7Font g_Fonts[16];  // the game's fonts; entries 0-5 generated per screen
extern CQ7Font g_fntCourier20, g_fntTahoma8, g_fntTahoma7, g_fntStop15, g_fntZurich10;
extern CQ7Font g_fntTahoma0875, g_fntTahoma1100, g_fntTahoma1400;
extern CQ7TextQueue g_TextQueue;

// Maths and view (Q7Scratch.cpp, Q7Frustum.cpp).
extern CQ7Scratch g_Scratch;
extern const size_t g_ScratchSize;
extern CQ7Matrix g_mProjection;
extern CQ7Matrix g_mView;
extern CQ7Matrix g_mViewProj;
extern CQ7Frustum g_Frustum;

class CQ7Config;
class CQ7GLState;

// Settings record of "system.cfg" (engine/Q7Config.h).
extern CQ7Config g_Config;

// OpenGL state cache (engine/Q7GLState.h).
extern CQ7GLState g_GLState;

// OpenGL version of the current driver as major x 100 + minor; 102 until the
// extensions are listed (engine/Q7GLExt.h holds the extension flags).
extern int g_iGLVersion;

// An OpenGL context exists and is current; code that releases GL objects
// skips the GL call while it is 0.
extern uint8_t g_bGLReady;

// The engine's default ZIP archive of loose-file resources, "vlmtdata.zrd"
// (engine/Q7ResFile.cpp).
extern const char* g_pszResArchive;

class CQ7SoundSystem;
class VLMSound;
class VLMMusic;

// Sound (engine/Q7SoundGlobals.cpp): the sound system, the game's sound table
// and its music holder.
extern CQ7SoundSystem g_SoundSystem;
extern VLMSound g_Sounds;
extern VLMMusic g_Music;

// Application shell (engine/Q7App.h).
class CQ7App;
extern CQ7App* g_pApp;
extern uint8_t g_bOpenGL;            // drawing goes through OpenGL (always)
extern uint16_t* g_pQuadIndices;     // 4096 quads of six indices 4k, 4k+1, 4k+2, 4k, 4k+2, 4k+3
extern uint32_t g_dwEngineRandSeed;  // engine random state (music sequences)
class CQ7MiniDump;
extern CQ7MiniDump* g_pMiniDump;     // crash-dump object; null when its allocation failed
extern uint8_t g_bMainWndCreated;
extern float g_fLastFrameWndCreation;
// Frame window input, written by FrameWndProc.
extern int32_t g_iLastChar;          // last character typed, -1 after any key release
extern int32_t g_iWndMouseX, g_iWndMouseY;
extern int32_t g_iWndMouseButtons;   // 1 left, 2 right, 4 middle
extern uint8_t g_bMouseInWindow;

// OpenGL device layer (engine/Q7OGL.h).
extern uint32_t g_iScrWd, g_iScrHg, g_iScrBPP;  // frame buffer size and depth
extern int32_t g_iDesktopBPP;
extern uint8_t g_bDisplayModeChanged;
extern float g_fFarPlane;

// Frame cycle (engine/Q7Clock.h).
extern uint32_t g_dwClockStart;
extern float g_fFrameTime;
extern float g_fGameTime;
extern int32_t g_iFrameCount;

// GUI (engine/Q7Widget.h): the widget with the keyboard focus, the widget
// holding the mouse while a button is down, the drag anchor, the cursor the
// GUI draws and its switch, the root window and the engine's cursor.
class CQ7Widget;
class CQ7MainWnd;
class Cursor;
extern CQ7Widget* g_pFocusWidget;
extern uint8_t g_bMouseCaptured;
extern CQ7Widget* g_pMouseCapture;
extern int32_t g_iDragAnchorX, g_iDragAnchorY;
extern CQ7Widget* g_pGuiCursor;
extern uint8_t g_bGuiCursor;
extern CQ7MainWnd g_MainWnd;
extern Cursor g_Cursor;

// Socket layer (engine/Q7Network.h); its notifications reach the hidden main window.
class CQ7Network;
extern CQ7Network g_Network;
