// Texts: the game-wide language texts of "data.dat" ("spanish.ini": the
// attempts window's FALTA per event), the event names of "pruebas.ini" and
// the tutorial captions of "spatut.ini". The menu archives carry their own
// "spanish.ini" in their areas.
#include <string>

#include "tools/datakit/Areas.h"
#include "tools/datakit/Catalog.h"
#include "tools/datakit/Kit.h"
#include "tools/fixtures/IniWriter.h"

namespace datakit {
namespace {

using fixtures::IniWriter;

// Fills one writer section by section. A Key call lands in the section opened last, so a key added
// later must come before the next Section call, or it ends up under the wrong event.
void AddLanguageTexts(Kit& kit) {
    IniWriter ini;
    ini.Section("GLOBAL").Key("TITULO", "Velmora");
    // Both kEventKey and kEventName are read at e, so each needs at least kEvents entries in the
    // same order.
    for (int e = 0; e < kEvents; ++e) {
        ini.Section(kEventKey[e]).Key("TITULO", kEventName[e]);
        ini.Key("FALTA", e >= 28 ? "Miss" : "Foul");
        // Indexes below 27 get no INTENTO here. Index 27 gets "Lift", 28 gets "Attempt" with
        // "Miss" as its FALTA, and 29 gets "Round".
        if (e >= 27) ini.Key("INTENTO", e == 27 ? "Lift" : (e == 29 ? "Round" : "Attempt"));
    }
    // The field events' HUD sections that are not event keys (the others,
    // ALTURA, PERTIGA, PESO, DISCO and MARTILLO, are above): titles, foul
    // texts, the attempt line.
    ini.Section("LONGJUMP").Key("TITULO", kEventName[5]).Key("FALTA", "Foul").Key("INTENTO", "Attempt");
    ini.Section("TRIPLEJUMP").Key("TITULO", kEventName[6]).Key("FALTA", "Foul").Key("INTENTO", "Attempt");
    // Unlike the two jumps above, this section has no INTENTO key.
    ini.Section("JABALINA").Key("TITULO", kEventName[10]).Key("FALTA", "Foul");
    // The hurdle races' titles by sex.
    ini.Section("110V").Key("TITULO", kEventName[3]);
    // Index 31 is the entry that AddEventNames writes as PRUEBA32, but here the title goes in
    // without the "Women's " prefix.
    ini.Section("100V").Key("TITULO", kEventName[31]);
    // The women's flat 3000 m.
    ini.Section("3000M").Key("TITULO", "3000 m");
    kit.Pack("data.dat").AddText("spanish.ini", ini.Text());
}

// Writes the names as numbered keys in a single section. The bound is a literal 33 rather than
// kEvents, so kEventName must hold at least 33 entries whatever kEvents is.
void AddEventNames(Kit& kit) {
    IniWriter ini;
    ini.Section("GLOBAL");
    for (int n = 1; n <= 33; ++n) {
        // Keys count from 1 and the table from 0: PRUEBA1 takes kEventName[0] and PRUEBA33 takes
        // kEventName[32]. The std::string copy lets the next line add a prefix without touching
        // the shared table.
        std::string name = kEventName[n - 1];
        if (n == 32 || n == 33) name = "Women's " + name;
        ini.Key("PRUEBA" + std::to_string(n), name);
    }
    kit.Pack("manager\\base.dat").AddText("pruebas.ini", ini.Text());
}

// One caption as TutorialSection writes it. The text is a bare pointer, which the string literals
// below keep valid.
struct Caption {
    const char* text;
    int x, y;
    double t;
};

// Writes NUM from the list's size, then four keys per caption sharing a number that starts at 1.
// Adding or removing a caption therefore keeps the count and the numbering in step. An empty list
// would give NUM 0 and no caption keys.
void TutorialSection(IniWriter& ini, const char* section, const char* title, std::initializer_list<Caption> captions) {
    ini.Section(section).Key("NUM", static_cast<int>(captions.size())).Key("TITULO", title);
    int i = 1;
    for (const Caption& c : captions) {
        // The counter moves on once per caption, so texto, x, y and t of one caption carry the
        // same suffix.
        const std::string n = std::to_string(i++);
        ini.Key("texto" + n, c.text).Key("x" + n, c.x).Key("y" + n, c.y).Key("t" + n, c.t);
    }
}

void AddTutorialCaptions(Kit& kit) {
    IniWriter ini;
    // This gives NUM 3, with t1 = 0, t2 = 5 and t3 = 12. The captions are listed in rising order
    // of t, as in the sections below.
    TutorialSection(ini, "LANZAMIENTO", "Discus tutorial",
                    {{"Hold the action key to build up your spin.", 100, 50, 0},
                     {"Release when the needle is in the green arc.", 100, 50, 5},
                     {"A good angle sends the discus furthest.", 100, 50, 12}});
    TutorialSection(ini, "SALTO", "Triple jump tutorial",
                    {{"Alternate the two keys to gain speed.", 100, 50, 0},
                     {"Press action at the board for the hop.", 100, 50, 5},
                     {"Press again for the step and the jump.", 100, 50, 10}});
    TutorialSection(ini, "SALTO2", "High jump tutorial",
                    {{"Run in with the two keys in turn.", 100, 50, 0},
                     {"Press action to take off at the mark.", 100, 50, 5},
                     {"Hold it to arch over the bar.", 100, 50, 10}});
    TutorialSection(ini, "FONDO", "800 m tutorial",
                    {{"Keep a steady rhythm to save energy.", 100, 50, 0},
                     {"Watch the stamina bar on the left.", 100, 50, 6},
                     {"Sprint in the last 200 metres.", 100, 50, 14}});
    TutorialSection(ini, "VELOCIDAD", "200 m tutorial",
                    {{"Wait for the gun: an early start is a false start.", 100, 50, 0},
                     {"Press the keys in turn as fast as you can.", 100, 50, 4},
                     {"Lean at the line with the action key.", 100, 50, 9}});
    // Only two captions here, so NUM is 2 and the keys stop at t2.
    TutorialSection(ini, "RELEVOS", "Relay tutorial",
                    {{"Run your leg with the two keys in turn.", 100, 50, 0},
                     {"Press action in the zone to pass the baton.", 100, 50, 6}});
    TutorialSection(ini, "HALTEROFILIA", "Weightlifting tutorial",
                    {{"Choose the weight, then press in time to lift the bar.", 100, 50, 0},
                     {"At each pause give the second command to go on.", 100, 50, 5},
                     {"Hold the bar at the top before the clock runs out.", 100, 50, 10}});
    TutorialSection(ini, "NATACION", "50 m freestyle tutorial",
                    {{"Dive when the signal sounds.", 100, 50, 0},
                     {"Stroke with the two keys in turn.", 100, 50, 4},
                     {"Breathe with action when the bar runs low.", 100, 50, 9}});
    TutorialSection(ini, "TIROARCO", "Archery tutorial",
                    {{"Build tension in time while the archer draws.", 100, 50, 0},
                     {"Fire to stop the cursor under the target.", 100, 50, 5},
                     {"Fire again to stop the cursor beside it.", 100, 50, 10}});
    TutorialSection(ini, "TIROPLATO", "Clay pigeon tutorial",
                    {{"Hold the fire command while the gun is steady.", 100, 50, 0},
                     {"Release it when the sight turns green.", 100, 50, 5}});
    kit.Pack("data.dat").AddText("spatut.ini", ini.Text());
}

}  // namespace

// Each helper builds its own writer and adds one text, so none relies on what another has written.
void BuildTexts(Kit& kit) {
    AddLanguageTexts(kit);
    AddEventNames(kit);
    AddTutorialCaptions(kit);
}

}  // namespace datakit
