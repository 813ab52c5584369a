/*
 * Runs a program as a child and gathers its standard error into one growing string. The
 * constructor spawns it with a pipe in place of descriptor 2, and the waiting methods go through
 * ReadSome, which polls the pipe and appends what has come in. Searches run over the whole text
 * gathered so far, so a line read during an earlier wait is still found. The free functions pick a
 * UDP port for such children and look for lines in their logs.
 */
#include "tests/support/GameProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/sockets.h"

extern char** environ;

namespace testsupport {

GameProcess::GameProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& lockDir, const std::vector<std::string>& extraEnv) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> env = {"VELMORA_LOG=1", "XDG_RUNTIME_DIR=" + lockDir};
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    env.push_back("VELMORA_CRASH_DIR=" + lockDir);  // after extraEnv: getenv takes the first
    // The inherited variables go last, so the entries above win over them. The old XDG_RUNTIME_DIR
    // is left out altogether.
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("XDG_RUNTIME_DIR=", 0) != 0) env.push_back(*e);
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its copy of the write end, or reading would not come to an end of
    // file after the child has gone.
    close(fds[1]);
    m_fd = fds[0];
    // With O_NONBLOCK a read after a poll that timed out returns EAGAIN at once and does not hang.
    fcntl(m_fd, F_SETFL, O_NONBLOCK);
}

GameProcess::~GameProcess() {
    if (m_pid > 0 && !m_done) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_fd >= 0) close(m_fd);
}

bool GameProcess::WaitFor(const std::string& line, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (m_log.find(line) == std::string::npos) {
        // Fails when the time is up or the pipe has closed, whichever comes first.
        if (std::chrono::steady_clock::now() > end || !ReadSome(100)) return false;
    }
    return true;
}

int GameProcess::Wait(int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        // Reading while waiting keeps the pipe from filling, which would block the child in a
        // write so that it could not exit.
        ReadSome(50);
        if (std::chrono::steady_clock::now() > end) return -1;
    }
    while (ReadSome(0)) {
    }
    m_done = true;
    // A program ended by signal 9 gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void GameProcess::Signal(int sig) { kill(m_pid, sig); }

bool GameProcess::ReadSome(int timeoutMs) {
    pollfd p{m_fd, POLLIN, 0};
    poll(&p, 1, timeoutMs);
    char buffer[4096];
    const ssize_t n = read(m_fd, buffer, sizeof buffer);
    if (n > 0) m_log.append(buffer, static_cast<size_t>(n));
    return n > 0 || (n < 0 && errno == EAGAIN);
}

int FreeUdpPort() {
    // Ports 20000-31999, from a place of this process's own; each tried by
    // binding it (a port another program holds refuses the bind).
    static unsigned next = static_cast<unsigned>(getpid()) * 7919u;
    for (int tries = 0; tries < 12000; ++tries) {
        // next is static, so a second call goes on after the port given last and does not offer it
        // again straight away.
        const int port = 20000 + static_cast<int>(next++ % 12000u);
        const platform::SocketHandle s = platform::OpenUdpSocket(false);
        if (s == platform::kNoSocket) return 0;
        const bool free = platform::BindSocket(s, 0, platform::HostToNetwork16(static_cast<uint16_t>(port)));
        platform::CloseSocket(s);
        if (free) return port;
    }
    return 0;
}

bool BothReach(GameProcess& a, GameProcess& b, const std::string& line, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool ra = false, rb = false;
    while (!(ra && rb) && std::chrono::steady_clock::now() < end) {
        // A log that has shown the line stays counted. Turns of about a second let the two be read
        // alternately, so the call can overrun its limit by about two seconds.
        ra = ra || a.WaitFor(line, 1);
        rb = rb || b.WaitFor(line, 1);
    }
    return ra && rb;
}

size_t FindLine(const std::string& log, const std::string& text, size_t from) {
    // A match inside a line is passed over: looking for "b" in "ab\nb" gives 3, not 1.
    for (size_t at = log.find(text, from); at != std::string::npos; at = log.find(text, at + 1))
        if (at == 0 || log[at - 1] == '\n') return at;
    return std::string::npos;
}

bool InOrder(const std::string& log, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        at = log.find(line, at);
        if (at == std::string::npos) return false;
    }
    return true;
}

}  // namespace testsupport
