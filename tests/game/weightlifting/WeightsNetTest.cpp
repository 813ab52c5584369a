// Weightlifting and clay shooting on a network client (slot 1) of one
// in-process network: the lifts and rounds go to the client's own record and
// its marks message carries them; the host's record stays as it came.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "game/events/common/SwimWeightsTargetsGlobals.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/NetSession.h"
#include "platform/net_transport.h"
#include "tests/game/net/SessionPair.h"
#include "tests/game/targets/EventTicks.h"

namespace swttest {
namespace {

std::vector<std::vector<uint8_t>> g_atHost;
void Keep(void* message, uint32_t size, uint32_t, uint32_t) {
    const uint8_t* p = static_cast<const uint8_t*>(message);
    g_atHost.emplace_back(p, p + size);
}

class WeightsNet : public EventTicks {
protected:
    void TearDown() override {
        EventTicks::TearDown();
        g_pRed = nullptr;
        client.reset();
        host.reset();
    }
    // This machine joins as the client; the host is a bare session that
    // has already passed the start barrier (its arrival is in).
    void Join() {
        g_atHost.clear();
        testnet::ConnectHostAndClient(hub, host, client);
        if (HasFatalFailure()) return;
        host->m_pfnReceive = Keep;
        host->ReceiveMessages();
        g_pRed = host.get();
        env_mensaje(6);
        g_pRed = client.get();
        g_bRed = 1;
        juego_abortado = 0;
        g_iLlegadas = 0;
    }
    // The marks (type 32) the host received: slot and three marks.
    std::vector<std::pair<int, std::vector<float>>> HostGotMarks() {
        host->ReceiveMessages();
        std::vector<std::pair<int, std::vector<float>>> out;
        for (const auto& m : g_atHost) {
            if (m.size() < 24 || (m[0] | m[1] << 8) != 32) continue;
            int32_t slot = 0;
            std::vector<float> marks(3);
            std::memcpy(&slot, m.data() + 8, 4);
            std::memcpy(marks.data(), m.data() + 12, 12);
            out.emplace_back(slot, marks);
        }
        return out;
    }

    // Plays `event` as the client, mashing; returns the best mark it sent.
    float PlayAsClient(int event) {
        Prepare({});
        Join();
        float hostMarks[3];
        std::memcpy(hostMarks, MiVPartida.e[0].fIntento, sizeof hostMarks);
        EXPECT_TRUE(Launch(event));
        EXPECT_EQ(g_iJugadorActual, 1);
        EXPECT_EQ(g_pJugadores[0], &MiVPartida.e[1].p[0]);
        int n = 0;
        const int played = RunUntil(
            [] { return false; },
            [&] { return std::vector<int>{++n % 2 ? g_aiTeclasOne[2] : g_aiTeclasOne[3], g_aiTeclasOne[4]}; }, 6000);
        EXPECT_FALSE(running);
        EXPECT_FALSE(juego_abortado);
        EXPECT_GT(played, 100) << "three attempts played";
        EXPECT_EQ(std::memcmp(hostMarks, MiVPartida.e[0].fIntento, sizeof hostMarks), 0) << "the host's record";
        const auto marks = HostGotMarks();
        EXPECT_EQ(marks.size(), 1u);
        if (marks.empty()) return -1.0f;
        EXPECT_EQ(marks[0].first, 1);
        float best = 0.0f;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(marks[0].second[k], MiVPartida.e[1].fIntento[k]) << k;
            best = std::max(best, marks[0].second[k]);
        }
        return best;
    }

    platform::LoopbackHub hub;
    std::unique_ptr<CNetSession> host, client;
};

TEST_F(WeightsNet, AClientsLiftsGoToItsOwnSlot) { EXPECT_GT(PlayAsClient(27), 0.0f); }

TEST_F(WeightsNet, AClientsClayRoundsGoToItsOwnSlot) { EXPECT_GE(PlayAsClient(29), 0.0f); }

}  // namespace
}  // namespace swttest
