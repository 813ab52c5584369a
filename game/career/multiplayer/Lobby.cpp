// The network lobby: join the first session found or host one, choose
// countries and names, the host the sex and the events; the host's start
// takes every computer into the match runner with equal blocks.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "game/career/multiplayer/Lobby.h"
#include "game/career/multiplayer/Multiplayer.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/data/FileIni.h"
#include "game/framework/data/TextField.h"
#include "game/framework/menus/BitmapMenu.h"
#include "game/framework/menus/Dialogs.h"
#include "game/framework/menus/MenuFont.h"
#include "game/framework/menus/MenuScreen.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/menus/TextMenu.h"
#include "game/framework/net/NetSession.h"
#include "game/framework/screens/Configuracion.h"
#include "game/framework/screens/MainMenu.h"
#include "game/framework/screens/ScreenKit.h"
#include "game/framework/screens/MissingArchive.h"
#include "platform/random.h"
#include "platform/system_info.h"

namespace {

const char* const kArchive = "manager\\multip.dat";
constexpr int kEditable = 0x10 | 1;

// Everything the lobby screen owns, from Init_MultiMenu to End_MultiMenu; it stays alive under the
// help box and the options popup. The widgets are given the addresses of its fonts and noticeText,
// so End_MultiMenu deletes them before the struct.
struct Lobby {
    CFileIni texts;
    CMenuFont arialb, swis11;
    CBitmapMenu* background = nullptr;
    ScreenFooter footer;
    CBitmapMenu* country[2] = {};
    CBitmapMenu* sex[2] = {};
    CBitmapMenu* event[kFilasPruebas] = {};
    CTextMenu* name[kSlotsRed] = {};
    CTextMenu* initials[kSlotsRed] = {};
    CTextMenu* sexLabel = nullptr;
    CTextMenu* notice = nullptr;  // a failed connection's only widget
    char noticeText[128] = {};
    // The slot the rows were last laid out for; Loop_MultiMenu compares it with Local() to notice
    // a move.
    int localShown = -1;
    bool failed = false;
};

// Null outside the screen's life and also when the allocation failed, so each user tests it or
// runs only after such a test.
Lobby* g_pLobby = nullptr;

bool Host() { return g_pRed && g_pRed->m_bHost; }
int Local() { return g_pRed ? g_pRed->m_iLocalSlot : -1; }

// Without a session object the message is dropped, so the senders below need no check of their
// own.
void Send(uint8_t* message, uint32_t size) {
    if (g_pRed) g_pRed->SendToAll(0, NET_SEND_GUARANTEED, message, size);
}

void SendEstado() {
    uint8_t m[kLobbyEstadoSize];
    Lobby_BuildEstado(m);
    Send(m, sizeof m);
}

void SendNombre() {
    uint8_t m[kLobbyNombreSize];
    Lobby_BuildNombre(m);
    Send(m, sizeof m);
}

void SendPais() {
    const int local = Local();
    if (local < 0 || local >= kSlotsRed) return;
    // The type fits the low byte of the little-endian int16 and the rest is zero, the origin slot
    // included: receivers take the sender from the session.
    uint8_t m[kLobbyPaisSize] = {LOBBY_PAIS};
    // Widened because the message carries the country as four bytes, 8 to 11.
    const int32_t country = g_acPaisSlot[local];
    std::memcpy(m + 8, &country, 4);
    Send(m, sizeof m);
}

// A bare header: bytes 4-7 carry the seed in a start and 0 in a state request.
void SendSimple(int type, uint32_t reserved) {
    uint8_t m[8] = {static_cast<uint8_t>(type)};
    std::memcpy(m + 4, &reserved, 4);
    Send(m, sizeof m);
}

// Reads the texts through g_pLobby, which must therefore be set before Build or PlaceLocalRow
// runs.
CTextMenu* Text(int flags, int x, int y, int w, int h, char* bound, CMenuFont* font, const char* tip) {
    Lobby* l = g_pLobby;
    CTextMenu* t = new (std::nothrow) CTextMenu(flags, x, y, w, h, bound, font, TEXT_VCENTRE_LEFT, kMenuWhite);
    if (t) t->set_autohelp(Menu_Text(&l->texts, tip));
    Menu_Add(t);
    return t;
}

// The name rows (only the local one editable) and the country arrows on the
// local row: built again when the local row moves (a player above left).
void PlaceLocalRow(Lobby* l, CQ7Pack* archive) {
    const int local = Local();
    l->localShown = local;
    for (int s = 0; s < kSlotsRed; ++s) {
        Menu_Delete(&l->name[s]);
        char* bound = g_pRed ? g_pRed->m_aPlayers[s].szName : l->noticeText;
        l->name[s] = Text(s == local ? kEditable : 1, 365, 158 + 25 * s, 133, 20, bound, &l->arialb, "OPC_NOMBRE");
        if (l->name[s]) l->name[s]->m_iMaxLength = kNombreRedMax;
    }
    // Slot 3 puts the arrows at 150 + 75 = 225; without a valid slot they wait on the first row.
    const int y = 150 + 25 * (local >= 0 && local < kSlotsRed ? local : 0);
    // An archive is passed only by Build, which creates the arrows. Later calls pass null and just
    // move the existing pair, so the file need not be opened again.
    if (archive) {
        l->country[0] = Screen_Button(561, y, "izqp.bmp", archive, &l->texts, "OPC_PAIS");
        l->country[1] = Screen_Button(597, y, "derp.bmp", archive, &l->texts, "OPC_PAIS");
    } else {
        for (int i = 0; i < 2; ++i)
            if (l->country[i]) l->country[i]->SetPosition(i ? 597 : 561, y);
    }
}

void Build(Lobby* l, CQ7Pack* archive) {
    const CFileIni* t = &l->texts;
    const bool host = Host();
    l->background = Screen_Background("base.bmp", archive);
    // A client's next button gets x = -1; Loop_MultiMenu reads that button only on the host.
    Screen_AddFooter(&l->footer, {{370, 426}, {409, 426}, {461, 426}, {547, 426}, {host ? 580 : -1, 426}}, archive,
                     t);
    // On a client these stay null; the loop looks at them only after testing Host().
    if (host) {
        l->sex[0] = Screen_Button(28, 178, "izqp.bmp", archive, t, "OPC_INTEGRANTES");
        l->sex[1] = Screen_Button(64, 178, "derp.bmp", archive, t, "OPC_INTEGRANTES");
    }
    l->sexLabel = Text(1, 115, 180, 97, 19, g_szSexoRed, &l->swis11, "OPC_INTEGRANTES");
    for (int r = 0; r < kFilasPruebas; ++r) {
        // Three columns of ten rows: r = 23 lands in the third column, at x = 229 and y = 227 + 60
        // = 287.
        const int x = r / 10 == 0 ? 8 : r / 10 == 1 ? 118 : 229, y = 227 + 20 * (r % 10);
        l->event[r] = Menu_AddButton(MENU_HIDE_WITHOUT_PICTURE, x, y, host ? BOTON_PRESSED : BOTON_HIGHLIGHTED,
                                     "v.bmp", archive, 0, false, Menu_Text(t, "OPC_PRESENTAR"));
        // Each host button is tied to its own entry of the chosen events. A client's buttons get
        // no toggle and are painted by ShowMarks.
        if (host && l->event[r]) l->event[r]->SetToggle(&g_aPruebasElegidas[r]);
    }
    for (int s = 0; s < kSlotsRed; ++s)
        l->initials[s] = Text(1, 513, 156 + 25 * s, 42, 20, g_aszInicialesSlot[s], &l->arialb, "OPC_PAIS");
    PlaceLocalRow(l, archive);
}

// A connection, session or player that failed: what was opened is closed
// and a notice waits for Escape, Enter or a click.
bool Fail(const char* call) {
    Q7_Log("#! Init_MultiMenu: %s\n", call);
    if (g_pRed) g_pRed->CloseSession();
    g_bRed = 0;
    Lobby* l = g_pLobby;
    if (!l) return true;
    l->failed = true;
    CQ7Pack archive(kArchive);
    l->background = Screen_Background("base.bmp", &archive);
    CopyText(l->noticeText, Menu_Text(&l->texts, "NORED"));
    l->notice = new (std::nothrow) CTextMenu(1, 120, 225, 400, 30, l->noticeText, &l->arialb, TEXT_VCENTRE, kMenuWhite);
    Menu_Add(l->notice);
    return true;
}

// The player's name: VELMORA_PLAYER_NAME, the login name or "PLAYER", cut to 29.
void PlayerName(char (&name)[32]) {
    std::string n;
    // A variable that is set but empty counts as missing and falls through to the login name.
    if (const char* env = std::getenv("VELMORA_PLAYER_NAME"); env && *env) n = env;
    if (n.empty()) n = platform::UserName();
    if (n.empty()) n = "PLAYER";
    // The precision limits the copy to 29 characters, so name and terminator always fit the 32
    // bytes.
    std::snprintf(name, sizeof name, "%.*s", kNombreRedMax, n.c_str());
}

// Steps 2 and 5 of a fresh entry: connect, join or host, the local player.
bool Connect() {
    if (!g_pRed) return false;
    if (!g_pRed->ConnectTCPIP(nullptr)) return Fail("ConnectTCPIP");
    if (!g_pRed->EnumSessions()) return Fail("EnumSessions");
    // The first session found is joined; only when there is none does this machine create one for
    // eight players and become the one others find.
    if (g_pRed->m_iNumSessions > 0 ? !g_pRed->JoinSession(0) : !g_pRed->CreateSession("VELMORA", 8, 0))
        return Fail(g_pRed->m_iNumSessions > 0 ? "JoinSession" : "CreateSession");
    char name[32];
    PlayerName(name);
    if (!g_pRed->CreatePlayer(name)) return Fail("CreatePlayer");
    // The slot indexes arrays of kSlotsRed entries throughout the lobby, so one outside them is
    // refused here.
    if (Local() < 0 || Local() >= kSlotsRed) return Fail("local slot");
    Q7_Log("MultiMenu: in the session, slot %d%s\n", Local(), g_pRed->m_bHost ? ", host" : "");
    return true;
}

// The false becomes Loop_MultiMenu's own result and ends the screen, where true asks for another
// tick.
bool Leave(PFNINIT next) {
    g_pfnInit = next;
    return false;
}

}  // namespace

