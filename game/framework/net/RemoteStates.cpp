// Queues of the states other machines send for their competitors and relay
// runners, and their easing onto the local models.
#include <cmath>
#include <cstring>
#include <deque>

#include "engine/scene/Q7Complex2.h"
#include "game/framework/VelmGlobals.h"
#include "game/framework/net/Match.h"
#include "game/framework/net/MatchMessages.h"

namespace {

// A remote runner keeps the newest four states: after a barrier he does not
// replay a backlog late.
constexpr size_t kMaxQueued = 4;

// What a remote model keeps between states: the third of the way it moves
// per tick, the ticks moved since the last state, and whether its frame
// may advance on its own.
struct Easing {
    float dx = 0.0f, dz = 0.0f;
    int step = 2;
    int advance = 0;
};

struct StateQueue {
    std::deque<EstadoJugador> states;
    Easing easing;
};
struct RelayQueue {
    std::deque<EstadoRelevo> states;
    Easing easing;
};

StateQueue g_Queues[8];
RelayQueue g_RelayQueues[8][4];  // each runner eases on his own

bool Finite(float a, float b, float c, float d, float e) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(e);
}

bool RemoteSlot(int slot) {
    const int n = g_iNumJugadores > 8 ? 8 : g_iNumJugadores;
    return slot >= 0 && slot < n && slot != g_iJugadorActual;
}

template <typename Q, typename T>
void Push(Q& queue, const T& record) {
    queue.states.push_back(record);
    queue.states.back().link = 0;
    if (queue.states.size() > kMaxQueued) queue.states.pop_front();
}

// Takes a state: its animation, frame, a third of the way and its heading.
template <typename T>
void Apply(CComplex2* model, Easing& e, const T& s) {
    if (s.anim >= 0 && s.anim < 20) {
        if (model->m_iAnim == s.anim) {
            model->SetFrame(s.frame);
        } else {
            model->SetNumAnim(s.anim, 3);
            model->SetFrame(0.0f);
        }
    }
    e.advance = static_cast<int>(s.speed);
    e.dx = (s.x - model->m_fPos[0]) / 3.0f;
    e.dz = (s.z - model->m_fPos[2]) / 3.0f;
    model->m_fPos[0] += e.dx;
    model->m_fPos[2] += e.dz;
    model->m_fRot[1] = s.heading;
}

// No state this tick: the last step twice more, the frame on by one.
void Coast(CComplex2* model, Easing& e) {
    if (e.step < 2) {
        model->m_fPos[0] += e.dx;
        model->m_fPos[2] += e.dz;
    }
    if (e.advance && model->GetFrame() < model->m_iNumFrames - 1) model->SetFrame(std::floor(model->m_fFrame) + 1.0f);
    ++e.step;
}

}  // namespace

void inicia_colas() {
    for (StateQueue& q : g_Queues) q = StateQueue();
    Match_ClearSignals();
}

void libera_colas() { inicia_colas(); }

void Match_ResetEasing() {
    for (StateQueue& q : g_Queues) q.easing = Easing();
    for (auto& team : g_RelayQueues)
        for (RelayQueue& q : team) q.easing = Easing();
}

void inicia_colas_relevos() {
    for (auto& team : g_RelayQueues)
        for (RelayQueue& q : team) q = RelayQueue();
    Match_ClearSignals();
}

void libera_colas_relevos() { inicia_colas_relevos(); }

void Match_QueueState(const void* record) {
    EstadoJugador s;
    memcpy(&s, record, sizeof s);
    if (!RemoteSlot(s.slot) || !Finite(s.frame, s.x, s.z, s.heading, s.speed)) return;
    Push(g_Queues[s.slot], s);
}

void Match_QueueRelayState(const void* record, int runner) {
    EstadoRelevo s;
    memcpy(&s, record, sizeof s);
    if (!RemoteSlot(s.team) || runner < 0 || runner > 3 || !Finite(s.frame, s.x, s.z, s.heading, s.speed)) return;
    Push(g_RelayQueues[s.team][runner], s);
}

int Match_QueuedStates(int slot) {
    return slot >= 0 && slot < 8 ? static_cast<int>(g_Queues[slot].states.size()) : 0;
}

int Match_QueuedRelayStates(int team, int runner) {
    return team >= 0 && team < 8 && runner >= 0 && runner < 4 ? static_cast<int>(g_RelayQueues[team][runner].states.size())
                                                               : 0;
}

void aplica_estado_remoto(int slot) {
    if (slot < 0 || slot >= 8) return;
    StateQueue& q = g_Queues[slot];
    CComplex2* model = g_apModeloAtleta[slot];
    if (!q.states.empty()) {
        const EstadoJugador s = q.states.front();
        q.states.pop_front();
        if (!model) return;
        Apply(model, q.easing, s);
        q.easing.step = 0;
        return;
    }
    if (model) Coast(model, q.easing);
}

void aplica_estado_relevos(int team, int runner) {
    if (team < 0 || team >= 8 || runner < 0 || runner > 3) return;
    RelayQueue& q = g_RelayQueues[team][runner];
    CComplex2* model = g_apModeloRelevo[team][runner];
    if (!q.states.empty()) {
        const EstadoRelevo s = q.states.front();
        q.states.pop_front();
        if (!model) return;
        Apply(model, q.easing, s);
        model->m_bVisible = s.visible ? 1 : 0;
        q.easing.step = 0;
        return;
    }
    if (model) Coast(model, q.easing);
}
