// Globals shared by the game's subsystems are defined beside their owners.
