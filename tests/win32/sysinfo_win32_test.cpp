// The machine snapshot and the load sample on the real system, each figure checked against
// the test's own call of Windows.
#include <gtest/gtest.h>

#include <windows.h>
#include <lm.h>
#include <powrprof.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/power.h"
#include "platform/system_info.h"
#include "platform/win32/handle.h"
#include "sysinfo/load_sample.h"
#include "sysinfo/machine_info.h"
#include "sysinfo/snapshot.h"

namespace {

std::u16string Utf16(const std::wstring& text) {
    return std::u16string(text.begin(), text.end());
}

// Reads the build through RtlGetVersion in ntdll, which reports the real build; GetVersionEx can
// report an older version. Gives 0 when the function is missing or fails; it returns 0 on success.
DWORD OwnBuild() {
    using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
    const auto getVersion = reinterpret_cast<RtlGetVersionFunction>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    return getVersion != nullptr && getVersion(&version) == 0 ? version.dwBuildNumber : 0;
}

// The first call, with no buffer, only reports the bytes needed. The table is sized in whole
// entries from that. Each RelationProcessorCore entry is one core, so counting them gives the core
// count, or 0 on failure.
DWORD OwnCoreCount() {
    DWORD length = 0;
    GetLogicalProcessorInformation(nullptr, &length);
    std::vector<SYSTEM_LOGICAL_PROCESSOR_INFORMATION> table(
        length / sizeof(SYSTEM_LOGICAL_PROCESSOR_INFORMATION));
    if (table.empty() || !GetLogicalProcessorInformation(table.data(), &length))
        return 0;
    DWORD cores = 0;
    for (const auto& entry : table)
        cores += entry.Relationship == RelationProcessorCore ? 1 : 0;
    return cores;
}

// False when the token cannot be opened or queried, as well as when it is not elevated.
bool OwnElevation() {
    platform::win32::UniqueHandle token;
    TOKEN_ELEVATION elevation{};
    DWORD returned = 0;
    return OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put()) &&
           GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation,
                               &returned) &&
           elevation.TokenIsElevated != 0;
}

class MachineInfoWin32 : public ::testing::Test {
  protected:
    void SetUp() override { ForgetMachineInfo(); }
    void TearDown() override { ForgetMachineInfo(); }
};

// Each snapshot figure is compared with the test's own call of Windows. Used memory and free disk
// space change between readings, so only their bounds are checked.
TEST_F(MachineInfoWin32, EachFactMatchesWhatWindowsReports) {
    TakeMachineSnapshot();
    const MachineInfo& info = GetMachineInfo();

    const DWORD build = OwnBuild();
    ASSERT_NE(build, 0u);
    EXPECT_EQ(info.Build, build);
    // Builds from 22000 up must be named Windows 11; the expected text has two spaces before
    // "build".
    EXPECT_EQ(info.OsName, Utf16((build >= 22000 ? L"Windows 11" : L"Windows 10") +
                                 std::wstring(L"  build ") + std::to_wstring(build)));

    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    EXPECT_EQ(info.Threads, system.dwNumberOfProcessors);
    const DWORD cores = OwnCoreCount();
    ASSERT_NE(cores, 0u);
    EXPECT_EQ(info.Cores, cores);

    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD nameSize = MAX_COMPUTERNAME_LENGTH + 1;
    ASSERT_TRUE(GetComputerNameW(name, &nameSize));
    // On success nameSize holds the length without the terminator.
    EXPECT_EQ(info.HostName, Utf16(std::wstring(name, nameSize)));

    EXPECT_EQ(info.IsElevated, OwnElevation());

    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    ASSERT_TRUE(GlobalMemoryStatusEx(&memory));
    EXPECT_EQ(info.MemTotal, memory.ullTotalPhys);
    EXPECT_GT(info.MemUsed, 0u);
    EXPECT_LE(info.MemUsed, info.MemTotal);

    ULARGE_INTEGER available{}, total{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(L"C:\\", &available, &total, nullptr));
    EXPECT_EQ(info.DiskTotal, total.QuadPart);
    EXPECT_LE(info.DiskFree, info.DiskTotal);

    EXPECT_FALSE(info.CpuName.empty());
    EXPECT_FALSE(info.GpuName.empty());
    EXPECT_FALSE(info.BoardName.empty());
    EXPECT_GT(info.UptimeSeconds, 0u);
}

