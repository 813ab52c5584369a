/*
 * Wraps a transport it owns and passes the calls on with their arguments and results unchanged. A
 * derived class overrides the calls it wants to watch or alter and calls the base version to let
 * them through; what it leaves alone reaches the inner transport directly.
 */
#pragma once
// A network transport that hands every call to another one; tests and fuzz
// targets derive from it to watch or add to what passes.
#include <memory>
#include <string>
#include <vector>

#include "platform/net_transport.h"

namespace testsupport {

class ForwardingTransport : public platform::NetTransport {
public:
    // Takes ownership of inner, which must not be null: the methods use it without a check.
    explicit ForwardingTransport(std::unique_ptr<platform::NetTransport> inner) : m_inner(std::move(inner)) {}
    bool Host(int maxPeers) override { return m_inner->Host(maxPeers); }
    void SetSearchAnswer(const std::vector<uint8_t>& answer) override { m_inner->SetSearchAnswer(answer); }
    void Search(const std::string& address, uint32_t timeoutMs, const AnswerFn& onAnswer) override {
        m_inner->Search(address, timeoutMs, onAnswer);
    }
    bool Connect(const platform::NetAddress& host, platform::NetPeer* peer) override {
        return m_inner->Connect(host, peer);
    }
    bool Send(platform::NetPeer peer, const void* data, size_t size, bool reliable) override {
        return m_inner->Send(peer, data, size, reliable);
    }
    bool Poll(platform::NetEvent* event) override { return m_inner->Poll(event); }
    bool PollQueued(platform::NetEvent* event) override { return m_inner->PollQueued(event); }
    void Disconnect(platform::NetPeer peer) override { m_inner->Disconnect(peer); }
    void Close() override { m_inner->Close(); }
    platform::NetCounters Counters() const override { return m_inner->Counters(); }

private:
    // Private, so a derived class reaches the inner transport through the base methods.
    std::unique_ptr<platform::NetTransport> m_inner;
};

}  // namespace testsupport
