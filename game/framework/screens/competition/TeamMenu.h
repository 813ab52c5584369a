#pragma once
// The first screen of a competition: country, men or women and handicap,
// with the chosen country's four base values as bars. Going on builds a new
// game block, unless a saved competition was loaded from the options popup
// (load only here), which goes straight on with the loaded block.
bool Init_TeamMenu();
bool Loop_TeamMenu();
void End_TeamMenu();
void SetTeamMenuLabels();
bool Init_TeamMenuHelp();
bool Loop_TeamMenuHelp();
void End_TeamMenuHelp();
