/*
 * Implements the picture button: Update turns the mouse into a state, and Draw shows the picture
 * held in that state's slot. A picture may appear in several slots, so each slot is either its
 * owner, a sharer or a view of an extra, and ReleaseSlot is the one place that empties a slot and
 * settles who frees the picture. The extras belong to their own array and are freed only by the
 * destructor. Update runs once per tick, because clicks and the hover sound depend on comparing
 * the state with the one before.
 */
#include "game/framework/menus/BitmapMenu.h"

#include <new>

#include "engine/app/Q7Globals.h"
#include "engine/draw2d/Q7TextRecord.h"
#include "engine/gl/Q7GLState.h"
#include "engine/sound/VLMSound.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/menus/AutoHelp.h"
#include "game/framework/menus/HWBitmap2D.h"

namespace {

bool ValidSlot(int slot) { return slot >= 0 && slot < 4; }

CHWBitmap2D* NewPicture(const char* name, CQ7Pack* archive, uint32_t key) {
    CHWBitmap2D* picture = new (std::nothrow) CHWBitmap2D;
    if (picture) picture->Load(name, archive, key);
    return picture;
}

}  // namespace

void Menu_PlaySound(int handle) {
    if (handle) g_Sounds.PlaySound(handle, 0);
}

// Compares all the buttons together, so pressing a second button while the first is held does not
// count.
bool Menu_NewPress() { return g_iMouseButtons != 0 && g_iMouseButtonsAnt == 0; }

CBitmapMenu::CBitmapMenu(int flags, int x, int y, int slot, const char* picture, CQ7Pack* archive, uint32_t key) {
    m_iFlags = flags;
    // Kept even when no picture loads, because LoadPicture and AddPicture reuse it.
    m_uKey = key;
    m_iX = m_iX0 = x;
    m_iY = m_iY0 = y;
    m_iX1 = x;
    m_iY1 = y;
    if (!ValidSlot(slot)) return;
    m_apPictures[slot] = NewPicture(picture, archive, key);
    if (!m_apPictures[slot]) return;
    m_iX1 = x + m_apPictures[slot]->m_iWidth;
    m_iY1 = y + m_apPictures[slot]->m_iHeight;
    // The first highlighted picture is also registered as extra 0, so SetHighlightPicture(0) can
    // bring it back after another extra was shown. From then on the extras array owns it, not the
    // slot.
    if (slot == BOTON_HIGHLIGHTED) {
        m_apExtras[0] = m_apPictures[slot];
        m_iExtraCount = 1;
    }
}

CBitmapMenu::~CBitmapMenu() {
    // Slots go first: IsExtra needs the extras array intact to keep ReleaseSlot from deleting a
    // picture that the loop below deletes.
    for (int slot = 0; slot < 4; ++slot) ReleaseSlot(slot);
    for (CHWBitmap2D*& extra : m_apExtras) {
        delete extra;
        extra = nullptr;
    }
}

bool CBitmapMenu::IsExtra(const CHWBitmap2D* picture) const {
    for (int i = 0; i < m_iExtraCount; ++i)
        if (m_apExtras[i] == picture) return true;
    return false;
}

bool CBitmapMenu::Owns(int slot) const {
    return m_apPictures[slot] && !m_abShared[slot] && !IsExtra(m_apPictures[slot]);
}

void CBitmapMenu::ReleaseSlot(int slot) {
    CHWBitmap2D* picture = m_apPictures[slot];
    // Ownership has to be read before the slot and its shared flag are cleared, as both decide the
    // answer.
    const bool owned = Owns(slot);
    m_apPictures[slot] = nullptr;
    m_abShared[slot] = 0;
    if (!owned) return;
    // If slot 0 owns a picture that slot 1 shares, releasing 0 makes 1 the owner, and releasing 1
    // then deletes it, once. The slot was emptied above so that this search cannot find itself.
    for (int other = 0; other < 4; ++other) {
        if (m_apPictures[other] == picture) {
            m_abShared[other] = 0;  // the slot that showed it takes it over
            return;
        }
    }
    delete picture;
}

