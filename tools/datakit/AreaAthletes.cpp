// Athletes: the ten countries with 14 men and 14 women each, their ability
// templates, model and skin lists, the records tables, the reference marks
// and the per-country tuning files the events read.
#include <array>
#include <cstdio>
#include <string>

#include "tools/datakit/Areas.h"
#include "tools/datakit/Catalog.h"
#include "tools/datakit/Kit.h"
#include "tools/fixtures/IniWriter.h"

namespace datakit {
namespace {

using fixtures::IniWriter;

// Ability templates of the men (the women's are 2 lower), in the order
// B_FUERZA ... E_FATIGA. B_FUERZA + B_SALTO + E_FUERZA stays below 95 so
// the rivals' heights stay below the world record.
const int kValues[kCountries][13] = {
    {30, 32, 35, 28, 30, 32, 34, 30, 25, 28, 28, 30, 20},  // ESP
    {36, 30, 34, 28, 38, 30, 32, 36, 28, 26, 26, 32, 18},  // GER
    {30, 36, 36, 32, 26, 34, 30, 28, 24, 30, 30, 28, 22},  // BRA
    {32, 36, 38, 34, 30, 34, 28, 30, 26, 30, 28, 30, 20},  // CUB
    {36, 40, 40, 34, 34, 38, 30, 34, 24, 32, 32, 32, 18},  // USA
    {30, 32, 34, 30, 30, 32, 32, 30, 26, 28, 28, 30, 20},  // FRA
    {32, 34, 34, 30, 32, 32, 34, 32, 26, 28, 28, 32, 20},  // GBR
    {26, 30, 32, 26, 24, 36, 42, 26, 22, 28, 34, 30, 14},  // KEN
    {30, 32, 34, 30, 32, 32, 32, 32, 26, 28, 28, 30, 20},  // ITA
    {30, 30, 38, 28, 30, 32, 34, 30, 26, 26, 28, 36, 18},  // JPN
};
constexpr int B_LANZAMIENTO_VALUE = 4;  // index of B_LANZAMIENTO in the templates
const char* const kValueKeys[13] = {"B_FUERZA",      "B_VELOCIDAD", "B_REFLEJOS",    "B_SALTO",
                                    "B_LANZAMIENTO", "B_CORRER",    "B_RESISTENCIA", "B_FORTALEZA",
                                    "E_FUERZA",      "E_VELOCIDAD", "E_CORRER",      "E_CONCENTRACION",
                                    "E_FATIGA"};

struct Names {
    const char* men[7];
    const char* women[7];
    const char* surnames[14];
};
const Names kNames[kCountries] = {
    {{"Carlos", "Javier", "Pablo", "Diego", "Sergio", "Andres", "Raul"},
     {"Lucia", "Marta", "Elena", "Carmen", "Irene", "Sara", "Nuria"},
     {"Ruiz", "Moreno", "Navarro", "Ortega", "Serrano", "Molina", "Castro", "Rubio", "Marin", "Iglesias",
      "Blanco", "Cano", "Prieto", "Vidal"}},
    {{"Jonas", "Lukas", "Felix", "Stefan", "Tobias", "Jan", "Moritz"},
     {"Anna", "Lena", "Katrin", "Julia", "Sabine", "Nina", "Greta"},
     {"Brandt", "Keller", "Vogel", "Hahn", "Krause", "Lorenz", "Seidel", "Winter", "Jung", "Roth",
      "Frank", "Berger", "Sommer", "Kuhn"}},
    {{"Thiago", "Rafael", "Bruno", "Caio", "Diogo", "Renato", "Vitor"},
     {"Camila", "Beatriz", "Larissa", "Fernanda", "Julia", "Renata", "Aline"},
     {"Silva", "Souza", "Lima", "Rocha", "Alves", "Ribeiro", "Barros", "Teixeira", "Moura", "Cardoso",
      "Nunes", "Pinto", "Freitas", "Dias"}},
    {{"Yoel", "Osmel", "Reinier", "Alexis", "Yordan", "Leonel", "Adrian"},
     {"Maria", "Yanet", "Dayana", "Yenisel", "Lisandra", "Yudith", "Odalys"},
     {"Perez", "Herrera", "Estrada", "Zamora", "Mesa", "Vega", "Aguilar", "Bravo", "Duarte", "Fonseca",
      "Guerra", "Leyva", "Pena", "Soto"}},
    {{"Marcus", "Tyler", "Jordan", "Kevin", "Brandon", "Isaiah", "Caleb"},
     {"Ashley", "Brianna", "Taylor", "Morgan", "Kayla", "Jasmine", "Megan"},
     {"Walker", "Brooks", "Hayes", "Carter", "Bennett", "Foster", "Griffin", "Hughes", "Parker", "Reed",
      "Coleman", "Russell", "Porter", "Hunt"}},
    {{"Hugo", "Louis", "Theo", "Mathis", "Julien", "Bastien", "Remi"},
     {"Camille", "Manon", "Chloe", "Lea", "Pauline", "Margaux", "Elise"},
     {"Lefevre", "Moreau", "Girard", "Bonnet", "Dupont", "Lambert", "Fontaine", "Rousseau", "Vincent",
      "Muller", "Faure", "Andre", "Mercier", "Blanc"}},
    {{"Oliver", "Harry", "George", "Jack", "Callum", "Owen", "Rhys"},
     {"Amelia", "Olivia", "Emily", "Sophie", "Holly", "Megan", "Jessica"},
     {"Clarke", "Wright", "Turner", "Hill", "Ward", "Morris", "Cooper", "Hall", "Wood", "Baker",
      "Lewis", "Shaw", "Palmer", "Mason"}},
    {{"Daniel", "Samuel", "Joseph", "Peter", "Elijah", "Wilson", "Moses"},
     {"Faith", "Mercy", "Grace", "Esther", "Joyce", "Ruth", "Agnes"},
     {"Kamau", "Otieno", "Mwangi", "Kiprono", "Njoroge", "Korir", "Mutai", "Biwott", "Kiptoo", "Langat",
      "Sang", "Tanui", "Bett", "Koech"}},
    {{"Marco", "Luca", "Andrea", "Matteo", "Davide", "Stefano", "Paolo"},
     {"Giulia", "Chiara", "Sara", "Federica", "Elisa", "Valentina", "Martina"},
     {"Rossi", "Bianchi", "Romano", "Colombo", "Ricci", "Marino", "Greco", "Bruno", "Gallo", "Conti",
      "Costa", "Fontana", "Rinaldi", "Leone"}},
    {{"Haruto", "Ren", "Sota", "Yuto", "Daiki", "Kenta", "Riku"},
     {"Yui", "Aoi", "Hina", "Sakura", "Mio", "Rin", "Nanami"},
     {"Sato", "Suzuki", "Takahashi", "Tanaka", "Watanabe", "Ito", "Yamamoto", "Nakamura", "Kobayashi",
      "Kato", "Yoshida", "Yamada", "Sasaki", "Inoue"}},
};

// World records (ms for the timed events, metres, kg or points), men then women.
const std::array<float, kEvents> kWorld[2] = {
    {{9580, 19190, 43030, 12800, 45940, 8.95f, 18.29f, 2.38f, 5.95f, 23.56f, 98.48f, 74.35f, 86.74f, 100910,
      206000, 472110, 755360, 36840, 174290, 20910, 46860, 23550, 51600, 25950, 56880, 22270, 49450, 268, 86,
      43, 88}},
    {{10490, 21340, 47600, 12120, 50370, 7.52f, 15.74f, 2.04f, 4.70f, 22.63f, 72.28f, 76.80f, 82.98f, 113280,
      229110, 524320, 840210, 40820, 195170, 23610, 51710, 26860, 57330, 29160, 64130, 24430, 55180, 190, 86,
      43, 88}},
};

// The second table ("OR"), a little easier than the world records.
float Olympic(int event, float world) {
    if (IsTimed(event)) return world * 1.012f;
    if (event >= 27) return world - (event == 27 ? 10.0f : (event == 30 ? 3.0f : event == 29 ? 2.0f : 4.0f));
    return world * 0.975f;
}

// The reference (qualifying) marks: a good club level.
float Reference(int sex, int event, float world) {
    if (event == 7) return 2.00f;  // the tutorial's high jump uses 200 cm
    if (IsTimed(event)) return world * 1.14f;
    if (event == 27) return sex ? 140.0f : 220.0f;
    if (event >= 28) return event == 28 ? 55.0f : (event == 29 ? 30.0f : 60.0f);
    return world * 0.80f;
}

std::string RecordsIni(const std::array<float, kEvents>& marks) {
    IniWriter ini;
    for (int e = 0; e < kEvents; ++e) {
        ini.Section(kEventKey[e]);
        if (IsTimed(e)) {
            const int ms = static_cast<int>(marks[e] + 0.5f);
            ini.Key("MIN", ms / 60000).Key("SEG", ms % 60000 / 1000).Key("DEC", ms % 1000 / 10);
        } else {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", static_cast<double>(marks[e]));
            ini.Key("DIS", std::string(text));
        }
    }
    return ini.Text();
}

void AddRecords(Kit& kit) {
    KitPack& data = kit.Pack("data.dat");
    const char* const kFiles[4] = {"hwreco.ini", "mwreco.ini", "horeco.ini", "moreco.ini"};
    for (int sex = 0; sex < 2; ++sex) {
        std::array<float, kEvents> olympic{};
        for (int e = 0; e < kEvents; ++e) olympic[e] = Olympic(e, kWorld[sex][e]);
        data.AddText(kFiles[sex], RecordsIni(kWorld[sex]));
        data.AddText(kFiles[2 + sex], RecordsIni(olympic));
    }
}

void AddReferenceMarks(Kit& kit) {
    KitPack& base = kit.Pack("manager\\base.dat");
    const char* const kFiles[2] = {"marcatio.ini", "marcatia.ini"};
    for (int sex = 0; sex < 2; ++sex) {
        std::array<float, kEvents> marks{};
        for (int e = 0; e < kEvents; ++e) marks[e] = Reference(sex, e, kWorld[sex][e]);
        base.AddText(kFiles[sex], RecordsIni(marks));
    }
}

void AddCountries(Kit& kit) {
    KitPack& data = kit.Pack("data.dat");
    IniWriter models;
    const char* const kSections[4] = {"HOMBRES", "MUJERES", "HOMBRES_GORDOS", "MUJERES_GORDAS"};
    for (int kind = 0; kind < 4; ++kind) {
        models.Section(kSections[kind]).Key("N_MODELS", kBodyCount[kind]);
        for (int i = 1; i <= kBodyCount[kind]; ++i) models.Key("MODEL" + std::to_string(i), BodyArchive(kind, i));
    }
    data.AddText("models.ini", models.Text());

    IniWriter paises;
    paises.Section("GLOBAL").Key("N_PAISES", kCountries).Key("N_JUGADORES", 14);
    for (int c = 0; c < kCountries; ++c) {
        const std::string n = std::to_string(c + 1);
        paises.Key("PAIS" + n, kCountryTable[c].name).Key("INICIALES" + n, kCountryTable[c].initials);
    }
    data.AddText("paises.ini", paises.Text());

    for (int sex = 0; sex < 2; ++sex) {
        IniWriter values, names, skins;
        for (int c = 0; c < kCountries; ++c) {
            const std::string section = std::to_string(c + 1);
            values.Section(section);
            for (int v = 0; v < 13; ++v) values.Key(kValueKeys[v], kValues[c][v] - 2 * sex);
            names.Section(section);
            for (int k = 0; k < 14; ++k) {
                const char* first = sex ? kNames[c].women[k % 7] : kNames[c].men[k % 7];
                names.Key("NOMBRE" + std::to_string(k + 1), std::string(first) + " " + kNames[c].surnames[k]);
            }
            skins.Section(section).Key("N_SKINS", kSkinVariants);
            for (int i = 1; i <= kSkinVariants; ++i) skins.Key("PIEL" + std::to_string(i), SkinName(sex, c, i));
        }
        data.AddText(sex ? "mujeres.ini" : "hombres.ini", values.Text());
        data.AddText(sex ? "mnombres.ini" : "hnombres.ini", names.Text());
        data.AddText(sex ? "mskins.ini" : "hskins.ini", skins.Text());
    }
}

// "manager.ini": each country's base strength, speed, jump and stamina
// (percentages shown as bars on the team screen).
void AddCountryBase(Kit& kit) {
    IniWriter ini;
    for (int c = 0; c < kCountries; ++c) {
        const int* v = kValues[c];
        ini.Section("PAIS" + std::to_string(c))
            .Key("FUERZA", 2 * v[0])
            .Key("VELOCIDAD", 2 * v[1])
            .Key("SALTO", 2 * v[3])
            .Key("RESISTENCIA", 2 * v[6]);
    }
    kit.Pack("manager\\base.dat").AddText("manager.ini", ini.Text());
}

// An event's own meter tuning: gain per alternate press, gain and loss per
// tick on and off the gauge's arc, loss per tick of the power phase.
struct EventTuning {
    int event;
    double teclaOk, pulsaVerde, pulsaRojo, temporal;
    bool byThrowing;  // within 10 % by the country's throwing value
};
const EventTuning kEventTuning[] = {
    {0, 0.08, 0.15, 0.1, 0.004, false},  // the sprints and hurdle races
    {1, 0.08, 0.15, 0.1, 0.004, false},
    {2, 0.08, 0.15, 0.1, 0.004, false},
    {3, 0.08, 0.15, 0.1, 0.004, false},
    {4, 0.08, 0.15, 0.1, 0.004, false},
    {17, 0.08, 0.15, 0.1, 0.004, false},  // the relays, as the sprints
    {18, 0.08, 0.15, 0.1, 0.004, false},
    // The distance races: a press's gain, the gain and loss a tick on and
    // off the gauge's arc, the rhythm's leak a tick at the cap. A steady
    // cadence p holds the rhythm at p / 7 of the cap (seven a second or the
    // gauge's arc held every turn fill it).
    {13, 0.06, 0.03, 0.03, 0.014, false},
    {14, 0.06, 0.03, 0.03, 0.014, false},
    {15, 0.06, 0.03, 0.03, 0.014, false},
    {16, 0.06, 0.03, 0.03, 0.014, false},
    {19, 0.08, 0.15, 0.1, 0.004, false},  // the swimming races
    {20, 0.08, 0.15, 0.1, 0.004, false},
    {21, 0.08, 0.15, 0.1, 0.004, false},
    {22, 0.08, 0.15, 0.1, 0.004, false},
    {23, 0.08, 0.15, 0.1, 0.004, false},
    {24, 0.08, 0.15, 0.1, 0.004, false},
    {25, 0.08, 0.15, 0.1, 0.004, false},
    {26, 0.08, 0.15, 0.1, 0.004, false},
    {5, 0.06, 0.05, 0.03, 0.008, true},    // long jump
    {6, 0.06, 0.05, 0.03, 0.008, true},    // triple jump
    {7, 0.013, 0.010, 0.006, 0.0008, true},  // high jump
    {8, 0.013, 0.010, 0.006, 0.0008, true},  // pole vault
    {9, 4.5, 4.0, 2.5, 0.3, true},         // shot put
    {10, 9.0, 7.0, 3.0, 0.5, true},        // javelin
    {11, 8.0, 7.0, 4.0, 0.6, true},        // discus
    {12, 9.0, 7.0, 3.0, 0.5, true},        // hammer
    {27, 0.06, 0.05, 0.02, 0.008, true},   // weightlifting (power 0-1)
    {29, 0.06, 0.05, 0.02, 0.008, true},   // clay pigeon (read, not used)
};

// Per-country key-mashing tuning, one section per event key. The events
// marked byThrowing take it within 10 % by the country's throwing value
// (gains up, losses down for the stronger throwers).
void AddCountryTuning(Kit& kit) {
    KitPack& data = kit.Pack("data.dat");
    for (int c = 0; c < kCountries; ++c) {
        const double k = 0.9 + 0.2 * (kValues[c][B_LANZAMIENTO_VALUE] - 24) / 14.0;
        IniWriter ini;
        for (int e = 0; e < kEvents; ++e) {
            EventTuning t{e, 0.6, 0.8, 0.4, 0.02, false};
            double gain = 1.0;
            for (const EventTuning& own : kEventTuning)
                if (own.event == e) {
                    t = own;
                    gain = own.byThrowing ? k : 1.0;
                }
            ini.Section(kEventKey[e])
                .Key("INC_TECLA_OK", t.teclaOk * gain)
                .Key("INC_PULSA_VERDE", t.pulsaVerde * gain)
                .Key("DEC_PULSA_ROJO", t.pulsaRojo / gain)
                .Key("DEC_TEMPORAL", t.temporal / gain);
            if (e >= 13 && e <= 16) ini.Key("RESISTENCIA", 1.0);
        }
        // The women's flat 3000 m reads the steeplechase's section; the same
        // values under its own title key too.
        for (const EventTuning& own : kEventTuning)
            if (own.event == 15)
                ini.Section("3000M")
                    .Key("INC_TECLA_OK", own.teclaOk)
                    .Key("INC_PULSA_VERDE", own.pulsaVerde)
                    .Key("DEC_PULSA_ROJO", own.pulsaRojo)
                    .Key("DEC_TEMPORAL", own.temporal)
                    .Key("RESISTENCIA", 1.0);
        data.AddText(kCountryTable[c].tuningIni, ini.Text());
    }
}

}  // namespace

void BuildAthletes(Kit& kit) {
    AddCountries(kit);
    AddRecords(kit);
    AddCountryTuning(kit);
    AddCountryBase(kit);
    AddReferenceMarks(kit);
}

}  // namespace datakit