// The client's event marks show the host's choices.
static void ShowMarks() {
    Lobby* l = g_pLobby;
    // The host's marks already follow its own toggles, so only a client is repainted.
    if (!l || l->failed || Host()) return;
    for (int r = 0; r < kFilasPruebas; ++r)
        if (l->event[r]) l->event[r]->SetState(g_aPruebasElegidas[r] ? BOTON_HIGHLIGHTED : BOTON_IDLE);
}

// The start closes an open help box or options popup as Escape would: the
// lobby's Loop then takes the player to the runner.
static void CloseBoxes() {
    // The popup's End runs first and the loop pointer is then put back, so the next tick runs
    // Loop_MultiMenu, which finds g_bEmpezarRed set.
    if (g_pfnLoop == Loop_MConfiguracion) {
        End_MConfiguracion();
        g_pfnLoop = Loop_MultiMenu;
    } else if (g_pfnLoop == Loop_MultiMenuHelp) {
        End_MultiMenuHelp();
        g_pfnLoop = Loop_MultiMenu;
    }
}

bool Init_MultiMenu() {
    if (Screen_MissingArchive(kArchive, Init_SelectPlayers)) return true;
    // A start flag still set means a series has just ended with its session open, so connecting is
    // skipped. It has to be read before the flags are cleared below.
    const bool fresh = !g_bEmpezarRed;
    for (int32_t& chosen : g_aPruebasElegidas) chosen = 0;
    g_iModoEstadio = 1;
    g_bRed = 1;
    if (fresh) g_iParticipantesRed = g_iParticipantes;  // a series' end keeps the count saved at its start
    g_iParticipantes = 8;
    g_bEmpezarRed = g_bAyudaRed = g_bOpcionesRed = 0;
    Screen_Begin("Init_MultiMenu", "musica\\menus.ogg", Loop_MultiMenu, End_MultiMenu);
    // A failed allocation is tolerated: the steps below test l, and the loop then only waits for a
    // key to leave.
    g_pLobby = new (std::nothrow) Lobby;
    Lobby* l = g_pLobby;
    CQ7Pack archive(kArchive);
    if (l) {
        l->texts.LoadFromPack("spanish.ini", &archive);
        l->arialb.Load("arialb.bmp", &archive, kOrderAccents, 0);
        l->swis11.Load("swis11.bmp", &archive, kOrderAccents, 0);
    }
    g_pfnLobbyMarks = ShowMarks;
    g_pfnLobbyCloseBoxes = CloseBoxes;
    if (fresh) {
        if (!Connect()) {
            GCloseMenu();
            return true;
        }
        // The reset comes before the handler is installed, so it cannot wipe anything
        // rec_info_multi has stored.
        Lobby_Reset();
        g_pRed->m_pfnReceive = rec_info_multi;
    }
    // Has to follow the connection: Build asks Host() and Local() which buttons to create and
    // which row is editable.
    if (l) Build(l, &archive);
    // Besides fetching the host's choices, this request is one of the two messages that make the
    // player count as ready in Lobby_AllReady.
    if (!Host() && g_pRed && g_pRed->m_bInSession) SendSimple(LOBBY_PIDE_ESTADO, 0);
    refresca_multi();
    GCloseMenu();
    return true;
}

