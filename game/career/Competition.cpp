/*
 * Runs a career's competition day through the g_pfnInit, g_pfnLoop and g_pfnEnd pointers.
 * Career_StartCompetitionDay fills in the rivals and installs Init_Competicion, which pays out a
 * pending medal and installs the loop. Each pass of Loop_Competicion starts the next event of the
 * combined competition, with iPruebaCombinada as the position, until the events run out or the
 * player leaves; the position then returns to -1.
 */
#include "game/career/Competition.h"

#include <cstdio>
#include <string>

#include "engine/app/Q7Log.h"
#include "game/career/CareerState.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/launcher/Launcher.h"
#include "game/framework/results/Results.h"
#include "game/framework/screens/MainMenu.h"
#include "game/framework/services/EventTables.h"
#include "platform/random.h"

namespace {

const char* const kCodigos[10] = {"esp", "ale", "bra", "cub", "usa", "fra", "uk", "ken", "ita", "jap"};

int Rand() { return platform::Rand(); }

// Tones of the national rivals by the player's 0-based country.
int DrawTone(int country) {
    // Indexes 7 and 9 are "ken" and "jap" in kCodigos. The three lists share no tone.
    static const int kKen[] = {3, 6}, kJap[] = {2, 7}, kOther[] = {1, 4, 5, 8};
    if (country == 7) return kKen[Rand() % 2];
    if (country == 9) return kJap[Rand() % 2];
    return kOther[Rand() % 4];
}

// Sections are 1-based countries and n starts at 1. A null result becomes "", because building a
// std::string from null is undefined.
std::string Name(const CFileIni& names, int section, int n) {
    const char* v = names.get_value_char(std::to_string(section).c_str(), ("NOMBRE" + std::to_string(n)).c_str());
    return v ? v : "";
}

// For a man of country 0, kind 0 and variant 2 this gives "mhesp_02.BMP". The country must be 0-9,
// as it indexes kCodigos.
void Kit(AthleteRecord& a, int country, int kind, int variant) {
    char skin[32];
    std::snprintf(skin, sizeof skin, g_iSexo == 0 ? "mh%s_%d%d.BMP" : "mm%s_%d%d.BMP", kCodigos[country], kind,
                  variant);
    Career_SetText(a.szPiel, skin);
}

void National(const CFileIni& names, int c) {
    const int country = c - 1;
    // A random start followed by steps of one modulo 8 gives the seven rivals different names:
    // from 6 they take names 8, 1, 2, 3, 4, 5, 6.
    int e = Rand() % 8;
    for (int r = 1; r <= 7; ++r) {
        CountryRecord& rec = MiVPartida.e[r];
        Career_SetText(rec.szPais, g_aszNombrePais[country]);
        Career_SetText(rec.szIniciales, g_aszInicialesPais[country]);
        e = (e + 1) % 8;
        AthleteRecord& a = rec.p[0];
        a.nPais = static_cast<uint8_t>(c);
        Career_SetText(a.szIniciales, g_aszInicialesPais[country]);
        Career_SetText(a.szNombre, Name(names, c, e + 1).c_str());
    }
    // The same idea over 1-10: 10 is followed by 1, so no two of the seven share this number.
    int f = Rand() % 10 + 1;
    for (int r = 1; r <= 7; ++r) {
        char skin[32];
        std::snprintf(skin, sizeof skin, g_iSexo == 0 ? "h%02d%02d.BMP" : "m%02d%02d.BMP", DrawTone(country), f);
        Career_SetText(MiVPartida.e[r].p[0].szPiel, skin);
        f = f % 10 + 1;
    }
    Kit(MiVPartida.e[0].p[0], country, 1, g_Manager.iCara);
}

void International(const CFileIni& names, int c) {
    int e = Rand() % 8;
    for (int r = 1; r <= 7; ++r) {
        e = (e + 1) % 8;
        if (e == c - 1) continue;
        CountryRecord& rec = MiVPartida.e[r];
        AthleteRecord& a = rec.p[0];
        // e counts from 0, while nPais and the name sections count from 1.
        a.nPais = static_cast<uint8_t>(e + 1);
        Career_SetText(rec.szPais, g_aszNombrePais[e]);
        Career_SetText(rec.szIniciales, g_aszInicialesPais[e]);
        Career_SetText(a.szIniciales, g_aszInicialesPais[e]);
        Career_SetText(a.szNombre, Name(names, e + 1, Rand() % 8 + 1).c_str());
        Kit(a, e, 0, Rand() % 2 + 1);
        e = (e + 1) % 10;
    }
    Kit(MiVPartida.e[0].p[0], c - 1, 0, g_Manager.iCara);
}

}  // namespace

