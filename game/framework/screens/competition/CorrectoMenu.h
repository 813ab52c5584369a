#pragma once
// The competition's set-up screen: what is about to be played (mode,
// country, event, qualifying mark); Enter or the start button starts it,
// Escape or the previous-screen button go back to the events menu, exit
// asks through the abort dialog.
bool Init_CorrectoMenu();
bool Loop_CorrectoMenu();
void End_CorrectoMenu();
bool Init_CorrectoMenuHelp();
bool Loop_CorrectoMenuHelp();
void End_CorrectoMenuHelp();