bool Loop_MultiMenu() {
    Lobby* l = g_pLobby;
    if (!l || l->failed) {
        GUpdateMenu();
        if (Menu_KeyPressed(KEY_ESCAPE) || Menu_KeyPressed(KEY_ENTER) || Menu_NewPress()) return Leave(Init_SelectPlayers);
        return true;
    }
    g_bOpcionesRed = 0;  // back in the lobby's Loop: the popup has closed
    // Countries are shifted up before the rows are compared, so a moved local row already matches
    // its slot's country.
    Lobby_FollowLeaves();
    if (Local() != l->localShown) PlaceLocalRow(l, nullptr);
    // 1. The periodic sends; a host answers at most one state request a tick.
    bool stateSent = false;
    // The counter is reset to 0 and then raised to 1 in the same tick, so it reaches 5 again five
    // ticks later.
    if (g_iContadorRed >= 5) {
        if (Host()) {
            SendEstado();
            stateSent = true;
        } else {
            SendNombre();
        }
        g_iContadorRed = 0;
    }
    ++g_iContadorRed;
    // The request is taken even when the periodic state has just gone out, since that state
    // answers it; testing stateSent first would leave it waiting and send a second one next tick.
    if (Host() && Lobby_TakeStateRequest() && !stateSent) SendEstado();
    // 2.
    GUpdateMenu();
    // 10 (first: once the start is taken nothing else of the lobby runs).
    if (g_bEmpezarRed) {
        // g_bEmpezarRed stays set on the way out: End_MultiMenu reads it to keep the session for
        // the series.
        SetTickRate(24);
        g_iTipoCompeticion = 1;
        juego_abortado = 0;
        return Leave(Init_MultiRun);
    }
    const int local = Local();
    // Ends the edited name at the 29 characters the messages carry. A valid slot also proves
    // g_pRed is not null, because Local gives -1 without it.
    if (local >= 0 && local < kSlotsRed) g_pRed->m_aPlayers[local].szName[kNombreRedMax] = '\0';
    // 3. Own country.
    if (const int step = Menu_ArrowClick(l->country[0], l->country[1]); step && local >= 0 && local < kSlotsRed) {
        // Wraps in both directions: from 0 a step of -1 gives -1, then 9 after adding 10.
        g_acPaisSlot[local] = static_cast<int8_t>(((g_acPaisSlot[local] + step) % 10 + 10) % 10);
        SendPais();
        refresca_multi();
    }
    // 4. The host's sex.
    if (Host()) {
        if (const int step = Menu_ArrowClick(l->sex[0], l->sex[1])) {
            // The arrows set a value instead of cycling: left is always 0 and right always 1.
            g_iSexo = step < 0 ? 0 : 1;
            refresca_multi();
            SendEstado();
        }
    }
    // 5-8.
    if (Menu_Clicked(l->footer.help)) {
        g_bAyudaRed = 1;
        return Init_MultiMenuHelp();
    }
    if (Menu_Clicked(l->footer.options)) {
        g_bOpcionesRed = 1;
        // Tells the options popup which loop to return to when it closes.
        g_pfnLoopOpciones = Loop_MultiMenu;
        return Init_MConfiguracion();
    }
    if (Menu_Clicked(l->footer.exit)) return Leave(Init_MainMenu);
    if (Menu_Clicked(l->footer.back) && g_iJugadorActual != -1) return Leave(Init_SelectPlayers);
    // 9. The host starts when everyone is in and ready.
    if (Host() && Menu_Clicked(l->footer.next) && hay_pruebas_elegidas() && Lobby_AllReady()) {
        juego_abortado = 0;
        // The last state goes out ahead of the start, so clients hold the host's current choices
        // when they take it.
        SendEstado();
        // The first random number fills the upper half and the second is mixed into the lower
        // bits. Host and clients must use this same seed to build equal blocks.
        const uint32_t seed = static_cast<uint32_t>(platform::Rand()) << 16 ^ static_cast<uint32_t>(platform::Rand());
        SendSimple(LOBBY_EMPIEZA, seed);
        Lobby_TakeStart(seed);
        return true;  // step 10 next tick
    }
    // 11, 12.
    if (!g_pRed || !g_pRed->m_bInSession) return Leave(Init_SelectPlayers);
    if (Screen_HelpKey()) return Init_MultiMenuHelp();
    if (Menu_KeyPressed(KEY_ESCAPE)) return Leave(Init_SelectPlayers);
    return true;
}

