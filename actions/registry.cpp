/*
 * Reads, writes and restores single registry values under the current-user and local-machine
 * roots. ReadRegistryValue fills a RegistryCapture with the value's type and raw bytes, or with
 * its absence. CaptureRegistryValue appends that capture to the id's list in
 * state.RegistryBackups. The typed writers turn their input into little-endian bytes and share one
 * create-then-set helper. RestoreRegistryValue writes a captured value back, or deletes the value
 * when the capture found it absent.
 */
#include "actions/registry.h"

#include <vector>

#include "platform/registry.h"

namespace {

bool IsKnownRoot(RegistryRoot root) {
    return root == RegistryRoot::CurrentUser || root == RegistryRoot::LocalMachine;
}

// The enumerator's numeric value is passed through unchanged as the root key for the platform
// calls.
std::uint32_t Root(RegistryRoot root) {
    return static_cast<std::uint32_t>(root);
}

Result WriteRegistryValue(RegistryRoot root, const std::u16string& subkey,
                          const std::u16string& valueName, std::uint32_t type,
                          std::span<const std::uint8_t> bytes) {
    // Creating rather than opening lets a write, a restore included, recreate a key deleted since
    // the capture.
    platform::RegistryKey key;
    if (const platform::Status created =
            platform::RegistryCreateKey(Root(root), subkey, platform::kKeySetValue, key);
        !created.Ok()) {
        return Refusal::Call("RegCreateKeyExW", created.Code());
    }
    // A zero-length value still needs a valid pointer.
    static constexpr std::uint8_t kNothing = 0;
    const std::uint8_t* data = bytes.empty() ? &kNothing : bytes.data();
    if (const platform::Status set = platform::RegistrySetValue(
            key, valueName, type, data, static_cast<std::uint32_t>(bytes.size()));
        !set.Ok()) {
        return Refusal::Call("RegSetValueExW", set.Code());
    }
    return {};
}

std::vector<std::uint8_t> StringBytes(const std::u16string& text) {
    std::vector<std::uint8_t> bytes;
    // Two bytes per UTF-16 unit, low byte first, plus two for the terminator. For example, "ab"
    // gives six bytes: 61 00 62 00 00 00.
    bytes.reserve((text.size() + 1) * 2);
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    bytes.insert(bytes.end(), {0, 0});  // the terminating NUL
    return bytes;
}

}  // namespace

Result ReadRegistryValue(RegistryRoot root, const std::u16string& subkey,
                         const std::u16string& valueName, RegistryCapture& capture) {
    // Reset first, so every return, refusals included, leaves a capture that names this value with
    // existed false and no data.
    capture = RegistryCapture{root, subkey, valueName, false, 0, {}};
    platform::RegistryKey key;
    // Only "not found" is absence; a key or value that refuses to be read is not absent,
    // and capturing it as such would make the undo delete it.
    if (const platform::Status opened =
            platform::RegistryOpenKey(Root(root), subkey, platform::kKeyRead, key);
        !opened.Ok()) {
        return opened.IsNotFound() ? Result() : Refusal::Call("RegOpenKeyExW", opened.Code());
    }
    std::uint32_t type = 0;
    // The first query passes a null buffer and only learns the type and the size in bytes.
    std::uint32_t size = 0;
    if (const platform::Status sized =
            platform::RegistryQueryValue(key, valueName, type, nullptr, size);
        !sized.Ok()) {
        return sized.IsNotFound() ? Result() : Refusal::Call("RegQueryValueExW", sized.Code());
    }
    // A zero size still gets one byte, so data() points at a real buffer. After the read, size
    // holds the bytes actually returned, and the vector is trimmed or padded to that. A DWORD
    // gives a 4-byte buffer and a size that stays 4.
    std::vector<std::uint8_t> data(size == 0 ? 1 : size, 0);
    size = static_cast<std::uint32_t>(data.size());
    if (const platform::Status read =
            platform::RegistryQueryValue(key, valueName, type, data.data(), size);
        !read.Ok()) {
        // Here not-found is a refusal too, because the value was present at the size query.
        return Refusal::Call("RegQueryValueExW", read.Code());
    }
    data.resize(size, 0);
    capture.existed = true;
    capture.type = type;
    capture.data = std::move(data);
    return {};
}

Result CaptureRegistryValue(AppState& state, std::string_view id, RegistryRoot root,
                            const std::u16string& subkey, const std::u16string& valueName) {
    RegistryCapture capture;
    Result read = ReadRegistryValue(root, subkey, valueName, capture);
    // Only an ok read is recorded, an absent value included; a refused read leaves the list
    // unchanged.
    if (read.Ok())
        CaptureList(state.RegistryBackups, id).push_back(std::move(capture));
    return read;
}

Result WriteRegistryDword(RegistryRoot root, const std::u16string& subkey,
                          const std::u16string& valueName, std::uint32_t value) {
    // Least significant byte first: 0x12345678 becomes 78 56 34 12.
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    return WriteRegistryValue(root, subkey, valueName, platform::kRegDword, bytes);
}

Result WriteRegistryString(RegistryRoot root, const std::u16string& subkey,
                           const std::u16string& valueName, const std::u16string& text) {
    return WriteRegistryValue(root, subkey, valueName, platform::kRegSz, StringBytes(text));
}

Result WriteRegistryBinary(RegistryRoot root, const std::u16string& subkey,
                           const std::u16string& valueName, std::span<const std::uint8_t> bytes) {
    return WriteRegistryValue(root, subkey, valueName, platform::kRegBinary, bytes);
}

Result RestoreRegistryValue(const RegistryCapture& capture) {
    // Checked before either branch, so a capture naming any other root leads to neither a write
    // nor a delete.
    if (!IsKnownRoot(capture.root))
        return Refusal::Own("not a root this program writes");
    if (capture.existed) {
        return WriteRegistryValue(capture.root, capture.subkey, capture.valueName, capture.type,
                                  capture.data);
    }
    platform::RegistryKey key;
    // No key, nothing to delete; the key is not created. A key that is there but refuses
    // the open (a standard user under HKLM) still holds the value: that is no restore.
    if (const platform::Status opened = platform::RegistryOpenKey(
            Root(capture.root), capture.subkey, platform::kKeySetValue, key);
        !opened.Ok()) {
        return opened.IsNotFound() ? Result() : Refusal::Call("RegOpenKeyExW", opened.Code());
    }
    const platform::Status deleted = platform::RegistryDeleteValue(key, capture.valueName);
    // A value already gone counts as deleted, so repeating a restore is still ok.
    if (deleted.Ok() || deleted.Code() == platform::kErrorFileNotFound)
        return {};
    return Refusal::Call("RegDeleteValueW", deleted.Code());
}
