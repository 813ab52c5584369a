#pragma once
// A start-up job run on its own thread while the caller goes on, or on the
// caller's thread when no thread can be made. Wait joins it; the program's
// end joins it at the latest.
#include <system_error>
#include <thread>

class Q7StartJob {
public:
    Q7StartJob() = default;
    Q7StartJob(const Q7StartJob&) = delete;
    Q7StartJob& operator=(const Q7StartJob&) = delete;
    ~Q7StartJob() { Wait(); }

    template <typename Job>
    void Start(Job job) {
        m_pending = true;
        try {
            m_thread = std::thread(job);
        } catch (const std::system_error&) {
            job();
        }
    }
    // Started and not yet waited for.
    bool Pending() const { return m_pending; }
    // True when a started job ended here (its results may be read now).
    bool Wait() {
        if (m_thread.joinable()) m_thread.join();
        const bool ended = m_pending;
        m_pending = false;
        return ended;
    }

private:
    std::thread m_thread;
    bool m_pending = false;
};
