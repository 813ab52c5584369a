// The loading picture shown while an event's Init loads.
#include "engine/app/Q7Frame.h"
#include "engine/app/Q7Globals.h"
#include "engine/draw2d/Q7Bitmap2D.h"
#include "engine/files/Q7Pack.h"
#include "engine/gl/Q7OGL.h"
#include "engine/scene/Q7RenderList.h"
#include "game/framework/launcher/EventTable.h"
#include "game/framework/launcher/Launcher.h"

void ShowLoadingPicture() {
    const char* name = EventTable_Picture(g_iPrueba, g_iSexo);
    // A picture that is absent from the archive leaves the previous image in place, if there is
    // one.
    if (name && g_pLanguageDat && g_pLanguageDat->GetSize(name) > 0) {
        g_RenderListLoading.FreeImage(&g_pLoadingImage);
        g_pLoadingImage = g_RenderListLoading.LoadImage(name, g_pLanguageDat, 0xFF000000u);
    }
    if (!g_pLoadingImage) return;
    if (!g_pLoadingBitmap) g_pLoadingBitmap = g_RenderListLoading.AddBMP(g_pLoadingImage, 0, 0, 0);
    // Without a ready GL context the image and bitmap are still set up, but no frame is drawn.
    if (!g_bGLReady) return;
    Q7App_BeginFrame();
    OGL_Begin2D();
    g_RenderListLoading.Render();
    Q7App_EndFrame();
}

void HideLoadingPicture() {
    if (!g_pLoadingBitmap) return;
    // The bitmap goes before the image it was created from. With no bitmap, the function has
    // already returned and frees nothing.
    g_RenderListLoading.DeleteBMP(&g_pLoadingBitmap);
    g_RenderListLoading.FreeImage(&g_pLoadingImage);
}
