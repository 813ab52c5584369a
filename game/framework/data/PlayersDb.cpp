/*
 * Holds the men's and women's athlete tables with the model lists and country names they refer to.
 * LoadDatFile takes the athletes from players.dat; CreateDatFile builds them from ini files in
 * g_pDataDat, with random model and skin picks, and PlayersDb_Save writes them out. ReadCountries
 * has to run before templates and tables are built, because g_nPaises and g_nJugadoresPais set
 * their sizes. ReadCountryTuning is separate and loads one country's values for one event into
 * globals.
 */
#include "game/framework/data/PlayersDb.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/app/Q7Log.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/data/Records.h"
#include "game/framework/VelmGlobals.h"
#include "platform/files.h"
#include "platform/random.h"

AthleteRecord* g_pAtletasH = nullptr;
AthleteRecord* g_pAtletasM = nullptr;
// Built by CreateDatFile only; after LoadDatFile this table and the next are null.
AthleteRecord* g_pAtletasHGordos = nullptr;
AthleteRecord* g_pAtletasMGordas = nullptr;
// After LoadDatFile the two athlete counts come from the file header, not from countries times
// players.
int g_nAtletasH = 0;
int g_nAtletasM = 0;
int g_nPaises = 0;
int g_nJugadoresPais = 0;
// Index is the country number minus one, so AthleteRecord::nPais 1 is entry 0; names are cut to 15
// characters.
char g_aszNombrePais[kMaxPaises][16];
char g_aszInicialesPais[kMaxPaises][4];
ModelList g_ModelosH;
ModelList g_ModelosM;
ModelList g_ModelosHGordos;
ModelList g_ModelosMGordas;
float g_fIncTeclaOk = 0.0f;
float g_fIncPulsaVerde = 0.0f;
float g_fDecPulsaRojo = 0.0f;
float g_fDecTemporal = 0.0f;
float g_fResistencia = 0.0f;

