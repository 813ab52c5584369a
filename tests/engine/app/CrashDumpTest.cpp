/*
 * Tests the crash dump by letting forked children crash and then looking at their wait status and
 * the files they left. The children report only through exit codes, signals and the dump folder.
 * The link test calls the dump writer directly in the test process.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Q7MiniDump.h"
#include "platform/crash_handler.h"
#include "tests/support/TestSupport.h"

namespace {

// Runs body in a forked child; returns the child's wait status.
template <typename Body>
int InChild(Body body) {
    // The crash handlers and dump folder set by the body stay in the child, so the test process is
    // unaffected.
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        // Ends the child without running destructors or exit handlers; otherwise it would go on
        // with the parent's test on its own copies, the temporary folder's owner among them.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

std::vector<std::string> Dumps(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".dmp") found.push_back(entry.path().filename().string());
    return found;
}

std::string Read(const std::string& path) {
    auto bytes = testsupport::ReadFile(path);
    return std::string(bytes.begin(), bytes.end());
}

TEST(CrashDumpTest, FaultingChildWritesOneDumpAndStillDiesOfTheSignal) {
    testsupport::ScopedTempDir dir;
    const int status = InChild([&] {
        platform::SetCrashDumpFolder(dir.Path().c_str());
        CQ7MiniDump dump;
        Q7_InstallCrashFilter();
        // Volatile keeps the compiler from reasoning about the address. 16 is the 0x10 expected in
        // the dump.
        volatile uintptr_t unmapped = 16;
        *reinterpret_cast<volatile int*>(unmapped) = 1;
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const auto dumps = Dumps(dir.Path());
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0], std::string(platform::ProgramName()) + ".dmp");
    const std::string text = Read(dir.Path() + "/" + dumps[0]);
    EXPECT_EQ(text.rfind("signal 11\naddress 0x10\n", 0), 0u) << text;
    EXPECT_NE(text.find("backtrace:\n"), std::string::npos);
}

TEST(CrashDumpTest, FilterActsOncePerProcess) {
    testsupport::ScopedTempDir dir;
    const int status = InChild([&] {
        platform::SetCrashDumpFolder(dir.Path().c_str());
        CQ7MiniDump dump;
        const platform::CrashInfo info = {SIGBUS, nullptr};
        // Distinct exit codes tell which call gave the wrong answer; the assertion below prints
        // them.
        if (Q7_CrashFilter(&info) != 1) _exit(2);
        if (Q7_CrashFilter(&info) != 0) _exit(3);
        abort();  // the handler runs again but writes nothing more
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    EXPECT_EQ(Dumps(dir.Path()).size(), 1u);
}

TEST(CrashDumpTest, DumpIsNeverWrittenThroughALink) {
    testsupport::ScopedTempDir dir;
    testsupport::WriteFile("target", "keep");
    std::filesystem::create_symlink(dir.Path() + "/target", dir.Path() + "/prog.dmp");
    platform::SetCrashDumpFolder(dir.Path().c_str());
    const platform::CrashInfo info = {SIGSEGV, reinterpret_cast<const void*>(0x1234)};
    ASSERT_TRUE(platform::WriteCrashDump("prog", info));
    EXPECT_EQ(Read("target"), "keep");
    // The link occupies prog.dmp, so the dump goes to a name with the process id and the link's
    // target keeps its text.
    const std::string own = "prog-" + std::to_string(getpid()) + ".dmp";
    EXPECT_EQ(Read(own).rfind("signal 11\naddress 0x1234\n", 0), 0u);

    // A missing folder makes the write fail; it is not created.
    platform::SetCrashDumpFolder((dir.Path() + "/missing").c_str());
    EXPECT_FALSE(platform::WriteCrashDump("prog", info));
}

}  // namespace
