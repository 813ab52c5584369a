/*
 * Turns ini text into ordered lists of sections and keys, answers lookups by upper-cased name, and
 * writes the lists back as text. Both loaders go through Parse, which alternates ReadLine and
 * ParseLine until the file's end flag is set. Setters change only memory and set m_modified; the
 * destructor then writes to m_path, the name given to the last load.
 */
#include "game/framework/data/FileIni.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/app/Q7Log.h"
#include "engine/files/Q7MFile.h"
#include "engine/files/Q7Str.h"

namespace {

std::string AsciiUpper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

std::string NameUpper(const char* text) {
    std::string s = text ? text : "";
    std::vector<char> out(s.size() + 1);
    Q7Str_ToUpper(s.c_str(), out.data(), out.size());
    return out.data();
}

// For "  12 " b is 2 and the last non-blank is at 3, so two characters are kept. An all-blank
// value returns early, since substr would throw at npos.
std::string TrimBlanks(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return std::string();
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

CFileIni::~CFileIni() {
    if (m_modified) Write();
}

void CFileIni::Load(const char* path) {
    m_path = path ? path : "";
    CMFile file(m_path.c_str(), 0);
    Parse(&file, false);
}

void CFileIni::LoadFromPack(const char* entryName, CQ7Pack* pack) {
    m_path = entryName ? entryName : "";
    CMFile file(m_path.c_str(), pack);
    Parse(&file, true);
}

// Starts from nothing, so a reload also drops setter changes not yet written.
void CFileIni::Parse(CMFile* file, bool trimValues) {
    m_modified = false;
    m_sections.clear();
    m_ignoreKeys = true;
    m_read = file->GetData() && file->GetSize() > 0;
    while (file->GetData() && !file->IsEnd()) ParseLine(ReadLine(file), trimValues);
}

// CR ends a line, so the LF of a CRLF pair yields an empty line, which ParseLine skips. The
// returned pointer lasts until the next call.
const char* CFileIni::ReadLine(CMFile* file) {
    m_line.clear();
    while (file->GetData() && static_cast<int>(m_line.size()) < kMaxLine) {
        if (file->Tell() >= file->GetSize()) {
            file->Getc();  // sets the end flag
            break;
        }
        int c = file->Getc();
        if (c == '\r' || c == '\n') break;
        if (c >= 0x20) m_line += static_cast<char>(c);
    }
    size_t hash = m_line.find('#');
    if (hash != std::string::npos) m_line.resize(hash);
    return m_line.c_str();
}

void CFileIni::ParseLine(const std::string& line, bool trimValues) {
    if (line.empty()) return;
    if (line[0] == '[') {
        // Past the section limit the header's keys are skipped too; otherwise they would land in
        // the last stored section.
        m_ignoreKeys = static_cast<int>(m_sections.size()) >= kMaxSections;
        if (m_ignoreKeys) return;
        size_t close = line.find(']', 1);
        m_sections.push_back({AsciiUpper(line.substr(1, close == std::string::npos ? std::string::npos : close - 1)), {}});
        return;
    }
    size_t eq = line.find('=');
    if (eq == std::string::npos || m_ignoreKeys) return;
    Section& s = m_sections.back();
    if (static_cast<int>(s.keys.size()) >= kMaxKeys) return;
    std::string key;
    for (size_t i = 0; i < eq; ++i) {
        // Drops blanks anywhere in the key, so "PAIS 1 " is stored as PAIS1; the unsigned cast
        // keeps bytes from 0x80 up.
        if (static_cast<unsigned char>(line[i]) >= '!') key += line[i];
    }
    std::string value = line.substr(eq + 1);
    s.keys.emplace_back(AsciiUpper(key), trimValues ? TrimBlanks(value) : value);
}

// The first match wins when names repeat; if the key is not in the first section of that name,
// later ones are searched too.
const std::string* CFileIni::Find(const char* section, const char* key) const {
    std::string sec = NameUpper(section);
    std::string k = NameUpper(key);
    for (const Section& s : m_sections) {
        if (s.name != sec) continue;
        for (const auto& kv : s.keys) {
            if (kv.first == k) return &kv.second;
        }
    }
    return nullptr;
}

const char* CFileIni::get_value_char(const char* section, const char* key) const {
    const std::string* v = Find(section, key);
    if (!v) Q7_Log("get_value_char: Valor no encontrado [%s] [%s]", section, key);
    return v ? v->c_str() : nullptr;
}

// Text without a leading number gives 0; a missing key gives -1, which looks the same as a stored
// -1.
int CFileIni::get_value_int(const char* section, const char* key) const {
    const std::string* v = Find(section, key);
    if (!v) {
        Q7_Log("get_value_int: Valor no encontrado [%s] [%s]", section, key);
        return -1;
    }
    long n = std::strtol(v->c_str(), nullptr, 10);
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

float CFileIni::get_value_float(const char* section, const char* key) const {
    const std::string* v = Find(section, key);
    if (!v) {
        Q7_Log("get_value_float: Valor no encontrado [%s] [%s]", section, key);
        return -1.0f;
    }
    return std::strtof(v->c_str(), nullptr);
}

// Looks only at the first section of that name, which Find also visits first, so a stored value is
// the one the getters return. New entries beyond the limits are dropped.
void CFileIni::set_value_char(const char* section, const char* key, const char* value) {
    m_modified = true;
    std::string sec = NameUpper(section);
    std::string k = NameUpper(key);
    std::string val = value ? value : "";
    Section* found = nullptr;
    for (Section& s : m_sections) {
        if (s.name == sec) {
            found = &s;
            break;
        }
    }
    if (!found) {
        if (static_cast<int>(m_sections.size()) >= kMaxSections) return;
        m_sections.push_back({sec, {}});
        found = &m_sections.back();
    }
    for (auto& kv : found->keys) {
        if (kv.first == k) {
            kv.second = val;
            return;
        }
    }
    if (static_cast<int>(found->keys.size()) < kMaxKeys) found->keys.emplace_back(k, val);
}

void CFileIni::set_value_int(const char* section, const char* key, int value) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    set_value_char(section, key, text);
}

void CFileIni::set_value_float(const char* section, const char* key, float value) {
    char text[64];
    // Six decimals are kept, so 0.1 is stored as 0.100000; the longest finite float takes 47
    // characters and fits.
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    set_value_char(section, key, text);
}

// Writes only what the lists hold: comments and skipped lines of the loaded file are not kept.
void CFileIni::Write() const {
    CMFile out(m_path.c_str(), 1);
    for (const Section& s : m_sections) {
        std::string text = "[" + s.name + "]\r\n";
        for (const auto& kv : s.keys) text += kv.first + "=" + kv.second + "\r\n";
        out.Write(text.data(), 1, text.size());
    }
}
