#pragma once
// Helpers shared by the tests: a scratch folder that becomes the current
// directory for the test's lifetime, and small file helpers.
#include <string>
#include <vector>
#include <cstdint>

namespace testsupport {

// Creates a fresh temporary folder and changes into it; the destructor
// changes back and removes the folder with everything in it.
class ScopedTempDir {
public:
    ScopedTempDir();
    ~ScopedTempDir();
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::string m_previous;
};

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool WriteFile(const std::string& path, const std::string& text);
std::vector<uint8_t> ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// Largest absolute 16-bit sample of a finished WAV file written by OpenAL
// Soft's wave writer (RIFF sizes filled in when the device closed); -1 when
// the file is short, unfinished or has no data chunk.
int WavPeak(const std::vector<uint8_t>& wav);

// The public sample files beside the repository (read in place, never copied).
std::string TestDataPath(const std::string& relative);
// Empty when the sample folder `relative` is there, else a one-line reason.
std::string MissingSamples(const std::string& relative);
// VELMORA_REQUIRE_SAMPLES set (CI): missing samples fail instead of skipping.
bool SamplesRequired();

}  // namespace testsupport

// In a test body: skips the test with one line when the sample folder is
// missing (a plain clone), fails instead when the samples are required.
#define VELMORA_NEED_SAMPLES(relative)                                         \
    do {                                                                       \
        const std::string missing_ = testsupport::MissingSamples(relative);    \
        if (!missing_.empty()) {                                               \
            if (testsupport::SamplesRequired()) FAIL() << missing_;            \
            GTEST_SKIP() << missing_;                                          \
        }                                                                      \
    } while (0)
