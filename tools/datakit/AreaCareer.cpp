// Career: the career archive "manager\mcreador.dat" (tuning, month names,
// the year of competitions, class targets of both sexes), the career
// screens' message texts, and the faces and kits of a competition day's
// field in "MODELS\SKINS.DAT".
#include <array>
#include <string>
#include <vector>

#include "tools/datakit/Areas.h"
#include "tools/datakit/Catalog.h"
#include "tools/datakit/Kit.h"
#include "tools/datakit/KitModel.h"
#include "tools/fixtures/CareerKit.h"
#include "tools/fixtures/IniWriter.h"

namespace datakit {
namespace {

using fixtures::CareerCompetition;
using fixtures::CareerTarget;

// A class-C decathlon scores about 5,500 and a heptathlon about 4,000:
// class B after about two meetings, class A after six.
fixtures::CareerIni ManagerIni() {
    // Starts from the shared defaults and changes just the entries below. The sections addressed
    // by a single key keep their other defaults, while those assigned a braced list hold the
    // listed keys and no more.
    fixtures::CareerIni ini = fixtures::CareerManagerDefaults();
    // These six characteristics all start at 40; FATIGA is set apart at 20 because it counts
    // tiredness, not ability.
    for (const char* k : {"FUERZA", "VELOCIDAD", "ACELERACION", "SALTO", "RESISTENCIA", "REFLEJOS"})
        ini["CARACTERISTICAS"][k] = "40";
    ini["CARACTERISTICAS"]["FATIGA"] = "20";
    // The thresholds are whole meetings of the scores above: 2 x 5,500 = 11000 and 6 x 5,500 =
    // 33000 for men, 2 x 4,000 = 8000 and 6 x 4,000 = 24000 for women. A change in the expected
    // scores has to be carried into all four.
    ini["PUNTOS_CLASE"] = {{"BHOMBRES", "11000"}, {"AHOMBRES", "33000"}, {"BMUJERES", "8000"}, {"AMUJERES", "24000"}};
    ini["FACTORES_PLANIFICACION_AL_DIA"]["FATIGA"] = "0.5";
    ini["TOPE_PUNTOS"] = {{"CREADOR", "30"}, {"PLANIFICACION", "30"}, {"CUIDADOS", "30"}};
    // Each start value stays below the TOPE_PUNTOS entry of the same key: 20 against 30 for
    // CREADOR, 12 against 30 for the other two.
    ini["PUNTOS"] = {{"CREADOR", "20"}, {"PLANIFICACION", "12"}, {"CUIDADOS", "12"}};
    return ini;
}

// Three to five meetings a month over the three classes, days 1-28; April
// has no class-C meeting and September lists its two in reverse day order.
std::vector<CareerCompetition> Year() {
    // Indexed by mes - 1, so the twelve places must stay in month order.
    const char* const kPlaces[12] = {"Valencia", "Hamburg", "Recife",  "Havana",   "Eugene",  "Lyon",
                                     "Sheffield", "Nairobi", "Rieti",  "Osaka",    "Seville", "Doha"};
    std::vector<CareerCompetition> year;
    for (int mes = 1; mes <= 12; ++mes) {
        const std::string place = kPlaces[mes - 1];
        // Pushed before the Open so that September's class-C pair comes out as day 25, then day 7
        // (3 + 9 % 5).
        if (mes == 9) year.push_back({mes, 25, 0, 1, 1, place + " Autumn Meeting"});
        // The remainders keep the meetings of a month on different days: the Open falls on 3-7,
        // the Challenge on 10-13, the Grand Prix on 17-22, and the extra meetings on 24, 25 or 27.
        // A larger modulus or base could make two of them meet.
        if (mes != 4) year.push_back({mes, 3 + mes % 5, 0, 0, 0, place + " Open"});
        year.push_back({mes, 10 + mes % 4, 1, 3, 2, place + " Challenge"});
        year.push_back({mes, 17 + mes % 6, 2, 6, 5, place + " Grand Prix"});
        // April gets a Cup here although 4 is no multiple of 3; without it the month, having no
        // Open, would list just two meetings.
        if (mes % 3 == 0 || mes == 4) year.push_back({mes, 27, 1, 4, 3, place + " Cup"});
        // September is left out because its Autumn Meeting is already the second class-C entry. In
        // March this day-24 entry follows the day-27 Cup, so the list as a whole is not sorted by
        // day.
        if (mes % 2 == 1 && mes != 9) year.push_back({mes, 24, 0, 1, 1, place + " Meeting"});
    }
    return year;
}

// Class-C targets a little below a plain run of the kit's events (the
// disciplines' club marks), stepping up by class.
std::string Targets(int sex, int clase) {
    struct Mark {
        const char* section;
        bool timed;
        float men, women;  // ms or metres; women's 200 m in "400M", 800 m in "1500M"
    };
    // Every row fills both columns, so the women's files also get DISCO and PERTIGA, which the
    // women's athlete screen does not list. The section keeps one name for both sexes: the 29500
    // under "400M" is 29.5 seconds for 200 m.
    static const Mark kClassC[] = {{"100M", true, 12900, 14600},  {"400M", true, 60500, 29500},
                                   {"1500M", true, 300000, 158000}, {"110MV", true, 17900, 16900},
                                   {"LONGITUD", false, 5.8f, 4.9f}, {"DISCO", false, 32.0f, 28.0f},
                                   {"JAVALINA", false, 44.0f, 32.0f}, {"PESO", false, 11.0f, 10.0f},
                                   {"ALTURA", false, 1.70f, 1.50f},  {"PERTIGA", false, 3.6f, 2.8f}};
    std::vector<CareerTarget> targets;
    for (const Mark& m : kClassC) {
        const float v = sex ? m.women : m.men;
        // Times shrink by 5% a class and distances grow by 10%, both from the class-C mark. Men's
        // 100 m goes 12900, 12255, 11610; men's long jump goes 5.8, 6.38, 6.96. The timed flag
        // thus decides which direction is harder.
        const float step = m.timed ? 1.0f - 0.05f * static_cast<float>(clase) : 1.0f + 0.1f * static_cast<float>(clase);
        targets.push_back({m.section, m.timed, v * step});
    }
    return fixtures::CareerTargetsIni(targets);
}

void AddCareerArchive(Kit& kit) {
    // AddCreator puts its pictures and "spanish.ini" under this same path, so names added here
    // share one archive with those.
    KitPack& p = kit.Pack("manager\\mcreador.dat");
    p.AddText("manager.ini", fixtures::CareerIniText(ManagerIni()));
    p.AddText("meses.ini", fixtures::CareerMonthsIni(fixtures::CareerEnglishMonths()));
    p.AddText("compet.ini", fixtures::CareerCompetIni(Year()));
    // The digit in the file name is the class handed to Targets, and 0 gives the unscaled marks.
    for (int c = 0; c < 3; ++c) {
        p.AddText("marcad" + std::to_string(c) + ".ini", Targets(0, c));
        p.AddText("marcah" + std::to_string(c) + ".ini", Targets(1, c));
    }
}

// Numbers sections and lines from 1 by their position and counts the lines itself, so LINEAS
// cannot drift from the text. The first manager message becomes [M1] with LINEAS 2, L1 and L2. An
// empty list gives no sections.
std::string Messages(const std::vector<std::vector<std::string>>& messages) {
    fixtures::IniWriter ini;
    for (size_t m = 0; m < messages.size(); ++m) {
        ini.Section("M" + std::to_string(m + 1)).Key("LINEAS", static_cast<int>(messages[m].size()));
        for (size_t l = 0; l < messages[m].size(); ++l) ini.Key("L" + std::to_string(l + 1), messages[m][l]);
    }
    return ini.Text();
}

void AddMessages(Kit& kit) {
    // A message is known by its place alone: these become M1 to M6. Inserting or reordering one
    // renumbers those after it, so new messages belong at the end.
    kit.Pack("manager\\mmanager.dat")
        .AddText("mensajes.ini",
                 Messages({{"Today is competition day.", "Your athlete is ready: good luck!"},
                           {"Today is competition day, but your athlete", "has not met enough class targets to take part."},
                           {"Enter a competition on the calendar", "before you start the clock."},
                           {"Congratulations: your athlete moves up", "to class B."},
                           {"Congratulations: your athlete moves up", "to class A."},
                           {"Today is competition day, but your athlete", "is injured and cannot take part."}}));
    kit.Pack("manager\\mentrena.dat")
        .AddText("mensajes.ini",
                 Messages({{"Only fifteen days to the next competition", "and the minimum is not met yet."},
                           {"Well done: the minimum of the next", "competition is met."},
                           {"Your athlete is in top form now."},
                           {"Your athlete's form is fading."}}));
    // Each archive numbers its own messages, so M1 here has nothing to do with M1 of the trainer
    // or the manager.
    kit.Pack("manager\\mmedico.dat")
        .AddText("mensajes.ini", Messages({{"A check-up is due in fifteen days."},
                                           {"Check-up: your athlete is fit."},
                                           {"Check-up: a joint is overloaded.", "Rest it before the next competition."},
                                           {"Check-up: the overload persists.", "Give that joint more care."},
                                           {"Check-up: a joint is injured.", "Your athlete is on medical leave."}}));
    kit.Pack("manager\\matleta.dat")
        .AddText("mensajes.ini", Messages({{"Coach, I feel ready for the next challenge."}}));
}

// Runs from the lightest to the darkest tone. Faces read it by tone - 1, while the kits pick
// entries 1 and 5, so reordering it changes both.
const uint32_t kTones[8] = {0xF4D3BA, 0xE8BE9A, 0xD6A47E, 0xB98560, 0xA06C48, 0x8A5636, 0x6E4229, 0x53311F};
// Read by face - 1 for the rivals' faces and by country index for the kits, so it needs ten
// entries and also one for every country.
const uint32_t kHair[10] = {0x2B1B10, 0x4A2F1A, 0x6B4423, 0x8E6A3A, 0xC8A060,
                            0x141010, 0x3A3030, 0x7A3B1E, 0xA0522D, 0x5C4033};
// Paired by index with kCountryTable: a country added or moved there needs its code at the same
// place here.
const char* const kCodes[10] = {"esp", "ale", "bra", "cub", "usa", "fra", "uk", "ken", "ita", "jap"};

// The national rivals' faces (kit of a national team: white and blue) and
// every country's kits: kind 0 international (its colours), 1 national
// (its colours reversed), variants 1-2.
void AddCareerSkins(Kit& kit) {
    KitPack& p = kit.Pack("MODELS\\SKINS.DAT");
    char name[32];
    for (int sex = 0; sex < 2; ++sex) {
        for (int tone = 1; tone <= 8; ++tone)
            for (int face = 1; face <= 10; ++face) {
                // Two digits for tone and face keep the names equally long: tone 1 with face 10
                // gives "h0110.BMP" for men and "m0110.BMP" for women.
                std::snprintf(name, sizeof name, sex ? "m%02d%02d.BMP" : "h%02d%02d.BMP", tone, face);
                p.Add(name, FigureSkin(0xF2F2F2, 0x1E3C8C, 0x1E3C8C, kTones[tone - 1], kHair[face - 1], sex == 1));
            }
        for (int c = 0; c < kCountries; ++c)
            for (int kind = 0; kind < 2; ++kind)
                for (int variant = 1; variant <= 2; ++variant) {
                    const uint32_t* col = kCountryTable[c].colours;
                    // Only the outer two colours trade places between the kinds; col[1] stays in
                    // the middle for both.
                    const uint32_t shirt = kind == 0 ? col[0] : col[2];
                    const uint32_t shorts = kind == 0 ? col[2] : col[0];
                    // For country 0, kind 1, variant 2 the names are "mhesp_12.BMP" and
                    // "mmesp_12.BMP".
                    std::snprintf(name, sizeof name, sex ? "mm%s_%d%d.BMP" : "mh%s_%d%d.BMP", kCodes[c], kind, variant);
                    // The variants differ in skin alone, entry 1 or entry 5 of the tones; shirt,
                    // shorts and the country's hair stay the same.
                    p.Add(name, FigureSkin(shirt, col[1], shorts, kTones[variant == 1 ? 1 : 5], kHair[c], sex == 1));
                }
    }
}

}  // namespace

// The three steps fill different archives and none reads what another adds.
void BuildCareer(Kit& kit) {
    AddCareerArchive(kit);
    AddMessages(kit);
    AddCareerSkins(kit);
}

}  // namespace datakit
