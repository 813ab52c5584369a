#pragma once
// The session the network targets run one machine of: three players (host
// id 1, clients 2 and 3) and no traffic; a record's sender byte names id 1,
// 2, 3 or a stranger.
#include <cstdint>

#include "game/framework/net/NetSession.h"

namespace q7fuzz {

inline void ThreePlayers(CNetSession* session, bool host, int localClient) {
    session->m_bHost = host;
    session->m_bInSession = 1;
    session->m_iNumPlayers = 3;
    for (int i = 0; i < 3; ++i) {
        session->m_aPlayers[i] = NetPlayerEntry{};
        session->m_aPlayers[i].id = i + 1;
    }
    session->m_iLocalSlot = host ? 0 : localClient;
}

inline uint32_t SenderId(uint8_t sender) { return (sender & 3) == 3 ? 99u : (sender & 3) + 1u; }

}  // namespace q7fuzz
