/*
 * Builds the block of ten countries a new game is played with, and turns that block plus three
 * settings into flat bytes and back. A new game zeroes the block, reads the database texts for the
 * sex in g_iSexo, draws the countries and fills their athletes, then adds the reference marks and
 * opens the first events. The sex and the players' countries must therefore be set before
 * building. Saving copies memory as it stands behind a small header; restoring checks the header
 * and repairs the texts in a separate copy, so refused input leaves MiVPartida and the settings as
 * they were.
 */
#include "game/framework/services/venue/GameBlock.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/files/Q7Pack.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/TextField.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/data/Records.h"
#include "game/framework/services/EventTables.h"
#include "platform/random.h"

PartidaData MiVPartida;

namespace {

// The index here is also the index into afValores, so the order must match the B_ and E_ constants
// used there.
const char* const kValueKeys[kNumAthleteValues] = {
    "B_FUERZA", "B_VELOCIDAD", "B_REFLEJOS", "B_SALTO",  "B_LANZAMIENTO",   "B_CORRER", "B_RESISTENCIA",
    "B_FORTALEZA", "E_FUERZA", "E_VELOCIDAD", "E_CORRER", "E_CONCENTRACION", "E_FATIGA"};

template <size_t N>
void Terminate(char (&text)[N]) {
    // Cuts a text that fills its whole array by one character; a shorter text reads the same as
    // before.
    text[N - 1] = '\0';
}

// The ini sections count from 1: country 0 is read from section "1".
std::string Section(int country) { return std::to_string(country + 1); }

// The sex's files in "data.dat" and its two model lists.
struct SexFiles {
    const char* values;
    const char* names;
    const char* skins;
    const ModelList* plain;
    const ModelList* heavy;
};

SexFiles FilesOfSex() {
    if (g_iSexo == 0) return {"hombres.ini", "hnombres.ini", "hskins.ini", &g_ModelosH, &g_ModelosHGordos};
    return {"mujeres.ini", "mnombres.ini", "mskins.ini", &g_ModelosM, &g_ModelosMGordas};
}

// One record per database country, holding just what its athletes share: the initials and the
// values. Name, skin and model stay zero until FillCountry sets them.
std::vector<AthleteRecord> Templates(const char* valuesIni) {
    CFileIni ini;
    ini.LoadFromPack(valuesIni, g_pDataDat);
    std::vector<AthleteRecord> templates(static_cast<size_t>(g_nPaises));
    for (int c = 0; c < g_nPaises; ++c) {
        AthleteRecord& t = templates[static_cast<size_t>(c)];
        std::memset(&t, 0, sizeof t);
        CopyText(t.szIniciales, g_aszInicialesPais[c]);
        for (int v = 0; v < kNumAthleteValues; ++v)
            t.afValores[v] = static_cast<float>(ini.get_value_int(Section(c).c_str(), kValueKeys[v]));
        // The test is on the database index, not on the slot in the block. The E_ values keep what
        // the ini gave.
        if (g_iTrucoAtletas && c >= 1 && c <= 7)
            for (int v = B_FUERZA; v <= B_RESISTENCIA; ++v) t.afValores[v] = 10.0f;
    }
    return templates;
}

// Draws until an unused country comes up; once none is unused, any.
int DrawCountry(const std::vector<bool>& used) {
    bool anyUnused = false;
    // Without this check the loop below would never end once all countries are used: with six
    // countries, slots 6 to 9 accept whatever comes up.
    for (bool u : used) anyUnused |= !u;
    int c = platform::Rand() % g_nPaises;
    while (anyUnused && used[static_cast<size_t>(c)]) c = platform::Rand() % g_nPaises;
    return c;
}

const char* PickModel(const ModelList& list) {
    // The draw is made even for an empty list, so the list's length doesn't change how many random
    // numbers are consumed. With five models a draw of 11 gives model 1; a model past the twelfth
    // can't come up.
    const int draw = platform::Rand() % 12;
    return list.nModelos > 0 ? list.aszModelo[draw % list.nModelos] : "";
}

void FillCountry(CountryRecord& rec, int c, const AthleteRecord& tmpl, const SexFiles& files,
                 const CFileIni& names, const CFileIni& skins) {
    CopyText(rec.szPais, g_aszNombrePais[c]);
    CopyText(rec.szIniciales, g_aszInicialesPais[c]);
    rec.nPuntos = 0;
    const std::string section = Section(c);
    const int skinCount = skins.get_value_int(section.c_str(), "N_SKINS");
    for (int j = 0; j < kAtletasPorPais; ++j) {
        AthleteRecord& a = rec.p[j];
        // Copies the whole record, so it has to come before the athlete's own fields are set.
        a = tmpl;
        // Stored from 1, like the ini sections.
        a.nPais = static_cast<uint8_t>(c + 1);
        CopyText(a.szNombre, names.get_value_char(section.c_str(), ("NOMBRE" + std::to_string(j + 1)).c_str()));
        const int draw = platform::Rand() % 12;
        const char* skin = nullptr;
        // With three skins a draw of 7 gives 7 % 3 + 1 = 2, so "PIEL2" is read. With no skins the
        // pointer stays null.
        if (skinCount > 0)
            skin = skins.get_value_char(section.c_str(), ("PIEL" + std::to_string(draw % skinCount + 1)).c_str());
        CopyText(a.szPiel, skin);
        CopyText(a.szModelo, PickModel(j == 5 || j == 7 ? *files.heavy : *files.plain));
    }
}

void ReadReferenceMarks() {
    CQ7Pack base("manager\\base.dat");
    CFileIni ini;
    ini.LoadFromPack(g_iSexo == 0 ? "marcatio.ini" : "marcatia.ini", &base);
    ReadEventMarks(ini, MiVPartida.fMinimo);
}

void OpenFirstEvents() {
    for (int g = 0; g < EventGroups_Count(); ++g) {
        for (int i = 0; i < EventGroups_Size(g); ++i) {
            const int e = EventGroups_Event(g, i);
            MiVPartida.bAbierta[e] = i == 0 ? 1 : 0;
            MiVPartida.bMinimo[e] = 0;
            MiVPartida.fMejor[e] = 0.0f;
        }
    }
}

}  // namespace

