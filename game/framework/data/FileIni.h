#pragma once
// CFileIni: reader and writer of the game's ini files (sections of KEY=value
// lines), from a loose file or an archive entry. Section and key names are
// upper-cased; getters return -1, -1.0 or null for a missing key. An object
// changed by a setter rewrites its whole file, atomically, when deleted.
#include <deque>
#include <string>
#include <utility>

class CMFile;
class CQ7Pack;

class CFileIni {
public:
    static constexpr int kMaxSections = 128;
    static constexpr int kMaxKeys = 256;
    static constexpr int kMaxLine = 255;

    CFileIni() = default;
    ~CFileIni();
    CFileIni(const CFileIni&) = delete;
    CFileIni& operator=(const CFileIni&) = delete;

    // Disk file named by the program; values kept exactly as read.
    void Load(const char* path);
    // Archive entry or its loose file; blanks at both ends of values removed.
    // A null archive finds nothing.
    void LoadFromPack(const char* entryName, CQ7Pack* pack);
    // True when the last load found a file or entry with data.
    bool WasRead() const { return m_read; }

    // Valid until the object is deleted or this value is set again.
    const char* get_value_char(const char* section, const char* key) const;
    int get_value_int(const char* section, const char* key) const;
    float get_value_float(const char* section, const char* key) const;
    void set_value_char(const char* section, const char* key, const char* value);
    void set_value_int(const char* section, const char* key, int value);
    void set_value_float(const char* section, const char* key, float value);

    // Next line of `file` into the line buffer: up to CR or LF (or the end),
    // control bytes dropped, at most 255 bytes, cut at its first '#'.
    const char* ReadLine(CMFile* file);
    int GetSectionCount() const { return static_cast<int>(m_sections.size()); }

private:
    struct Section {
        std::string name;
        std::deque<std::pair<std::string, std::string>> keys;
    };

    void Parse(CMFile* file, bool trimValues);
    void ParseLine(const std::string& line, bool trimValues);
    const std::string* Find(const char* section, const char* key) const;
    void Write() const;

    bool m_modified = false;
    bool m_read = false;
    std::string m_path;
    std::deque<Section> m_sections;
    bool m_ignoreKeys = true;  // no section yet, or the last one did not fit
    std::string m_line;
};
