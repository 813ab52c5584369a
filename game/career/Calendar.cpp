/*
 * Builds the career's competition calendar from the ini files in the career archive and moves the
 * current date through it. PonCompeticiones fills one row per month in g_Manager, and each row
 * gets a list of indices of the competitions in the player's class. CambiaMes and
 * BuscaProximaCompeticion work on those lists, so the lists must be rebuilt whenever a row or the
 * class changes. Years run from 0 to 99 and wrap, and months are 1 to 12 in dates but 0 to 11 as
 * row indices.
 */
#include "game/career/Calendar.h"

#include <cstdio>
#include <string>

#include "engine/app/Q7Log.h"
#include "engine/files/Q7Pack.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/FileIni.h"

namespace {

// February always has 28 days, which is why every year counts as 365.
constexpr int kDiasMes[kMesesAnyo] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kAnyos = 100;
constexpr int kDiasCiclo = kAnyos * 365;

// For day 1 of month 3 in year 2 this gives 730 + 1 + 31 + 28 = 790.
int DayNumber(const Fecha& f) {
    int n = f.anyo * 365 + f.dia;
    for (int m = 1; m < f.mes && m <= kMesesAnyo; ++m) n += kDiasMes[m - 1];
    return n;
}

std::string Key(const char* name, int n) { return name + std::to_string(n); }

// The player's class list of month row m, rebuilt from the row in order.
void RebuildClassList(int m) {
    // The slots hold indices into the month row, not copies, and unused ones stay at -1, which
    // BuscaProximaCompeticion skips.
    CareerState& g = g_Manager;
    int* slots = &g.aiCompMes[m * kClaseMes];
    for (int s = 0; s < kClaseMes; ++s) slots[s] = -1;
    g.aiNumClase[m] = 0;
    for (int j = 0; j < g.aiNumComp[m]; ++j) {
        if (g.aCompeticiones[m][j].clase != g.iClase) continue;
        if (g.aiNumClase[m] == kClaseMes) {
            Q7_Log("#!compet.ini: month %d: more than %d competitions of class %d, \"%s\" left out\n", m + 1,
                   kClaseMes, g.iClase, g.aCompeticiones[m][j].nombre);
            continue;
        }
        slots[g.aiNumClase[m]++] = j;
    }
}

void ReadMonth(const CFileIni& ini, int mes) {
    CareerState& g = g_Manager;
    const int m = mes - 1;
    const std::string section = std::to_string(mes);
    int numero = ini.get_value_int(section.c_str(), "NUMERO");
    if (numero > kCompMes) {
        Q7_Log("#!compet.ini: month %d lists %d competitions, only %d are read\n", mes, numero, kCompMes);
        numero = kCompMes;
    }
    const char* minimo = g_iSexo == 0 ? "MINIMOH" : "MINIMOM";
    int n = 0;
    for (int k = 1; k <= numero; ++k) {
        const char* nombre = ini.get_value_char(section.c_str(), Key("NOMBRE", k).c_str());
        const int dia = ini.get_value_int(section.c_str(), Key("DIA", k).c_str());
        if (dia < 1 || dia > kDiasMes[m]) {
            Q7_Log("#!compet.ini: month %d: competition %d on day %d is left out\n", mes, k, dia);
            continue;
        }
        // n advances only for accepted entries, so the row has no gaps and an index in it can
        // differ from the number in the file.
        CompeticionRecord& c = g.aCompeticiones[m][n++];
        Career_SetText(c.nombre, nombre);
        c.dia = dia;
        c.mes = mes;
        // A month before the current one belongs to next year. In month 5 of year 99, a
        // competition in month 3 gets year 0.
        c.anyo = (g.Hoy.anyo + (mes < g.Hoy.mes ? 1 : 0)) % kAnyos;
        c.clase = ini.get_value_int(section.c_str(), Key("CLASE", k).c_str());
        c.minimo = ini.get_value_int(section.c_str(), Key(minimo, k).c_str());
    }
    g.aiNumComp[m] = n;
    RebuildClassList(m);
}

// Gives milliseconds, with DEC in hundredths of a second: 1 minute, 45 seconds and 50 give 60000 +
// 45000 + 500 = 105500. The minutes can come from a different section than the rest.
float Timed(const CFileIni& ini, const char* minSection, const char* rest) {
    return ini.get_value_float(minSection, "MIN") * 60000.0f +
           (ini.get_value_float(rest, "SEG") * 1000.0f + ini.get_value_float(rest, "DEC") * 10.0f);
}

void ReadClassTargets(CQ7Pack* archive) {
    char name[32];
    std::snprintf(name, sizeof name, g_iSexo == 0 ? "marcad%d.ini" : "marcah%d.ini", g_Manager.iClase);
    CFileIni ini;
    ini.LoadFromPack(name, archive);
    // Slots 1 and 13 are written only when g_iSexo is not 0, and slots 2 and 14 only when it is 0;
    // the unwritten pair keeps its earlier values.
    float* t = MiVPartida.fMinimo;
    t[0] = Timed(ini, "100M", "100M");
    if (g_iSexo != 0) t[1] = Timed(ini, "100M", "400M");
    if (g_iSexo == 0) t[2] = Timed(ini, "400M", "400M");
    if (g_iSexo != 0) t[13] = Timed(ini, "1500M", "1500M");
    if (g_iSexo == 0) t[14] = Timed(ini, "1500M", "1500M");
    t[3] = Timed(ini, "110MV", "110MV");
    t[5] = ini.get_value_float("LONGITUD", "DIS");
    t[11] = ini.get_value_float("DISCO", "DIS");
    t[10] = ini.get_value_float("JAVALINA", "DIS");
    t[9] = ini.get_value_float("PESO", "DIS");
    t[7] = ini.get_value_float("ALTURA", "DIS");
    t[8] = ini.get_value_float("PERTIGA", "DIS");
}

}  // namespace

