#pragma once
// A test peer in a network race: a client of the game's session
// (CNetSession) that plays its own runner at the message level, without the
// game's globals, so that several peers and the game may share a process.
// It arrives at every barrier it sees, signals its start steps once the go
// came, sends its runner's state for every state message of the host (the
// runner shadows a computer runner, moved to its own lane; in the relays its
// team's four, with the baton handed on at each quarter of its time) and its
// finish (11) a set time after the gun. With `forge` it also sends, throughout,
// messages the others must drop: host-only types, other slots' states,
// finishes and hurdles, sizes off by one, values out of range or NaN,
// repeated finishes, earlier races' barrier tags, forged origins and
// forged senders (through ForgingTransport).
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/framework/net/NetSession.h"
#include "platform/net_transport.h"
#include "tests/support/ForwardingTransport.h"

namespace racepeer {

// A transport that passes everything to another one and, when asked, patches
// the next data packet it sends: the message's origin slot and the session
// header's sender id. It counts the bytes of the packets it carries.
class ForgingTransport : public testsupport::ForwardingTransport {
public:
    using ForwardingTransport::ForwardingTransport;
    bool Send(platform::NetPeer peer, const void* data, size_t size, bool reliable) override;
    bool Poll(platform::NetEvent* event) override { return Count(ForwardingTransport::Poll(event), *event); }
    bool PollQueued(platform::NetEvent* event) override {
        return Count(ForwardingTransport::PollQueued(event), *event);
    }

    // The next data packet sent carries this origin and/or sender id.
    void PatchNext(int origin, int64_t fromId) {
        m_origin = origin;
        m_fromId = fromId;
        m_patch = true;
    }
    // Session packets carried (their bytes, session headers included) and
    // the game messages among them (their bytes alone).
    struct Traffic {
        uint64_t packetsOut = 0, bytesOut = 0, messagesOut = 0, payloadOut = 0;
        uint64_t packetsIn = 0, bytesIn = 0, messagesIn = 0, payloadIn = 0;
    };
    const Traffic& Carried() const { return m_traffic; }

private:
    bool Count(bool got, const platform::NetEvent& e);

    bool m_patch = false;
    int m_origin = 0;
    int64_t m_fromId = -1;
    Traffic m_traffic;
};

struct Options {
    int finishMs = 14870;     // its time, counted in host ticks from the gun
    float reactionMs = 187.0f;
    int tickMs = 33;          // the host's tick (the game's 30 ticks a second)
    int knock = -1;           // a hurdle its runner knocks (14), -1 none
    bool forge = false;
    bool skipPresentation = true;  // signal 2 after the go
};

class RacePeer {
public:
    // `session` is joined and has its player; the peer installs no handler:
    // pass it what the session receives (OnMessage).
    RacePeer(CNetSession& session, ForgingTransport* transport, const Options& options);

    void OnMessage(const void* message, uint32_t size, uint32_t from);

    int Slot() const { return m_session.m_iLocalSlot; }
    bool Go() const { return m_go; }
    bool Gun() const { return m_gun; }
    bool Finished() const { return m_finished; }
    bool Results() const { return m_results; }
    bool Aborted() const { return m_aborted; }
    int Forged() const { return m_forged; }
    // Its own row of the host's results (9): place and time in tenths of a ms.
    int Place() const { return m_place; }
    int64_t Time() const { return m_time; }
    // What it reports (stderr lines "peer: ...") since the last call.
    std::string TakeReport();

private:
    void OnBarrier(int32_t tag);
    void OnGo();
    void OnStates(const void* message, bool relay);
    void SendTeam(const void* states);
    void OnResults(const void* message);
    void SendState(const void* states);
    void SendFinish();
    void ForgeOne();
    template <typename T>
    void ToAll(T m, bool guaranteed = true, uint32_t size = sizeof(T));
    template <typename T>
    void ToHost(T m, uint32_t size = sizeof(T));
    template <typename T>
    void ToSlot(int slot, T m, uint32_t size = sizeof(T));
    void Say(const char* format, ...);

    CNetSession& m_session;
    ForgingTransport* m_transport;
    Options m_options;
    std::set<int32_t> m_tags;  // barriers it arrived at
    int32_t m_firstTag = 0;    // the first barrier of its race
    int m_untagged[8] = {};    // untagged arrivals seen per slot
    int m_untaggedSent = 0;
    bool m_go = false, m_gun = false, m_finished = false, m_results = false, m_aborted = false;
    bool m_knocked = false;
    int m_leg = 0;  // relays: its team's runner with the baton
    int m_statesSinceGun = 0;
    int m_forged = 0, m_forgeStep = 0;
    int m_place = 0;
    int64_t m_time = 0;
    // The shadowed runner and the step from one lane to the next.
    int m_ref = -1;
    float m_laneStep[2] = {0.0f, 0.0f};
    std::string m_report;
};

}  // namespace racepeer
