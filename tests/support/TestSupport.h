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

// The public sample files beside the repository (read in place, never copied).
std::string TestDataPath(const std::string& relative);

}  // namespace testsupport
