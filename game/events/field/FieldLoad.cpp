// Loading steps the throws share: the athlete, the official, the splashes.
#include <cstdio>
#include <new>

#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7AnimLib.h"
#include "engine/scene/Q7Bitmap3D.h"
#include "engine/scene/Q7Complex2.h"
#include "game/events/field/FieldCore.h"
#include "game/events/field/FieldGlobals.h"
#include "game/framework/VelmGlobals.h"
#include "platform/random.h"

namespace {

constexpr int kSplashFlags = 256;
constexpr int kSpriteFlags = 64;

// File-level because FieldEvent_LoadAthlete fills both names and FieldEvent_DressAthlete reads the
// skin in a later call.
char g_szModelo[32];  // the athlete's archive and skin, checked
char g_szPiel[32];

}  // namespace

// `frames` is the least number of frames accepted; a model without objects or with fewer frames
// gives null, as does a failed allocation.
CComplex2* FieldEvent_LoadModel(const char* name, CQ7Pack* archive, int frames) {
    CComplex2* model = new (std::nothrow) CComplex2(name, archive, 0);
    if (!model || model->GetNumObjects() == 0 || model->m_iNumFrames < frames) return nullptr;
    return model;
}

CComplex2* FieldEvent_LoadAthlete(const char** member) {
    // g_pAtleta stays null until every check has passed, which is how FieldEvent_DressAthlete
    // knows there is nothing to dress.
    g_pAtleta = nullptr;
    if (!FieldEvent_AthleteFiles(g_pJugadores[0], g_szModelo, g_szPiel)) {
        *member = "szModelo/szPiel";
        return nullptr;
    }
    static const char* const kLods[3] = {"alta.o3d", "media.o3d", "baja.o3d"};
    // Values of g_iLod other than 0 and 1 fall to the last entry, so the index cannot leave the
    // table. The names are literals, so `body` can be handed out through `member` after this call
    // ends.
    const char* body = kLods[g_iLod == 0 ? 0 : (g_iLod == 1 ? 1 : 2)];
    CQ7Pack archive(g_szModelo);
    CComplex2* model = FieldEvent_LoadModel(body, &archive, 1);
    g_iHuesoCabeza = FieldEvent_FindPart(model, "CABEZA");
    g_iHuesoMano = FieldEvent_FindPart(model, "MANOD");
    *member = !model ? body : (g_iHuesoCabeza < 0 ? "CABEZA" : (g_iHuesoMano < 0 ? "MANOD" : nullptr));
    // `member` is null at this point only when the body and both parts were found, so it doubles
    // as the success flag.
    if (*member) return nullptr;
    g_pAtleta = model;
    return model;
}

// Call it after FieldEvent_LoadAthlete: it uses the model and the skin name that call left behind,
// and does nothing if the athlete was refused.
void FieldEvent_DressAthlete() {
    if (!g_pAtleta) return;
    CQ7Pack skins("MODELS\\SKINS.DAT");
    g_pAtleta->ReplaceTexture(g_szPiel, &skins, 0, "skin1.bmp");
    char bib[16];
    std::snprintf(bib, sizeof bib, "d%d.bmp", platform::Rand() % 32);
    g_pAtleta->ReplaceTexture(bib, g_pDataDat, 0, "dorsal.bmp");
}

bool FieldEvent_LoadOfficial(CQ7Pack* figurant, const char** member) {
    g_pJuezAnims = new (std::nothrow) CAnimLib;
    if (!g_pJuezAnims) return false;
    static const char* const kMoves[4] = {"jqmide.o3d", "jqmide1.o3d", "jqmide2.o3d", "jqmide3.o3d"};
    // Each move must land at its own index in the library, because the code below picks move 3 by
    // number and not by name.
    for (int i = 0; i < 4; ++i)
        if (g_pJuezAnims->add_anim(kMoves[i], figurant, 0) != i) {
            *member = kMoves[i];
            return false;
        }
    // The last move is the one the official starts with; one shorter than 30 frames is refused
    // before the model is loaded.
    if (FieldEvent_AnimFrames(g_pJuezAnims, 3) < 30) {
        *member = kMoves[3];
        return false;
    }
    g_pJuez = FieldEvent_LoadModel("jqmide.o3d", figurant, 1);
    if (!g_pJuez) {
        *member = kMoves[0];
        return false;
    }
    g_pJuez->SetAnimLib(g_pJuezAnims);
    g_pJuez->SetNumAnim(0, 3);
    return true;
}

void FieldEvent_LoadSplashes(CQ7Pack* archive) {
    Bitmap3DFrame frames[19];
    char names[18][16];
    for (int i = 0; i < 18; ++i) {
        // The pictures are numbered from 2: i = 0 gives "arena02.bmp" and i = 17 gives
        // "arena19.bmp".
        std::snprintf(names[i], sizeof names[i], "arena%02d.bmp", i + 2);
        frames[i] = {names[i], archive, kSplashFlags};
    }
    // The null name closes the list after the 18 pictures, hence the array of 19.
    frames[18] = {nullptr, nullptr, 0};
    // Both sprites play the same pictures, one at 48 by 48 and one at 32 by 32. They stay hidden
    // until shown, and either may be null when its allocation fails.
    g_pArena1 = new (std::nothrow) CBitmap3D(48.0f, 48.0f, frames, kSpriteFlags, true);
    g_pArena2 = new (std::nothrow) CBitmap3D(32.0f, 32.0f, frames, kSpriteFlags, true);
    for (CBitmap3D* s : {g_pArena1, g_pArena2}) {
        if (!s) continue;
        s->SetSpeed(0.3f);
        s->SetVisible(0);
    }
}
