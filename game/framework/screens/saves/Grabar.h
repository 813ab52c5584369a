#pragma once
// The save and load dialog, a menu level over the options popup: eight
// slots with their pictures and names, an action button (load or save, as
// g_bModoCargar says) and exit. Saving asks for the slot's name in its
// field; Enter there saves, Escape leaves the old name and saves nothing.
// Closing gives the Loop slot back to the popup.
bool Init_Grabar();
bool Loop_Grabar();
void End_Grabar();
