// Music: short looping Ogg Vorbis pieces for the menus, free play, the
// credits and the career manager, each with its own key, tempo and tune.
#include "tools/datakit/Areas.h"
#include "tools/datakit/Kit.h"
#include "tools/datakit/KitAudio.h"

namespace datakit {
namespace {

// The piece is rendered to samples, encoded as Ogg and stored as a loose file rather than inside a
// pack.
void AddPiece(Kit& kit, const char* path, const Piece& piece) {
    kit.File(path, OggBytes(RenderPiece(piece)));
}

}  // namespace

void BuildMusic(Kit& kit) {
    Piece menus;
    menus.bpm = 116;
    // Roots and minor flags pair up by position, eight of each: 57 stands second and sixth, and so
    // do the true flags. Moving a root means moving its flag too. The melody has sixteen entries,
    // as in the other three pieces.
    menus.roots = {60, 57, 53, 55, 60, 57, 53, 55};
    menus.minor = {false, true, false, false, false, true, false, false};
    menus.melody = {4, -1, 4, 5, 4, 2, 0, -1, 2, -1, 2, 4, 2, 0, 4, -1};
    menus.lead = Voice::kSquare;
    AddPiece(kit, "musica\\menus.ogg", menus);

    // This piece sets no minor flags and so keeps whatever Piece starts with.
    Piece freeplay;
    freeplay.bpm = 132;
    freeplay.roots = {62, 62, 67, 69, 62, 62, 67, 69};
    freeplay.melody = {0, 2, 4, 2, 7, 4, 2, -1, 0, 2, 4, 5, 4, 2, 1, -1};
    freeplay.lead = Voice::kPluck;
    AddPiece(kit, "musica\\freeplay.ogg", freeplay);

    Piece credits;
    credits.bpm = 92;
    credits.roots = {65, 60, 62, 58, 65, 60, 58, 60};
    credits.minor = {false, false, true, false, false, false, false, false};
    credits.melody = {4, -1, -1, 2, 4, -1, 5, 4, 2, -1, -1, 0, 1, -1, 2, -1};
    credits.lead = Voice::kBell;
    // The credits are the one piece that switches the drums off; the others leave that field
    // alone.
    credits.drums = false;
    AddPiece(kit, "musica\\creditos.ogg", credits);

    Piece manager;
    manager.bpm = 104;
    manager.roots = {57, 53, 60, 55, 57, 53, 55, 52};
    // True again falls on the two places where the root is 57.
    manager.minor = {true, false, false, false, true, false, false, false};
    manager.melody = {0, -1, 2, -1, 4, 2, 0, -1, 4, -1, 5, 4, 2, -1, 0, -1};
    manager.lead = Voice::kTriangle;
    AddPiece(kit, "musica\\manager.ogg", manager);
}

}  // namespace datakit
