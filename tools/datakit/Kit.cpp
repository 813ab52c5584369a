/*
 * Collects the files of a kit in memory and then writes them below one root folder. Generate
 * checks its target and area names, lets each chosen area fill a Kit through Pack, Zip, File and
 * the like, and calls Finish, which writes the items and then the list of marks. Slot is where
 * those calls meet: it normalises the path, so that areas naming the same archive share one item,
 * and records errors that make Finish stop before writing. A stamp file, removed before building
 * and put back only after a full run, tells UpToDate whether the folder matches this build of the
 * tool.
 */
#include "tools/datakit/Kit.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "tools/datakit/Areas.h"
#include "tools/datakit/KitPicture.h"
#include "tools/datakit/KitVersion.h"
#include "tools/fixtures/PackWriter.h"
#include "tools/fixtures/ZipWriter.h"

namespace datakit {
namespace {

std::string Upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char above 127 can be.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
    struct stat st;
    // lstat looks at the link itself, so even a symbolic link that leads nowhere counts as
    // existing and FileIfAbsent leaves it alone.
    return lstat(path.c_str(), &st) == 0;
}

// mkdir -p of the folders leading to `rel` below `root`.
bool MakeParents(const std::string& root, const std::string& rel) {
    // For "a/b/c.dat" this makes "a" and then "a/b"; the part after the last slash is the file and
    // is not created.
    for (size_t at = rel.find('/'); at != std::string::npos; at = rel.find('/', at + 1)) {
        const std::string dir = root + "/" + rel.substr(0, at);
        if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) return false;
        // EEXIST is also reported when a plain file has that name, hence the second check.
        if (!IsDirectory(dir)) return false;
    }
    return true;
}

bool ReadAll(const std::string& path, Bytes* out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out->clear();
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out->insert(out->end(), buffer, buffer + n);
    std::fclose(f);
    return true;
}

bool WriteAll(const std::string& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write. Its result counts
    // because buffered data may fail to reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

// Names the player owns: the kit never writes them.
bool IsPlayerFile(const std::string& host) {
    static const char* const kFiles[] = {"setup.ini", "record.dat", "players.dat"};
    static const char* const kFolders[] = {"sav/", "rep/", "screenshots/"};
    for (const char* f : kFiles)
        if (host == f) return true;
    // rfind at position 0 is a prefix test. The second test catches the bare folder name, so that
    // a kit file called "sav" cannot take the folder's place.
    for (const char* d : kFolders)
        if (host.rfind(d, 0) == 0 || host + "/" == d) return true;
    return false;
}

}  // namespace

// --- archives ------------------------------------------------------------

void KitPack::Add(const std::string& name, Bytes content, bool packed) {
    // Names are held in upper case and cut to 16 characters, so two longer names that agree in
    // their first 16 are the same entry. Has must cut in the same way to find them.
    const std::string upper = Upper(name).substr(0, 16);
    for (Entry& e : m_entries) {
        if (e.name == upper) {
            // Replacing in place keeps the entry's position, so the archive's order is that of
            // first adding.
            e.content = std::move(content);
            e.packed = packed;
            return;
        }
    }
    m_entries.push_back({upper, std::move(content), packed});
}

void KitPack::AddText(const std::string& name, const std::string& text) {
    Add(name, Bytes(text.begin(), text.end()), true);
}

bool KitPack::Has(const std::string& name) const {
    const std::string upper = Upper(name).substr(0, 16);
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.name == upper; });
}

std::string KitPack::MarksText() const {
    std::string out;
    for (const Entry& e : m_entries)
        if (const std::vector<Mark>* marks = MarksOf(e.content)) out += e.name + " " + datakit::MarksText(*marks) + "\n";
    return out;
}

Bytes KitPack::Build() const {
    fixtures::PackWriter w;
    w.SetLevel(6);
    for (const Entry& e : m_entries) w.Add(e.name, e.content, e.packed);
    return w.Build();
}

void KitZip::Add(const std::string& name, Bytes content) {
    // Both kinds of slash name the same member and case is ignored in comparing, but the spelling
    // first added is the one stored.
    std::string stored = name;
    std::replace(stored.begin(), stored.end(), '\\', '/');
    for (auto& m : m_members) {
        if (Lower(m.first) == Lower(stored)) {
            m.second = std::move(content);
            return;
        }
    }
    m_members.emplace_back(stored, std::move(content));
}

bool KitZip::Has(const std::string& name) const {
    std::string stored = Lower(name);
    std::replace(stored.begin(), stored.end(), '\\', '/');
    return std::any_of(m_members.begin(), m_members.end(),
                       [&](const auto& m) { return Lower(m.first) == stored; });
}