int Calendar_DiasMes(int mes) { return mes >= 1 && mes <= kMesesAnyo ? kDiasMes[mes - 1] : 0; }

bool Calendar_FechaValida(const Fecha& f) {
    // The month is checked first, so the table lookup that follows stays in range.
    return f.mes >= 1 && f.mes <= kMesesAnyo && f.dia >= 1 && f.dia <= kDiasMes[f.mes - 1] && f.anyo >= 0 &&
           f.anyo < kAnyos;
}

bool Calendar_FechaVacia(const Fecha& f) { return f.dia == 0 && f.mes == 0 && f.anyo == 0; }

int DiasEntreFechas(const Fecha* a, const Fecha* b) {
    int d = DayNumber(*b) - DayNumber(*a);
    // Takes the shorter way round the 100-year cycle. From 31 December of year 99 to 1 January of
    // year 0 the raw difference is 1 - 36500 = -36499, and adding 36500 gives 1.
    if (d > kDiasCiclo / 2) d -= kDiasCiclo;
    if (d < -kDiasCiclo / 2) d += kDiasCiclo;
    return d;
}

void PonCompeticiones() {
    CQ7Pack archive(kCareerArchive);
    {
        CFileIni ini;
        ini.LoadFromPack("compet.ini", &archive);
        for (int mes = 1; mes <= kMesesAnyo; ++mes) ReadMonth(ini, mes);
    }
    ReadClassTargets(&archive);
    for (int e = 0; e < 31; ++e) MiVPartida.bMinimo[e] = 0;
    // Has to follow ReadClassTargets, since it copies the targets just read over the best marks.
    if (g_iTrucoCarrera)
        for (int e = 0; e < 31; ++e) MiVPartida.fMejor[e] = MiVPartida.fMinimo[e];
}

void CambiaMes() {
    CareerState& g = g_Manager;
    const int m = g.Hoy.mes - 1;
    if (m >= 0 && m < kMesesAnyo) {
        // The month being left is handled before the date moves. Leaving December of year 4 dates
        // its class competitions in year 5, and only then does the current date become 1 January
        // of year 5.
        RebuildClassList(m);
        for (int s = 0; s < g.aiNumClase[m]; ++s)
            g.aCompeticiones[m][g.aiCompMes[m * kClaseMes + s]].anyo = (g.Hoy.anyo + 1) % kAnyos;
    }
    g.Hoy.mes += 1;
    g.Hoy.dia = 1;
    if (g.Hoy.mes > kMesesAnyo) {
        g.Hoy.mes = 1;
        g.Hoy.anyo = (g.Hoy.anyo + 1) % kAnyos;
    }
    Career_SetText(g.szMes, g.aszMeses[g.Hoy.mes - 1]);
}

void BuscaProximaCompeticion() {
    CareerState& g = g_Manager;
    for (int k = 0; k <= kMesesAnyo; ++k) {
        // The second remainder keeps the row within 0 to 11 even if the current month is 0, where
        // the first would give -1.
        const int m = ((g.Hoy.mes - 1 + k) % kMesesAnyo + kMesesAnyo) % kMesesAnyo;
        for (int s = 0; s < kClaseMes; ++s) {
            const int j = g.aiCompMes[m * kClaseMes + s];
            if (j < 0 || j >= kCompMes) continue;
            const CompeticionRecord& c = g.aCompeticiones[m][j];
            const Fecha f{c.dia, c.mes, c.anyo};
            // The date must be later than today, so a competition held today is not the next one.
            // The first match wins, which means that file order decides within a month. Enrolment
            // is indexed by the row index j, not by the slot s.
            if (DiasEntreFechas(&g.Hoy, &f) > 0 && g.aiInscrito[m * kInscritoMes + j]) {
                Career_SetText(g.szProxNombre, c.nombre);
                g.Prox = f;
                g.iProxClase = c.clase;
                g.iProxMinimo = c.minimo;
                return;
            }
        }
    }
    // With nothing found, the date becomes the empty one that Calendar_FechaVacia recognizes.
    g.Prox = Fecha{0, 0, 0};
    g.iProxMinimo = 0;
    Career_SetText(g.szProxNombre, "");
    g.iProxClase = g.iClase;
}