void pon_equipamiento(int kind) {
    int c = MiVPartida.e[0].p[0].nPais;
    // nPais is 1-based and g_iPaisJugador 0-based, hence the + 1. The last resort of 1 keeps c - 1
    // a valid index into the country tables.
    if (c < 1 || c > 10) c = g_iPaisJugador + 1;
    if (c < 1 || c > 10) c = 1;
    CFileIni names;
    names.LoadFromPack(g_iSexo == 0 ? "hnombres.ini" : "mnombres.ini", g_pDataDat);
    if (kind == 0)
        National(names, c);
    else if (kind == 1)
        International(names, c);
    else
        Kit(MiVPartida.e[0].p[0], c - 1, 1, g_Manager.iCara);
    // Runs last so that the other athletes of each country receive the finished name and kit of
    // athlete 0.
    for (int r = 0; r < 8; ++r)
        for (int k = 1; k < kAtletasPorPais; ++k) MiVPartida.e[r].p[k] = MiVPartida.e[r].p[0];
}

void Career_StartCompetitionDay() {
    g_Manager.bCompeticionHoy = 0;
    g_bSalirPrueba = 0;  // a practice left with Escape must not end the competition
    g_pfnInit = Init_Competicion;
    g_Manager.fFatiga += g_Manager.fFatigaComp;
    // A class 2 competition gets rivals from several countries; classes 0 and 1 get rivals of the
    // player's own.
    pon_equipamiento(g_Manager.iProxClase >= 2 ? 1 : 0);
}

bool Init_Competicion() {
    Q7_Log("screen: Init_Competicion\n");
    CareerState& g = g_Manager;
    float gain = 0.0f;
    float bonus = 0.0f;
    if (g_iMensaje == 1 || g_iMensaje == 5) {
        gain = 2.0f;
        bonus = g.fBonusOro;
    } else if (g_iMensaje >= 2 && g_iMensaje <= 4) {
        gain = 1.0f;
        bonus = g.fBonusOtras;
    }
    if (gain != 0.0f) {
        g.fPuntosCuidados += bonus;
        if (g.fPuntosCuidados > g.fTopeCuidados) g.fPuntosCuidados = g.fTopeCuidados;
        g.fPuntosPlan += bonus;
        if (g.fPuntosPlan > g.fTopePlan) g.fPuntosPlan = g.fTopePlan;
        // Cleared once paid, so entering again does not reward the same result twice.
        g_iMensaje = 0;
        // The gain scales the effectiveness: with a factor of 0.05 and a gain of 2, a value of 50
        // is multiplied by 1.1 and becomes 55.
        switch (EventAttributeFamily(g_iPrueba)) {
        case 1: g.fEfSalto *= g.fFactSalto * gain + 1.0f; break;
        case 2: g.fEfFuerza *= g.fFactFuerza * gain + 1.0f; break;
        case 3:
            g.fEfVelocidad *= g.fFactVelocidad * gain + 1.0f;
            g.fEfResistencia *= g.fFactResistencia * gain + 1.0f;
            break;
        default: g.fEfAceleracion *= g.fFactAceleracion * gain + 1.0f; break;
        }
    }
    g_pfnLoop = Loop_Competicion;
    g_pfnEnd = End_Competicion;
    return true;
}

bool Loop_Competicion() {
    const bool men = g_iSexo == 0;
    const int length = men ? 10 : 7;
    // Stepping before the test turns the idle -1 into the first event, 0. Women finish when it
    // reaches 7, men at 10.
    iPruebaCombinada += 1;
    if (iPruebaCombinada >= length || iPruebaCombinada < 0 || g_bSalirPrueba) {
        g_bSalirPrueba = 0;
        iPruebaCombinada = -1;
        g_pfnInit = g_pfnInitAtletas ? g_pfnInitAtletas : Init_MainMenu;
        return false;
    }
    g_iPrueba = men ? kDecathlon[iPruebaCombinada] : kHeptathlon[iPruebaCombinada];
    g_iTipoCompeticion = 1;
    // Fatigue is added for each event started, so a longer competition tires the athlete more.
    g_Manager.fFatiga += g_Manager.fFatigaComp;
    PonPrueba(Init_ResDecathlon);
    return false;
}

// Empty, but Init_Competicion installs it so that g_pfnEnd does not keep the previous screen's
// function.
void End_Competicion() {}
