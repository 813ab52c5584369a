/*
 * Builds the medallists' models, places the orbiting camera and handles the keys that leave a
 * ceremony. The running event decides the kind of model: a shooting figure, a swimmer or the
 * athlete's own body. Models are created from archives opened just for that purpose, then dressed
 * by replacing textures. The camera circles the shared centre and angle in g_Orbita, which have to
 * be set before Orbit_Place is called.
 */
#include "game/framework/ceremonies/Ceremony.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/app/Q7Globals.h"
#include "engine/draw2d/Q7Font.h"
#include "engine/draw2d/Q7Text.h"
#include "engine/files/Q7Pack.h"
#include "engine/scene/Q7Complex2.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/TextField.h"
#include "game/framework/input/DirectInput.h"
#include "game/framework/services/EventTables.h"
#include "game/framework/services/cameras/Camara.h"
#include "platform/input_keys.h"

CeremonyOrbit g_Orbita;

namespace {

constexpr int kEscape = 1;

// True only on the tick a key goes down, by comparing this tick's table with the previous one. The
// range test keeps the index inside the 256 entries and rejects code 0.
bool NewPress(int key) { return key > 0 && key < 256 && g_abTeclas[key] && !g_abTeclasAnt[key]; }

const char* ShootingArchive(int event) { return event == 28 ? "arco.dat" : event == 29 ? "plato.dat" : "precisi.dat"; }

CComplex2* ShootingFigure(int i) {
    char name[32];
    // File numbers start at 1, so medallist 0 of a men's event gets "podio1.o3d".
    std::snprintf(name, sizeof name, "%s%d.o3d", g_iSexo ? "podia" : "podio", i + 1);
    CQ7Pack archive(ShootingArchive(g_iPrueba));
    return new (std::nothrow) CComplex2(name, &archive, 138);
}

CComplex2* Swimmer(const AthleteRecord* athlete) {
    // The inner block closes the body archive before the skins archive is opened.
    CComplex2* model;
    {
        CQ7Pack archive(g_iSexo ? "models2\\nadadora.dat" : "models2\\nadador.dat");
        model = new (std::nothrow) CComplex2("alta.o3d", &archive, 138);
    }
    // Without an athlete record the swimmer is still returned, wearing the texture it was loaded
    // with.
    if (model && athlete) {
        char skin[sizeof athlete->szPiel + 1];
        CopyText(skin, athlete->szPiel);
        CQ7Pack skins("models2\\SKINS.DAT");
        model->ReplaceTexture(skin, &skins, 0, "skin.bmp");
    }
    return model;
}

CComplex2* Athlete(const AthleteRecord* athlete, int i) {
    // Unlike a swimmer, this body can't be built without a record, because the record names its
    // archive.
    if (!athlete) return nullptr;
    char archiveName[sizeof athlete->szModelo + 1];
    CopyText(archiveName, athlete->szModelo);
    CComplex2* model;
    {
        CQ7Pack archive(archiveName);
        model = new (std::nothrow) CComplex2("alta.o3d", &archive, 138);
    }
    if (!model) return nullptr;
    // One byte more than the field, leaving room for a terminator when the name fills it.
    char skin[sizeof athlete->szPiel + 1];
    CopyText(skin, athlete->szPiel);
    CQ7Pack skins("MODELS\\SKINS.DAT");
    model->ReplaceTexture(skin, &skins, 0, "skin1.bmp");
    char bib[16];
    std::snprintf(bib, sizeof bib, "d%d.bmp", i);
    model->ReplaceTexture(bib, g_pDataDat, 0, "dorsal.bmp");
    return model;
}

}  // namespace

void Orbit_Place(float radius, float height, float lookAt) {
    // Angle 0 puts the camera at x + radius; a quarter turn puts it at z - radius. With centre
    // (10, 20) and radius 100 these are (110, 20) and (10, -80).
    g_Camara.SetPosition(g_Orbita.x + radius * std::cos(g_Orbita.angle), height,
                         g_Orbita.z - radius * std::sin(g_Orbita.angle));
    g_Camara.LookAt(g_Orbita.x, lookAt, g_Orbita.z, 1.0f);
}

CComplex2* Ceremony_Medallist(int i, int slot) {
    // Rejects an empty podium place (-1) and keeps slot inside the eight entries of g_pJugadores.
    if (slot < 0 || slot > 7 || i < 0 || i > 2) return nullptr;
    // Decided before the athlete is looked up, since the shooting figures depend only on sex and
    // place.
    if (IsShootingEvent(g_iPrueba)) return ShootingFigure(i);
    const AthleteRecord* athlete = g_pJugadores[slot];
    if (IsSwimmingEvent(g_iPrueba)) return Swimmer(athlete);
    return Athlete(athlete, i);
}

const char* Ceremony_Anthem(const char* country) {
    static const char* const kAnthems[10][2] = {
        {"SPAGNA", "espa.wav"},     {"GERMANIA", "alemania.wav"},      {"BRASILE", "brasil.wav"},
        {"CUBA", "cuba.wav"},       {"STATI UNITI", "usa.wav"},        {"FRANCIA", "francia.wav"},
        {"GRAN BRETAGNA", "reinouni.wav"}, {"KENIA", "kenia.wav"},     {"ITALIA", "italia.wav"},
        {"GIAPPONE", "japon.wav"}};
    for (const auto& row : kAnthems)
        if (country && std::strcmp(country, row[0]) == 0) return row[1];
    return "espa.wav";
}

bool Ceremony_LeavePressed() {
    if (NewPress(kEscape) || NewPress(g_aiTeclasOne[2]) || NewPress(g_aiTeclasOne[4])) return true;
    // The mouse has no previous-tick test, so a button already down when the ceremony starts
    // counts at once.
    return g_pInput && g_pInput->m_iMouseButtons != 0;
}

namespace {

const char* KeyName(int code, char* buffer, size_t size) {
    // The buffer is used only for a key without a name, which shows as its code, such as "#200".
    if (const char* name = platform::KeyCodeName(code)) return name;
    std::snprintf(buffer, size, "#%d", code);
    return buffer;
}

}  // namespace

void Ceremony_LeaveKeysText(char* text, size_t size) {
    // Both names are alive in the same snprintf call, so each needs its own buffer.
    char third[8], fifth[8];
    std::snprintf(text, size, "ESCAPE, %s or %s: continue", KeyName(g_aiTeclasOne[2], third, sizeof third),
                  KeyName(g_aiTeclasOne[4], fifth, sizeof fifth));
}

void Ceremony_ShowLeaveKeys() {
    char text[64];
    Ceremony_LeaveKeysText(text, sizeof text);
    CQ7Font* font = &g_fntCourier20;
    // Half the leftover width goes on the left: a 400-pixel text on a 640-pixel screen starts at
    // 120.
    const int x = (static_cast<int>(g_iScrWd) - Q7Text_GetWidth(text, font)) / 2;
    const int y = static_cast<int>(g_iScrHg) - 2 * Q7Text_GetHeight(text, font);
    // On a dark band: the scene under it may be grass, sky or the stands.
    Q7Text_PrintOnBand(x, y, text, 0xFFFFFFFFu, font, 0xC0000000u);
    Q7Text_Print(x + 2, y + 2, text, 0xFF000000u, font);  // the newest is drawn first: the shadow
}
