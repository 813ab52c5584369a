/*
 * Joins each area's name to a one-line description and the function that builds it. Generate walks
 * the table from top to bottom and calls the build functions on one shared Kit, either for all
 * rows or for the requested ones, and uses FindArea to reject unknown names before anything is
 * built. Because areas can add to the same archives, and a later entry of the same name replaces
 * an earlier one, the order of the rows is part of the result.
 */
#include "tools/datakit/Areas.h"

#include <cstring>

namespace datakit {

const std::vector<Area>& Areas() {
    // Built on the first call and kept until the program ends, so the pointers FindArea hands out
    // stay valid and no other file's static initialisation can meet an empty table.
    static const std::vector<Area> kAreas = {
        {"settings", "system.cfg (only when absent)", BuildSettings},
        {"fonts", "engine fonts (Curfont\\*.tga), cursor, GUI pictures, menu glyph strips", BuildFonts},
        {"texts", "language texts: spanish.ini of data.dat, pruebas.ini, spatut.ini", BuildTexts},
        {"athletes", "countries, athletes, skins lists, records and reference marks", BuildAthletes},
        {"sounds", "button and curtain effects, event sound folders, anthems", BuildSounds},
        {"music", "menu, free-play, credits and manager music (Ogg Vorbis)", BuildMusic},
        {"menu-dialogs", "abort/exit dialogs, help and message boxes, options screen and popup, save dialog",
         BuildMenuDialogs},
        {"menu-screens", "main menu, credits, free play, team, events, medals, set-up, replays, tutorial",
         BuildMenuScreens},
        {"results", "results screens and combined-events standings", BuildResults},
        {"loading", "33 loading pictures, intro captions, bib numbers, tutorial caption box", BuildLoading},
        {"hud", "scoreboard archive, event gauges and replay bar, jump and throw tuning", BuildHud},
        {"models", "athlete bodies (four levels of detail), skins, swimmers, animals, radar, 400 m runners",
         BuildModels},
        {"venues", "15 venue archives with domes, cameras and maps; the intro's exterior and paths", BuildVenues},
        {"ceremonies", "podiums and medallists' moves, finals photographers, win/lose moves", BuildCeremonies},
        {"bench", "the benchmark's pictures: height and normal maps, the DXT3 sky cube", BuildBench},
        {"throws", "javelin and hammer archives, the measuring official and field scenery, attempt banners",
         BuildThrows},
        {"throwsjumps", "discus, shot put, long and triple jump archives, their extras and the sand sound",
         BuildThrowsJumps},
        {"targets", "weightlifting, archery, clay and pistol archives, their venues' floors and effects", BuildTargets},
        {"track", "sprint and hurdle archives, lane paths, assistants, start messages, race panels",
         BuildTrack},
        {"career", "career tuning, calendar and class targets, career messages, rivals' faces and kits",
         BuildCareer},
        {"distance", "800 m to 5000 m archives: closed lane paths, the barrier, rhythm bars, lap board", BuildDistance},
        {"heights", "high jump and pole vault archives: moves, poles, bars, supports, mats; their scenery", BuildHeights},
        {"multiplayer", "player-mode selection, network lobby and split-screen set-up", BuildMultiplayer},
        {"career-screens", "the career screens: creator, calendar, athlete, trainer and doctor pictures, fonts, texts",
         BuildCareerScreens},
        {"swimming", "the swimming races' archive: tuning, moves by stroke, lanes, water effects; pool map, splashes",
         BuildSwimming},
    };
    return kAreas;
}

// The comparison is exact, including case: "venues" is found, "Venues" is not. The result points
// into the table, so the caller must not free it.
const Area* FindArea(const char* name) {
    for (const Area& a : Areas())
        if (std::strcmp(a.name, name) == 0) return &a;
    // Null is the normal answer for an unknown name; callers have to test for it.
    return nullptr;
}

}  // namespace datakit
