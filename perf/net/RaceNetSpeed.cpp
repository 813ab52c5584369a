// race_net_speed <kit folder> [events, e.g. 0+3+13+17] [players 2-8]: network races
// measured with a host and test peers over ENet on 127.0.0.1. The game hosts
// in this process (no window, nothing drawn) and runs each race tick by tick
// at 30 ticks a second of real time (RACE_NET_SPEED_RATE, 0 as fast as it
// runs), player one mashing (and jumping in the hurdles' take-off bands); the
// peers (tests/net/RacePeer.h) play the other humans on a second thread, each
// a client with its own ENet host. Over the race's running part (the gun to
// the last finish) it prints, per player, the bytes sent and received per
// tick and per second at the game's 30 ticks a second: the game messages
// (payload), the session's packets (10 more bytes each) and ENet's own counts
// of what went on the wire (its headers and acknowledgements; IP and UDP add
// 28 bytes a datagram more), and the host's tick (the session's receive pass
// and the race's Loop, then with the models' update of the render lists):
// median, 99th percentile and worst. A race whose Init refuses a network
// game is reported as such.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Q7Globals.h"
#include "engine/scene/Q7RenderList.h"
#include "game/events/track/Carrera.h"
#include "game/events/track/Relevos.h"
#include "game/events/track/Vallas.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/core/GameFrame.h"
#include "game/framework/core/VelmApp.h"
#include "game/framework/launcher/EventEntries.h"
#include "game/framework/menus/MenuSystem.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/NetSession.h"
#include "game/framework/services/venue/GameBlock.h"
#include "platform/net_transport.h"
#include "platform/random.h"
#include "tests/net/RacePeer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTicksPerSecond = 30;
int g_iTickCap = 40000;
int g_iRate = kTicksPerSecond;  // ticks a second of real time, 0 as fast as it runs

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The kit's entries linked into a fresh folder, so that nothing is written
// into the kit.
bool LinkKit(const std::string& kit, std::string* folder) {
    char templ[] = "/tmp/race_net_speed.XXXXXX";
    if (!mkdtemp(templ)) return false;
    *folder = templ;
    DIR* d = opendir(kit.c_str());
    if (!d) return false;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == ".." || name == "setup.ini" || name == "system.cfg") continue;
        if (symlink((kit + "/" + name).c_str(), (*folder + "/" + name).c_str()) != 0) {
            closedir(d);
            return false;
        }
    }
    closedir(d);
    return true;
}

struct Machine {
    std::unique_ptr<CNetSession> session;
    racepeer::ForgingTransport* transport = nullptr;  // owned by the session
    std::unique_ptr<racepeer::RacePeer> peer;
};

std::unique_ptr<Machine> NewMachine(uint16_t port) {
    platform::NetConfig config;
    config.port = port;
    config.searchAddress = "127.0.0.1";
    config.peerTimeoutMs = 30000;
    auto transport = std::make_unique<racepeer::ForgingTransport>(platform::CreateEnetTransport(config));
    auto m = std::make_unique<Machine>();
    m->transport = transport.get();
    m->session = std::make_unique<CNetSession>(std::move(transport));
    m->session->m_uSearchMs = 200;
    return m;
}

// The peers' thread: each peer's session pumped in turn.
thread_local racepeer::RacePeer* t_peer = nullptr;
void PeerReceive(void* message, uint32_t size, uint32_t from, uint32_t) {
    if (t_peer) t_peer->OnMessage(message, size, from);
}

struct Snapshot {
    platform::NetCounters wire;
    racepeer::ForgingTransport::Traffic carried;
};

Snapshot Take(const Machine& m) { return {m.session->Counters(), m.transport->Carried()}; }

bool InitEvent(int event) {
    g_bSalirPrueba = 0;
    g_bUseCpu = 0;
    g_pfnLoop = nullptr;
    SetTickRate(kTicksPerSecond);
    return (event <= 2                  ? Initvelocidad
            : event <= 4                ? Initvallas
            : event == 17 || event == 18 ? Initrelevos
            : event >= 19                ? Initnatacion
                                         : Initfondo)();
}

// Player one: the running keys in turn from the gun, the jump key in a
// hurdle's take-off band.
void Keys(int tick) {
    std::memcpy(g_abTeclasAnt, g_abTeclas, sizeof g_abTeclas);
    std::memset(g_abTeclas, 0, sizeof g_abTeclas);
    if (g_Carrera.iFase != FASE_CARRERA) return;
    g_abTeclas[tick % 2 ? g_aiTeclasOne[2] : g_aiTeclasOne[3]] = 0x80;
    int h;
    float x;
    if ((g_iPrueba == 3 && vallas_VentanaSalto110(0, &h, &x) == 2) ||
        (g_iPrueba == 4 && vallas_VentanaSalto400(0, &h, &x) == 2))
        g_abTeclas[g_aiTeclasOne[4]] = 0x80;
}