void CBitmapMenu::SharePicture(int slot, int from) {
    if (!ValidSlot(slot) || !ValidSlot(from) || slot == from) return;
    CHWBitmap2D* picture = m_apPictures[from];
    // When the source slot was itself sharing this slot's picture, the release makes the source
    // the owner, so the picture survives and the two roles swap.
    ReleaseSlot(slot);
    m_apPictures[slot] = picture;
    m_abShared[slot] = picture ? 1 : 0;
}

void CBitmapMenu::ClearPicture(int slot) {
    if (ValidSlot(slot)) ReleaseSlot(slot);
}

void CBitmapMenu::LoadPicture(int slot, const char* picture, CQ7Pack* archive) {
    if (!ValidSlot(slot)) return;
    ReleaseSlot(slot);
    // The rectangle keeps its old size; SetPosition fits it to the picture of the current state.
    // If allocation fails the slot stays empty.
    m_apPictures[slot] = NewPicture(picture, archive, m_uKey);
}

bool CBitmapMenu::AddPicture(const char* picture, CQ7Pack* archive) {
    if (m_iExtraCount >= kMaxExtras) return false;
    CHWBitmap2D* extra = NewPicture(picture, archive, m_uKey);
    if (!extra) return false;
    m_apExtras[m_iExtraCount++] = extra;
    return true;
}

void CBitmapMenu::SetHighlightPicture(int i) {
    if (i < 0 || i >= m_iExtraCount) return;
    // A picture from the extras is not owned by the slot, so this drops it without freeing it and
    // it can be chosen again.
    ReleaseSlot(BOTON_HIGHLIGHTED);
    m_apPictures[BOTON_HIGHLIGHTED] = m_apExtras[i];
}

void CBitmapMenu::SetToggle(int* target) {
    m_bToggle = 1;
    m_piToggleTarget = target;
}

void CBitmapMenu::SetMargins(int, int marginX, int marginY) {
    m_iMarginX = marginX;
    m_iMarginY = marginY;
}

void CBitmapMenu::MoveTo(int x, int y) {
    if (!Picture(m_iState)) return;
    // The move waits for the next Update, which takes the size from the picture of the state at
    // that time. If that state has no picture, the move is dropped.
    m_bMovePending = 1;
    m_iMoveX = x;
    m_iMoveY = y;
}

void CBitmapMenu::SetPosition(int x, int y) {
    const CHWBitmap2D* picture = Picture(m_iState);
    if (!picture) return;
    m_iX = m_iX0 = x;
    m_iY = m_iY0 = y;
    m_iX1 = x + picture->m_iWidth;
    m_iY1 = y + picture->m_iHeight;
}

// Changes the area Draw clips to but not m_iX and m_iY, so the picture is cropped rather than
// moved.
void CBitmapMenu::SetRect(int x0, int y0, int x1, int y1) {
    m_iX0 = x0;
    m_iY0 = y0;
    m_iX1 = x1;
    m_iY1 = y1;
}

void CBitmapMenu::GetPosition(int* x, int* y) const {
    if (x) *x = m_iX;
    if (y) *y = m_iY;
}