// Spinning tells the test the busy thread is running; StopSpinning ends it.
std::atomic<bool> Spinning{false};
std::atomic<bool> StopSpinning{false};

// Busy-loops on one logical processor until told to stop. The relaxed load is enough, as only the
// flag's value matters.
DWORD WINAPI Spin(LPVOID) {
    Spinning = true;
    while (!StopSpinning.load(std::memory_order_relaxed)) {
    }
    return 0;
}

// The processor figure comes from the two SampleMachineLoad calls 600 ms apart, taken while one
// thread is busy. With 8 logical processors one thread's share is 12.5, so the figure must be at
// least 6.25.
TEST_F(MachineInfoWin32, OneBusyCoreShowsInTheProcessorFigure) {
    TakeMachineSnapshot();
    const std::uint32_t threads = GetMachineInfo().Threads;
    StopSpinning = false;
    Spinning = false;
    platform::win32::UniqueHandle spinner(CreateThread(nullptr, 0, Spin, nullptr, 0, nullptr));
    ASSERT_NE(spinner.get(), nullptr);
    const ULONGLONG deadline = GetTickCount64() + 5000;
    // Waits up to 5 s for the thread to start, so the measured interval really covers it.
    while (!Spinning && GetTickCount64() < deadline)
        Sleep(1);
    ASSERT_TRUE(Spinning) << "the Spinning thread did not start within 5 s";
    SampleMachineLoad();
    Sleep(600);  // the interval that is measured
    SampleMachineLoad();
    const float percent = GetMachineInfo().CpuPercent;
    // Stopped after reading the figure and before any assertion can return, so the thread is
    // always joined.
    StopSpinning = true;
    WaitForSingleObject(spinner.get(), 5000);
    // The figure is the whole system's: one thread kept busy is one logical processor's share
    // of it (more when anything else runs), whatever the number of processors. Half of that
    // share allows for the sampling's granularity and stays above 0 on any machine.
    ASSERT_GE(threads, 1u);
    const float oneThreadsShare = 100.0f / static_cast<float>(threads);
    EXPECT_GE(percent, 0.5f * oneThreadsShare) << threads << " threads";
    EXPECT_LE(percent, 100.0f);
}

}  // namespace

namespace {

// The facts a DNS preset and the hibernation tweak ask for, against Windows' own answers.
TEST(MachineFactsWin32, DomainMembershipAndHibernationFlagsAreWhatWindowsSays) {
    // Starts true so the call has to write false on a machine that is not joined for the check to
    // pass.
    bool joined = true;
    ASSERT_TRUE(platform::DomainMembership(joined).Ok());
    LPWSTR name = nullptr;
    NETSETUP_JOIN_STATUS status = NetSetupUnknownStatus;
    ASSERT_EQ(NetGetJoinInformation(nullptr, &name, &status), static_cast<DWORD>(NERR_Success));
    // The join name is not needed; the buffer Windows allocated is freed straight away.
    NetApiBufferFree(name);
    EXPECT_EQ(joined, status == NetSetupDomainName);

    platform::HibernationFlags flags;
    ASSERT_TRUE(platform::PowerHibernationFlags(flags).Ok());
    SYSTEM_POWER_CAPABILITIES capabilities{};
    ASSERT_TRUE(GetPwrCapabilities(&capabilities));
    EXPECT_EQ(flags.systemS4, capabilities.SystemS4 != FALSE);
    EXPECT_EQ(flags.hiberFilePresent, capabilities.HiberFilePresent != FALSE);
}

}  // namespace
