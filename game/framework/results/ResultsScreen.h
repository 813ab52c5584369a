#pragma once
// What the results screens share: the archive's music, font, background,
// language file and the two buttons, the network waits of a match, and the
// leaving step.
#include <cstdint>

class CBitmapMenu;
class CFileIni;
class CMenuFont;
class CQ7Pack;

constexpr char kResultsArchive[] = "manager\\resultad.dat";
constexpr int kResultsRowY = 104;
constexpr int kResultsRowStep = 36;
// A race row's reaction bar stands this far below the row's top, under its
// percentage (the text's box ends above it at every screen size).
constexpr int kResultsReactionBarDown = 13;
constexpr uint32_t kResultsGreen = 0xff00ff00u;  // the player's country
constexpr uint32_t kResultsWhite = 0xffffffffu;

// The common start of a results screen: music by game mode, a new menu
// level, the font "hf16mw.bmp", the background and the language file.
CBitmapMenu* Results_Begin(CQ7Pack* archive, CMenuFont* font, const char* background, CFileIni* ini);
// A help or next button (picture in the hover slot, shared when pressed).
CBitmapMenu* Results_Button(int x, int y, const char* picture, CQ7Pack* archive, const CFileIni* ini,
                            const char* tooltip);
const char* Results_Tooltip(const CFileIni* ini, const char* key);

// A real-time limit for a network wait of the results (VELMORA_NET_WAIT_MS).
class ResultsWait {
public:
    void Start();
    // The wait must end: time out, session lost, a human gone, a quit.
    bool Broken() const;

private:
    uint64_t m_uEndMs = 0;
};

// After the results of a match: message 31 from the host, then every
// human's arrival; false when the barrier gave up.
bool Results_HostContinues();
bool Results_ClientContinues();