void CBitmapMenu::Update() {
    if (m_bMovePending) {
        if (const CHWBitmap2D* picture = Picture(m_iState)) {
            m_iX = m_iX0 = m_iMoveX;
            m_iY = m_iY0 = m_iMoveY;
            m_iX1 = m_iMoveX + picture->m_iWidth;
            m_iY1 = m_iMoveY + picture->m_iHeight;
        }
    }
    // Saved before the state changes: Clicked and the hover sound both compare against it.
    m_iPrevState = m_iState;
    const bool inside = Contains(g_iMouseX, g_iMouseY, m_iMarginX, m_iMarginY);
    // A highlighted button, or any button while the cursor is hidden, keeps its state and still
    // offers its tooltip.
    if (m_iState == BOTON_HIGHLIGHTED || !g_bCursor) {
        m_bMouseOver = inside ? 1 : 0;
        if (inside) Menu_WantTooltip(m_szAutoHelp);
    } else if (m_iFlags & MENU_NO_MOUSE) {
    } else if (inside) {
        UpdateInside();
    } else {
        m_bMouseOver = 0;
        if (!m_bToggle && (m_iState == BOTON_HOVER || m_iState == BOTON_PRESSED)) m_iState = BOTON_IDLE;
    }
    // A toggle takes its state from the target on each tick, so changes made elsewhere show too,
    // and a state set by SetState does not last. Without a target it stays idle.
    if (m_bToggle) m_iState = m_piToggleTarget && *m_piToggleTarget ? BOTON_PRESSED : BOTON_IDLE;
    m_bMovePending = 0;
}

void CBitmapMenu::UpdateInside() {
    m_bMouseOver = 1;
    const bool press = Menu_NewPress();
    if (m_bToggle) {
        if (press && m_piToggleTarget) {
            Menu_PlaySound(g_iSndBeep);
            *m_piToggleTarget = *m_piToggleTarget == 0 ? 1 : 0;
        }
    } else if (press) {
        if (m_apPictures[BOTON_PRESSED]) Menu_PlaySound(g_iSndBeep);
        // Lasts one tick: while the button is held there is no new press, so the next Update goes
        // to hover, with the hover sound if there is a hover picture.
        m_iState = BOTON_PRESSED;
    } else {
        if (m_iPrevState != BOTON_HOVER && m_apPictures[BOTON_HOVER]) Menu_PlaySound(g_iSndBoton);
        m_iState = BOTON_HOVER;
    }
    if (!m_apPictures[BOTON_HIGHLIGHTED]) Menu_WantTooltip(m_szAutoHelp);
}

void CBitmapMenu::Draw(int, int, int, int) {
    const CHWBitmap2D* picture = Picture(m_iState);
    // A state without a picture falls back to the idle one, then the pressed one, unless the flag
    // asks for nothing to be drawn.
    if (!picture && !(m_iFlags & MENU_HIDE_WITHOUT_PICTURE))
        picture = m_apPictures[BOTON_IDLE] ? m_apPictures[BOTON_IDLE] : m_apPictures[BOTON_PRESSED];
    const bool answers = m_apPictures[BOTON_HOVER] || m_apPictures[BOTON_PRESSED] || m_szAutoHelp[0];
    if (Q7TextRecord_Enabled() && answers && !(m_iFlags & MENU_NO_MOUSE) && m_iLevel == g_iNMenu) {
        // A control the screen offers now (not one of a screen under a popup):
        // it shows the mouse over it, a press or a tooltip.
        const CHWBitmap2D* named = picture;
        // A control that draws nothing is still recorded, under the name of its first filled slot,
        // or "-" when all four are empty.
        for (int slot = 0; slot < 4 && !named; ++slot) named = m_apPictures[slot];
        Q7TextRecord_AddControl(static_cast<int>(static_cast<float>(m_iX0) * g_fEscalaX),
                                static_cast<int>(static_cast<float>(m_iY0) * g_fEscalaY),
                                static_cast<int>(static_cast<float>(m_iX1 - m_iX0) * g_fEscalaX),
                                static_cast<int>(static_cast<float>(m_iY1 - m_iY0) * g_fEscalaY), m_iState,
                                picture && picture->m_iColumns > 0, (named ? named->m_Name : std::string("-")) +
                                    (m_szAutoHelp[0] ? " (" + std::string(m_szAutoHelp) + ")" : ""));
    }
    if (!picture) return;
    Menu_ScissorTo(m_iX0, m_iY0, m_iX1, m_iY1);
    picture->Draw(m_iX, m_iY);
    // Turned off again so that what is drawn next is not clipped to this button.
    Q7GL_EnableScissor(false);
}
