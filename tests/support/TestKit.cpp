/*
 * Makes one generated data kit serve many test folders. SharedKit brings the kit up to date if
 * needed and returns its folder; LinkInto calls it and then puts a symbolic link to each top-level
 * entry, except the generator's stamp, into the test's folder.
 */
#include "tests/support/TestKit.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "tools/datakit/Kit.h"

namespace testkit {

std::string SharedKit(std::string* error) {
    const std::string dir = VELMORA_TEST_KIT_DIR;
    const std::string lockPath = dir + ".lock";
    const int lock = open(lockPath.c_str(), O_CREAT | O_RDWR, 0666);
    // The lock is taken before UpToDate is asked, so a second process waits here and then finds
    // the kit finished.
    if (lock >= 0) flock(lock, LOCK_EX);
    std::string result = dir;
    if (!datakit::UpToDate(dir)) {
        const datakit::Result r = datakit::Generate(dir);
        if (!r.ok) {
            if (error) *error = r.error;
            result.clear();
        }
    }
    if (lock >= 0) {
        flock(lock, LOCK_UN);
        close(lock);
    }
    return result;
}

bool LinkInto(const std::string& folder, std::string* error) {
    const std::string kit = SharedKit(error);
    if (kit.empty()) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target = folder.empty() ? fs::current_path(ec) : fs::path(folder);
    for (const fs::directory_entry& e : fs::directory_iterator(kit, ec)) {
        const std::string name = e.path().filename().string();
        if (name == datakit::kStampName) continue;
        const fs::path link = target / name;
        // symlink_status looks at the link itself, so a link whose target is gone also counts as
        // present and is left alone.
        if (fs::exists(fs::symlink_status(link, ec))) continue;
        fs::create_symlink(e.path(), link, ec);
        if (ec) {
            if (error) *error = "cannot link " + name + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace testkit
