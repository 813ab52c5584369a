#pragma once
// The field events' heads-up display: the shaded panel, titles, records,
// attempt lines, power bar and angle read-out, banners and cells, the
// results board, and the switch to and from the replay viewer's bar. All of
// it lives in the 2D overlay list and the two shared panels.
#include <cstddef>

class CQ7Pack;

// snprintf that cuts to `size` (terminated); the texts of the HUD and the
// replay header are cut to their buffers on purpose.
int FieldEvent_Print(char* out, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
// "%.2f" (with the suffix) of a mark: 0 when not finite or negative, at
// most 9999.99; always terminated in `size`.
void FieldEvent_FormatMark(char* out, size_t size, float mark, const char* suffix);
// The language text of the running event's section, "" when missing.
const char* FieldEvent_Text(const char* section, const char* key);

// The Init's HUD: flag, meters, banners, cells, the viewer's bar and the
// results picture from their archives, the mark lines at their empty value,
// the starting visibility, the shaded panel; both panels join the 2D list.
void FieldEvent_SetupHud(CQ7Pack* eventArchive);
void FieldEvent_BuildHudPanel();
// The titles, names, records and mark lines of an attempt start (the texts
// are created once and kept until they are all deleted).
void FieldEvent_ShowTitles();
void FieldEvent_ShowResults();
void FieldEvent_ClearResults();
// Both panels' visibility.
void FieldEvent_ShowPanels(bool visible);

// Attempt banner n (1-3) shown or hidden; the foul banner.
void FieldEvent_ShowBanner(int attempt, bool visible);
void FieldEvent_ShowFoulBanner(bool visible);
// Cell n (1-3) shows "valido.bmp" or "invalido.bmp".
void FieldEvent_SetCell(int attempt, bool valid);
// The mark line of attempt n (1, 2, anything else 3).
char* FieldEvent_MarkLine(int attempt);
// A foul in attempt n: the line takes the foul text, the banner shows and
// the cell turns invalid.
void FieldEvent_MarkFoul(int attempt);
// Power bar, its frame and the angle frame.
void FieldEvent_ShowMeters(bool visible);
// The angle read-out: added (once) or deleted.
void FieldEvent_AddAngleText();

// Every text of the 2D overlay list deleted, and the pointers the field
// events keep to texts cleared with them.
void FieldEvent_DeleteAllTexts();
// The viewer's bar, pause picture, cursor and "r" shown; the live HUD
// (flag, cells, results picture, banners, meters, angle text) hidden or
// deleted; every text deleted; the gauge hidden. The viewer starts paused at
// the row's first frame with g_bEnJuego 0.
void FieldEvent_EnterViewer();
// Back to live play: the bar's sprites hidden, flag and cells shown, the
// record text deleted.
void FieldEvent_LeaveViewerHud();
// The record text at (292, 30) ("NUOVO RECORD MONDIALE"; the long jump's
// own words).
void FieldEvent_ShowRecordText(const char* text = "NUOVO RECORD MONDIALE");

// The End's HUD steps: both panels cleared and out of the 2D list, every
// text, sprite and picture of the list deleted, the cells' archive closed,
// the gauge deleted; safe on a half-built HUD.
void FieldEvent_FreeHud();
