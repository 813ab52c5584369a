/*
 * Connects libFuzzer's entry points to the Seeds and Run of the target linked with it. Startup
 * makes command-line paths absolute, enters a new temporary folder and arranges its removal at
 * exit; a request for seeds is then served and ends the process. Otherwise each input goes to Run,
 * whose relative file names land in that folder. The folder lasts for the whole process, so a file
 * stays there for later inputs until it is overwritten.
 */
#include "tools/fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace q7fuzz {
namespace {

std::string g_scratch;

// Runs on a normal exit only, so an abort or a trap leaves the folder behind. The error_code
// overload keeps a failed removal from throwing during exit.
void RemoveScratch() {
    if (g_scratch.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(g_scratch, ignored);
}

bool WriteSeeds(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::vector<Seed> seeds;
    Seeds(&seeds);
    for (const Seed& s : seeds) {
        FILE* f = std::fopen((folder + "/" + s.name).c_str(), "wb");
        if (!f) return false;
        bool ok = std::fwrite(s.bytes.data(), 1, s.bytes.size(), f) == s.bytes.size();
        // fclose comes first in the expression so the file is closed even after a short write, and
        // its result catches data that failed to flush.
        ok = std::fclose(f) == 0 && ok;
        if (!ok) return false;
    }
    // A target that supplies no seeds counts as a failure.
    return !seeds.empty();
}

}  // namespace

Bytes Input::Take(size_t count) {
    // Comparing with what is left avoids overflow in m_pos + count: at 7 of 10 bytes, Take(5)
    // returns 3.
    size_t n = count < m_size - m_pos ? count : m_size - m_pos;
    Bytes out(m_data + m_pos, m_data + m_pos + n);
    m_pos += n;
    return out;
}

void AppendPiece(Bytes* out, const Bytes& piece) {
    // A longer piece is cut to 65535 bytes so the prefix matches what follows. The low byte goes
    // first, as U16 reads it: 300 becomes 0x2C, 0x01.
    size_t n = piece.size() < 0xFFFF ? piece.size() : 0xFFFF;
    out->push_back(static_cast<uint8_t>(n));
    out->push_back(static_cast<uint8_t>(n >> 8));
    out->insert(out->end(), piece.begin(), piece.begin() + static_cast<long>(n));
}

void WriteFile(const std::string& name, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) std::abort();  // the scratch folder is ours: this is a harness fault
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

}  // namespace q7fuzz

namespace {

// Paths on the command line made absolute before the scratch folder becomes
// the current one: inputs, corpus folders and the artifact prefix.
void AbsolutePaths(int argc, char** argv) {
    // argv keeps pointing into these strings after the return, hence static. The reserve prevents
    // a reallocation, which would leave earlier argv entries dangling.
    static std::vector<std::string> kept;
    kept.reserve(static_cast<size_t>(argc));
    const char kPrefix[] = "-artifact_prefix=";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind(kPrefix, 0) == 0) {
            arg = kPrefix + std::filesystem::absolute(arg.substr(sizeof kPrefix - 1)).string();
        } else if (!arg.empty() && arg[0] != '-') {
            arg = std::filesystem::absolute(arg).string();
        } else {
            continue;
        }
        kept.push_back(arg);
        argv[i] = &kept.back()[0];
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::string seeds;
    const char kFlag[] = "-write_seeds=";
    for (int i = 1; i < *argc; ++i) {
        const char* arg = (*argv)[i];
        if (std::strncmp(arg, kFlag, sizeof kFlag - 1) == 0)
            seeds = std::filesystem::absolute(arg + sizeof kFlag - 1).string();
    }
    // Must come before chdir, or relative paths would resolve inside the scratch folder.
    AbsolutePaths(*argc, *argv);
    // A writable array, because mkdtemp replaces the X's in place.
    char folder[] = "/tmp/q7fuzz.XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) std::abort();
    q7fuzz::g_scratch = folder;
    std::atexit(q7fuzz::RemoveScratch);
    // std::exit also runs RemoveScratch; the seeds survive if their folder lies outside the
    // scratch one.
    if (!seeds.empty()) std::exit(q7fuzz::WriteSeeds(seeds) ? 0 : 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    q7fuzz::Run(data, size);
    return 0;
}
