// Machine facts through kernel32 and advapi32, the version through ntdll.
#include "platform/system_info.h"

#include <windows.h>
#include <lm.h>

#include <cstddef>

#include "platform/win32/handle.h"
#include "platform/win32/system_library.h"
#include "platform/win32/wide.h"

namespace platform {
namespace {

// These asserts fail the build if the SDK's layouts differ from the header's constants; in a
// 32-bit build the processor entry is 24 bytes, so compilation stops here.
static_assert(sizeof(MEMORYSTATUSEX) == 64);
static_assert(sizeof(OSVERSIONINFOW) == 276);
static_assert(sizeof(SYSTEM_LOGICAL_PROCESSOR_INFORMATION) == kProcessorInformationEntrySize);
static_assert(offsetof(SYSTEM_LOGICAL_PROCESSOR_INFORMATION, Relationship) ==
              kProcessorInformationRelationshipOffset);
static_assert(RelationProcessorCore == kRelationProcessorCore);

// High half shifted above the low half: high 1 and low 5 give 4294967301 units of 100 ns.
std::uint64_t Joined(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Must be called straight after the failing API call, before anything else can change the last
// error.
Status LastError() {
    return Status(GetLastError());
}

}  // namespace

Status SystemTimes(ProcessorTimes& times) {
    FILETIME idle{}, kernel{}, user{};
    if (!GetSystemTimes(&idle, &kernel, &user))
        return LastError();
    times = {Joined(idle), Joined(kernel), Joined(user)};
    return Status();
}

Status PhysicalMemory(MemoryStatus& status) {
    MEMORYSTATUSEX memory{};
    // GlobalMemoryStatusEx fails unless dwLength is set to the structure's size first.
    memory.dwLength = sizeof memory;
    if (!GlobalMemoryStatusEx(&memory))
        return LastError();
    status = {memory.ullTotalPhys, memory.ullAvailPhys};
    return Status();
}

Status DiskFreeSpace(const std::u16string& root, DiskSpace& space) {
    ULARGE_INTEGER available{}, total{};
    if (!GetDiskFreeSpaceExW(win32::Wide(root), &available, &total, nullptr))
        return LastError();
    space = {available.QuadPart, total.QuadPart};
    return Status();
}

Status LogicalProcessorInformation(std::uint8_t* buffer, std::uint32_t& length) {
    // The API uses the same size protocol as the header; `size` is copied back on success and
    // failure alike, so an ERROR_INSUFFICIENT_BUFFER result returns the bytes needed.
    DWORD size = length;
    const BOOL done = GetLogicalProcessorInformation(
        reinterpret_cast<SYSTEM_LOGICAL_PROCESSOR_INFORMATION*>(buffer), &size);
    const Status status = done ? Status() : LastError();
    length = size;
    return status;
}

std::uint32_t ProcessorCount() {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors;
}

Status ComputerName(std::uint32_t capacity, std::u16string& name) {
    // The zero-filled buffer holds `capacity` units; on success `size` is the name's length
    // without its NUL, so substr trims the padding.
    std::u16string buffer(capacity, u'\0');
    DWORD size = capacity;
    const BOOL done = GetComputerNameW(reinterpret_cast<wchar_t*>(buffer.data()), &size);
    const Status status = done ? Status() : LastError();
    name = done ? buffer.substr(0, size) : std::u16string();
    return status;
}

Status OsBuildNumber(std::uint32_t& build) {
    using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
    build = 0;
    // ntdll is mapped into every Win32 process, so taking its handle needs no load and leaves no
    // reference to release.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr)
        return Status(kErrorModNotFound);
    // Through a generic function pointer: the entry point's real type differs from FARPROC.
    const auto getVersion = reinterpret_cast<RtlGetVersionFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(ntdll, "RtlGetVersion")));
    if (getVersion == nullptr)
        return Status(kErrorProcNotFound);
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    const LONG result = getVersion(&version);
    // A non-zero NTSTATUS becomes the code as its unsigned bit pattern, so a negative status turns
    // into a large value.
    if (result != 0)
        return Status(static_cast<std::uint32_t>(result));
    build = version.dwBuildNumber;
    return Status();
}

Status ProcessElevation(bool& elevated) {
    // Any failure below leaves `elevated` false; only a successful token read can set it.
    elevated = false;
    win32::UniqueHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put()))
        return LastError();
    TOKEN_ELEVATION elevation{};
    DWORD returned = 0;
    if (!GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation,
                             &returned)) {
        return LastError();
    }
    elevated = elevation.TokenIsElevated != 0;
    return Status();
}

Status DomainMembership(bool& joined) {
    joined = false;
    // Both entry points are resolved once; if either is missing, every call returns
    // ERROR_MOD_NOT_FOUND.
    static const auto getJoin = win32::SystemFunction<decltype(&::NetGetJoinInformation)>(
        L"netapi32.dll", "NetGetJoinInformation");
    static const auto freeBuffer =
        win32::SystemFunction<decltype(&::NetApiBufferFree)>(L"netapi32.dll", "NetApiBufferFree");
    if (getJoin == nullptr || freeBuffer == nullptr)
        return Status(ERROR_MOD_NOT_FOUND);
    LPWSTR name = nullptr;
    NETSETUP_JOIN_STATUS status = NetSetupUnknownStatus;
    const NET_API_STATUS result = getJoin(nullptr, &name, &status);
    // The name buffer is freed whenever the call filled it, even when it failed, before the result
    // is checked.
    if (name != nullptr)
        freeBuffer(name);
    if (result != NERR_Success)
        return Status(result);
    // Workgroup, unjoined and unknown states all count as not joined.
    joined = status == NetSetupDomainName;
    return Status();
}

}  // namespace platform
