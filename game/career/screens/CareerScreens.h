#pragma once
// The career screens: the athlete creator, the manager's calendar, the
// athlete, the trainer and the doctor. Each has its screen trio, a help box
// trio and (but the creator) a message bubble trio over its queue. The
// pure rules the screens apply are here too, for the tests.
#include <cstddef>

class CFileIni;

bool Init_Creador();
bool Loop_Creador();
void End_Creador();
bool Init_CreadorHelp();
bool Loop_CreadorHelp();
void End_CreadorHelp();
// Points label, country pictures, sex and specialty labels, bars.
void RefrescaCreador();

bool Init_Manager();
bool Loop_Manager();
void End_Manager();
bool Init_ManagerHelp();
bool Loop_ManagerHelp();
void End_ManagerHelp();
bool Init_ManagerMsg();
bool Loop_ManagerMsg();
void End_ManagerMsg();
// Month states, entry toggles, rows and (every 10th call) the minimum line.
void RefrescaManager();

bool Init_Atletas();
bool Loop_Atletas();
void End_Atletas();
bool Init_AtletasHelp();
bool Loop_AtletasHelp();
void End_AtletasHelp();
bool Init_AtletasMsg();
bool Loop_AtletasMsg();
void End_AtletasMsg();
void refresca_atletas();

bool Init_Entrenador();
bool Loop_Entrenador();
void End_Entrenador();
bool Init_EntrenadorHelp();
bool Loop_EntrenadorHelp();
void End_EntrenadorHelp();
bool Init_EntrenadorMsg();
bool Loop_EntrenadorMsg();
void End_EntrenadorMsg();
void refresca_entrenador();

bool Init_Medico();
bool Loop_Medico();
void End_Medico();
bool Init_MedicoHelp();
bool Loop_MedicoHelp();
void End_MedicoHelp();
bool Init_MedicoMsg();
bool Loop_MedicoMsg();
void End_MedicoMsg();
void refresca_medico();

// Creator rows: FUERZA, VELOCIDAD, ACELERACION, SALTO, RESISTENCIA,
// REFLEJOS, FATIGA.
constexpr int kCreadorFilas = 7;
constexpr int kCreadorTope = 20;
struct CreadorState {
    float afIncremento[kCreadorFilas];
    float fPuntos;                 // points left
    float afBonus[kCreadorFilas];  // only the specialty's row is not 0
};
extern CreadorState g_Creador;
// Bonuses of the specialty in force (iEspecialidad): one row gets its bonus.
void Creador_Bonus();
// A row's bar: 2 x (value + increment + bonus) truncated; FATIGA without
// doubling.
int Creador_Barra(int row);
// Plus and minus of a row; false when refused.
bool Creador_Mas(int row);
bool Creador_Menos(int row);
// Increments and bonus added to the career values (a new career only).
void Creador_Aplica();

// Month states of the calendar.
enum { MES_SELECCIONADO = 0, MES_INSCRITO = 1, MES_SIN_CLASE = 2, MES_NORMAL = 3 };
void Manager_EstadosMes(int estados[12]);
// The month a crossed selection moves to: the next of the 12 (wrapping)
// whose state is not crossed; iMesSel itself when there is none.
int Manager_SaltaMes(const int estados[12]);
// The minimum line from a format: the first two "%d" take `minimo` and
// `superados`, the first "%s" `extra`, "%%" gives "%", anything else stays
// as written; cut to size - 1.
void Manager_LineaMinimo(char* out, size_t size, const char* format, int minimo, int superados,
                         const char* extra);
// The line of the calendar's state ("" when iProxMinimo is 0).
void Manager_Minimo(char* out, size_t size, const char* format, const char* negacion);

// The targets table: ten rows by sex (event, timed), women skip 0, 5, 9.
constexpr int kFilasAtleta = 10;
// Event of a row for the sex, -1 when the row is hidden.
int Atletas_EventoFila(int row, int sex);
// A row's mark as text ("--" when not finite or out of range); rows 0, 1, 3
// "ss.cc" (minutes folded into seconds), row 2 "mm:ss", the others "%.2f".
void Atletas_Marca(char* out, size_t size, int row, float mark);
// A row met: timed when best != 0 and best <= target, else best >= target;
// never with a mark out of range.
bool Atletas_Cumplida(int row, float best, float target);
// The medal reward of g_iMensaje (gold 1 or 5, else 2-4) for the family of
// g_iPrueba; g_iMensaje := 0. Nothing with no medal.
void Atletas_Medalla();

// Trainer's form window: the handles' x (54..430, at least 11 apart).
struct EntrenadorArrastre {
    int x[2];      // handle x
    int ancla[2];  // mouse y at the start of a drag, 0 when none
};
// One tick of the drags: `pulsado` the handle pressed this tick (-1 none),
// `boton` a mouse button held, the mouse at (mx, my). Sets iFormaIni and
// iFormaFin from the positions before the move; a drag holds *my.
void Entrenador_Arrastre(EntrenadorArrastre* a, int pulsado, bool boton, int mx, int* my);
// The arrow's smoothed position: (m x 375 / h + 3p) >> 2; p kept when h < 1.
int Entrenador_Flecha(int p, int m, int h);
// The practice buttons of a sex: picture, position, event.
struct BotonPractica {
    const char* picture;
    int x, y, event;
};
int Entrenador_Practicas(int sex, const BotonPractica** list);

// The lines of section "E<id>" of an ini into one shared 680-byte buffer
// (id 0, a missing section or no LINEAS: ""); each call overwrites it.
constexpr int kTextoLineas = 680;
const char* texto_lineas(int id, const CFileIni* ini);
// The doctor's joint level name ([NIVELES] "L%d"), cut to 11 characters.
void Medico_Nivel(char* out, size_t size, const CFileIni* ini, int level);
