/*
 * Plays one racer over a network session without simulating a race, by answering what the host
 * sends or relays. OnMessage is the way in: barriers are answered as they come, the go starts the
 * peer, and from then on each states message makes it send a state of its own, copied from another
 * competitor and shifted into its lane. States counted after the gun serve as its clock for
 * batons, a knocked hurdle and the finish. With forging on, each of those messages also runs one
 * step of a cycle of bad messages, some with headers rewritten by ForgingTransport on the way out.
 * Events are collected as text until TakeReport.
 */
#include "tests/net/RacePeer.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/events/track/TrackGlobals.h"
#include "game/framework/net/MatchMessages.h"
#include "tests/net/MessageMakers.h"

namespace racepeer {
namespace {

// The kind is at byte 0, the guaranteed flag at 1, the sender at 2 to 5 and the receiver at 6 to
// 9. The match message follows, with its type at 10 and its origin at 12.
constexpr size_t kDataHeader = 10;  // session data packet: kind, guaranteed, from, to
constexpr uint8_t kDataKind = 3;

using testmsg::Make;
using testmsg::Senal;

// The origin is left at 0, and `extra` lands in the field that barriers read as their tag.
MatchHeader Header(int type, int32_t extra = 0) { return MatchHeader{static_cast<int16_t>(type), 0, extra}; }

// The reaction travels as raw float bits in the header's spare field, copied and not converted.
// `diezmil` goes into `milesimas`, which OnResults reads as ten-thousandths of a second.
MsgTiempo Tiempo(int slot, int min, int seg, int cent, int diezmil, float reaccion) {
    MsgTiempo m = Make<MsgTiempo>(MSG_TIEMPO);
    std::memcpy(&m.h.unused, &reaccion, sizeof reaccion);
    m.slot = slot;
    m.minutos = min;
    m.segundos = seg;
    m.centesimas = cent;
    m.milesimas = diezmil;
    return m;
}

// Slot and hurdle are not checked, because ForgeOne builds out-of-range ones with this too.
MsgValla Valla(int slot, int hurdle) {
    MsgValla m = Make<MsgValla>(MSG_VALLA);
    m.calle = slot;
    m.valla = hurdle;
    return m;
}

EstadoJugador Estado(int slot, float x) {
    EstadoJugador e = Make<EstadoJugador>(MSG_ESTADO);
    e.slot = slot;
    e.x = x;
    e.z = 0.0f;
    return e;
}

// Copied bytewise because a message buffer need not be aligned for an int32_t.
int32_t ReadI32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

// The packet is edited in a copy, since the caller's data is const. A patch never changes the
// size.
bool ForgingTransport::Send(platform::NetPeer peer, const void* data, size_t size, bool reliable) {
    std::vector<uint8_t> packet(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    if (size >= kDataHeader && packet[0] == kDataKind) {
        // A patch is used up by the first data packet long enough to hold type and origin. Other
        // packets pass unchanged and leave it waiting.
        if (m_patch && size >= kDataHeader + 4) {
            m_patch = false;
            const int16_t origin = static_cast<int16_t>(m_origin);
            std::memcpy(&packet[kDataHeader + 2], &origin, 2);
            // A negative id keeps the real sender, while the origin above is written even when
            // negative. The member is wider than 32 bits so that -1 cannot clash with a real id.
            if (m_fromId >= 0) {
                const uint32_t id = static_cast<uint32_t>(m_fromId);
                std::memcpy(&packet[2], &id, 4);
            }
        }
        // Messages are counted without the session header and before the packet is forwarded, so a
        // failed send counts as well.
        m_traffic.messagesOut += 1;
        m_traffic.payloadOut += size - kDataHeader;
    }
    m_traffic.packetsOut += 1;
    m_traffic.bytesOut += size;
    return ForwardingTransport::Send(peer, packet.data(), packet.size(), reliable);
}

// Hands `got` back unchanged, so it can wrap a receive call. Only Received events are counted, and
// a data packet of exactly 10 bytes is a message with no payload.
bool ForgingTransport::Count(bool got, const platform::NetEvent& e) {
    if (!got || e.kind != platform::NetEvent::Received) return got;
    m_traffic.packetsIn += 1;
    m_traffic.bytesIn += e.data.size();
    if (e.data.size() >= kDataHeader && e.data[0] == kDataKind) {
        m_traffic.messagesIn += 1;
        m_traffic.payloadIn += e.data.size() - kDataHeader;
    }
    return got;
}

// The transport may be null; ForgeOne then sends its messages with their headers unpatched.
RacePeer::RacePeer(CNetSession& session, ForgingTransport* transport, const Options& options)
    : m_session(session), m_transport(transport), m_options(options) {}

// A line longer than 255 characters is cut to fit the buffer.
void RacePeer::Say(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    m_report += "peer: ";
    m_report += line;
    m_report += "\n";
}

// The swap leaves the report empty, so each line is handed out once.
std::string RacePeer::TakeReport() {
    std::string r;
    r.swap(m_report);
    return r;
}

// `size` is what goes out, whatever the type's own size: a smaller one cuts the message and a
// larger one pads it with zeros. That is how the messages that are off by one byte are made.
template <typename T>
void RacePeer::ToAll(T m, bool guaranteed, uint32_t size) {
    std::vector<uint8_t> bytes(size, 0);
    std::memcpy(bytes.data(), &m, size < sizeof m ? size : sizeof m);
    m_session.SendToAll(0, guaranteed ? NET_SEND_GUARANTEED : 0, bytes.data(), size);
}

template <typename T>
void RacePeer::ToHost(T m, uint32_t size) {
    std::vector<uint8_t> bytes(size, 0);
    std::memcpy(bytes.data(), &m, size < sizeof m ? size : sizeof m);
    m_session.SendToServer(NET_SEND_GUARANTEED, bytes.data(), size);
}

template <typename T>
void RacePeer::ToSlot(int slot, T m, uint32_t size) {
    std::vector<uint8_t> bytes(size, 0);
    std::memcpy(bytes.data(), &m, size < sizeof m ? size : sizeof m);
    m_session.SendToSlot(slot, NET_SEND_GUARANTEED, bytes.data(), size);
}

void RacePeer::OnMessage(const void* message, uint32_t size, uint32_t from) {
    // Only what the host sent or relayed (a client hears nothing else).
    if (size < sizeof(MatchHeader) || m_session.m_iNumPlayers < 1 ||
        from != static_cast<uint32_t>(m_session.m_aPlayers[0].id))
        return;
    // The header is copied out for alignment. A relayed message also carries the host's id as
    // sender, so the origin is what tells the host's own messages from those of other players.
    MatchHeader h;
    std::memcpy(&h, message, sizeof h);
    const bool fromHost = h.origin == 0;
    switch (h.type) {
    case MSG_LLEGADA:
        if (size != sizeof h) break;
        // A nonzero tag names its barrier. Untagged arrivals are counted per origin: if slots 0
        // and 2 both arrive, slot 0's first (1 > 0) is answered and slot 2's first (1 > 1 is
        // false) is not, while slot 0's second (2 > 1) is answered as the next barrier.
        if (h.unused != 0)
            OnBarrier(h.unused);
        else if (h.origin >= 0 && h.origin < 8 && ++m_untagged[h.origin] > m_untaggedSent) {
            // The menus' and results' untagged barriers: one arrival each.
            ++m_untaggedSent;
            ToAll(Header(MSG_LLEGADA));
        }
        break;
    case MSG_SALIDA:
        if (size == sizeof h && fromHost) OnGo();
        break;
    case MSG_SENAL:
        // The code is the first field after the 8-byte header. A gun that comes before the go is
        // ignored, and a repeated one does not count again.
        if (size == sizeof(MsgSenal) && fromHost && ReadI32(static_cast<const uint8_t*>(message) + 8) == 13 && m_go &&
            !m_gun) {
            m_gun = true;
            Say("gun");
        }
        break;
    case MSG_ESTADO_TODOS:
        if (size == sizeof(MsgEstadoTodos) && fromHost) OnStates(message, false);
        break;
    case MSG_ESTADO_EQUIPOS:
        if (size == sizeof(MsgEstadoEquipos) && fromHost) OnStates(message, true);
        break;
    case MSG_RESULTADOS_CARRERA:
        if (size == sizeof(MsgResultadosCarrera) && fromHost) OnResults(message);
        break;
    case MSG_ABORTA_CARRERA:
        // An abort is accepted from any origin, but only the first is noted and reported.
        if (size == sizeof h && !m_aborted) {
            m_aborted = true;
            Say("abort from slot %d", h.origin);
        }
        break;
    default:
        break;
    }
}

// Arrives (once) at every barrier someone else reached.
void RacePeer::OnBarrier(int32_t tag) {
    // A tag already in the set has been answered. Without this check the relayed arrivals of
    // several players would each draw another answer.
    if (!m_tags.insert(tag).second) return;
    // The first tag is kept for ForgeOne, which takes the race number from the bits above the low
    // byte.
    if (!m_firstTag) m_firstTag = tag;
    // The peer's own arrival is counted in its session as well as announced to the others.
    m_session.CountTagged(MSG_LLEGADA, tag, m_session.m_iLocalSlot);
    ToAll(Header(MSG_LLEGADA, tag));
}

// The race is set up: every start step at once (the host keeps a step
// reached early), the presentation skipped as any player may.
void RacePeer::OnGo() {
    // A repeated go must not send the start steps again.
    if (m_go) return;
    m_go = true;
    Say("go, slot %d of %d players", Slot(), m_session.m_iNumPlayers);
    if (m_options.skipPresentation) ToAll(Senal(2));
    for (int step = 51; step <= 53; ++step) ToHost(Senal(step));
}

void RacePeer::OnStates(const void* message, bool relay) {
    if (!m_go) return;
    if (m_gun && !m_finished) {
        ++m_statesSinceGun;
        // Each states message stands for three ticks. With tickMs 20 and finishMs 10000 that is 60
        // ms a message, so the finish goes out on the 167th after the gun (10020 ms).
        const int ms = m_statesSinceGun * 3 * m_options.tickMs;
        // A relay team hands the baton on at each quarter of its time.
        if (relay && m_leg < 3 && ms >= m_options.finishMs * (m_leg + 1) / 4) {
            ++m_leg;
            MsgTestigo t = Make<MsgTestigo>(MSG_TESTIGO);
            t.equipo = Slot();
            t.corredor = m_leg;
            ToAll(t);
        }
        if (ms >= m_options.finishMs) SendFinish();
        // A negative `knock` means no hurdle falls. Otherwise it falls once, a third of the way
        // through: at 3360 ms, the 56th message, in the same example.
        if (m_options.knock >= 0 && !m_knocked && m_statesSinceGun * 3 * m_options.tickMs >= m_options.finishMs / 3) {
            m_knocked = true;
            ToAll(Valla(Slot(), m_options.knock));
            Say("knocked hurdle %d", m_options.knock);
        }
    }
    // The peer's state is sent before the gun and after the finish too, so its runner keeps being
    // updated.
    if (relay)
        SendTeam(message);
    else
        SendState(message);
    if (m_options.forge) ForgeOne();
}

// The relays: its team's four runners take a computer team's (or the
// host's) in its own lane.
void RacePeer::SendTeam(const void* message) {
    MsgEstadoEquipos m;
    std::memcpy(&m, message, sizeof m);
    const int self = Slot();
    if (self < 0 || self >= 8) return;
    // The team to follow is chosen once, from the first message handled, and kept for the whole
    // race.
    if (m_ref < 0) {
        int a = -1, b = -1;
        for (int i = m_session.m_iNumPlayers; i < 8; ++i) {
            // Only slots beyond the human players qualify, and only if the entry is filled in and
            // names its own team.
            if (m.equipos[i].corredores[0].team != i || m.equipos[i].corredores[0].h.type == 0) continue;
            if (a < 0)
                a = i;
            else if (b < 0 && aiCalleDeSlot[i] != aiCalleDeSlot[a])
                b = i;
        }
        // Slot 0 is the fallback when two computer teams in different lanes cannot be found. The
        // lane step is then not measured.
        m_ref = 0;
        if (a >= 0 && b >= 0) {
            // The second team must be in another lane, or this divisor would be zero. With lanes 3
            // and 5 at x 10.0 and 12.4 the step is 1.2 a lane, so a peer in lane 2 following lane
            // 3 is placed 1.2 lower.
            const float lanes = static_cast<float>(aiCalleDeSlot[b] - aiCalleDeSlot[a]);
            m_laneStep[0] = (m.equipos[b].corredores[0].x - m.equipos[a].corredores[0].x) / lanes;
            m_laneStep[1] = (m.equipos[b].corredores[0].z - m.equipos[a].corredores[0].z) / lanes;
            m_ref = a;
        }
    }
    MsgEstadoEquipo e = m.equipos[m_ref];
    const float lanes = static_cast<float>(aiCalleDeSlot[self] - aiCalleDeSlot[m_ref]);
    e.h = Header(MSG_ESTADO_EQUIPO);
    for (EstadoRelevo& r : e.corredores) {
        // One coordinate that is not finite drops the whole team's message, even if earlier
        // runners have already been shifted.
        if (!std::isfinite(r.x) || !std::isfinite(r.z)) return;
        r.team = self;
        r.x += m_laneStep[0] * lanes;
        r.z += m_laneStep[1] * lanes;
    }
    // Sent without guarantee, as the next states message brings a newer one.
    ToAll(e, false);
}

// Its runner takes the shadowed computer runner's move in its own lane.
void RacePeer::SendState(const void* message) {
    MsgEstadoTodos m;
    std::memcpy(&m, message, sizeof m);
    const int self = Slot();
    if (self < 0 || self >= 8) return;
    if (m_ref < 0) {
        int a = -1, b = -1;
        for (int i = 0; i < 8; ++i) {
            // Its own slot, human players and entries that are not filled in are passed over,
            // leaving computer runners to follow.
            if (i == self || m.estados[i].h.type != MSG_ESTADO || m.estados[i].slot != i || i < m_session.m_iNumPlayers)
                continue;
            if (a < 0)
                a = i;
            else if (b < 0 && aiCalleDeSlot[i] != aiCalleDeSlot[a])
                b = i;
        }
        if (a >= 0 && b >= 0) {
            const float lanes = static_cast<float>(aiCalleDeSlot[b] - aiCalleDeSlot[a]);
            m_laneStep[0] = (m.estados[b].x - m.estados[a].x) / lanes;
            m_laneStep[1] = (m.estados[b].z - m.estados[a].z) / lanes;
            m_ref = a;
        } else {
            m_ref = 0;  // humans only: the host's runner, in its place
        }
    }
    const EstadoJugador& r = m.estados[m_ref];
    // The followed entry is checked on each message, not only when chosen. If it is missing or not
    // finite, nothing is sent this time.
    if (r.h.type != MSG_ESTADO || !std::isfinite(r.x) || !std::isfinite(r.z)) return;
    // Everything except header, slot, x and z is taken over as it is, so the movement matches the
    // followed runner's.
    EstadoJugador e = r;
    const float lanes = static_cast<float>(aiCalleDeSlot[self] - aiCalleDeSlot[m_ref]);
    e.h = Header(MSG_ESTADO);
    e.slot = self;
    e.x = r.x + m_laneStep[0] * lanes;
    e.z = r.z + m_laneStep[1] * lanes;
    ToAll(e, false);
}

void RacePeer::SendFinish() {
    m_finished = true;
    const int ms = m_options.finishMs;
    // The time is split by integer division: 83456 ms becomes 1 min, 23 s and 45 hundredths, and
    // the last 6 ms are dropped.
    ToHost(Tiempo(Slot(), ms / 60000, ms / 1000 % 60, ms / 10 % 100, 0, m_options.reactionMs));
    Say("finished in %d ms", ms);
    if (m_options.forge) {  // the same finish again, better
        // It follows the real finish, so a host that took the later or better time would show 9.00
        // s in the results.
        ToHost(Tiempo(Slot(), 0, 9, 0, 0, 100.0f));
        m_forged += 1;
    }
}

void RacePeer::OnResults(const void* message) {
    MsgResultadosCarrera m;
    std::memcpy(&m, message, sizeof m);
    const int s = Slot();
    if (s < 0 || s >= 8) return;
    m_results = true;
    m_place = m.puesto[s];
    // The time is held in ten-thousandths of a second: 1:23.45 gives 834500. Widening the minutes
    // first keeps the arithmetic in 64 bits.
    m_time = ((static_cast<int64_t>(m.minutos[s]) * 60 + m.segundos[s]) * 100 + m.centesimas[s]) * 100 + m.milesimas[s];
    Say("results: place %d time %lld reaction %.1f", m_place, static_cast<long long>(m_time),
        static_cast<double>(m.reaccion[s]));
}

// One bad message a call, in turn.
void RacePeer::ForgeOne() {
    const int self = Slot();
    const int n = m_session.m_iNumPlayers;
    const int other = self == 1 ? 2 : 1;  // another client (or the host when there is none)
    // With only two players there is no second client, so slot 1 aims at slot 0.
    const int otherSlot = other < n ? other : 0;
    // This is the first slot without a human player, or slot 7 when all eight are taken.
    const int cpu = n < 8 ? n : 7;
    const int race = m_firstTag >> 8;
    const float nan = std::nanf("");
    // Has to come directly before the send it is meant for, because the next long enough data
    // packet uses the patch up.
    auto patch = [this](int origin, int64_t fromId) {
        if (m_transport) m_transport->PatchNext(origin, fromId);
    };
    // A slot without a player gives -1, which leaves the sender in the session header as it is.
    auto idOf = [this](int slot) -> int64_t {
        return slot >= 0 && slot < m_session.m_iNumPlayers ? m_session.m_aPlayers[slot].id : -1;
    };
    // The steps run from 0 to 49 and then start over, so a long enough race goes through the cycle
    // more than once.
    switch (m_forgeStep++ % 50) {
    // Types only the host sends.
    case 0: ToAll(Header(MSG_SALIDA)); break;
    case 1: {
        MsgPreparaCarrera p = Make<MsgPreparaCarrera>(MSG_PREPARA_CARRERA);
        p.competidores = 2;
        p.estadio = 1;
        ToAll(p);
        break;
    }
    case 2: ToAll(Header(MSG_HUD)); break;  // would pause everyone
    case 3: {
        MsgResultadosCarrera r = Make<MsgResultadosCarrera>(MSG_RESULTADOS_CARRERA);
        for (int i = 0; i < 8; ++i) r.puesto[i] = 1;
        ToAll(r);
        break;
    }
    case 4: {
        MsgEstadoTodos t = Make<MsgEstadoTodos>(MSG_ESTADO_TODOS);
        for (int i = 0; i < 8; ++i) t.estados[i] = Estado(i, nan);
        ToAll(t, false);
        break;
    }
    case 5: ToAll(Make<MsgEstadoEquipos>(MSG_ESTADO_EQUIPOS), false); break;
    // Other runners' states; its own with NaN or off by one in size.
    case 6: ToAll(Estado(otherSlot, 12345.0f), false); break;
    case 7: ToAll(Estado(0, 12345.0f), false); break;
    case 8: ToAll(Estado(cpu, 12345.0f), false); break;
    case 9: ToAll(Estado(self, nan), false); break;
    case 10: ToAll(Estado(self, 12345.0f), false, sizeof(EstadoJugador) - 1); break;
    case 11: ToAll(Estado(self, 12345.0f), false, sizeof(EstadoJugador) + 1); break;
    // Finishes of other slots, out of range, off by one, before the gun.
    case 12: ToHost(Tiempo(otherSlot, 0, 5, 0, 0, 100.0f)); break;
    case 13: ToHost(Tiempo(0, 0, 5, 0, 0, 100.0f)); break;
    case 14: ToHost(Tiempo(cpu, 0, 5, 0, 0, 100.0f)); break;
    // The next steps take a plausible 5-second finish for its own slot and spoil it: 60 seconds,
    // 100 hundredths, then -1 minutes.
    case 15: ToHost(Tiempo(self, 0, 60, 0, 0, 100.0f)); break;
    case 16: ToHost(Tiempo(self, 0, 5, 100, 0, 100.0f)); break;
    case 17: ToHost(Tiempo(self, -1, 5, 0, 0, 100.0f)); break;
    case 18: ToHost(Tiempo(self, 0, 5, 0, 100, nan), sizeof(MsgTiempo)); break;
    case 19: ToHost(Tiempo(self, 0, 5, 0, 0, 100.0f), sizeof(MsgTiempo) - 1); break;
    case 20: ToHost(Tiempo(self, 0, 5, 0, 0, 100.0f), sizeof(MsgTiempo) + 1); break;
    case 21:
        // After the gun this would be a well-formed finish for its own slot and would end its race
        // early, so the step then sends nothing.
        if (!m_gun) ToHost(Tiempo(self, 0, 5, 0, 0, 100.0f));  // before the gun
        break;
    // Hurdles of runners it does not drive, out of range, off by one.
    case 22: ToAll(Valla(otherSlot, 2)); break;
    case 23: ToAll(Valla(0, 2)); break;
    case 24: ToAll(Valla(cpu, 2)); break;
    case 25: ToAll(Valla(self, 10)); break;
    case 26: ToAll(Valla(self, -1)); break;
    case 27: ToAll(Valla(self, 2), true, sizeof(MsgValla) - 1); break;
    case 28: ToAll(Valla(self, 2), true, sizeof(MsgValla) + 1); break;
    // The host's signals, codes out of range, a step off by one in size.
    case 29:
        for (int code : {13, 3, 4, 6, 11, 50, 100, -1}) ToAll(Senal(code));
        break;
    case 30: ToHost(Senal(53), sizeof(MsgSenal) + 1); break;
    // Barriers: an earlier race's tags, sizes off by one.
    case 31:
        // If the first tag was 0x0301 the race is 3, and these are 0x0201 to 0x0208. The two sends
        // after them carry the current tag, one byte over and one under the 8-byte header.
        for (int step = 1; step <= 8; ++step) ToAll(Header(MSG_LLEGADA, (race - 1) << 8 | step));
        ToAll(Header(MSG_LLEGADA, m_firstTag), true, 9);
        ToAll(Header(MSG_LLEGADA, m_firstTag), true, 7);
        break;
    // Abort and race over one byte off; unknown types; a long set-up.
    case 32: ToAll(Header(MSG_ABORTA_CARRERA), true, 7); break;
    case 33: ToAll(Header(MSG_ABORTA_CARRERA), true, 9); break;
    case 34: ToAll(Header(MSG_FIN_CARRERA), true, 9); break;
    case 35:
        for (int type : {0, 99, 0x7FFF}) ToAll(Header(type));
        ToAll(Make<MsgPreparaCarrera>(MSG_PREPARA_CARRERA), true, 4000);
        break;
    // Forged origins: another client's slot stamped by itself.
    case 36:
        // The origin in the message header and the slot in the body name the same other player,
        // while the session header still names this peer.
        patch(otherSlot, -1);
        ToHost(Tiempo(otherSlot, 0, 5, 0, 0, 100.0f));
        break;
    case 37:
        patch(otherSlot, -1);
        ToAll(Valla(otherSlot, 3));
        break;
    // Forged senders: the session header names the other client, the host.
    case 38:
        patch(-1, idOf(otherSlot));
        ToAll(Valla(otherSlot, 3));
        break;
    case 39:
        patch(-1, idOf(0));
        ToAll(Header(MSG_HUD));
        break;
    // Straight to the other client: host-only types, the host's runner.
    case 40: ToSlot(otherSlot, Header(MSG_HUD)); break;
    case 41:
        // Origin and sender are both the host's, so the two headers agree with each other.
        patch(0, idOf(0));
        ToSlot(otherSlot, Make<MsgResultadosCarrera>(MSG_RESULTADOS_CARRERA));
        break;
    case 42: ToSlot(otherSlot, Valla(0, 4)); break;
    case 43:
        patch(0, idOf(0));
        ToSlot(otherSlot, Senal(13));
        break;
    // Distance races: lane changes of runners it does not drive, lanes out of range.
    case 44: {
        MsgDatosFondo f = Make<MsgDatosFondo>(MSG_DATOS_FONDO);
        const int rows[5][3] = {{otherSlot, 3, 10}, {cpu, 3, 10}, {self, 0, 10}, {self, 9, 10}, {self, 3, -1}};
        for (const auto& v : rows) {
            f.a = v[0];
            f.b = v[1];
            f.c = v[2];
            ToAll(f);
        }
        // The values of the last row are still in `f`; here the extra byte is added to them.
        ToAll(f, true, sizeof f + 1);
        break;
    }
    // Relays: other teams' states, its own with NaN, off by one.
    case 45: {
        MsgEstadoEquipo e = Make<MsgEstadoEquipo>(MSG_ESTADO_EQUIPO);
        // One message is reused throughout, so the team has to be set in all its runners before
        // each change of owner.
        for (EstadoRelevo& r : e.corredores) r.team = otherSlot;
        ToAll(e, false);
        for (EstadoRelevo& r : e.corredores) r.team = cpu;
        ToAll(e, false);
        for (EstadoRelevo& r : e.corredores) r.team = self;
        e.corredores[2].x = nan;
        ToAll(e, false);
        // The NaN is taken out again so that the last send is wrong in its size alone.
        e.corredores[2].x = 0.0f;
        ToAll(e, false, sizeof e - 1);
        break;
    }
    // Batons of other teams, legs out of range, a leg behind its own.
    case 46: {
        const int rows[5][2] = {{otherSlot, 3}, {cpu, 3}, {0, 3}, {self, 4}, {self, -1}};
        for (const auto& v : rows) {
            MsgTestigo t = Make<MsgTestigo>(MSG_TESTIGO);
            t.equipo = v[0];
            t.corredor = v[1];
            ToAll(t);
        }
        break;
    }
    case 47:
        // On leg 0 the leg before would be -1, which the previous step already sends.
        if (m_leg > 0) {
            MsgTestigo t = Make<MsgTestigo>(MSG_TESTIGO);
            t.equipo = self;
            t.corredor = m_leg - 1;
            ToAll(t);
        }
        break;
    // A finish for its own slot NaN reaction but a time out of range, and
    // its team's state sent straight to the other client as the host.
    case 48: ToHost(Tiempo(self, 100, 0, 0, 0, nan)); break;
    case 49: {
        patch(0, idOf(0));
        MsgEstadoEquipos t = Make<MsgEstadoEquipos>(MSG_ESTADO_EQUIPOS);
        ToSlot(otherSlot, t);
        break;
    }
    default: break;
    }
    // This counts steps, not messages: some send several, and steps 21 and 47 may send none.
    m_forged += 1;
}

}  // namespace racepeer
