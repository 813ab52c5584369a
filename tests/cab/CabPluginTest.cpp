// The plug-in as a scripting host sees it: exports, registration, method
// results, extraction of the samples, progress, targets and their safety.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>

#include "tests/cab/Md5.h"
#include "tests/cab/SampleList.h"
#include "tests/support/TestSupport.h"
#include "tools/cabhost/CabHost.h"
#include "tools/fixtures/CabWriter.h"
#include "tools/fixtures/LzxWriter.h"

namespace fs = std::filesystem;
using cabhost::ExtractArgs;
using cabhost::ScriptValue;

namespace {

// Shorthand for the two extracting methods. kAll takes every file of the cabinet. kSome takes only
// the files named in the call and answers 20 when no name follows the target.
constexpr int32_t kAll = kXtraMethodExtractAllFiles;
constexpr int32_t kSome = kXtraMethodExtractFile;

// Each test gets its own loaded plug-in, a host with a recording callback and one script instance.
// InitContext is left to the tests: until it has been called, an extraction answers 1 and writes
// nothing.
class CabPlugin : public ::testing::Test {
protected:
    // The plug-in must be loaded before it can register and registered before an instance can be
    // made. ASSERT stops the setup at the first step that fails, so no test body runs with a null
    // script.
    void SetUp() override {
        ASSERT_TRUE(host.Load(KESTRUNE_PLUGIN_PATH)) << host.Error();
        ASSERT_TRUE(host.Register());
        host.AddRecordingMember("cb", "onProgress");
        script = host.CreateScript();
        ASSERT_TRUE(script);
    }

    // Runs one extraction with the recording callback and returns the script result. A negative
    // method means the choice follows from the names: none gives kAll, one or more give kSome. A
    // call with a malformed argument list has to go through script->Call directly.
    int32_t Extract(const std::string& cabinet, const std::string& target, const std::vector<std::string>& names = {},
                    int32_t method = -1) {
        if (method < 0) method = names.empty() ? kAll : kSome;
        return script->Call(method, ExtractArgs("cb", "onProgress", cabinet, target, names));
    }

    // Returns the name unchanged, so that saving can stand inside the Extract call. A failed write
    // is only recorded as an error, and the extraction still runs.
    std::string SaveCab(const std::string& name, const std::vector<uint8_t>& bytes) {
        EXPECT_TRUE(testsupport::WriteFile(name, bytes));
        return name;
    }

    // Every regular file under `folder`, by path relative to it.
    static std::map<std::string, std::vector<uint8_t>> Files(const std::string& folder) {
        std::map<std::string, std::vector<uint8_t>> files;
        // A target that was never created counts as holding no files, because the directory
        // iterator would throw on a missing folder. Tests of failed runs depend on this when they
        // expect an empty map.
        if (!fs::exists(folder)) return files;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = testsupport::ReadFile(e.path().string());
        return files;
    }

