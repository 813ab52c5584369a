// Time from starting a program to its first drawn frame, and its peak memory
// there, for the game against a bare window:
//   startup_perf <game binary> <data folder> [runs] [other game binary...]
// Each run spawns this program as the bare window (--bare: a window of the
// kit's size with an OpenGL context, one clear and one swap, then a line on
// standard error, then waiting) and each game binary in test mode on its main
// menu (VELMORA_LOG=1, until "GameFrame: first frame drawn"), in turn. The game
// is ended with SIGTERM once its line is read and waited for, so runs never
// overlap. Prints the medians of the times and of the processor times
// (less disturbed by a busy machine), of the minor page faults (memory first
// touched; nearly the same from run to run whatever the load), their ratios and the
// peak resident sizes.
// A second floor, the pictured window (--bare-pictures), does what the bare
// one does and then what any program showing the menu's first frame must:
// it uploads pictures of the menu's sizes and formats and draws them with
// the menu's four kinds of draw (opaque and blended rectangle pictures, blended
// 2D text and cursor), with no file read, then swaps again.
#include <GL/gl.h>
#include <GL/glext.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gl_window.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const char kBareLine[] = "bare: first frame drawn";
const char kGameLine[] = "GameFrame: first frame drawn";

GLuint PatternTexture(GLenum target, int w, int h, bool alpha) {
    const int channels = alpha ? 4 : 3;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * channels);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7 + i / 1024);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(target, name);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, target == GL_TEXTURE_2D ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, target == GL_TEXTURE_2D ? GL_NEAREST : GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(target, 0, alpha ? GL_RGBA : GL_RGB, w, h, 0, alpha ? GL_BGRA : GL_BGR, GL_UNSIGNED_BYTE,
                 pixels.data());
    return name;
}

void Quad(GLenum target, GLuint texture, float x, float y, float w, float h, float u, float v) {
    glEnable(target);
    glBindTexture(target, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(x, y);
    glTexCoord2f(0, v);
    glVertex2f(x, y + h);
    glTexCoord2f(u, v);
    glVertex2f(x + w, y + h);
    glTexCoord2f(u, 0);
    glVertex2f(x + w, y);
    glEnd();
    glDisable(target);
}

// The main menu's first frame without its files: a 640 x 480 background,
// two opaque and one keyed button, a font page and the cursor.
void DrawPictures() {
    const GLuint background = PatternTexture(GL_TEXTURE_RECTANGLE, 640, 480, false);
    const GLuint wheel = PatternTexture(GL_TEXTURE_RECTANGLE, 200, 200, false);
    const GLuint caption = PatternTexture(GL_TEXTURE_RECTANGLE, 330, 40, false);
    const GLuint exitButton = PatternTexture(GL_TEXTURE_RECTANGLE, 64, 48, true);
    const GLuint font = PatternTexture(GL_TEXTURE_2D, 256, 256, true);
    const GLuint cursor = PatternTexture(GL_TEXTURE_2D, 32, 32, true);
    glViewport(0, 0, 800, 600);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 800, 600, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    Quad(GL_TEXTURE_RECTANGLE, background, 0, 0, 800, 600, 640, 480);
    Quad(GL_TEXTURE_RECTANGLE, wheel, 285, 187, 250, 250, 200, 200);
    Quad(GL_TEXTURE_RECTANGLE, caption, 203, 475, 412, 50, 330, 40);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Quad(GL_TEXTURE_RECTANGLE, exitButton, 713, 526, 80, 60, 64, 48);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1, 1, 1, 1);
    Quad(GL_TEXTURE_2D, font, 2, 580, 120, 12, 0.5f, 0.05f);
    Quad(GL_TEXTURE_2D, cursor, 400, 300, 32, 32, 1, 1);
    glDisable(GL_BLEND);
}

int Bare(bool pictures) {
    platform::GLWindowDesc desc;
    desc.title = "bare";
    desc.width = 800;
    desc.height = 600;
    auto window = platform::GLWindow::Create(desc);
    if (!window || !window->CreateContext()) return 1;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window->SwapBuffers();
    if (pictures) {
        DrawPictures();
        window->SwapBuffers();
    }
    std::fprintf(stderr, "%s\n", kBareLine);
    pause();  // until the SIGTERM, so that its peak size can be read as the game's is
    return 0;
}

// Peak resident size of a live process in KiB (VmHWM), 0 when unreadable.
long PeakKiB(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
    FILE* f = std::fopen(path, "r");
    if (!f) return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld", &kib) == 1) break;
    std::fclose(f);
    return kib;
}

struct ProcessTimes {
    double cpuMs = 0.0;   // user and system, all threads
    double faults = 0.0;  // minor page faults: fresh memory touched (costly under a hypervisor)
};

// Processor time and minor faults of a live process, 0 when unreadable.
ProcessTimes ReadTimes(pid_t pid) {
    ProcessTimes out;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    FILE* f = std::fopen(path, "r");
    if (!f) return out;
    char text[1024] = {};
    const size_t got = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    text[got] = '\0';
    const char* after = std::strrchr(text, ')');  // the name may hold blanks
    unsigned long minflt = 0, user = 0, system = 0;
    if (!after ||
        std::sscanf(after + 2, "%*c %*d %*d %*d %*d %*d %*u %lu %*u %*u %*u %lu %lu", &minflt, &user, &system) != 3)
        return out;
    out.cpuMs = 1000.0 * static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
    out.faults = static_cast<double>(minflt);
    return out;
}

struct Run {
    double ms = -1.0;
    double cpuMs = 0.0;
    double faults = 0.0;
    long peakKiB = 0;
};