void Arcade_Genera_Partida() {
    // Leaves the countries zeroed when the database is empty, and clears what an earlier game
    // left.
    std::memset(&MiVPartida, 0, sizeof MiVPartida);
    if (g_nPaises > 0) {
        const SexFiles files = FilesOfSex();
        const std::vector<AthleteRecord> templates = Templates(files.values);
        CFileIni names, skins;
        names.LoadFromPack(files.names, g_pDataDat);
        skins.LoadFromPack(files.skins, g_pDataDat);
        std::vector<bool> used(static_cast<size_t>(g_nPaises), false);
        for (int k = 0; k < 10; ++k) {
            // Drawn even when a player's choice replaces it below. The replaced country isn't
            // marked as used, so a later slot may still get it.
            int c = DrawCountry(used);
            if (k == 0 && g_iPaisJugador >= 0 && g_iPaisJugador < g_nPaises) c = g_iPaisJugador;
            // Not compared with slot 0, so both players can have the same country.
            if (k == 1 && g_bSplit && g_iPaisJugador2 >= 0 && g_iPaisJugador2 < g_nPaises) c = g_iPaisJugador2;
            FillCountry(MiVPartida.e[k], c, templates[static_cast<size_t>(c)], files, names, skins);
            used[static_cast<size_t>(c)] = true;
        }
    }
    ReadReferenceMarks();
    OpenFirstEvents();
}

void ArcadeState_ToBytes(uint8_t* out) {
    Records_Load();
    // Twelve bytes ahead of the block, in the order ArcadeState_FromBytes reads them.
    const int32_t head[3] = {g_iHandicap, g_iSexo, g_iPaisJugador};
    std::memcpy(out, head, sizeof head);
    std::memcpy(out + sizeof head, &MiVPartida, sizeof MiVPartida);
}

bool ArcadeState_Write(FILE* file) {
    if (!file) {
        Records_Load();
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(kArcadeStateSize));
    ArcadeState_ToBytes(bytes.data());
    // Written as one item, so a partial write counts as a failure.
    return std::fwrite(bytes.data(), bytes.size(), 1, file) == 1;
}

bool ArcadeState_Read(FILE* file) {
    std::vector<uint8_t> bytes(static_cast<size_t>(kArcadeStateSize));
    const bool whole = file && std::fread(bytes.data(), bytes.size(), 1, file) == 1;
    const bool taken = whole && ArcadeState_FromBytes(bytes.data(), bytes.size());
    // Comes after the restore, so the reload runs with the restored settings if the state was
    // taken, and with the old ones if not.
    Records_Load();
    return taken;
}

bool ArcadeState_FromBytes(const uint8_t* bytes, size_t size) {
    if (!bytes || size < static_cast<size_t>(kArcadeStateSize)) return false;
    int32_t head[3];
    std::memcpy(head, bytes, sizeof head);
    // The country is checked against the loaded database; with no countries loaded, each state is
    // refused here.
    if (head[0] < 0 || head[0] > 2 || head[1] < 0 || head[1] > 1 || head[2] < 0 || head[2] >= g_nPaises)
        return false;
    PartidaData* block = new (std::nothrow) PartidaData;
    if (!block) return false;
    std::memcpy(block, bytes + sizeof head, sizeof *block);
    // Done on the copy, before the commit, so no unterminated text reaches MiVPartida.
    GameBlock_TerminateTexts(block);
    g_iHandicap = head[0];
    g_iSexo = head[1];
    g_iPaisJugador = head[2];
    std::memcpy(&MiVPartida, block, sizeof MiVPartida);
    delete block;
    return true;
}

void GameBlock_TerminateTexts(PartidaData* block) {
    if (!block) return;
    for (CountryRecord& c : block->e) {
        Terminate(c.szPais);
        Terminate(c.szIniciales);
        for (AthleteRecord& a : c.p) {
            Terminate(a.szNombre);
            Terminate(a.szIniciales);
            Terminate(a.szModelo);
            Terminate(a.szPiel);
        }
    }
}
