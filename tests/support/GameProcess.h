#pragma once
// A program under test run as a child process in the current folder, its
// standard error (the log with VELMORA_LOG on) read through a pipe.
#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

class GameProcess {
public:
    // Starts `program` with the arguments, VELMORA_LOG=1, the extra
    // environment entries and its own runtime folder `lockDir` (the lock in
    // XDG_RUNTIME_DIR, crash reports unless extraEnv names another folder),
    // so that parallel tests and other copies of the game never meet.
    GameProcess(const std::string& program, const std::vector<std::string>& args, const std::string& lockDir,
                const std::vector<std::string>& extraEnv = {});
    // Kills a program still running.
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Reads the log until it holds `line` or the time runs out.
    bool WaitFor(const std::string& line, int seconds);
    // Exit status once the program has ended (128 + signal when killed);
    // -1 when it is still running after `seconds`.
    int Wait(int seconds);
    void Signal(int sig);
    // Reads what the log has brought in, waiting at most `timeoutMs` for it.
    void Drain(int timeoutMs) { ReadSome(timeoutMs); }
    bool Started() const { return m_pid > 0; }
    const std::string& Log() const { return m_log; }

private:
    bool ReadSome(int timeoutMs);

    pid_t m_pid = -1;
    int m_fd = -1;
    bool m_done = false;
    std::string m_log;
};

// A UDP port below the ephemeral range that nothing on the machine holds
// now, for a test's network copies (parallel tests and other copies of the
// game never share one); 0 when none is found.
int FreeUdpPort();

// Reads both logs in turn (neither pipe fills) until both hold `line`.
bool BothReach(GameProcess& a, GameProcess& b, const std::string& line, int seconds);

// Where a line of the log starting with `text` begins, from `from` on; npos
// when none does.
size_t FindLine(const std::string& log, const std::string& text, size_t from = 0);

// True when the lines occur in the log in this order.
bool InOrder(const std::string& log, const std::vector<std::string>& lines);

}  // namespace testsupport