// Spawns argv in folder with VELMORA_LOG=1 and reads its standard error
// until a line holds the text (60 s at most); then ends and reaps it.
Run TimeUntilLine(const std::vector<std::string>& args, const char* folder, const char* text) {
    Run run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addchdir_np(&actions, folder);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    setenv("VELMORA_LOG", "1", 1);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return run;
    }
    std::string seen;
    char buffer[4096];
    pollfd p{pipeFds[0], POLLIN, 0};
    while (poll(&p, 1, 60000) > 0) {
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        seen.append(buffer, static_cast<size_t>(got));
        if (seen.find(text) != std::string::npos) {
            run.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            run.peakKiB = PeakKiB(pid);
            const ProcessTimes times = ReadTimes(pid);
            run.cpuMs = times.cpuMs;
            run.faults = times.faults;
            break;
        }
    }
    kill(pid, SIGTERM);
    // Drain the pipe so the program never blocks on its log while ending.
    while (read(pipeFds[0], buffer, sizeof buffer) > 0) {
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return run;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string Absolute(const char* path) {
    char* real = realpath(path, nullptr);
    std::string out = real ? real : path;
    std::free(real);
    return out;
}

struct Series {
    std::string binary;
    std::vector<double> ms, cpuMs, faults, peakKiB;
    void Add(const Run& r) {
        ms.push_back(r.ms);
        cpuMs.push_back(r.cpuMs);
        faults.push_back(r.faults);
        peakKiB.push_back(static_cast<double>(r.peakKiB));
    }
};

void PrintAgainstPictured(const Series& game, const Series& pictured) {
    const double p = Median(pictured.ms), g = Median(game.ms);
    const double pc = Median(pictured.cpuMs), gc = Median(game.cpuMs);
    const double pf = Median(pictured.faults), gf = Median(game.faults);
    std::printf("  against the pictured window: %.1f ms (processor %.0f ms, %.0f faults), game / pictured %.2f"
                " (processor %.2f, faults %.2f)\n",
                p, pc, pf, g / p, gc / pc, gf / pf);
}

void PrintAgainst(const char* label, const Series& game, const Series& bare) {
    const double b = Median(bare.ms), g = Median(game.ms);
    const double bc = Median(bare.cpuMs), gc = Median(game.cpuMs);
    const double bf = Median(bare.faults), gf = Median(game.faults);
    const double bp = Median(bare.peakKiB), gp = Median(game.peakKiB);
    std::printf("%s (%s)\n", label, game.binary.c_str());
    std::printf("  first frame: bare %.1f ms, game %.1f ms, game / bare %.2f\n", b, g, g / b);
    std::printf("  processor time: bare %.0f ms, game %.0f ms, game / bare %.2f\n", bc, gc, gc / bc);
    std::printf("  minor page faults: bare %.0f, game %.0f, game / bare %.2f\n", bf, gf, gf / bf);
    std::printf("  peak resident: bare %.1f MiB, game %.1f MiB, game / bare %.2f\n", bp / 1024, gp / 1024, gp / bp);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--bare") == 0) return Bare(false);
    if (argc >= 2 && std::strcmp(argv[1], "--bare-pictures") == 0) return Bare(true);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <game binary> <data folder> [runs] [other game binary...]\n", argv[0]);
        return 2;
    }
    const std::string self = Absolute("/proc/self/exe");
    const std::string folder = Absolute(argv[2]);
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 9;
    // Every run times the bare window and then each game binary in turn, so
    // that a change can be measured against the binary before it.
    std::vector<Series> games(1);
    games[0].binary = Absolute(argv[1]);
    for (int i = 4; i < argc; ++i) games.push_back(Series{Absolute(argv[i]), {}, {}, {}, {}});
    Series bare, pictured;
    bare.binary = pictured.binary = self;
    for (int i = 0; i < runs; ++i) {
        const Run b = TimeUntilLine({self, "--bare"}, folder.c_str(), kBareLine);
        if (b.ms < 0) {
            std::fprintf(stderr, "run %d: the bare window drew no frame\n", i);
            return 1;
        }
        bare.Add(b);
        std::printf("run %d: bare %.1f ms (processor %.0f ms, %.0f faults)", i, b.ms, b.cpuMs, b.faults);
        const Run p = TimeUntilLine({self, "--bare-pictures"}, folder.c_str(), kBareLine);
        if (p.ms < 0) {
            std::fprintf(stderr, "\nrun %d: the pictured window drew no frame\n", i);
            return 1;
        }
        pictured.Add(p);
        std::printf(", pictured %.1f ms (processor %.0f ms, %.0f faults)", p.ms, p.cpuMs, p.faults);
        for (size_t k = 0; k < games.size(); ++k) {
            const Run g =
                TimeUntilLine({games[k].binary, "--test-mode", "--start-screen", "menu"}, folder.c_str(), kGameLine);
            if (g.ms < 0) {
                std::fprintf(stderr, "\nrun %d: %s drew no first frame\n", i, games[k].binary.c_str());
                return 1;
            }
            games[k].Add(g);
            std::printf(", game %zu %.1f ms (processor %.0f ms, %.0f faults)", k, g.ms, g.cpuMs, g.faults);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    for (size_t k = 0; k < games.size(); ++k) {
        char label[32];
        std::snprintf(label, sizeof label, "game %zu", k);
        PrintAgainst(label, games[k], bare);
        PrintAgainstPictured(games[k], pictured);
        if (k == 0) continue;
        // Runs side by side share the machine's moment: their differences vary less than either.
        std::vector<double> differences;
        for (size_t i = 0; i < games[k].ms.size(); ++i) differences.push_back(games[k].ms[i] - games[0].ms[i]);
        std::printf("  against game 0, run by run: median difference %+.1f ms\n", Median(differences));
    }
    return 0;
}
