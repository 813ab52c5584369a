#pragma once
// Safe target paths: a stored entry name placed under a target folder.
#include <string>
#include <vector>

// Splits a stored name on both separators; false for an empty name or a
// component that is empty, ".", "..", or holds a drive colon.
bool TargetPath_Split(const char* stored, std::vector<std::string>* parts);

// The folders of one extraction's target files. The folders of the last
// file stay open, so that the next file in the same or a nearby folder
// makes and opens only the folders it does not share with it.
class TargetFolders {
public:
    TargetFolders() = default;
    TargetFolders(const TargetFolders&) = delete;
    TargetFolders& operator=(const TargetFolders&) = delete;
    ~TargetFolders() { Close(); }

    // Creates the folders of `folder` (failures ignored) and then, without
    // following symbolic links, the entry's folders inside it; creates the
    // last component anew for writing (a file of that name is removed
    // first). Returns the file handle, or -1.
    int Create(const std::string& folder, const std::vector<std::string>& parts);
    // A handle on the last created file's folder, or -1.
    int Folder() const { return m_handles.empty() ? -1 : m_handles.back(); }
    // Closes the folders kept open.
    void Close();

private:
    std::string m_root;
    std::vector<std::string> m_names; // folders below the root, open in m_handles[1...]
    std::vector<int> m_handles;       // the root first
};
