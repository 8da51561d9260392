// Power schemes through powrprof, loaded from the system directory; GUID text through ole32.
#include "platform/power.h"

#include <windows.h>
#include <objbase.h>
#include <powrprof.h>

#include <cstring>

#include "platform/win32/handle.h"
#include "platform/win32/system_library.h"
#include "platform/win32/wide.h"

namespace platform {
namespace {

GUID Native(const Guid& guid) {
    GUID native{guid.data1, guid.data2, guid.data3, {}};
    std::memcpy(native.Data4, guid.data4, sizeof native.Data4);
    return native;
}

Guid Ours(const GUID& native) {
    Guid guid{native.Data1, native.Data2, native.Data3, {}};
    std::memcpy(guid.data4, native.Data4, sizeof guid.data4);
    return guid;
}

}  // namespace

// The static resolves the entry point once per process; if powrprof or the function is absent,
// every call returns ERROR_MOD_NOT_FOUND.
Status PowerActiveScheme(Guid& scheme) {
    static const auto getActive = win32::SystemFunction<decltype(&::PowerGetActiveScheme)>(
        L"powrprof.dll", "PowerGetActiveScheme");
    if (getActive == nullptr)
        return Status(ERROR_MOD_NOT_FOUND);
    // PowerGetActiveScheme allocates the GUID it returns, and that memory must be released with
    // LocalFree; `active` holds it.
    win32::UniqueLocal<GUID> active;
    const DWORD result = getActive(nullptr, active.put());
    if (result == ERROR_SUCCESS && active)
        scheme = Ours(*active.get());
    // A success that hands back no GUID is reported as file-not-found, so a caller never sees
    // success with `scheme` unset.
    if (result == ERROR_SUCCESS && !active)
        return Status(kErrorFileNotFound);
    return Status(result);
}

Status PowerHibernationFlags(HibernationFlags& flags) {
    static const auto capabilities = win32::SystemFunction<decltype(&::GetPwrCapabilities)>(
        L"powrprof.dll", "GetPwrCapabilities");
    if (capabilities == nullptr)
        return Status(ERROR_MOD_NOT_FOUND);
    SYSTEM_POWER_CAPABILITIES native{};
    // On failure the reason comes from GetLastError, read before anything else runs.
    if (!capabilities(&native))
        return Status(GetLastError());
    // Only two capabilities are kept: whether hibernation (S4) is supported and whether the
    // hibernation file exists.
    flags = {native.SystemS4 != FALSE, native.HiberFilePresent != FALSE};
    return Status();
}

Status PowerSetActiveScheme(const Guid& scheme) {
    static const auto setActive = win32::SystemFunction<decltype(&::PowerSetActiveScheme)>(
        L"powrprof.dll", "PowerSetActiveScheme");
    if (setActive == nullptr)
        return Status(ERROR_MOD_NOT_FOUND);
    const GUID native = Native(scheme);
    return Status(setActive(nullptr, &native));
}

// Returns the characters written, NUL included, or 0 when `capacity` is too small; the braced text
// form needs 39 units.
int GuidToText(const Guid& guid, char16_t* buffer, int capacity) {
    return StringFromGUID2(Native(guid), reinterpret_cast<LPOLESTR>(buffer), capacity);
}

Status GuidFromText(const std::u16string& text, Guid& guid) {
    CLSID parsed{};
    // A failing HRESULT leaves `guid` untouched and becomes the status code as it is.
    const HRESULT result = CLSIDFromString(const_cast<LPOLESTR>(win32::Wide(text)), &parsed);
    if (SUCCEEDED(result))
        guid = Ours(parsed);
    return Status(static_cast<std::uint32_t>(result));
}

}  // namespace platform
