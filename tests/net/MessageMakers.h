#pragma once
// Match messages as test peers build them: zeroed, with their type.
#include <cstdint>
#include <cstring>

#include "game/framework/net/MatchMessages.h"

namespace testmsg {

template <typename T>
T Make(int type) {
    T m;
    std::memset(&m, 0, sizeof m);
    m.h.type = static_cast<int16_t>(type);
    return m;
}

inline MsgSenal Senal(int code) {
    MsgSenal m = Make<MsgSenal>(MSG_SENAL);
    m.codigo = code;
    return m;
}

}  // namespace testmsg
