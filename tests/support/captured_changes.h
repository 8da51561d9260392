// A capture followed by its change, one value or service at a time, as the apply does for a
// whole tweak: the tests of the capture and restore actions change the machine through these.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "actions/registry.h"
#include "actions/services.h"
#include "platform/services.h"

// Capture, then write; a value that cannot be read is not written.
[[nodiscard]] inline Result SetDwordCaptured(AppState& state, std::string_view id,
                                             RegistryRoot root, const std::u16string& subkey,
                                             const std::u16string& valueName, std::uint32_t value) {
    if (Result captured = CaptureRegistryValue(state, id, root, subkey, valueName); !captured.Ok())
        return captured;
    return WriteRegistryDword(root, subkey, valueName, value);
}

[[nodiscard]] inline Result SetStringCaptured(AppState& state, std::string_view id,
                                              RegistryRoot root, const std::u16string& subkey,
                                              const std::u16string& valueName,
                                              const std::u16string& text) {
    if (Result captured = CaptureRegistryValue(state, id, root, subkey, valueName); !captured.Ok())
        return captured;
    return WriteRegistryString(root, subkey, valueName, text);
}

[[nodiscard]] inline Result SetBinaryCaptured(AppState& state, std::string_view id,
                                              RegistryRoot root, const std::u16string& subkey,
                                              const std::u16string& valueName,
                                              std::span<const std::uint8_t> bytes) {
    if (Result captured = CaptureRegistryValue(state, id, root, subkey, valueName); !captured.Ok())
        return captured;
    return WriteRegistryBinary(root, subkey, valueName, bytes);
}

// Capture into ServiceBackups[id], disable, stop; ok when captured and disabled.
[[nodiscard]] inline Result DisableServiceCaptured(AppState& state, std::string_view id,
                                                   const std::u16string& name) {
    ServiceCapture capture;
    if (Result queried = QueryService(name, capture); !queried.Ok())
        return queried;
    CaptureList(state.ServiceBackups, id).push_back(capture);
    Result disabled = SetServiceStartType(name, platform::kServiceDisabled);
    static_cast<void>(StopService(name));
    return disabled;
}
