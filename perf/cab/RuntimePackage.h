#pragma once
// A stand-in for a runtime redistributable package, for extraction speed:
// about 30 MB in 101 files (program libraries with x86-like code, import and
// string tables, resources, and text files), written as one LZX:21 folder
// with call translation on, or stored. Its file table lists the files in
// five runs, three of which step backwards in the folder.
#include <string>
#include <vector>

#include "tools/fixtures/CabWriter.h"

namespace cabbench {

struct PackageFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

// The files in folder order.
std::vector<PackageFile> RuntimePackageFiles();
// The whole folder's bytes, in folder order.
std::vector<uint8_t> Concatenated(const std::vector<PackageFile>& files);
// The file table order: indexes into the files.
std::vector<size_t> SteppingTableOrder(size_t count);
// The data blocks of one folder of `type` (0 stored, 0x1503 LZX:21 with
// call translation) over the files.
std::vector<fixtures::CabBlock> PackageBlocks(const std::vector<PackageFile>& files, uint16_t type);
// A cabinet of the files in that folder, its file table in `order`.
std::vector<uint8_t> PackageCabinet(const std::vector<PackageFile>& files, uint16_t type,
                                    const std::vector<fixtures::CabBlock>& blocks, const std::vector<size_t>& order);

}  // namespace cabbench
