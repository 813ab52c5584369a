// The athlete database: "players.dat", and when it is refused the tables
// built from the athlete ini files of "data.dat" (their counts come from
// the files too). The input is 16-bit length pieces: players.dat, then the
// ini files in the order of kInis.
#include <cstdint>
#include <cstdio>

#include "engine/files/Q7Pack.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/data/PlayersDb.h"
#include "tools/fixtures/GameDataWriter.h"
#include "tools/fixtures/PackWriter.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {
namespace {

const char* const kInis[] = {"MODELS.INI",  "PAISES.INI",  "HOMBRES.INI", "MUJERES.INI",
                             "HNOMBRES.INI", "MNOMBRES.INI", "HSKINS.INI",  "MSKINS.INI"};

}  // namespace

void Seeds(std::vector<Seed>* seeds) {
    fixtures::AthleteFixture a;
    a.nombre = "ANA";
    a.iniciales = "CUB";
    a.modelo = "mujer1";
    a.piel = "piel1";
    Bytes dat;
    AppendPiece(&dat, fixtures::BuildPlayersDat(1, 1, {a, a}));
    seeds->push_back({"players", dat});

    fixtures::PackWriter writer;
    fixtures::AthleteIniSet set;
    set.paises = 3;
    set.jugadores = 4;
    set.initials.resize(3);
    fixtures::AddAthleteInis(writer, set);
    writer.Save("seed.dat");
    CQ7Pack pack("seed.dat");
    Bytes inis;
    AppendPiece(&inis, Bytes{'X'});  // a players.dat that is refused
    for (const char* name : kInis) {
        uint32_t size = 0;
        uint8_t* bytes = pack.ReadFile(name, &size);
        AppendPiece(&inis, bytes ? Bytes(bytes, bytes + size) : Bytes());
        delete[] bytes;
    }
    std::remove("seed.dat");
    seeds->push_back({"inis", inis});
}

void Run(const uint8_t* data, size_t size) {
    Input in(data, size);
    Bytes dat = in.Piece();
    WriteFile("players.dat", dat.data(), dat.size());
    if (LoadDatFile()) {
        PlayersDb_Free();
        return;
    }
    fixtures::PackWriter writer;
    for (const char* name : kInis) writer.Add(name, in.Piece(), false);
    writer.Save("data.dat");
    CQ7Pack pack("data.dat");
    g_pDataDat = &pack;
    CreateDatFile();
    PlayersDb_Free();
    g_pDataDat = nullptr;
}

}  // namespace q7fuzz
