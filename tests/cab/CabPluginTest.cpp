// The plug-in as a scripting host sees it: exports, registration, method
// results, extraction of the samples, progress, targets and their safety.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <new>

#include "tests/cab/Md5.h"
#include "tests/cab/SampleList.h"
#include "tests/support/TestSupport.h"
#include "tools/cabhost/CabHost.h"
#include "tools/fixtures/CabWriter.h"

namespace fs = std::filesystem;
using cabhost::ExtractArgs;
using cabhost::ScriptValue;

namespace {

constexpr int32_t kAll = kXtraMethodExtractAllFiles;
constexpr int32_t kSome = kXtraMethodExtractFile;

class CabPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Load(KESTRUNE_PLUGIN_PATH)) << host.Error();
        ASSERT_TRUE(host.Register());
        host.AddRecordingMember("cb", "onProgress");
        script = host.CreateScript();
        ASSERT_TRUE(script);
    }

    int32_t Extract(const std::string& cabinet, const std::string& target, const std::vector<std::string>& names = {},
                    int32_t method = -1) {
        if (method < 0) method = names.empty() ? kAll : kSome;
        return script->Call(method, ExtractArgs("cb", "onProgress", cabinet, target, names));
    }

    std::string SaveCab(const std::string& name, const std::vector<uint8_t>& bytes) {
        EXPECT_TRUE(testsupport::WriteFile(name, bytes));
        return name;
    }

    // Every regular file under `folder`, by path relative to it.
    static std::map<std::string, std::vector<uint8_t>> Files(const std::string& folder) {
        std::map<std::string, std::vector<uint8_t>> files;
        if (!fs::exists(folder)) return files;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = testsupport::ReadFile(e.path().string());
        return files;
    }

    testsupport::ScopedTempDir temp;
    cabhost::Host host;
    std::unique_ptr<cabhost::ScriptInstance> script;
};

std::vector<uint8_t> Bytes(size_t size, uint8_t seed) {
    std::vector<uint8_t> v(size);
    for (size_t i = 0; i < size; i++) v[i] = uint8_t(seed + i * 7 + (i >> 8));
    return v;
}

