#pragma once
// Network races in the test process: the game's session and test peers on
// one in-process network, and makers of the messages peers send.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Q7Globals.h"
#include "game/events/track/TrackGlobals.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/MatchMessages.h"
#include "game/framework/net/NetSession.h"
#include "platform/net_transport.h"
#include "tests/game/track/RaceTestSupport.h"
#include "tests/net/MessageMakers.h"

namespace racenet {

struct Received {
    std::vector<uint8_t> bytes;
};
inline std::vector<Received> g_peerGot;

inline void Keep(void* message, uint32_t size, uint32_t, uint32_t) {
    const uint8_t* p = static_cast<const uint8_t*>(message);
    g_peerGot.push_back({std::vector<uint8_t>(p, p + size)});
}

using testmsg::Make;
using testmsg::Senal;

inline MsgTiempo Tiempo(int slot, int s, int c, int t, float reaccion) {
    MsgTiempo m = Make<MsgTiempo>(MSG_TIEMPO);
    std::memcpy(&m.h.unused, &reaccion, sizeof reaccion);
    m.slot = slot;
    m.segundos = s;
    m.centesimas = c;
    m.milesimas = t;
    return m;
}

// Places 1 to n given once each among the first n competitors.
inline ::testing::AssertionResult PlacesOnceEach(int n) {
    int places = 0;
    for (int i = 0; i < n; ++i) places |= 1 << MiVPartida.e[i].nPuesto;
    if (places == ((1 << (n + 1)) - 2)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "places of the " << n << " competitors, as bits: " << places;
}

// Message bytes the peers got.
inline size_t PeerBytes() {
    size_t bytes = 0;
    for (const Received& r : g_peerGot) bytes += r.bytes.size();
    return bytes;
}

// The game's machine (g_pRed) and its peers on one hub.
class RaceNet : public racetest::RaceRun {
protected:
    void SetUp() override {
        RaceRun::SetUp();
        g_peerGot.clear();
    }
    void TearDown() override {
        RaceRun::TearDown();
        g_pRed = nullptr;
        g_bRed = 0;
        juego_abortado = 0;
        g_iNumHum = 1;
        for (int& h : g_aiHumano) h = 0;
    }

    std::unique_ptr<CNetSession> Machine(const std::string& name) {
        std::unique_ptr<platform::NetTransport> transport = hub.CreateTransport(name);
        if (m_wrap) transport = m_wrap(name, std::move(transport));
        auto s = std::make_unique<CNetSession>(std::move(transport));
        s->m_uTimeoutMs = 500;
        s->m_fnWaitPump = [this] { PumpAll(); };
        return s;
    }
    // The game hosts (or joins) and `peers` test machines join.
    void Network(bool gameHosts, int peers) {
        host = Machine("host");
        ASSERT_TRUE(host->ConnectTCPIP(nullptr));
        ASSERT_TRUE(host->CreateSession("velmora", 8, 0));
        char name[] = "anfitrion";
        ASSERT_TRUE(host->CreatePlayer(name));
        for (int k = 0; k < peers; ++k) {
            clients.push_back(Machine("c" + std::to_string(k)));
            CNetSession& c = *clients.back();
            ASSERT_TRUE(c.ConnectTCPIP("host"));
            ASSERT_TRUE(c.JoinSession(0));
            std::string n = "peer" + std::to_string(k);
            std::vector<char> buf(n.begin(), n.end());
            buf.push_back(0);
            ASSERT_TRUE(c.CreatePlayer(buf.data()));
            PumpAll();
        }
        g_pRed = gameHosts ? host.get() : clients[0].get();
        g_bRed = 1;
        pon_jugadores_red();
    }
    void PumpAll() {
        CNetSession* was = g_pRed;
        for (int round = 0; round < 3; ++round) {
            for (CNetSession* m : Machines()) {
                g_pRed = m;
                m->ReceiveMessages();
            }
        }
        g_pRed = was;
    }
    std::vector<CNetSession*> Machines() {
        std::vector<CNetSession*> all{host.get()};
        for (auto& c : clients) all.push_back(c.get());
        return all;
    }
    uint32_t Id(const CNetSession& m) const { return static_cast<uint32_t>(m.m_aPlayers[m.m_iLocalSlot].id); }

    // A peer machine sends (its session as g_pRed while it does).
    template <typename T>
    void From(CNetSession& m, T message, bool guaranteed = true) {
        CNetSession* was = g_pRed;
        g_pRed = &m;
        m.SendToAll(0, guaranteed ? NET_SEND_GUARANTEED : 0, &message, sizeof message);
        g_pRed = was;
    }
    // A peer's arrivals at the first barriers of the match's next race.
    void ArrivalsAhead(CNetSession& m, int race) {
        for (int step = 1; step <= 12; ++step) From(m, MatchHeader{MSG_LLEGADA, 0, race << 8 | step});
    }
    // The game hosts one client peer (its messages kept, early at every
    // barrier of the match's first race) in a new game of `event`.
    CNetSession& HostWithPeer(int event, int sex, int kind, int competitors) {
        Network(true, 1);
        CNetSession& peer = *clients[0];
        peer.m_pfnReceive = Keep;
        NewGame(event, sex, kind, competitors);
        ArrivalsAhead(peer, 1);
        return peer;
    }
    // Handler rows call the game's handler directly as if from `m`.
    template <typename T>
    void Hand(void (*handler)(void*, uint32_t, uint32_t, uint32_t), const CNetSession& m, T message,
              uint32_t size = sizeof(T)) {
        std::vector<uint8_t> bytes(size + 1, 0);
        std::memcpy(bytes.data(), &message, size < sizeof message ? size : sizeof message);
        handler(bytes.data(), size, Id(m), 0);
    }
    const Received* PeerGot(int type) const {
        for (const Received& r : g_peerGot)
            if (r.bytes.size() >= 2 && r.bytes[0] == type) return &r;
        return nullptr;
    }
    // The results (9) the peers got first; false when none came.
    bool PeerResults(MsgResultadosCarrera* m) const {
        const Received* r = PeerGot(MSG_RESULTADOS_CARRERA);
        if (!r || r->bytes.size() < sizeof *m) return false;
        std::memcpy(m, r->bytes.data(), sizeof *m);
        return true;
    }

    // When set, each machine's transport passes through it (by name: "host", "c0", ...).
    std::function<std::unique_ptr<platform::NetTransport>(const std::string&, std::unique_ptr<platform::NetTransport>)>
        m_wrap;
    platform::LoopbackHub hub;
    std::unique_ptr<CNetSession> host;
    std::vector<std::unique_ptr<CNetSession>> clients;
};

}  // namespace racenet