void End_MultiMenu() {
    juego_abortado = 0;
    Lobby* l = g_pLobby;
    // Cleared before the widgets go, so ShowMarks finds null and not a half-deleted lobby.
    g_pLobby = nullptr;
    GDeleteMenu();
    if (l) {
        for (CBitmapMenu** b : {&l->background, &l->country[0], &l->country[1], &l->sex[0], &l->sex[1]})
            Menu_Delete(b);
        Screen_DeleteFooter(&l->footer);
        for (CBitmapMenu*& e : l->event) Menu_Delete(&e);
        for (int s = 0; s < kSlotsRed; ++s) {
            Menu_Delete(&l->name[s]);
            Menu_Delete(&l->initials[s]);
        }
        Menu_Delete(&l->sexLabel);
        Menu_Delete(&l->notice);
        delete l;
    }
    g_bAyudaRed = g_bOpcionesRed = 0;
    // Both hooks point at functions of this screen and must not be called once it is gone.
    g_pfnLobbyMarks = nullptr;
    g_pfnLobbyCloseBoxes = nullptr;
    // Also leaves g_bRed, the stadium mode and the count of 8 as the series needs them; all that
    // follows is for a real departure.
    if (g_bEmpezarRed) return;  // the series keeps the session
    g_iParticipantes = g_iParticipantesRed;
    if (g_pRed) {
        // Only the lobby's own handler is removed; one installed by other code is left in place.
        if (g_pRed->m_pfnReceive == rec_info_multi) g_pRed->m_pfnReceive = nullptr;
        g_pRed->CloseSession();
    }
    g_bRed = 0;
    g_iModoEstadio = 0;
}

// The help box opens over the lobby without ending it, so the session and the widgets are still
// there when Loop_MultiMenu resumes.
bool Init_MultiMenuHelp() { return Screen_OpenHelp("Init_MultiMenuHelp", kArchive, Loop_MultiMenuHelp); }
bool Loop_MultiMenuHelp() { return HelpBox_Loop(End_MultiMenuHelp, Loop_MultiMenu); }
void End_MultiMenuHelp() {
    g_bAyudaRed = 0;
    HelpBox_End();
}