bool KitZip::Build(const std::string& hostPath) const {
    fixtures::ZipWriter w;
    for (const auto& m : m_members) w.Add(m.first, m.second, true);
    return w.Save(hostPath);
}

// --- the kit -------------------------------------------------------------

Kit::Kit(std::string root) : m_root(std::move(root)) {}

std::string Kit::HostPath(const std::string& gamePath) {
    std::string p = Lower(gamePath);
    std::replace(p.begin(), p.end(), '\\', '/');
    // Only relative paths pass; the colon test also rules out drive letters. An empty result means
    // the path is refused.
    if (p.empty() || p[0] == '/' || p.find(':') != std::string::npos) return "";
    size_t start = 0;
    // The <= lets a trailing slash be seen as an empty last part: for "a/" the second round starts
    // at 2, the length, and refuses the path. For "a/b" the start becomes 4 after "b" and the loop
    // ends.
    while (start <= p.size()) {
        const size_t end = std::min(p.find('/', start), p.size());
        const std::string part = p.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return "";
        start = end + 1;
    }
    return IsPlayerFile(p) ? "" : p;
}

Kit::Item& Kit::Slot(const std::string& path, Kind kind) {
    const std::string host = HostPath(path);
    if (host.empty()) {
        m_errors.push_back("refused path: " + path);
        // A refused path still gets a working item, so the area can run on to its end. Its content
        // goes nowhere, since the recorded error makes Finish fail.
        static Item discard;
        discard = Item{kind, {}, std::make_unique<KitPack>(), std::make_unique<KitZip>()};
        return discard;
    }
    auto it = m_index.find(host);
    if (it != m_index.end()) {
        Item& item = m_items[it->second].second;
        if (item.kind != kind) m_errors.push_back("one path, two kinds: " + path);
        return item;
    }
    // Taken before the item is appended, when the size is exactly the position it will get.
    m_index[host] = m_items.size();
    Item item{kind, {}, nullptr, nullptr};
    // Packs and zips live on the heap, so references returned by Pack and Zip stay valid when
    // m_items moves its items. The Item reference returned here has no such guarantee and should
    // be used at once.
    if (kind == Kind::kPack) item.pack = std::make_unique<KitPack>();
    if (kind == Kind::kZip) item.zip = std::make_unique<KitZip>();
    m_items.emplace_back(host, std::move(item));
    return m_items.back().second;
}

KitPack& Kit::Pack(const std::string& path) { return *Slot(path, Kind::kPack).pack; }
KitZip& Kit::Zip(const std::string& path) { return *Slot(path, Kind::kZip).zip; }
void Kit::File(const std::string& path, Bytes content) { Slot(path, Kind::kFile).bytes = std::move(content); }
void Kit::Text(const std::string& path, const std::string& text) { File(path, Bytes(text.begin(), text.end())); }
void Kit::FileIfAbsent(const std::string& path, Bytes content) {
    Slot(path, Kind::kIfAbsent).bytes = std::move(content);
}

