#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cfenv>

#include "platform/single_instance.h"
#include "platform/system_info.h"
#include "tests/support/TestSupport.h"

namespace {

// True when another process fails to take the lock while this one holds it.
bool SecondProcessRefused(const std::string& folder) {
    const pid_t pid = fork();
    if (pid == 0) {
        platform::ReleaseSingleInstance();  // a fresh copy holds nothing of its own
        _exit(platform::AcquireSingleInstance("velmora", folder.c_str()) ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SingleInstanceTest, SecondCopyLearnsItIsSecond) {
    testsupport::ScopedTempDir dir;
    EXPECT_FALSE(SecondProcessRefused(dir.Path()));  // nobody holds it yet
    ASSERT_TRUE(platform::AcquireSingleInstance("velmora", dir.Path().c_str()));
    EXPECT_TRUE(SecondProcessRefused(dir.Path()));
    platform::ReleaseSingleInstance();
    EXPECT_FALSE(SecondProcessRefused(dir.Path()));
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
    std::fesetround(FE_UPWARD);
    platform::RestoreFloatEnvironment(saved);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

}  // namespace
