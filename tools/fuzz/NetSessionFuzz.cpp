// The network session's message handling. A host and one member (ana) run
// on an in-process network; the input is a list of packets, each sent
// either by a raw peer that joined the host, or in the host's name straight
// to the member. Record: kind byte (bit 0: to the member, bit 1: reliable),
// then a 16-bit length piece. Player ids: host 1, ana 2, raw 3.
#include <cstring>
#include <memory>

#include "game/framework/net/NetSession.h"
#include "platform/net_session.h"
#include "platform/net_transport.h"
#include "tests/support/ForwardingTransport.h"
#include "tools/fuzz/FuzzSupport.h"

namespace q7fuzz {
namespace {

// The host's transport, with the peers that connected to it kept so that
// packets can be sent to them in the host's name.
class Tap : public testsupport::ForwardingTransport {
public:
    using ForwardingTransport::ForwardingTransport;
    bool Poll(platform::NetEvent* event) override {
        if (!ForwardingTransport::Poll(event)) return false;
        if (event->kind == platform::NetEvent::Connected) peers.push_back(event->peer);
        return true;
    }
    std::vector<platform::NetPeer> peers;
};

uint32_t g_checksum = 0;

// Touches every byte a handler is given.
void Handler(void* message, uint32_t size, uint32_t, uint32_t) {
    const uint8_t* p = static_cast<const uint8_t*>(message);
    for (uint32_t i = 0; i < size; ++i) g_checksum += p[i];
}

Bytes Packet(uint8_t kind, uint32_t from, uint32_t to, const Bytes& message) {
    Bytes p{3, kind};
    for (uint32_t v : {from, to})
        for (int i = 0; i < 4; ++i) p.push_back(static_cast<uint8_t>(v >> (8 * i)));
    p.insert(p.end(), message.begin(), message.end());
    return p;
}

void AddRecord(Bytes* input, uint8_t kind, const Bytes& packet) {
    input->push_back(kind);
    AppendPiece(input, packet);
}

}  // namespace

void Seeds(std::vector<Seed>* seeds) {
    Bytes game{1, 0, 3, 0, 9, 9, 9, 9};  // type 1 from slot 3
    Bytes add(NET_ADD_PLAYER_SIZE, 0);
    add[0] = 0x00;
    add[1] = 0x80;
    add[4] = 7;
    std::memcpy(add.data() + 8, "INTRUSO", 7);
    Bytes remove(NET_REMOVE_PLAYER_SIZE, 0);
    remove[0] = 0x01;
    remove[1] = 0x80;
    remove[4] = 2;
    Bytes input;
    AddRecord(&input, 2, Packet(1, 3, 1, game));    // raw to the host
    AddRecord(&input, 2, Packet(1, 3, 2, game));    // raw to ana through the host
    AddRecord(&input, 3, Packet(1, 1, 2, add));     // the host's table rows to ana
    AddRecord(&input, 3, Packet(1, 1, 2, remove));
    AddRecord(&input, 1, Bytes{2, 9, 0, 0, 0, 1, 0, 0, 0});  // a second welcome
    seeds->push_back({"session", input});
}

void Run(const uint8_t* data, size_t size) {
    platform::LoopbackHub hub;
    auto tap = std::make_unique<Tap>(hub.CreateTransport("host"));
    Tap* hostTap = tap.get();
    CNetSession host(std::move(tap));
    CNetSession member(hub.CreateTransport("pc0"));
    for (CNetSession* s : {&host, &member}) {
        s->m_uTimeoutMs = 300;
        s->m_pfnReceive = Handler;
    }
    auto pump = [&] {
        for (int round = 0; round < 3; ++round) {
            host.ReceiveMessages();
            member.ReceiveMessages();
        }
    };
    host.m_fnWaitPump = pump;
    member.m_fnWaitPump = pump;
    char hostName[] = "anfitrion";
    char memberName[] = "ana";
    if (!host.ConnectTCPIP(nullptr) || !host.CreateSession("velmora", 8, 0) || !host.CreatePlayer(hostName) ||
        !member.ConnectTCPIP("host") || !member.JoinSession(0) || !member.CreatePlayer(memberName))
        __builtin_trap();  // the harness itself failed
    pump();
    auto raw = hub.CreateTransport("raw");
    platform::NetPeer rawPeer = 0;
    raw->Connect(platform::NetAddress{"host", 0}, &rawPeer);
    const uint8_t join[] = {1, 0, 0, 0, 0, 'r', 'a', 'w', 0};
    raw->Send(rawPeer, join, sizeof join, true);
    pump();
    if (hostTap->peers.empty()) __builtin_trap();
    const platform::NetPeer memberPeer = hostTap->peers.front();

    Input in(data, size);
    platform::NetEvent drained;
    for (int records = 0; records < 64 && !in.Empty(); ++records) {
        uint8_t kind = in.Byte();
        Bytes packet = in.Piece();
        if (kind & 1) {
            hostTap->Send(memberPeer, packet.data(), packet.size(), (kind & 2) != 0);
        } else {
            raw->Send(rawPeer, packet.data(), packet.size(), (kind & 2) != 0);
        }
        pump();
        while (raw->Poll(&drained)) {
        }
    }
}

}  // namespace q7fuzz