namespace {

constexpr int kMaxModelos = 32;
constexpr char kPlayersDat[] = "players.dat";
// Four bytes of "DAT\0", then the men's and women's counts as int32; the records follow.
constexpr size_t kPlayersHeader = 12;

// Must keep the order of AthleteValue, because the position here is the index into afValores.
const char* const kAbilityKeys[kNumAthleteValues] = {
    "B_FUERZA", "B_VELOCIDAD", "B_REFLEJOS",  "B_SALTO",   "B_LANZAMIENTO", "B_CORRER",        "B_RESISTENCIA",
    "B_FORTALEZA", "E_FUERZA", "E_VELOCIDAD", "E_CORRER", "E_CONCENTRACION", "E_FATIGA"};

int g_nPielesPais = 0;
// Pairs already given out since the last reset, each coded as model * 256 + skin.
std::vector<int> g_aParejasUsadas;

// Cuts to N - 1 characters and always terminates; null gives an empty string, so a missing ini
// value can be passed straight in.
template <size_t N>
void CopyText(char (&dest)[N], const char* src) {
    size_t n = src ? strnlen(src, N - 1) : 0;
    if (n) std::memcpy(dest, src, n);
    dest[n] = '\0';
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

std::string Key(const char* prefix, int n) { return prefix + std::to_string(n); }

void ReadModelList(const CFileIni& ini, const char* section, int limit, ModelList* list) {
    std::memset(list, 0, sizeof *list);
    // A missing N_MODELS reads as -1 and is clamped to 0, leaving an empty list.
    list->nModelos = Clamp(ini.get_value_int(section, "N_MODELS"), 0, limit);
    for (int i = 0; i < list->nModelos; ++i)
        CopyText(list->aszModelo[i], ini.get_value_char(section, Key("MODEL", i + 1).c_str()));
}

void ReadModels() {
    CFileIni ini;
    ini.LoadFromPack("models.ini", g_pDataDat);
    ReadModelList(ini, "HOMBRES", kMaxModelos, &g_ModelosH);
    ReadModelList(ini, "MUJERES", kMaxModelos, &g_ModelosM);
    ReadModelList(ini, "HOMBRES_GORDOS", kMaxModelosLista, &g_ModelosHGordos);
    ReadModelList(ini, "MUJERES_GORDAS", kMaxModelos, &g_ModelosMGordas);
}

void ReadCountries() {
    CFileIni ini;
    ini.LoadFromPack("paises.ini", g_pDataDat);
    // The clamps keep the loops below inside the fixed arrays; a missing count becomes 0.
    g_nPaises = Clamp(ini.get_value_int("GLOBAL", "N_PAISES"), 0, kMaxPaises);
    g_nJugadoresPais = Clamp(ini.get_value_int("GLOBAL", "N_JUGADORES"), 0, kMaxJugadoresPais);
    std::memset(g_aszNombrePais, 0, sizeof g_aszNombrePais);
    std::memset(g_aszInicialesPais, 0, sizeof g_aszInicialesPais);
    for (int i = 0; i < g_nPaises; ++i) {
        CopyText(g_aszNombrePais[i], ini.get_value_char("GLOBAL", Key("PAIS", i + 1).c_str()));
        CopyText(g_aszInicialesPais[i], ini.get_value_char("GLOBAL", Key("INICIALES", i + 1).c_str()));
    }
}

// The athlete template of each country: its initials and thirteen values.
std::vector<AthleteRecord> ReadTemplates(const char* iniName) {
    CFileIni ini;
    ini.LoadFromPack(iniName, g_pDataDat);
    std::vector<AthleteRecord> templates(g_nPaises);
    for (int c = 0; c < g_nPaises; ++c) {
        AthleteRecord& t = templates[c];
        std::memset(&t, 0, sizeof t);
        std::string section = std::to_string(c + 1);
        // Values are read as whole numbers, and a missing ability is stored as -1.
        for (int v = 0; v < kNumAthleteValues; ++v)
            t.afValores[v] = static_cast<float>(ini.get_value_int(section.c_str(), kAbilityKeys[v]));
        CopyText(t.szIniciales, g_aszInicialesPais[c]);
    }
    return templates;
}

struct SexSources {
    const char* valuesIni;
    const char* namesIni;
    const char* skinsIni;
    const ModelList* models;
    const ModelList* fatModels;
};

// An index past the list, as with an empty list, gives an empty name instead of a stale slot.
const char* ModelName(const ModelList& list, int index) {
    return index < list.nModelos ? list.aszModelo[index] : "";
}

// One table of g_nPaises x g_nJugadoresPais athletes; `fat` gives every
// athlete the first fat model and the country's first skin.
AthleteRecord* BuildTable(const SexSources& src, const std::vector<AthleteRecord>& templates, bool fat) {
    size_t count = static_cast<size_t>(g_nPaises) * g_nJugadoresPais;
    // With no countries or players one element is still allocated, so null means only that
    // allocation failed. The caller owns the table.
    AthleteRecord* table = new (std::nothrow) AthleteRecord[count ? count : 1];
    if (!table) return nullptr;
    CFileIni names, skins;
    names.LoadFromPack(src.namesIni, g_pDataDat);
    skins.LoadFromPack(src.skinsIni, g_pDataDat);
    for (int c = 0; c < g_nPaises; ++c) {
        std::string section = std::to_string(c + 1);
        // Picks are unique within a country only. The skin count must be set before the first
        // pick, which uses it as its range.
        ResetModelSkinPicks();
        SetCountrySkinCount(skins.get_value_int(section.c_str(), "N_SKINS"));
        for (int k = 0; k < g_nJugadoresPais; ++k) {
            // Countries lie one after another: with 14 players each, c = 2 and k = 5 give index
            // 33.
            AthleteRecord& r = table[c * g_nJugadoresPais + k];
            // The template copy comes first, as it overwrites the whole record, including the
            // fields set below.
            r = templates[c];
            r.nPais = static_cast<uint8_t>(c + 1);
            // A pick of 515 is 2 * 256 + 3: model index 2 and skin key PIEL4, since skin keys
            // count from 1. The fat tables use 0, so the first model and PIEL1.
            int pick = fat ? 0 : PickUnusedModelSkin(src.models->nModelos);
            CopyText(r.szModelo, ModelName(fat ? *src.fatModels : *src.models, pick >> 8));
            int skin = (pick & 0xFF) + 1;
            CopyText(r.szPiel, g_nPielesPais > 0 ? skins.get_value_char(section.c_str(), Key("PIEL", skin).c_str()) : "");
            CopyText(r.szNombre, names.get_value_char(section.c_str(), Key("NOMBRE", k + 1).c_str()));
        }
    }
    return table;
}

// Checks against the array limit, not g_nPaises, which LoadDatFile reads only after the records
// are accepted.
bool RecordUsable(const AthleteRecord& r) { return r.nPais >= 1 && r.nPais <= kMaxPaises; }

// Text fields from the file may fill their arrays completely, so the last byte of each is forced
// to zero.
void Terminate(AthleteRecord& r) {
    r.szNombre[sizeof r.szNombre - 1] = '\0';
    r.szIniciales[sizeof r.szIniciales - 1] = '\0';
    r.szModelo[sizeof r.szModelo - 1] = '\0';
    r.szPiel[sizeof r.szPiel - 1] = '\0';
}

// Copies the bytes because the string data need not be aligned for int32; the caller has checked
// that four bytes exist at the offset.
int32_t ReadI32(const std::string& bytes, size_t at) {
    int32_t v;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

}  // namespace

// Checks the whole file in a temporary copy before freeing anything, so a rejected file leaves the
// current tables in place. Only a failed allocation after that point leaves them empty.
bool LoadDatFile() {
    std::string bytes;
    if (!platform::ReadWholeFile(kPlayersDat, &bytes)) {
        Q7_Log("No se gha encontrado players.dat");
        return false;
    }
    if (bytes.size() < kPlayersHeader || std::memcmp(bytes.data(), "DAT\0", 4) != 0) return false;
    int32_t men = ReadI32(bytes, 4);
    int32_t women = ReadI32(bytes, 8);
    if (men <= 0 || women <= 0) return false;
    // Summed in 64 bits so large counts cannot wrap. One man and one woman need 12 + 2 * 188 = 388
    // bytes; extra bytes at the end are accepted.
    uint64_t need = kPlayersHeader + (static_cast<uint64_t>(men) + women) * sizeof(AthleteRecord);
    if (need > bytes.size()) return false;

    std::vector<AthleteRecord> all(static_cast<size_t>(men) + women);
    std::memcpy(all.data(), bytes.data() + kPlayersHeader, all.size() * sizeof(AthleteRecord));
    for (AthleteRecord& r : all) {
        if (!RecordUsable(r)) return false;
        Terminate(r);
    }
    PlayersDb_Free();
    g_pAtletasH = new (std::nothrow) AthleteRecord[men];
    g_pAtletasM = new (std::nothrow) AthleteRecord[women];
    if (!g_pAtletasH || !g_pAtletasM) {
        PlayersDb_Free();
        return false;
    }
    std::memcpy(g_pAtletasH, all.data(), men * sizeof(AthleteRecord));
    std::memcpy(g_pAtletasM, all.data() + men, women * sizeof(AthleteRecord));
    g_nAtletasH = men;
    g_nAtletasM = women;
    // The model lists and countries are not in players.dat. They are read after PlayersDb_Free,
    // which would clear them.
    ReadModels();
    ReadCountries();
    return true;
}

// Fills memory only; players.dat is written by PlayersDb_Save. The normal and fat tables of a sex
// share the same templates.
void CreateDatFile() {
    PlayersDb_Free();
    Q7_Log("CreateDatFile P1");
    ReadModels();
    ReadCountries();
    std::vector<AthleteRecord> men = ReadTemplates("hombres.ini");
    std::vector<AthleteRecord> women = ReadTemplates("mujeres.ini");
    const SexSources h = {"hombres.ini", "hnombres.ini", "hskins.ini", &g_ModelosH, &g_ModelosHGordos};
    const SexSources m = {"mujeres.ini", "mnombres.ini", "mskins.ini", &g_ModelosM, &g_ModelosMGordas};
    g_pAtletasH = BuildTable(h, men, false);
    g_pAtletasM = BuildTable(m, women, false);
    g_pAtletasHGordos = BuildTable(h, men, true);
    g_pAtletasMGordas = BuildTable(m, women, true);
    // A table that could not be allocated counts as zero athletes, so the count never promises
    // records that are not there.
    g_nAtletasH = g_pAtletasH ? g_nPaises * g_nJugadoresPais : 0;
    g_nAtletasM = g_pAtletasM ? g_nPaises * g_nJugadoresPais : 0;
    ReadRecordsIni("hwreco.ini", g_afHWRec);
    ReadRecordsIni("mwreco.ini", g_afMWRec);
    ReadRecordsIni("horeco.ini", g_afHORec);
    ReadRecordsIni("moreco.ini", g_afMORec);
    Q7_Log("CreateDatFile END");
}

bool PlayersDb_Save() {
    // The length is given because the string would otherwise stop before the zero byte. The fat
    // tables are not saved, and a file with a zero count is refused by LoadDatFile.
    std::string bytes("DAT\0", 4);
    int32_t counts[2] = {g_nAtletasH, g_nAtletasM};
    bytes.append(reinterpret_cast<const char*>(counts), sizeof counts);
    if (g_pAtletasH) bytes.append(reinterpret_cast<const char*>(g_pAtletasH), g_nAtletasH * sizeof(AthleteRecord));
    if (g_pAtletasM) bytes.append(reinterpret_cast<const char*>(g_pAtletasM), g_nAtletasM * sizeof(AthleteRecord));
    return platform::ReplaceFile(kPlayersDat, bytes.data(), bytes.size());
}

// Can be called repeatedly, since the pointers are nulled and deleting null does nothing. It also
// clears the countries and model lists, so these must be read again afterwards.
void PlayersDb_Free() {
    for (AthleteRecord** t : {&g_pAtletasH, &g_pAtletasM, &g_pAtletasHGordos, &g_pAtletasMGordas}) {
        delete[] *t;
        *t = nullptr;
    }
    g_nAtletasH = g_nAtletasM = 0;
    g_nPaises = g_nJugadoresPais = 0;
    std::memset(g_aszNombrePais, 0, sizeof g_aszNombrePais);
    std::memset(g_aszInicialesPais, 0, sizeof g_aszInicialesPais);
    for (ModelList* list : {&g_ModelosH, &g_ModelosM, &g_ModelosHGordos, &g_ModelosMGordas})
        std::memset(list, 0, sizeof *list);
}

// A missing N_SKINS arrives as -1 and becomes 0, which makes BuildTable leave the skin name empty.
void SetCountrySkinCount(int count) { g_nPielesPais = Clamp(count, 0, kMaxPielesPais); }

void ResetModelSkinPicks() { g_aParejasUsadas.clear(); }

// Draws at random until it hits a pair not yet used. With 3 models and 2 skins the first six picks
// differ; from the seventh on, any pair may come back and is not recorded.
int PickUnusedModelSkin(int numModels) {
    int models = numModels > 0 ? numModels : 1;
    int skins = g_nPielesPais > 0 ? g_nPielesPais : 1;
    // When this is true fewer pairs are used than exist, so the loop below has a free one to find.
    bool anyLeft = static_cast<int>(g_aParejasUsadas.size()) < models * skins;
    for (;;) {
        int model = platform::Rand() % models;
        int skin = platform::Rand() % skins;
        int pair = model * 256 + skin;
        if (!anyLeft) return pair;
        bool used = false;
        for (int p : g_aParejasUsadas) used = used || p == pair;
        if (!used) {
            g_aParejasUsadas.push_back(pair);
            return pair;
        }
    }
}

void ReadCountryTuning(const char* initials, const char* eventKey) {
    static const char* const kFiles[][2] = {{"ESP", "esp.ini"}, {"GER", "ale.ini"}, {"BRA", "bra.ini"},
                                            {"CUB", "cub.ini"}, {"USA", "usa.ini"}, {"FRA", "fra.ini"},
                                            {"GBR", "gbr.ini"}, {"KEN", "ken.ini"}, {"ITA", "ita.ini"},
                                            {"JPN", "jap.ini"}};
    const char* file = nullptr;
    for (const auto& f : kFiles) {
        if (initials && std::strcmp(initials, f[0]) == 0) file = f[1];
    }
    // An unknown country or a null event leaves the previous tuning values in place.
    if (!file || !eventKey) return;
    CFileIni ini;
    ini.LoadFromPack(file, g_pDataDat);
    g_fIncTeclaOk = ini.get_value_float(eventKey, "INC_TECLA_OK");
    g_fIncPulsaVerde = ini.get_value_float(eventKey, "INC_PULSA_VERDE");
    g_fDecPulsaRojo = ini.get_value_float(eventKey, "DEC_PULSA_ROJO");
    g_fDecTemporal = ini.get_value_float(eventKey, "DEC_TEMPORAL");
    // Other events keep whatever g_fResistencia held before.
    for (const char* distance : {"800M", "1500M", "5000M", "3000MO", "3000M"}) {
        if (std::strcmp(eventKey, distance) == 0) g_fResistencia = ini.get_value_float(eventKey, "RESISTENCIA");
    }
    // Scales the value just read, so repeated calls do not compound: 2.0 becomes 2.5 at handicap 1
    // and 3.0 at handicap 2.
    if (g_iModoJuego == 0 && g_iHandicap == 1) g_fDecPulsaRojo *= 1.25f;
    if (g_iModoJuego == 0 && g_iHandicap == 2) g_fDecPulsaRojo *= 1.5f;
}
