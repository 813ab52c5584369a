#pragma once
// The sample data kit: one generator that writes the whole data folder the
// game runs on. Areas (one source file each, listed in Areas.cpp) add files
// and archive entries to a Kit; Finish writes them below the target folder.
//
// Paths are given as the game names them ("manager\\menup.dat"); the kit
// writes them in lower case with "/" (the game's lookup ignores case). Every
// file is replaced atomically and left alone when its bytes are unchanged.
// The player's own files (setup.ini, record.dat, players.dat, sav\, rep\,
// screenshots\) are refused; "system.cfg" is written only when absent.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace datakit {

using Bytes = std::vector<uint8_t>;

// A PACK archive being filled ("data.dat", "manager\\menup.dat", ...).
class KitPack {
public:
    // Entry names are stored upper-cased, at most 16 bytes; a name added
    // twice replaces the earlier content (areas may refine each other).
    void Add(const std::string& name, Bytes content, bool packed = true);
    void AddText(const std::string& name, const std::string& text);
    bool Has(const std::string& name) const;
    Bytes Build() const;
    size_t Count() const { return m_entries.size(); }

private:
    struct Entry {
        std::string name;
        Bytes content;
        bool packed;
    };
    std::vector<Entry> m_entries;

public:
    // "NAME L x y w h ..." a line for each entry drawn with marks (KitPicture's MarksOf).
    std::string MarksText() const;
};

// The manifest of the pictures' marks Finish writes beside the kit: one
// line a picture, "<host path of the picture> L x y w h E x y w h ...",
// an archive's entry named as the game names it ("manager/menup/fondo.bmp"
// for FONDO.BMP in manager/menup.dat).
constexpr const char* kMarksName = "kitmarks.txt";

// A ZIP archive being filled ("vlmtdata.zrd"); member names as the game
// asks for them ("Curfont\\Tahoma8_zr.tga"), stored with "/".
class KitZip {
public:
    void Add(const std::string& name, Bytes content);
    bool Has(const std::string& name) const;
    bool Build(const std::string& hostPath) const;

private:
    std::vector<std::pair<std::string, Bytes>> m_members;
};

class Kit {
public:
    explicit Kit(std::string root);

    KitPack& Pack(const std::string& path);
    KitZip& Zip(const std::string& path);
    void File(const std::string& path, Bytes content);
    void Text(const std::string& path, const std::string& text);
    // Written only when no file of that name exists yet.
    void FileIfAbsent(const std::string& path, Bytes content);

    // An area that cannot build its files says why; Finish then fails.
    void Fail(const std::string& why) { m_errors.push_back(why); }

    // Writes everything added; false with a message on the first failure.
    bool Finish(std::string* error);

    const std::string& Root() const { return m_root; }
    // Host paths (relative to the root) of the files Finish wrote or found unchanged.
    const std::vector<std::string>& Written() const { return m_written; }
    size_t BytesTotal() const { return m_bytesTotal; }

    // The host form of a game path: lower case, "/" between folders; empty
    // when the path is absolute, climbs out ("..") or names a player file.
    static std::string HostPath(const std::string& gamePath);

private:
    enum class Kind { kFile, kIfAbsent, kPack, kZip };
    struct Item {
        Kind kind;
        Bytes bytes;
        std::unique_ptr<KitPack> pack;
        std::unique_ptr<KitZip> zip;
    };
    Item& Slot(const std::string& path, Kind kind);
    bool WriteAtomic(const std::string& rel, const Bytes& bytes, std::string* error);
    bool BuildZipAtomic(const std::string& rel, const KitZip& zip, std::string* error);
    bool WriteMarks(std::string* error);

    std::string m_root;
    std::map<std::string, size_t> m_index;  // host path -> position in m_items
    std::vector<std::pair<std::string, Item>> m_items;
    std::vector<std::string> m_written;
    std::vector<std::string> m_errors;
    size_t m_bytesTotal = 0;
};

// The kit version: a digest of the generator's sources, so any change to
// them makes `./run.sh` regenerate.
const char* KitVersion();
// Name of the stamp file written last by a complete generation.
constexpr const char* kStampName = "kit.stamp";

struct Result {
    bool ok = false;
    std::string error;
    std::vector<std::string> files;  // host paths relative to the target
    size_t bytes = 0;
};

// Writes the areas named (all when empty) into `target`, creating it when
// missing; a target that is a file is refused. A complete generation ends
// with the stamp; a subset removes it.
Result Generate(const std::string& target, const std::vector<std::string>& areas = {});

// True when `target` holds a complete kit of this version.
bool UpToDate(const std::string& target);

}  // namespace datakit
