// The in-process transport: endpoints of one hub hand packets to each other
// directly.
#include <deque>
#include <map>

#include "platform/net_transport.h"

namespace platform {

// Moves packets between endpoints of one process by appending events straight to the receiver's
// queue. The endpoints share one hub state, which lists them in creation order. Connecting enters
// a link on both sides, each holding the other endpoint and the number that endpoint uses for this
// one. Connect, Send and Disconnect write to the other side's queue at once, while Poll only
// drains its own. Nothing here locks, so the endpoints of a hub must not be used from several
// threads at once.
class LoopbackEndpoint;

struct LoopbackHub::State {
    std::vector<LoopbackEndpoint*> endpoints;  // creation order
    bool dropUnreliable = false;
    LoopbackEndpoint* Find(const std::string& name);
};

class LoopbackEndpoint : public NetTransport {
public:
    LoopbackEndpoint(std::shared_ptr<LoopbackHub::State> hub, std::string name)
        : m_hub(std::move(hub)), m_name(std::move(name)) {
        m_hub->endpoints.push_back(this);
    }
    ~LoopbackEndpoint() override {
        // Closing first makes each linked endpoint erase its pointer to this one before the object
        // goes away.
        Close();
        auto& list = m_hub->endpoints;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it == this) {
                list.erase(it);
                break;
            }
    }

    const std::string& Name() const { return m_name; }

    bool Host(int maxPeers) override {
        m_hosting = true;
        m_maxPeers = maxPeers;
        return true;
    }
    void SetSearchAnswer(const std::vector<uint8_t>& answer) override { m_answer = answer; }

    void Search(const std::string& address, uint32_t, const AnswerFn& onAnswer) override {
        std::vector<LoopbackEndpoint*> hosts = m_hub->endpoints;  // answers may not change the list
        for (LoopbackEndpoint* e : hosts) {
            if (!e->m_hosting || (!address.empty() && address != e->m_name)) continue;
            if (!onAnswer(e->m_answer, NetAddress{e->m_name, 0})) return;
        }
    }

    bool Connect(const NetAddress& host, NetPeer* peer) override {
        *peer = m_nextPeer++;
        LoopbackEndpoint* other = m_hub->Find(host.host);
        // A refused attempt still returns true; the caller learns of it from the Disconnected
        // event. With m_maxPeers 1 and one link present, 1 >= 1 refuses the next peer.
        if (!other || !other->m_hosting || other == this ||
            static_cast<int>(other->m_links.size()) >= other->m_maxPeers) {
            Queue(NetEvent::Disconnected, *peer, nullptr, 0);
            return true;
        }
        // Each side numbers the link from its own counter: two clients may both call the host 1,
        // while it calls them 1 and 2.
        NetPeer back = other->m_nextPeer++;
        m_links[*peer] = {other, back};
        other->m_links[back] = {this, *peer};
        Queue(NetEvent::Connected, *peer, nullptr, 0);
        other->Queue(NetEvent::Connected, back, nullptr, 0);
        return true;
    }

    bool Send(NetPeer peer, const void* data, size_t size, bool reliable) override {
        auto it = m_links.find(peer);
        if (it == m_links.end()) return false;
        // The sender is told true, since a lossy network would not report the loss either.
        if (!reliable && m_hub->dropUnreliable) return true;
        it->second.endpoint->Queue(NetEvent::Received, it->second.peer, data, size);
        return true;
    }

    bool Poll(NetEvent* event) override {
        if (m_events.empty()) return false;
        *event = std::move(m_events.front());
        m_events.pop_front();
        return true;
    }

    void Disconnect(NetPeer peer) override {
        auto it = m_links.find(peer);
        if (it == m_links.end()) return;
        // The copy is needed because erase destroys the entry. Only the other side gets a
        // Disconnected event.
        Link link = it->second;
        m_links.erase(it);
        link.endpoint->m_links.erase(link.peer);
        link.endpoint->Queue(NetEvent::Disconnected, link.peer, nullptr, 0);
    }

    void Close() override {
        while (!m_links.empty()) Disconnect(m_links.begin()->first);
        m_hosting = false;
    }

private:
    struct Link {
        LoopbackEndpoint* endpoint;
        NetPeer peer;  // this side as the other endpoint names it
    };

    void Queue(NetEvent::Kind kind, NetPeer peer, const void* data, size_t size) {
        NetEvent e;
        e.kind = kind;
        e.peer = peer;
        if (size) e.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        m_events.push_back(std::move(e));
    }

    std::shared_ptr<LoopbackHub::State> m_hub;
    std::string m_name;
    bool m_hosting = false;
    int m_maxPeers = 0;
    std::vector<uint8_t> m_answer;
    std::map<NetPeer, Link> m_links;
    std::deque<NetEvent> m_events;
    // Close does not reset this, so events left over from an old link do not carry a new link's
    // number.
    NetPeer m_nextPeer = 1;
};

LoopbackEndpoint* LoopbackHub::State::Find(const std::string& name) {
    for (LoopbackEndpoint* e : endpoints)
        if (e->Name() == name) return e;
    return nullptr;
}

LoopbackHub::LoopbackHub() : m_state(std::make_shared<State>()) {}
LoopbackHub::~LoopbackHub() = default;

void LoopbackHub::DropUnreliable(bool drop) { m_state->dropUnreliable = drop; }

std::unique_ptr<NetTransport> LoopbackHub::CreateTransport(const std::string& name) {
    return std::make_unique<LoopbackEndpoint>(m_state, name);
}

}  // namespace platform