void Row(const char* who, const Snapshot& a, const Snapshot& b, int ticks) {
    const double t = ticks > 0 ? ticks : 1;
    const double payOut = static_cast<double>(b.carried.payloadOut - a.carried.payloadOut);
    const double payIn = static_cast<double>(b.carried.payloadIn - a.carried.payloadIn);
    const double sesOut = static_cast<double>(b.carried.bytesOut - a.carried.bytesOut);
    const double sesIn = static_cast<double>(b.carried.bytesIn - a.carried.bytesIn);
    const double wireOut = static_cast<double>(b.wire.sentBytes - a.wire.sentBytes);
    const double wireIn = static_cast<double>(b.wire.receivedBytes - a.wire.receivedBytes);
    const double dgOut = static_cast<double>(b.wire.sentDatagrams - a.wire.sentDatagrams);
    const double dgIn = static_cast<double>(b.wire.receivedDatagrams - a.wire.receivedDatagrams);
    std::printf("  %-7s payload %7.1f / %7.1f B/tick = %6.2f / %6.2f kB/s | session %6.2f / %6.2f kB/s | "
                "ENet %6.2f / %6.2f kB/s (%5.1f / %5.1f datagrams/s, +28 B each for IP/UDP)\n",
                who, payOut / t, payIn / t, payOut / t * kTicksPerSecond / 1000, payIn / t * kTicksPerSecond / 1000,
                sesOut / t * kTicksPerSecond / 1000, sesIn / t * kTicksPerSecond / 1000,
                wireOut / t * kTicksPerSecond / 1000, wireIn / t * kTicksPerSecond / 1000,
                dgOut / t * kTicksPerSecond, dgIn / t * kTicksPerSecond);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: race_net_speed <kit folder> [events, e.g. 0+3] [players 2-8]\n");
        return 2;
    }
    std::vector<int> events;
    for (const char* p = argc > 2 ? argv[2] : "0+3"; *p;) {
        events.push_back(std::atoi(p));
        p = std::strchr(p, '+');
        if (!p) break;
        ++p;
    }
    if (const char* cap = std::getenv("RACE_NET_SPEED_TICKS")) g_iTickCap = std::atoi(cap);
    if (const char* rate = std::getenv("RACE_NET_SPEED_RATE")) g_iRate = std::max(0, std::atoi(rate));
    const int players = argc > 3 ? std::max(2, std::min(8, std::atoi(argv[3]))) : 8;
    std::string folder;
    char kit[4096];
    if (!realpath(argv[1], kit) || !LinkKit(kit, &folder) || chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "race_net_speed: no kit at %s\n", argv[1]);
        return 1;
    }
    if (!InitSys()) return 1;
    g_iControl = 1;
    g_pInput = nullptr;
    platform::SeedRand(1234);
    SetTickRate(kTicksPerSecond);

    // The session: the game hosts, the peers join while a thread pumps it.
    const uint16_t port = static_cast<uint16_t>(30000 + getpid() % 20000);
    std::unique_ptr<Machine> host = NewMachine(port);
    char hostName[] = "anfitrion";
    if (!host->session->ConnectTCPIP(nullptr) || !host->session->CreateSession("VELMORA", 8, 0) ||
        !host->session->CreatePlayer(hostName))
        return 1;
    std::vector<std::unique_ptr<Machine>> peers;
    {
        std::atomic<bool> joined{false};
        std::thread pump([&] {
            while (!joined) {
                host->session->ReceiveMessages();
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        for (int k = 1; k < players; ++k) {
            peers.push_back(NewMachine(port));
            CNetSession& s = *peers.back()->session;
            std::string name = "peer" + std::to_string(k);
            std::vector<char> buffer(name.begin(), name.end());
            buffer.push_back(0);
            if (!s.ConnectTCPIP("127.0.0.1") || s.m_iNumSessions == 0 || !s.JoinSession(0) ||
                !s.CreatePlayer(buffer.data())) {
                std::fprintf(stderr, "race_net_speed: peer %d could not join\n", k);
                joined = true;
                pump.join();
                return 1;
            }
        }
        const auto until = Clock::now() + std::chrono::seconds(5);
        while (host->session->m_iNumPlayers < players && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        joined = true;
        pump.join();
    }
    g_pRed = host->session.get();
    g_bRed = 1;
    pon_jugadores_red();
    std::printf("%d players over ENet on 127.0.0.1 (host slot 0, peers 1-%d), %d ticks a second\n", players,
                players - 1, kTicksPerSecond);

    std::atomic<bool> stop{false};
    std::mutex peersLock;  // the peers are replaced between races
    std::thread peerThread([&] {
        while (!stop) {
            {
                std::lock_guard<std::mutex> lock(peersLock);
                for (auto& m : peers) {
                    t_peer = m->peer.get();
                    m->session->ReceiveMessages();
                }
                t_peer = nullptr;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    for (int event : events) {
        {
            std::lock_guard<std::mutex> lock(peersLock);
            for (size_t k = 0; k < peers.size(); ++k) {
                racepeer::Options o;
                o.finishMs = (event <= 2 ? 10800 : event <= 4 ? 14500 : event == 17 ? 40000 : event == 18 ? 190000 : 120000) +
                             150 * static_cast<int>(k);
                peers[k]->peer = std::make_unique<racepeer::RacePeer>(*peers[k]->session, peers[k]->transport, o);
                peers[k]->session->m_pfnReceive = PeerReceive;
            }
        }
        g_iPrueba = event;
        g_iSexo = 0;
        g_iTipoCompeticion = 1;
        g_iParticipantes = 8;
        g_iModoJuego = 0;
        g_iPaisJugador = 0;
        juego_abortado = 0;
        Arcade_Genera_Partida();
        const bool ok = InitEvent(event);
        if (!ok || !g_pfnLoop || juego_abortado) {
            std::printf("event %d: the race refused the network game (nothing measured)\n", event);
            if (g_pfnEnd) g_pfnEnd();
            g_pfnEnd = nullptr;
            End3DEngine();
            GEndMenu();
            continue;
        }
        std::vector<double> live, liveModels, all;
        std::vector<Snapshot> at0, at1;
        int liveTicks = 0, tick = 0;
        bool running = false, done = false;
        const auto capture = [&](std::vector<Snapshot>* out) {
            out->clear();
            out->push_back(Take(*host));
            std::lock_guard<std::mutex> lock(peersLock);
            for (auto& m : peers) out->push_back(Take(*m));
        };
        Clock::time_point next = Clock::now();
        for (; tick < g_iTickCap; ++tick) {
            if (g_iRate > 0) {  // the game's pace: unreliable messages are not sent in floods
                next += std::chrono::microseconds(1000000 / g_iRate);
                std::this_thread::sleep_until(next);
            }
            Keys(tick);
            g_iDeltaMs = g_iTickMs;
            const Clock::time_point start = Clock::now();
            host->session->ReceiveMessages();
            const bool on = g_pfnLoop && g_pfnLoop();
            const double ms = Ms(Clock::now() - start);
            g_RenderList3D.Update();
            g_RenderList2D.Update();
            const double withModels = Ms(Clock::now() - start);
            all.push_back(ms);
            const bool racing = g_Carrera.iFase == FASE_CARRERA;
            if (racing && !running) {
                running = true;
                capture(&at0);
            } else if (running && racing) {
                live.push_back(ms);
                liveModels.push_back(withModels);
                ++liveTicks;
            } else if (running && !racing && at1.empty()) {
                capture(&at1);
            }
            if (!on) {
                done = true;
                break;
            }
        }
        if (at1.empty() && running) capture(&at1);
        if (!done) {
            std::printf("  not ended: %d of the runners in:", g_iCntArrive);
            for (int i = 0; i < 8; ++i) std::printf(" %d", g_Carrera.abLlegado[i]);
            if (event == 17 || event == 18)
                std::printf("; team 0 leg %d laps %d speed %.2f state %d", g_aiCorredorActual[0], g_aiVueltas[0],
                            static_cast<double>(g_afVelocidad[0]), g_Carrera.aiEstado[0]);
            std::printf("\n");
        }
        std::printf("event %d: %s after %d ticks, %d running ticks%s\n", event, done ? "ended" : "cut", tick + 1,
                    liveTicks, juego_abortado ? " (aborted)" : "");
        if (running && liveTicks > 0) {
            std::sort(live.begin(), live.end());
            std::sort(liveModels.begin(), liveModels.end());
            const size_t p99 = live.size() * 99 / 100;
            std::printf("  host tick, no drawing, over %d running ticks: receive + race Loop median %.3f ms, 99th "
                        "percentile %.3f ms, worst %.3f ms; with the models' update (render lists) median %.3f ms, "
                        "99th percentile %.3f ms, worst %.3f ms; worst of the whole race %.1f ms (its barriers wait "
                        "for the peers)\n",
                        liveTicks, live[live.size() / 2], live[p99], live.back(), liveModels[liveModels.size() / 2],
                        liveModels[p99], liveModels.back(), *std::max_element(all.begin(), all.end()));
            std::printf("  per player, sent / received:\n");
            for (size_t k = 0; k < at0.size(); ++k) {
                const std::string who = k == 0 ? "host" : "peer " + std::to_string(k);
                Row(who.c_str(), at0[k], at1[k], liveTicks);
            }
        }
        std::fflush(stdout);
        if (g_pfnEnd) g_pfnEnd();
        g_pfnEnd = nullptr;
        End3DEngine();
        GEndMenu();
    }
    stop = true;
    peerThread.join();
    g_pRed = nullptr;
    g_bRed = 0;
    FinalizeSys();
    return 0;
}
