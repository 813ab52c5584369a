#pragma once
// The options screens: the options screen of the main menu (with its help
// box and the message box after a resolution change), the options popup
// other screens open over themselves, and the redefinition of the players'
// keys opened from the popup. Both screens save "setup.ini" when they close.

bool Init_Configuracion();
bool Loop_Configuracion();
void End_Configuracion();
bool Init_ConfiguracionHelp();
bool Loop_ConfiguracionHelp();
void End_ConfiguracionHelp();
bool Init_ConfiguracionMensaje();
bool Loop_ConfiguracionMensaje();
void End_ConfiguracionMensaje();
// Derives the sound state from the volumes and silence, mutes the sound
// table to match, and refreshes the screen's labels, sliders and icons.
void SetConfiguracionLabels();

// The popup: the screen underneath sets g_pfnLoopOpciones to its own Loop
// first; the popup gives the slot back when it closes.
bool Init_MConfiguracion();
bool Loop_MConfiguracion();
void End_MConfiguracion();
void SetMConfiguracionLabels();

// Ten keys, player one's five then player two's, each the lowest key held
// 500 ms after the last; a key already taken, and the keys the game keeps
// (Escape, Insert, F1-F8, F10), are refused. Escape cancels: all ten keys
// stay as they were.
bool Init_Redefinir();
bool Loop_Redefinir();
void End_Redefinir();

// MUSICA and SONIDO from the volumes (both off while silenced), the menu
// music restarted or stopped when MUSICA changes; true when the sound table
// should be muted.
bool DeriveSoundState();
