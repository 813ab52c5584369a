/*
 * Checks the lock that allows one running copy per data folder, then the facts read about the
 * machine and the saving of the floating-point state. The lock is tried from forked children,
 * since the question is what a different process sees while this one holds it or has let go.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cfenv>
#include <cstdlib>
#include <filesystem>

#include "platform/single_instance.h"
#include "platform/system_info.h"
#include "tests/support/TestSupport.h"

namespace {

// What another process learns when it tries the lock at path.
platform::InstanceLock OtherProcessTries(const std::string& path) {
    // The child's answer travels back as its exit code, so the enum's values must fit in the low
    // eight bits. A child that ends in another way gives -1.
    const pid_t pid = fork();
    if (pid == 0) {
        platform::ReleaseSingleInstance();  // a fresh copy holds nothing of its own
        // _exit skips the exit handlers and stream buffers copied from the parent, which would
        // otherwise run or be written twice.
        _exit(static_cast<int>(platform::AcquireInstanceLock(path)));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return static_cast<platform::InstanceLock>(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

TEST(SingleInstanceTest, OneCopyPerDataFolder) {
    testsupport::ScopedTempDir dir;  // the runtime folder and two data folders in it
    // Set before the lock paths are asked for, as they lie in this folder.
    ASSERT_EQ(setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1), 0);
    ASSERT_TRUE(std::filesystem::create_directories(dir.Path() + "/one/sub"));
    ASSERT_TRUE(std::filesystem::create_directories(dir.Path() + "/two"));
    const std::string one = platform::InstanceLockPath("Velmora", (dir.Path() + "/one").c_str());
    const std::string two = platform::InstanceLockPath("Velmora", (dir.Path() + "/two").c_str());
    EXPECT_NE(one, two);
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(one.rfind(dir.Path() + "/Velmora-", 0), 0u) << one;
    EXPECT_EQ(platform::InstanceLockPath("Velmora", (dir.Path() + "/one/sub/..").c_str()), one)
        << "the folder's real path decides";

    // The child's hold ends with the child, so the parent can take the same lock next.
    EXPECT_EQ(OtherProcessTries(one), platform::InstanceLock::kTaken);  // nobody holds it yet
    ASSERT_EQ(platform::AcquireInstanceLock(one), platform::InstanceLock::kTaken);
    EXPECT_EQ(OtherProcessTries(one), platform::InstanceLock::kHeld);
    EXPECT_EQ(OtherProcessTries(two), platform::InstanceLock::kTaken) << "another folder plays on";
    platform::ReleaseSingleInstance();
    EXPECT_EQ(OtherProcessTries(one), platform::InstanceLock::kTaken);

    // A runtime folder that does not exist: the lock cannot be opened.
    ASSERT_EQ(setenv("XDG_RUNTIME_DIR", (dir.Path() + "/missing").c_str(), 1), 0);
    EXPECT_EQ(OtherProcessTries(platform::InstanceLockPath("Velmora", dir.Path().c_str())),
              platform::InstanceLock::kNoLockFile);
    unsetenv("XDG_RUNTIME_DIR");
}

TEST(SystemInfoTest, FactsOfThisMachine) {
    EXPECT_GT(platform::PhysicalMemoryMB(), 0);
#if defined(__x86_64__)
    const platform::CpuFacts cpu = platform::ReadCpuFacts();
    EXPECT_TRUE(cpu.hasCpuid);
    EXPECT_TRUE(cpu.sse);  // every x86-64 processor has it
    EXPECT_GT(cpu.family, 0);
    EXPECT_NE(platform::ReadTimeStampCounter(), 0u);
#endif
}

TEST(SystemInfoTest, FloatEnvironmentRestored) {
    const platform::FloatEnvironment saved = platform::SaveFloatEnvironment();
    // A mode other than the usual one, so that a restore that did nothing would show. The check
    // below expects round-to-nearest, the mode a C program starts in, and so relies on the saved
    // state having it.
    std::fesetround(FE_UPWARD);
    platform::RestoreFloatEnvironment(saved);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

}  // namespace