bool Kit::WriteAtomic(const std::string& rel, const Bytes& bytes, std::string* error) {
    const std::string path = m_root + "/" + rel;
    // Counted before the comparison below, so the totals cover unchanged files as well as
    // rewritten ones.
    m_written.push_back(rel);
    m_bytesTotal += bytes.size();
    const std::string tmp = path + ".kit-tmp";
    Bytes old;
    // A file that already has the right content is not touched and keeps its modification time.
    if (ReadAll(path, &old) && old == bytes) {
        std::remove(tmp.c_str());  // a temporary left by a run cut short
        return true;
    }
    if (!MakeParents(m_root, rel)) {
        *error = "cannot create the folders of " + rel;
        return false;
    }
    // The temporary lies beside the target, so rename stays within one folder and replaces the old
    // file in a single step; a reader sees the old content or the new, not a part.
    if (!WriteAll(tmp, bytes) || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        *error = "cannot write " + rel + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool Kit::BuildZipAtomic(const std::string& rel, const KitZip& zip, std::string* error) {
    // The zip is built on disk, before WriteAtomic would get to making the folders, so they are
    // needed here already.
    if (!MakeParents(m_root, rel)) {
        *error = "cannot create the folders of " + rel;
        return false;
    }
    const std::string built = m_root + "/" + rel + ".kit-zip";
    Bytes bytes;
    const bool ok = zip.Build(built) && ReadAll(built, &bytes);
    std::remove(built.c_str());
    if (!ok) {
        *error = "cannot build " + rel;
        return false;
    }
    return WriteAtomic(rel, bytes, error);
}

bool Kit::Finish(std::string* error) {
    // Checked before the loop, so one refused path or mismatched kind means that no item is
    // written.
    if (!m_errors.empty()) {
        *error = m_errors.front();
        return false;
    }
    for (const auto& [rel, item] : m_items) {
        bool ok = true;
        switch (item.kind) {
            case Kind::kFile: ok = WriteAtomic(rel, item.bytes, error); break;
            case Kind::kIfAbsent:
                // A file that is already there is listed but not changed, and its size is not
                // added to the byte total.
                if (Exists(m_root + "/" + rel)) m_written.push_back(rel);
                else ok = WriteAtomic(rel, item.bytes, error);
                break;
            case Kind::kPack: ok = WriteAtomic(rel, item.pack->Build(), error); break;
            case Kind::kZip: ok = BuildZipAtomic(rel, *item.zip, error); break;
        }
        if (!ok) return false;
    }
    return WriteMarks(error);
}

bool Kit::WriteMarks(std::string* error) {
    std::string text;
    for (const auto& [rel, item] : m_items) {
        if (item.kind == Kind::kPack) {
            // Marks are listed under the archive's name without its extension, with entry names in
            // lower case: entry "X.BMP" of "models/h01.dat" starts its line as "models/h01/x.bmp".
            // Only the part before the first space is lowered.
            const std::string folder = rel.substr(0, rel.rfind('.')) + "/";
            std::istringstream lines(item.pack->MarksText());
            for (std::string line; std::getline(lines, line);) {
                for (size_t i = 0; i < line.size() && line[i] != ' '; ++i)
                    line[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(line[i])));
                text += folder + line + "\n";
            }
        } else if (const std::vector<Mark>* marks = MarksOf(item.bytes)) {
            text += rel + " " + MarksText(*marks) + "\n";
        }
    }
    return WriteAtomic(kMarksName, Bytes(text.begin(), text.end()), error);
}

// --- generation ------------------------------------------------------------

const char* KitVersion() { return kKitSourceDigest; }

Result Generate(const std::string& target, const std::vector<std::string>& areas) {
    Result r;
    if (target.empty()) {
        r.error = "no target folder";
        return r;
    }
    if (Exists(target) && !IsDirectory(target)) {
        r.error = "target is not a folder: " + target;
        return r;
    }
    if (!IsDirectory(target)) {
        // Results of mkdir are ignored, since parents may exist already; the IsDirectory test
        // afterwards decides. The search starts at 1 to skip the leading slash of an absolute
        // path.
        for (size_t at = target.find('/', 1); at != std::string::npos; at = target.find('/', at + 1))
            mkdir(target.substr(0, at).c_str(), 0777);
        mkdir(target.c_str(), 0777);
        if (!IsDirectory(target)) {
            r.error = "cannot create the target folder: " + target;
            return r;
        }
    }
    // Names are checked before the stamp is removed, so a mistyped area leaves a finished kit
    // marked as current.
    for (const std::string& name : areas) {
        if (!FindArea(name)) {
            r.error = "unknown area: " + name;
            return r;
        }
    }
    const std::string stamp = target + "/" + kStampName;
    // Removed before anything is written, so a run that fails or is cut short does not pass as up
    // to date. A run for some areas leaves it missing too.
    std::remove(stamp.c_str());

    Kit kit(target);
    // Areas run in table order whatever order was asked for, and a name given twice is built once.
    for (const Area& a : Areas()) {
        if (areas.empty() || std::find(areas.begin(), areas.end(), a.name) != areas.end()) a.build(kit);
    }
    if (!kit.Finish(&r.error)) return r;
    r.files = kit.Written();
    r.bytes = kit.BytesTotal();
    if (areas.empty()) {
        const std::string text = std::string(KitVersion()) + "\n";
        if (!WriteAll(stamp + ".kit-tmp", Bytes(text.begin(), text.end())) ||
            std::rename((stamp + ".kit-tmp").c_str(), stamp.c_str()) != 0) {
            r.error = "cannot write the stamp";
            return r;
        }
    }
    r.ok = true;
    return r;
}

bool UpToDate(const std::string& target) {
    Bytes stamp;
    if (!ReadAll(target + "/" + kStampName, &stamp)) return false;
    // Only the stamp is compared, including the newline Generate adds; the kit's files themselves
    // are not read.
    return std::string(stamp.begin(), stamp.end()) == std::string(KitVersion()) + "\n";
}

}  // namespace datakit
