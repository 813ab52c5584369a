#pragma once
// The menu system: one root window holding every widget of the menu screens
// (tagged with the menu level of the screen that added it), the per-tick
// mouse and update step, the drawing step, the button sounds and the screen
// music. Every menu screen's Init calls GInitMenu first and GCloseMenu last,
// its Loop calls GUpdateMenu first and its End calls GDeleteMenu. The state
// globals are declared in VelmGlobals.h.
#include <string>
#include <vector>

#include "game/framework/menus/MenuObject.h"

class CMWindow : public CMenuObject {
public:
    static constexpr int kMusicNameSize = 68;

    CMWindow(int x, int y, int width, int height);
    ~CMWindow() override;

    // Operations on the root window; each does nothing while the menu
    // system is closed.
    static void Add(CMenuObject* child);
    static void Remove(CMenuObject* child);
    static void SetMusic(const char* name);
    static void RestartMusic();
    static void ScreenStarted() {}
    static void PageChanged() {}

    // This window's list (the window owns no child).
    void AddChild(CMenuObject* child);
    void RemoveChild(CMenuObject* child);
    // At level 1 empties the list, else unlinks the current level's widgets.
    void DeleteLevel();
    // Plays the named music (or stops it when MUSICA is off) unless the name
    // is the one stored; names are cut to 67 characters.
    void ChangeMusic(const char* name);
    void PlayStoredMusic();
    const std::vector<CMenuObject*>& Children() const { return m_Children; }

    void Redraw() override;
    void Update() override;
    void Draw(int x0, int y0, int x1, int y1) override;

    int m_iWidth, m_iHeight;
    char m_szMusic[kMusicNameSize] = "SINNOMBRE";

private:
    std::vector<CMenuObject*> m_Children;
};

void GOpenMenu();
void GEndMenu();
void GInitMenu();
void GCloseMenu();
void GDeleteMenu();
void GUpdateMenu();
void GRenderMenu();
void GRedrawMenu();
void GSetMouseArea(int x0, int y0, int x1, int y1);
// The menu system closed before the screen ends (quitting from a dialog).
void FinalizeMenus();
