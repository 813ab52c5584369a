/*
 * Gives tests a scratch working folder, whole-file reading and writing, a loudness check for WAV
 * files and a lookup of sample data. ScopedTempDir changes the current folder of the whole
 * process, so relative paths given to the file helpers land in the scratch folder while one is
 * alive.
 */
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace testsupport {

ScopedTempDir::ScopedTempDir() {
    char buf[4096];
    if (getcwd(buf, sizeof buf)) m_previous = buf;
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
    std::vector<char> tmpl(pattern.begin(), pattern.end());
    tmpl.push_back('\0');
    // mkdtemp replaces the X characters in place, which is why the name sits in a writable,
    // zero-ended buffer.
    if (mkdtemp(tmpl.data())) m_path = tmpl.data();
    // An empty path marks failure and also tells the destructor that there is nothing to remove.
    if (!m_path.empty() && chdir(m_path.c_str()) != 0) m_path.clear();
}

ScopedTempDir::~ScopedTempDir() {
    // The process leaves the scratch folder before it is removed, so it is not left with a current
    // folder that no longer exists.
    if (!m_previous.empty() && chdir(m_previous.c_str()) != 0) {
        std::perror("chdir");
    }
    if (!m_path.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // A link (the shared kit's files are linked into test folders) gives way
    // to the test's own file: writing through it would change every test's kit.
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) std::filesystem::remove(path, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool WriteFile(const std::string& path, const std::string& text) {
    return WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int WavPeak(const std::vector<uint8_t>& wav) {
    if (wav.size() < 44 || std::string(wav.begin(), wav.begin() + 4) != "RIFF") return -1;
    const uint32_t riff = wav[4] | wav[5] << 8 | wav[6] << 16 | static_cast<uint32_t>(wav[7]) << 24;
    // The RIFF size counts the bytes after the first eight, so a finished file of 1044 bytes must
    // say 1036.
    if (riff != wav.size() - 8) return -1;
    const std::string text(wav.begin(), wav.end());
    // The search starts at 12, behind the RIFF tag, the size and the form type.
    const size_t data = text.find("data", 12);
    if (data == std::string::npos) return -1;
    int peak = 0;
    // Adding 8 steps over the chunk's tag and size. Samples are read low byte first up to the end
    // of the file, and an odd last byte is ignored.
    for (size_t i = data + 8; i + 1 < wav.size(); i += 2) {
        const int v = static_cast<int16_t>(wav[i] | wav[i + 1] << 8);
        // v is an int, so -32768 turns into 32768 without overflow.
        peak = std::max(peak, v < 0 ? -v : v);
    }
    return peak;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::string TestDataPath(const std::string& relative) {
    return std::string(VELMORA_TESTDATA_DIR) + "/" + relative;
}

std::string MissingSamples(const std::string& relative) {
    std::error_code ec;
    if (std::filesystem::is_directory(TestDataPath(relative), ec)) return std::string();
    return "needs the sample files in ../shared/testdata/" + relative + " beside the repository (not found)";
}

bool SamplesRequired() {
    const char* v = std::getenv("VELMORA_REQUIRE_SAMPLES");
    // Unset, empty and "0" mean no; other values mean yes.
    return v && *v && std::string(v) != "0";
}

}  // namespace testsupport
