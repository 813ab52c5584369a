#pragma once
// A host ("anfitrion") and one client ("ana") in one session on an
// in-process hub; the client's waits pump the host.
#include <gtest/gtest.h>

#include <memory>

#include "game/framework/net/NetSession.h"
#include "platform/net_transport.h"

namespace testnet {

inline void ConnectHostAndClient(platform::LoopbackHub& hub, std::unique_ptr<CNetSession>& host,
                                 std::unique_ptr<CNetSession>& client, uint32_t timeoutMs = 300) {
    host = std::make_unique<CNetSession>(hub.CreateTransport("host"));
    host->m_uTimeoutMs = timeoutMs;
    ASSERT_TRUE(host->ConnectTCPIP(nullptr));
    ASSERT_TRUE(host->CreateSession("velmora", 8, 0));
    char hostName[] = "anfitrion";
    ASSERT_TRUE(host->CreatePlayer(hostName));
    client = std::make_unique<CNetSession>(hub.CreateTransport("ana"));
    client->m_uTimeoutMs = timeoutMs;
    CNetSession* h = host.get();
    client->m_fnWaitPump = [h] { h->ReceiveMessages(); };
    ASSERT_TRUE(client->ConnectTCPIP("host"));
    ASSERT_TRUE(client->JoinSession(0));
    char name[] = "ana";
    ASSERT_TRUE(client->CreatePlayer(name));
}

}  // namespace testnet
