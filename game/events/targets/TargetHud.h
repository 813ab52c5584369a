#pragma once
// The target events' heads-up pictures and texts, over the field events'
// HUD globals (FieldGlobals.h) and g_Diana's sprites: flag, power gauge and
// bar, attempt banners, cells, replay bar, the target with its two cursors
// and three impact markers, and the title, athlete, attempt and score lines.
class CQ7Pack;

// Pictures of the event archive, "language.dat", the venue's scoreboard
// archive and g_pPackCeldas; flag and cells shown when `flagAndCells`, the
// bar, banners, cursors and markers hidden. A missing picture is logged.
void TargetHud_Load(CQ7Pack* archive, bool flagAndCells);
// Marker n (0-2) shown at the layout point; all markers hidden.
void TargetHud_Impacto(int n, int x, int y);
void TargetHud_OcultaImpactos();
// g_szTitulo := the title; the texts (title only, or all of them when
// `full`) are created once, until every text of the list is deleted
// (TargetHud_TextosBorrados).
void TargetHud_Titulo(const char* title);
void TargetHud_Textos(bool full);
void TargetHud_TextosBorrados();
// The attempt line "%s  %d" of the section's INTENTO text.
void TargetHud_LineaIntento(const char* section, int attempt);
// g_Diana's sprite pointers forgotten (the End, after the list was emptied).
void TargetHud_Free();