TEST_F(CabPlugin, ExportsAndClassTable) {
    EXPECT_EQ(kXtraNoClass, host.GetClassObject()(nullptr, nullptr, nullptr));
    EXPECT_EQ(kXtraCannotUnload, host.CanUnloadNow());
    script.reset();
    EXPECT_EQ(kXtraOk, host.CanUnloadNow());

    uint32_t size = 0;
    XtraInstanceInitFn init = nullptr;
    XtraInstanceFreeFn freeFn = nullptr;
    XtraGuid unknown{1, 2, 3, {4}};
    EXPECT_EQ(kXtraNoClass, host.GetClassForm()(&unknown, &size, &init, &freeFn));
    EXPECT_EQ(kXtraOk, host.GetClassForm()(&kXtraScriptClassId, &size, &init, &freeFn));
    EXPECT_GT(size, 260u);
    XtraInterface* object = nullptr;
    EXPECT_EQ(kXtraNoInterface, host.GetInterface()(nullptr, &kXtraScriptClassId, &kXtraRegisterInterfaceId, &object));

    const auto& rows = host.ClassRows();
    ASSERT_EQ(4u, rows.size());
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
FailingAllocator* g_failingAllocator = nullptr;
void FreeSomeMemory() { g_failingAllocator->failures--; }

TEST_F(CabPlugin, HostAllocatorFailures) {
    FailingAllocator allocator;
    allocator.failures = 1;
    XtraClassRow* rows = nullptr;
    EXPECT_EQ(kXtraNoMemory, host.GetClassInfo()(&allocator, &rows));
    EXPECT_EQ(nullptr, rows);
    XtraInstanceHeader instance{nullptr, nullptr, &allocator};
    XtraInterface stale{};
    XtraInterface* object = &stale;
    EXPECT_EQ(kXtraNoMemory, host.GetInterface()(&instance, &kXtraScriptClassId, &kXtraScriptInterfaceId, &object));
    EXPECT_EQ(nullptr, object);

    // With a new-handler set, the allocation is asked again after each call.
    g_failingAllocator = &allocator;
    allocator.failures = 2;
    std::new_handler previous = std::set_new_handler(FreeSomeMemory);
    XtraResult result = host.GetClassInfo()(&allocator, &rows);
    std::set_new_handler(previous);
    EXPECT_EQ(kXtraOk, result);
    EXPECT_EQ(0, allocator.failures);
    ASSERT_NE(nullptr, rows);
    EXPECT_TRUE(Xtra_SameGuid(kXtraRegisterClassId, rows[0].classId));
    EXPECT_TRUE(Xtra_SameGuid(XtraGuid{}, rows[4].classId));
    free(rows);
}

TEST_F(CabPlugin, RegistrationText) {
    const std::string& text = host.MsgTable();
    EXPECT_EQ(443u, text.size());
    EXPECT_EQ(7, std::count(text.begin(), text.end(), '\n'));
    EXPECT_EQ(0u, text.find("xtra Cabinets\nnew object me\n-- Template handlers --\n* InitContext -- "));
    EXPECT_NE(std::string::npos, text.find("\n* ExtractFile string castMemberName, string callbackHandler, string "
                                           "strCabFileName, string strPathToExtract, * -- Descomprime varios ficheros\n"));
}

TEST_F(CabPlugin, MethodResults) {
    std::string cab = SamplePath("cabarc-none.cab");
    EXPECT_EQ(0, script->Call(kXtraMethodNew));
    EXPECT_EQ(1, Extract(cab, "o"));
    EXPECT_EQ(0, script->Call(kXtraMethodInitContext));
    EXPECT_EQ(1, script->Call(kXtraMethodInitContext));
    EXPECT_EQ(int32_t(0x80040008), script->Call(5));
    EXPECT_EQ(20, script->Call(kSome, ExtractArgs("cb", "onProgress", cab, "o")));
    EXPECT_EQ(20, script->Call(kAll, {ScriptValue::Str("cb"), ScriptValue::Str("onProgress"), ScriptValue::Str(cab)}));
    EXPECT_EQ(2, Extract("missing.cab", "o"));
    EXPECT_EQ(3, Extract(SamplePath("README.md"), "o"));
    EXPECT_EQ(5, script->Call(kAll, ExtractArgs("nobody", "onProgress", cab, "o")));
    host.SetCastLibPresent(false);
    EXPECT_EQ(4, Extract(cab, "o"));
    host.SetCastLibPresent(true);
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
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    auto samples = ValidSamples();
    ASSERT_GE(samples.size(), 20u) << "sample list not read from " << SamplePath("README.md");
    for (const auto& [cabinet, files] : samples) {
        SCOPED_TRACE(cabinet);
        if (cabinet.rfind("search_", 0) == 0) continue;
        const std::string target = "o"; // short: one stored name is 255 characters
        fs::remove_all(target);
        // Every member of the set of five yields its three files.
        ASSERT_EQ(0, Extract(SamplePath(cabinet), target));
        auto out = Files(target);
        ASSERT_EQ(files.size(), out.size());
        for (const SampleFile& f : files) {
            ASSERT_TRUE(out.count(f.name)) << f.name;
            EXPECT_EQ(f.md5, Md5Hex(out[f.name]));
        }
    }
}

TEST_F(CabPlugin, DamagedSamplesFailInsideTheTarget) {
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    auto damaged = DamagedSamples();
    ASSERT_GT(damaged.size(), 30u);
    for (const std::string& cabinet : damaged) {
        SCOPED_TRACE(cabinet);
        EXPECT_NE(0, Extract(SamplePath(cabinet), "t/o"));
    }
    for (const auto& e : fs::recursive_directory_iterator("."))
        EXPECT_EQ(0u, e.path().string().rfind("./t", 0)) << e.path();
}

TEST_F(CabPlugin, ExtractFileTakesOnlyTheNamedFiles) {
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    ASSERT_EQ(0, Extract(SamplePath("cabarc-mszip.cab"), "o", {"SOMEFILE.TXT", "other.txt"}));
    auto out = Files("o");
    ASSERT_EQ(1u, out.size());
    EXPECT_TRUE(out.count("foldername/somefile.txt"));
    for (const cabhost::HandlerCall& c : host.Calls()) EXPECT_EQ("somefile.txt", c.args[1].text);
}

TEST_F(CabPlugin, SetOfFiveContinuesAcrossCabinets) {
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    ASSERT_EQ(0, Extract(SamplePath("cabd_multi_basic_pt1.cab"), "o", {"test2.txt"}));
    auto out = Files("o");
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ("8e8ca89f5c5c7b80829f05ce451bf477", Md5Hex(out["test2.txt"]));
    ASSERT_EQ(2u, host.Calls().size());
    EXPECT_EQ(0, host.Calls()[0].args[0].number);
    EXPECT_EQ(38, host.Calls()[0].args[2].number);
    EXPECT_EQ(100, host.Calls()[1].args[2].number);
}

// s1 holds a.bin, which continues into s2; b.bin lies in s2; c.bin spans s2
// and s3. The folder begins in s1, so files of s2 and s3 need a run from s1.
std::vector<std::vector<uint8_t>> ThreeCabinetSet(const std::vector<std::string>& names) {
    fixtures::CabWriter w;
    w.AddFolder(1);
    w.AddFile({"a.bin", Bytes(40000, 1)});
    w.AddFile({"sub\\b.bin", Bytes(30000, 2)});
    w.AddFile({"c.bin", Bytes(50000, 3)});
    return w.BuildSet({{1, 300}, {3, 0}}, names);
}

TEST_F(CabPlugin, LaterSetMembersYieldTheFilesTheyContinue) {
    auto set = ThreeCabinetSet({"s1.cab", "s2.cab", "s3.cab"});
    for (size_t i = 0; i < set.size(); i++) SaveCab("s" + std::to_string(i + 1) + ".cab", set[i]);
    const std::map<std::string, std::vector<uint8_t>> contents = {
        {"a.bin", Bytes(40000, 1)}, {"sub/b.bin", Bytes(30000, 2)}, {"c.bin", Bytes(50000, 3)}};
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    struct Case {
        const char* cabinet;
        std::vector<std::string> names;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"s3.cab", {}, {"c.bin"}},
        {"s2.cab", {}, {"a.bin", "c.bin", "sub/b.bin"}},
        {"s2.cab", {"B.BIN"}, {"sub/b.bin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cabinet);
        fs::remove_all("o");
        host.ClearCalls();
        ASSERT_EQ(0, Extract(c.cabinet, "o", c.names));
        auto out = Files("o");
        std::vector<std::string> got;
        for (const auto& f : out) got.push_back(f.first);
        EXPECT_EQ(c.expected, got);
        for (const auto& f : out) EXPECT_EQ(contents.at(f.first), f.second) << f.first;
        size_t announced = 0;
        for (const cabhost::HandlerCall& h : host.Calls()) announced += h.args[0].number == 0;
        EXPECT_EQ(c.expected.size(), announced); // drained files are not reported
    }
}

TEST_F(CabPlugin, BrokenChainsBackToTheFirstCabinetFail) {
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    auto set = ThreeCabinetSet({"s1.cab", "s2.cab", "s3.cab"});
    SaveCab("s3.cab", set[2]);
    EXPECT_EQ(5, Extract("s3.cab", "o")); // s2.cab missing
    auto wrongIndex = set[1];
    wrongIndex[34] = 7;
    SaveCab("s2.cab", wrongIndex);
    EXPECT_EQ(14, Extract("s3.cab", "o"));
    SaveCab("s2.cab", set[0]); // the first cabinet under the second's name
    EXPECT_EQ(14, Extract("s3.cab", "o"));
    EXPECT_TRUE(Files("o").empty());

    // A previous-cabinet name is looked up only in the cabinet's own folder.
    fs::create_directories("in");
    auto escaping = ThreeCabinetSet({"../s1.cab", "in/s2.cab", "s3.cab"});
    SaveCab("s1.cab", escaping[0]);
    SaveCab("in/s2.cab", escaping[1]);
    SaveCab("in/s3.cab", escaping[2]);
    EXPECT_EQ(8, Extract("in/s2.cab", "o"));
    EXPECT_EQ(8, Extract("in/s3.cab", "o"));
    EXPECT_TRUE(Files("o").empty());
}

TEST_F(CabPlugin, ProgressCallsInOrder) {
    fixtures::CabWriter w;
    w.AddFolder(0);
    w.AddFile({"pad.bin", Bytes(0x8000 - 25, 1)});
    w.AddFile({"fifty.txt", Bytes(50, 2)});
    w.AddFile({"sub\\dir\\thousand.txt", Bytes(1000, 3)});
    w.AddFile({"empty.txt", {}});
    std::string cab = SaveCab("p.cab", w.Build());
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    host.AddMember("cb", "onProgress", [this](const std::vector<ScriptValue>&) { return true; });
    host.AddRecordingMember("cb", "onProgress");
    ASSERT_EQ(0, Extract(cab, "o/"));
    std::vector<std::tuple<int32_t, std::string, int32_t>> calls;
    for (const cabhost::HandlerCall& c : host.Calls())
        if (c.args[1].text != "pad.bin") calls.emplace_back(c.args[0].number, c.args[1].text, c.args[2].number);
    using T = std::tuple<int32_t, std::string, int32_t>;
    std::vector<T> expected = {T{0, "fifty.txt", 50},      T{1, "fifty.txt", 50},    T{1, "fifty.txt", 100},
                               T{0, "thousand.txt", 1000}, T{1, "thousand.txt", 100}, T{0, "empty.txt", 0}};
    EXPECT_EQ(expected, calls);
    auto out = Files("o");
    EXPECT_EQ(Bytes(1000, 3), out["sub/dir/thousand.txt"]);
    EXPECT_TRUE(out.count("empty.txt"));
}

TEST_F(CabPlugin, DatesAndReadOnlyRestored) {
    setenv("TZ", "UTC", 1);
    tzset();
    fixtures::CabWriter w;
    w.AddFolder(1);
    w.AddFile({"ro.txt", Bytes(10, 1), 0x5A21, 0x6000, 0x21});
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
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    ASSERT_EQ(0, Extract(SamplePath("cabarc-lzx-21.cab"), "o"));
    script.reset();
    EXPECT_EQ(kXtraOk, host.CanUnloadNow());
}

TEST_F(CabPlugin, UnhandledCopyCancels) {
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    EXPECT_EQ(6, script->Call(kAll, ExtractArgs("cb", "noSuchHandler", SamplePath("cabarc-none.cab"), "o")));
    EXPECT_TRUE(Files("o").empty());
}

TEST_F(CabPlugin, BadTargetsAndBrokenSetsEndTheRun) {
    fixtures::CabWriter w;
    w.AddFolder(0);
    w.AddFile({"a.bin", Bytes(40000, 1)});
    w.AddFile({"b.bin", Bytes(40000, 2)});
    auto set = w.BuildSet({{1, 100}}, {"s1.cab", "s2.cab"});
    std::string first = SaveCab("s1.cab", set[0]);
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    EXPECT_EQ(5, Extract(first, "o"));           // s2.cab missing: asked once more, then given up
    EXPECT_FALSE(fs::exists("o/a.bin"));         // the partial file is removed
    EXPECT_EQ(15, Extract(SamplePath("cabarc-none.cab"), std::string(300, 'x')));
    SaveCab("s2.cab", set[1]);
    EXPECT_EQ(0, Extract(fs::absolute(first).string(), "o"));
    EXPECT_EQ(Bytes(40000, 2), Files("o")["b.bin"]);
}

TEST_F(CabPlugin, TargetFilesAreReplacedWhole) {
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    fs::create_directories("o/foldername");
    testsupport::WriteFile("o/README.md", std::vector<uint8_t>(5000, 'x'));
    ASSERT_EQ(0, Extract(SamplePath("cabarc-lzx-21.cab"), "o/"));
    EXPECT_EQ("2e0a298aa2da71fa28732e8b7da4be64", Md5Hex(Files("o")["README.md"]));
}

TEST_F(CabPlugin, FailedWriteRemovesThePartialFile) {
    fixtures::CabWriter w;
    w.AddFolder(1);
    w.AddFile({"big.bin", Bytes(200000, 1)});
    std::string cab = SaveCab("w.cab", w.Build());
    ASSERT_EQ(0, script->Call(kXtraMethodInitContext));
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    auto previous = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = {100000, old.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    int32_t result = Extract(cab, "o");
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);
    EXPECT_EQ(12, result);
    EXPECT_FALSE(fs::exists("o/big.bin"));
}

}  // namespace