    // Members are destroyed in reverse order: the script instance goes first, then the host, then
    // the temporary folder. Keep this order, so that the instance is released while its host still
    // exists.
    testsupport::ScopedTempDir temp;
    cabhost::Host host;
    std::unique_ptr<cabhost::ScriptInstance> script;
};

// Test data that can be recomputed from size and seed. The i >> 8 term makes neighbouring 256-byte
// runs differ, so misplaced data shows up: with seed 1, byte 0 is 1 and byte 256 is 2. The pattern
// repeats after 65536 bytes.
std::vector<uint8_t> Bytes(size_t size, uint8_t seed) {
    std::vector<uint8_t> v(size);
    for (size_t i = 0; i < size; i++) v[i] = uint8_t(seed + i * 7 + (i >> 8));
    return v;
}

// Two files, one in a folder, stored or in an LZX folder of a 2 MiB window.
std::vector<uint8_t> SmallCab(bool lzx = false) {
    auto readme = Bytes(182, 1), some = Bytes(126, 2);
    fixtures::CabWriter w;
    if (lzx) {
        std::vector<uint8_t> all = readme;
        all.insert(all.end(), some.begin(), some.end());
        // A raw folder takes blocks that are already encoded, so both files are joined first and
        // the entries only state where each one lies: README.md at 0 to 181 and somefile.txt at
        // 182 to 307. The window of 21 bits passed to the encoder must agree with the 0x15 in the
        // folder type.
        w.AddRawFolder(0x1503, fixtures::LzxBlocks(all, 21, fixtures::LzxKind::kVerbatim));
        w.AddEntry({"README.md", {}}, 0, 182);
        w.AddEntry({"foldername\\somefile.txt", {}}, 182, 126);
    } else {
        w.AddFolder(0);
        w.AddFile({"README.md", readme});
        w.AddFile({"foldername\\somefile.txt", some});
    }
    return w.Build();
}

TEST_F(CabPlugin, ExportsAndClassTable) {
    EXPECT_EQ(kXtraNoClass, host.GetClassObject()(nullptr, nullptr, nullptr));
    // A living script instance keeps the library in use. Once it is reset, the same question is
    // answered with kXtraOk.
    EXPECT_EQ(kXtraCannotUnload, host.CanUnloadNow());
    script.reset();
    EXPECT_EQ(kXtraOk, host.CanUnloadNow());

    uint32_t size = 0;
    XtraInstanceInitFn init = nullptr;
    XtraInstanceFreeFn freeFn = nullptr;
    // An identifier that belongs to no class of the plug-in, to show that the lookup compares
    // identifiers and does not simply hand out its one form.
    XtraGuid unknown{1, 2, 3, {4}};
    EXPECT_EQ(kXtraNoClass, host.GetClassForm()(&unknown, &size, &init, &freeFn));
    EXPECT_EQ(kXtraOk, host.GetClassForm()(&kXtraScriptClassId, &size, &init, &freeFn));
    EXPECT_GT(size, 260u);
    XtraInterface* object = nullptr;
    EXPECT_EQ(kXtraNoInterface, host.GetInterface()(nullptr, &kXtraScriptClassId, &kXtraRegisterInterfaceId, &object));

    const auto& rows = host.ClassRows();
    ASSERT_EQ(4u, rows.size());
    // Each class has two rows, first the class row interface and then its own interface. That is
    // why the version check below expects 1 on even rows and kXtraVersion on odd ones.
    const XtraGuid* expected[4][2] = {{&kXtraRegisterClassId, &kXtraClassRowInterfaceId},
                                      {&kXtraRegisterClassId, &kXtraRegisterInterfaceId},
                                      {&kXtraScriptClassId, &kXtraClassRowInterfaceId},
                                      {&kXtraScriptClassId, &kXtraScriptInterfaceId}};
    for (size_t i = 0; i < 4; i++) {
        EXPECT_TRUE(Xtra_SameGuid(*expected[i][0], rows[i].classId)) << i;
        EXPECT_TRUE(Xtra_SameGuid(*expected[i][1], rows[i].interfaceId)) << i;
        EXPECT_EQ(kXtraVersion, rows[i].classVersion);
        EXPECT_EQ(i % 2 ? kXtraVersion : 1u, rows[i].interfaceVersion);
    }
}

// A host allocator that answers null while `failures` is above 0; the
// new-handler below lowers it, as a handler that frees memory would.
struct FailingAllocator : IXtraAllocator {
    int failures = 0;
    void* Alloc(uint32_t size) override { return failures > 0 ? nullptr : malloc(size); }
    void Free(void* memory) override { free(memory); }
};
// A new-handler is a plain function without arguments, so it reaches the allocator through this
// pointer. It must be set before the handler is installed.
FailingAllocator* g_failingAllocator = nullptr;
void FreeSomeMemory() { g_failingAllocator->failures--; }

TEST_F(CabPlugin, HostAllocatorFailures) {
    FailingAllocator allocator;
    allocator.failures = 1;
    XtraClassRow* rows = nullptr;
    EXPECT_EQ(kXtraNoMemory, host.GetClassInfo()(&allocator, &rows));
    EXPECT_EQ(nullptr, rows);
    XtraInstanceHeader instance{nullptr, nullptr, &allocator};
    // The pointer starts out non-null, so the null check after the failed call proves that the
    // plug-in cleared it.
    XtraInterface stale{};
    XtraInterface* object = &stale;
    EXPECT_EQ(kXtraNoMemory, host.GetInterface()(&instance, &kXtraScriptClassId, &kXtraScriptInterfaceId, &object));
    EXPECT_EQ(nullptr, object);

    // With a new-handler set, the allocation is asked again after each call.
    g_failingAllocator = &allocator;
    // Two failures need two handler calls: the first request fails and the count drops to 1, the
    // second fails and it drops to 0, the third succeeds. A final count of 0 shows one handler
    // call for each failed request.
    allocator.failures = 2;
    std::new_handler previous = std::set_new_handler(FreeSomeMemory);
    XtraResult result = host.GetClassInfo()(&allocator, &rows);
    // The old handler is put back before any expectation runs, because the handler is global to
    // the process and would otherwise serve the allocations of the test framework too.
    std::set_new_handler(previous);
    EXPECT_EQ(kXtraOk, result);
    EXPECT_EQ(0, allocator.failures);
    ASSERT_NE(nullptr, rows);
    EXPECT_TRUE(Xtra_SameGuid(kXtraRegisterClassId, rows[0].classId));
    // The four class rows are followed by one with an all-zero identifier, which marks the end of
    // the table.
    EXPECT_TRUE(Xtra_SameGuid(XtraGuid{}, rows[4].classId));
    // The table came from the host's allocator and belongs to the caller. Alloc above uses malloc,
    // so free is its counterpart.
    free(rows);
}

TEST_F(CabPlugin, RegistrationText) {
    const std::string& text = host.MsgTable();
    // The exact length pins the whole text, while the searches below check only its start and one
    // method line. Changing any wording of the table means changing this number too.
    EXPECT_EQ(443u, text.size());
    EXPECT_EQ(7, std::count(text.begin(), text.end(), '\n'));
    EXPECT_EQ(0u, text.find("xtra Cabinets\nnew object me\n-- Template handlers --\n* InitContext -- "));
    EXPECT_NE(std::string::npos, text.find("\n* ExtractFile string castMemberName, string callbackHandler, string "
                                           "strCabFileName, string strPathToExtract, * -- Descomprime varios ficheros\n"));
}

// The order of the calls is part of the test. One context is opened and then kept through all the
// failing calls, so the successful run near the end also shows that no earlier failure spoiled it.
TEST_F(CabPlugin, MethodResults) {
    std::string cab = SaveCab("c.cab", SmallCab());
    testsupport::WriteFile("text.txt", std::string("not a cabinet, only text that is long enough"));
    EXPECT_EQ(0, script->Call(kXtraMethodNew));
    EXPECT_EQ(1, Extract(cab, "o"));
    EXPECT_EQ(0, script->Call(kXtraMethodInitContext));
    EXPECT_EQ(1, script->Call(kXtraMethodInitContext));
    EXPECT_EQ(int32_t(0x80040008), script->Call(5));
    // Both calls are one argument short: ExtractFile lacks a file name and the other call lacks
    // the target folder. Each answers 20.
    EXPECT_EQ(20, script->Call(kSome, ExtractArgs("cb", "onProgress", cab, "o")));
    EXPECT_EQ(20, script->Call(kAll, {ScriptValue::Str("cb"), ScriptValue::Str("onProgress"), ScriptValue::Str(cab)}));
    EXPECT_EQ(2, Extract("missing.cab", "o"));
    EXPECT_EQ(3, Extract("text.txt", "o"));
    // An unknown cast member gives 5, whereas a missing cast library gives 4 below.
    EXPECT_EQ(5, script->Call(kAll, ExtractArgs("nobody", "onProgress", cab, "o")));
    host.SetCastLibPresent(false);
    EXPECT_EQ(4, Extract(cab, "o"));
    host.SetCastLibPresent(true);
    // Errors from the host's own interfaces come back to the script unchanged. Each failure is
    // switched off again before the next, so that every result has a single cause.
    host.SetMovieFailure(int32_t(0x80040123));
    EXPECT_EQ(int32_t(0x80040123), Extract(cab, "o"));
    host.SetMovieFailure(kXtraOk);
    host.SetPlayerFailure(int32_t(0x80040124));
    EXPECT_EQ(int32_t(0x80040124), Extract(cab, "o"));
    host.SetPlayerFailure(kXtraOk);
    EXPECT_TRUE(Files("o").empty());
    EXPECT_EQ(0, Extract(cab, "o"));
    EXPECT_EQ(0, script->Call(kXtraMethodEndContext));
    EXPECT_EQ(1, script->Call(kXtraMethodEndContext));
    EXPECT_EQ(0, host.OutstandingInterfaces() - 1); // the instance keeps its value interface
}

TEST_F(CabPlugin, ValidSamplesExtractExactly) {
    VELMORA_NEED_SAMPLES("cab");
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    auto samples = ValidSamples();
    // Without a lower bound, a list that could not be read would leave the loop empty and the test
    // would pass without checking anything.
    ASSERT_GE(samples.size(), 20u) << "sample list not read from " << SamplePath("README.md");
    for (const auto& [cabinet, files] : samples) {
        SCOPED_TRACE(cabinet);
        if (cabinet.rfind("search_", 0) == 0) continue;
        const std::string target = "o"; // short: one stored name is 255 characters
        // The target is cleared for every cabinet, since files left from the one before would
        // upset the count below.
        fs::remove_all(target);
        ASSERT_EQ(0, Extract(SamplePath(cabinet), target));
        auto out = Files(target);
        // An equal count together with every listed name being present means that the two sets of
        // files are the same, so an extra file fails the test as well.
        ASSERT_EQ(files.size(), out.size());
        for (const SampleFile& f : files) {
            ASSERT_TRUE(out.count(f.name)) << f.name;
            EXPECT_EQ(f.md5, Md5Hex(out[f.name]));
        }
    }
}

// Later members of the sample set: their entries all continue from an
// earlier cabinet, so a run on them succeeds and writes nothing.
TEST_F(CabPlugin, LaterSetMembersWriteNothing) {
    VELMORA_NEED_SAMPLES("cab");
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    auto later = LaterSetMembers();
    ASSERT_EQ(4u, later.size());
    for (const std::string& cabinet : later) {
        SCOPED_TRACE(cabinet);
        EXPECT_EQ(0, Extract(SamplePath(cabinet), "o"));
    }
    EXPECT_TRUE(Files("o").empty());
    EXPECT_TRUE(host.Calls().empty());
}

TEST_F(CabPlugin, DamagedSamplesFailInsideTheTarget) {
    VELMORA_NEED_SAMPLES("cab");
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    auto damaged = DamagedSamples();
    ASSERT_GT(damaged.size(), 30u);
    for (const std::string& cabinet : damaged) {
        SCOPED_TRACE(cabinet);
        // A damaged cabinet may have finished some files before it fails, so the test does not
        // expect an empty target. It checks only that the run reports an error and where its files
        // went.
        EXPECT_NE(0, Extract(SamplePath(cabinet), "t/o"));
    }
    // Searching backwards from position 0 is a test for a prefix: it gives 0 for a path that
    // begins with ./t and npos for any other.
    for (const auto& e : fs::recursive_directory_iterator("."))
        EXPECT_EQ(0u, e.path().string().rfind("./t", 0)) << e.path();
}

TEST_F(CabPlugin, ExtractFileTakesOnlyTheNamedFiles) {
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    // Names are compared without regard to letter case and without the stored folder, so
    // SOMEFILE.TXT finds foldername\somefile.txt. A requested name that the cabinet lacks does not
    // make the run fail.
    ASSERT_EQ(0, Extract(SaveCab("c.cab", SmallCab()), "o", {"SOMEFILE.TXT", "other.txt"}));
    auto out = Files("o");
    ASSERT_EQ(1u, out.size());
    EXPECT_TRUE(out.count("foldername/somefile.txt"));
    for (const cabhost::HandlerCall& c : host.Calls()) EXPECT_EQ("somefile.txt", c.args[1].text);
}

TEST_F(CabPlugin, SetOfFiveContinuesAcrossCabinets) {
    VELMORA_NEED_SAMPLES("cab");
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    ASSERT_EQ(0, Extract(SamplePath("cabd_multi_basic_pt1.cab"), "o", {"test2.txt"}));
    auto out = Files("o");
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ("8e8ca89f5c5c7b80829f05ce451bf477", Md5Hex(out["test2.txt"]));
    // A callback's first argument is 0 when a file is announced and 1 for progress. The third is
    // then the size in bytes or the percentage, here 38 bytes followed by 100.
    ASSERT_EQ(2u, host.Calls().size());
    EXPECT_EQ(0, host.Calls()[0].args[0].number);
    EXPECT_EQ(38, host.Calls()[0].args[2].number);
    EXPECT_EQ(100, host.Calls()[1].args[2].number);
}

// s1 holds a.bin (two whole blocks), which continues into s2; b.bin begins
// in the continued folder in s2, d.bin lies in a folder of its own there.
std::vector<std::vector<uint8_t>> TwoCabinetSet(const std::vector<std::string>& names) {
    fixtures::CabWriter w;
    w.AddFolder(1);
    w.AddFile({"a.bin", Bytes(0x10000, 1)});
    w.AddFile({"sub\\b.bin", Bytes(30000, 2)});
    w.AddFolder(1);
    w.AddFile({"sub\\d.bin", Bytes(5000, 3)});
    // The cut lies in block 1, counted from 0, which is the second block of a.bin. That block's
    // data is thus shared between the two cabinets, and a.bin cannot be completed from s1 alone.
    return w.BuildSet({{1, 300}}, names);
}

// Each run covers its own cabinet: the first completes a.bin and ends; the
// second has a.bin and b.bin only as partial files and extracts d.bin.
TEST_F(CabPlugin, SetMembersCoverTheirOwnCabinet) {
    auto set = TwoCabinetSet({"s1.cab", "s2.cab"});
    SaveCab("s1.cab", set[0]);
    SaveCab("s2.cab", set[1]);
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    struct Case {
        const char* cabinet;
        std::vector<std::string> names;
        std::map<std::string, std::vector<uint8_t>> expected;
    };
    // The third case asks for the two partial files by name as well. They are passed over without
    // an error, and only d.bin is written.
    const Case cases[] = {
        {"s1.cab", {}, {{"a.bin", Bytes(0x10000, 1)}}},
        {"s2.cab", {}, {{"sub/d.bin", Bytes(5000, 3)}}},
        {"s2.cab", {"A.BIN", "b.bin", "D.BIN"}, {{"sub/d.bin", Bytes(5000, 3)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cabinet);
        fs::remove_all("o");
        host.ClearCalls();
        ASSERT_EQ(0, Extract(c.cabinet, "o", c.names));
        EXPECT_EQ(c.expected, Files("o"));
        size_t announced = 0;
        // Counts the announcements. Exactly one per run shows that partial files are not even
        // announced to the script.
        for (const cabhost::HandlerCall& h : host.Calls()) announced += h.args[0].number == 0;
        EXPECT_EQ(1u, announced);
    }
}

// The header may name the next cabinet in another letter case than the file.
TEST_F(CabPlugin, NextCabinetNameIgnoresCase) {
    auto set = TwoCabinetSet({"split-1.cab", "Split-2.CAB"});
    fs::create_directories("in");
    SaveCab("in/split-1.cab", set[0]);
    SaveCab("in/split-2.cab", set[1]);
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    ASSERT_EQ(0, Extract("in/split-1.cab", "o"));
    EXPECT_EQ(Bytes(0x10000, 1), Files("o")["a.bin"]);
    // The next cabinet is looked for beside the first one. With the copy in the folder in removed,
    // the one in the working directory does not help and the run ends with 5.
    fs::remove("in/split-2.cab");
    SaveCab("split-2.cab", set[1]); // only in the folder of the working directory
    EXPECT_EQ(5, Extract("in/split-1.cab", "o"));
}

TEST_F(CabPlugin, ProgressCallsInOrder) {
    fixtures::CabWriter w;
    w.AddFolder(0);
    // The padding ends 25 bytes before the 0x8000-byte block does. fifty.txt therefore has 25
    // bytes in each of two blocks and reports 50 and then 100 percent, while thousand.txt lies
    // within the second block and reports 100 once.
    w.AddFile({"pad.bin", Bytes(0x8000 - 25, 1)});
    w.AddFile({"fifty.txt", Bytes(50, 2)});
    w.AddFile({"sub\\dir\\thousand.txt", Bytes(1000, 3)});
    w.AddFile({"empty.txt", {}});
    std::string cab = SaveCab("p.cab", w.Build());
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    host.AddMember("cb", "onProgress", [](const std::vector<ScriptValue>&) { return true; });
    host.AddRecordingMember("cb", "onProgress");
    ASSERT_EQ(0, Extract(cab, "o/"));
    std::vector<std::tuple<int32_t, std::string, int32_t>> calls;
    for (const cabhost::HandlerCall& c : host.Calls())
        if (c.args[1].text != "pad.bin") calls.emplace_back(c.args[0].number, c.args[1].text, c.args[2].number);
    using T = std::tuple<int32_t, std::string, int32_t>;
    // An empty file is announced with size 0 and gets no progress call, since no data is written
    // for it.
    std::vector<T> expected = {T{0, "fifty.txt", 50},      T{1, "fifty.txt", 50},    T{1, "fifty.txt", 100},
                               T{0, "thousand.txt", 1000}, T{1, "thousand.txt", 100}, T{0, "empty.txt", 0}};
    EXPECT_EQ(expected, calls);
    auto out = Files("o");
    EXPECT_EQ(Bytes(1000, 3), out["sub/dir/thousand.txt"]);
    EXPECT_TRUE(out.count("empty.txt"));
}

TEST_F(CabPlugin, DatesAndReadOnlyRestored) {
    // Cabinet times carry no time zone and are taken as local time, so the zone is fixed to make
    // the expected seconds the same on every machine.
    setenv("TZ", "UTC", 1);
    tzset();
    fixtures::CabWriter w;
    w.AddFolder(1);
    w.AddFile({"ro.txt", Bytes(10, 1), 0x5A21, 0x6000, 0x21});
    // The time 0x8C3E splits into 17 hours, 33 minutes and 30 units of two seconds. That makes 60
    // seconds, which must carry into the next minute. The date 0x3A4F is 29 years after 1980,
    // month 2, day 15.
    w.AddFile({"rw.txt", Bytes(10, 2), 0x3A4F, 0x8C3E, 0x20});
    std::string cab = SaveCab("d.cab", w.Build());
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    ASSERT_EQ(0, Extract(cab, "o"));
    struct stat ro, rw;
    ASSERT_EQ(0, stat("o/ro.txt", &ro));
    ASSERT_EQ(0, stat("o/rw.txt", &rw));
    EXPECT_EQ(1735732800, ro.st_mtime); // 2025-01-01 12:00:00
    EXPECT_EQ(1234719240, rw.st_mtime); // 2009-02-15 17:33:60 is 17:34:00
    EXPECT_EQ(0u, ro.st_mode & 0222);
    EXPECT_NE(0u, rw.st_mode & 0200);
}

TEST_F(CabPlugin, EscapingNamesAreRefused) {
    // Besides climbing and absolute paths, the list has an empty path part, a single dot and a
    // name that ends in a separator. Both kinds of slash count as separators, and one such name
    // ends the run with 15.
    const char* names[] = {"..\\evil.txt", "\\abs.txt", "/abs.txt", "C:\\drive.txt", "a\\..\\..\\up.txt",
                           "a/../../up.txt", "a\\\\b.txt", ".\\dot.txt", "dir\\"};
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    fs::create_directories("t/o");
    for (const char* name : names) {
        SCOPED_TRACE(name);
        fixtures::CabWriter w;
        w.AddFolder(0);
        w.AddFile({name, Bytes(5, 1)});
        EXPECT_EQ(15, Extract(SaveCab("e.cab", w.Build()), "t/o"));
    }
    // A symbolic link at the target is not followed.
    testsupport::WriteFile("outside.txt", std::string("keep"));
    // Link targets are made absolute because a relative one would be resolved from t/o. Writing
    // through link.txt would change outside.txt, and writing through dirlink would create x.txt in
    // the working directory, which the checks below look for.
    fs::create_symlink(fs::absolute("outside.txt"), "t/o/link.txt");
    fs::create_symlink(fs::absolute("."), "t/o/dirlink");
    for (const char* name : {"link.txt", "dirlink\\x.txt"}) {
        fixtures::CabWriter w;
        w.AddFolder(0);
        w.AddFile({name, Bytes(5, 1)});
        EXPECT_EQ(15, Extract(SaveCab("e.cab", w.Build()), "t/o"));
    }
    EXPECT_EQ(std::vector<uint8_t>({'k', 'e', 'e', 'p'}), testsupport::ReadFile("outside.txt"));
    for (const auto& e : fs::directory_iterator("."))
        EXPECT_TRUE(e.path().filename() == "t" || e.path().filename() == "e.cab" || e.path().filename() == "outside.txt")
            << e.path();
    EXPECT_FALSE(fs::exists("x.txt"));
}

// Under the leak checker: an instance freed with its context open frees it.
TEST_F(CabPlugin, FreeingAnInstanceFreesItsContext) {
    // EndContext is deliberately not called here, so releasing the instance is the only thing left
    // that can free the context.
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    ASSERT_EQ(0, Extract(SaveCab("c.cab", SmallCab(true)), "o"));
    script.reset();
    EXPECT_EQ(kXtraOk, host.CanUnloadNow());
}

TEST_F(CabPlugin, UnhandledCopyCancels) {
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    // The member exists but has no such handler, so the run gets past the member check and is
    // cancelled with 6 when the first file's callback goes unanswered.
    EXPECT_EQ(6, script->Call(kAll, ExtractArgs("cb", "noSuchHandler", SaveCab("c.cab", SmallCab()), "o")));
    EXPECT_TRUE(Files("o").empty());
}

TEST_F(CabPlugin, BadTargetsAndBrokenSetsEndTheRun) {
    fixtures::CabWriter w;
    w.AddFolder(0);
    w.AddFile({"a.bin", Bytes(40000, 1)});
    w.AddFile({"b.bin", Bytes(40000, 2)});
    // Block 1 covers bytes 32768 to 65535 of the folder and so holds the end of a.bin and the
    // start of b.bin. With the cut inside it, neither file can be finished without s2.cab.
    auto set = w.BuildSet({{1, 100}}, {"s1.cab", "s2.cab"});
    std::string first = SaveCab("s1.cab", set[0]);
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    EXPECT_EQ(5, Extract(first, "o"));           // s2.cab missing: asked once more, then given up
    EXPECT_FALSE(fs::exists("o/a.bin"));         // the partial file is removed
    // A single path part of 300 characters is longer than the 255 that common file systems accept,
    // so the target folder cannot be created.
    EXPECT_EQ(15, Extract(SaveCab("c.cab", SmallCab()), std::string(300, 'x')));
    SaveCab("s2.cab", set[1]);
    EXPECT_EQ(0, Extract(fs::absolute(first).string(), "o"));
    EXPECT_EQ(Bytes(40000, 2), Files("o")["b.bin"]);
}

TEST_F(CabPlugin, TargetFilesAreReplacedWhole) {
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    fs::create_directories("o/foldername");
    // The old file is longer than the 182 bytes that replace it. If it were overwritten without
    // being cut, its tail would remain and the comparison would fail.
    testsupport::WriteFile("o/README.md", std::vector<uint8_t>(5000, 'x'));
    ASSERT_EQ(0, Extract(SaveCab("c.cab", SmallCab(true)), "o/"));
    EXPECT_EQ(Bytes(182, 1), Files("o")["README.md"]);
}

TEST_F(CabPlugin, FailedWriteRemovesThePartialFile) {
    fixtures::CabWriter w;
    w.AddFolder(1);
    w.AddFile({"big.bin", Bytes(200000, 1)});
    std::string cab = SaveCab("w.cab", w.Build());
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write returns an error that the plug-in can report.
    auto previous = signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays, because a process without privileges
    // could not raise it again afterwards. The cabinet was saved before this point, so the limit
    // meets only the extraction, whose file needs 200000 bytes.
    struct rlimit small = {100000, old.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    int32_t result = Extract(cab, "o");
    // The limit and the signal are restored before the expectations, since both apply to the whole
    // test process and to any file it writes.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);
    EXPECT_EQ(12, result);
    EXPECT_FALSE(fs::exists("o/big.bin"));
}

// The command-line host prints the script result and says why a run failed
// in one line on standard error.
TEST_F(CabPlugin, CommandLineHostReportsFailures) {
    auto corrupt = SmallCab();
    // The folder is stored, so this flips one bit in the last file's content and leaves every size
    // and offset intact. Only the checksum can reveal the change.
    corrupt[corrupt.size() - 3] ^= 1; // data under the block's checksum
    SaveCab("bad.cab", corrupt);
    SaveCab("good.cab", SmallCab());
    struct Case {
        const char* cabinet;
        int status;
        std::string stdoutEnd, stderrText;
    };
    // The exit status tells only success from failure: results 2 and 8 both leave with 1. The
    // exact script result has to be read from the printed text.
    const Case cases[] = {
        {"good.cab", 0, "result 0\n", ""},
        {"missing.cab", 1, "result 2\n", "cabhost: missing.cab: the cabinet file cannot be opened (result 2)\n"},
        {"bad.cab", 1, "result 8\n", "cabhost: bad.cab: corrupt cabinet (result 8)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cabinet);
        std::string command = std::string("KESTRUNE_PLUGIN=") + KESTRUNE_PLUGIN_PATH + " " + CABHOST_PATH + " " +
                              c.cabinet + " o >out.txt 2>err.txt";
        int status = std::system(command.c_str());
        // std::system returns a wait status, whose exit code is meaningful only if the command
        // ended normally.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(c.status, WEXITSTATUS(status));
        auto out = testsupport::ReadFile("out.txt"), err = testsupport::ReadFile("err.txt");
        std::string outText(out.begin(), out.end());
        // Only the end of the output is compared, so whatever is printed before the result line is
        // left open. The length check keeps the subtraction below from wrapping around on shorter
        // output.
        ASSERT_GE(outText.size(), c.stdoutEnd.size());
        EXPECT_EQ(c.stdoutEnd, outText.substr(outText.size() - c.stdoutEnd.size()));
        EXPECT_EQ(c.stderrText, std::string(err.begin(), err.end()));
    }
}

}  // namespace
