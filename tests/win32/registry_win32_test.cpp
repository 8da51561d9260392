// Capturing writes and restores against the real registry (Wine's), checked with the
// registry functions directly.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "actions/registry.h"
#include "support/captured_changes.h"
#include "platform/win32/handle.h"

namespace {

// One value as read back, its type plus raw bytes; the defaulted == compares both.
struct RawValue {
    DWORD type = 0;
    std::vector<BYTE> data;
    bool operator==(const RawValue&) const = default;
};

class RegistryWin32Test : public ::testing::Test {
  protected:
    // The key name carries the process id and tick count so concurrent or earlier runs never share
    // a key. All work happens in the Desktop subkey, under baseKey.
    void SetUp() override {
        baseKey = u"Software\\QuillfarrowTest\\" + Number(GetCurrentProcessId()) + u"-" +
                  Number(static_cast<unsigned long>(GetTickCount64()));
        testKey = baseKey + u"\\Desktop";
    }
    // Deleting the whole tree also removes keys that the writes under test created.
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, Wide(baseKey)); }

    // Decimal digits are ASCII, so widening each char to char16_t gives the same text.
    static std::u16string Number(unsigned long value) {
        const std::string text = std::to_string(value);
        return std::u16string(text.begin(), text.end());
    }
    // On Windows wchar_t is 16 bits, the same layout as char16_t.
    static const wchar_t* Wide(const std::u16string& text) {
        return reinterpret_cast<const wchar_t*>(text.c_str());
    }
    void Put(const std::u16string& name, DWORD type, std::vector<BYTE> data) const {
        platform::win32::UniqueKey key;
        // Creates the key if it is absent.
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, Wide(testKey), 0, nullptr, 0, KEY_SET_VALUE,
                                  nullptr, key.put(), nullptr),
                  ERROR_SUCCESS);
        // Empty data passes a null pointer with size 0, writing a zero-length value.
        RegSetValueExW(key.get(), Wide(name), 0, type, data.empty() ? nullptr : data.data(),
                       static_cast<DWORD>(data.size()));
    }
    // Reads in two calls: first for the size, then for the data, trimming to the size the second
    // call reports. Gives nullopt when the key or value is missing or either read fails.
    std::optional<RawValue> Get(const std::u16string& subkey, const std::u16string& name) const {
        platform::win32::UniqueKey key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, Wide(subkey), 0, KEY_READ, key.put()) !=
            ERROR_SUCCESS) {
            return std::nullopt;
        }
        RawValue value;
        DWORD size = 0;
        LSTATUS result =
            RegQueryValueExW(key.get(), Wide(name), nullptr, &value.type, nullptr, &size);
        if (result == ERROR_SUCCESS) {
            value.data.resize(size);
            result = RegQueryValueExW(key.get(), Wide(name), nullptr, &value.type,
                                      value.data.data(), &size);
            value.data.resize(size);
        }
        if (result != ERROR_SUCCESS)
            return std::nullopt;
        return value;
    }
    DWORD ValueCount(const std::u16string& subkey) const {
        platform::win32::UniqueKey key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, Wide(subkey), 0, KEY_READ, key.put()) !=
            ERROR_SUCCESS) {
            // An impossible count, so the tests can tell a missing key from an empty one.
            return 9999;
        }
        DWORD values = 0;
        RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                         nullptr, nullptr, nullptr, nullptr);
        return values;
    }

    std::u16string baseKey;
    std::u16string testKey;
    AppState state;
};

// Writes each kind of value, including a type change and a brand-new name. Restoring the captures
// newest-first must leave every type and byte as before and the new name absent.
TEST_F(RegistryWin32Test, EachCapturingWriteIsUndoneExactly) {
    Put(u"S", REG_SZ, {'4', 0, '0', 0, '0', 0, 0, 0});
    Put(u"D", REG_DWORD, {1, 2, 3, 4});
    Put(u"B", REG_BINARY, {0xFF, 0, 0x80});
    Put(u"E", REG_EXPAND_SZ, {'%', 0, 'X', 0, '%', 0, 0, 0});
    // Also reads New, which starts absent, so `original` records it as nullopt.
    const auto before = [&] {
        std::vector<std::optional<RawValue>> values;
        for (const char16_t* name : {u"S", u"D", u"B", u"E", u"New"})
            values.push_back(Get(testKey, name));
        return values;
    };
    const auto original = before();
    const std::uint8_t bytes[] = {7, 7, 7};
    ASSERT_TRUE(SetStringCaptured(state, "t", RegistryRoot::CurrentUser, testKey, u"S", u"0").Ok());
    ASSERT_TRUE(SetDwordCaptured(state, "t", RegistryRoot::CurrentUser, testKey, u"D", 38).Ok());
    ASSERT_TRUE(
        SetBinaryCaptured(state, "t", RegistryRoot::CurrentUser, testKey, u"B", bytes).Ok());
    // E held an expandable string; writing a DWORD changes its type, which the restore must undo
    // as well.
    ASSERT_TRUE(SetDwordCaptured(state, "t", RegistryRoot::CurrentUser, testKey, u"E", 1).Ok());
    ASSERT_TRUE(SetDwordCaptured(state, "t", RegistryRoot::CurrentUser, testKey, u"New", 1).Ok());
    EXPECT_EQ(Get(testKey, u"D"), (RawValue{REG_DWORD, {38, 0, 0, 0}}));
    EXPECT_EQ(Get(testKey, u"S"), (RawValue{REG_SZ, {'0', 0, 0, 0}}));  // "0" takes 4 bytes
    const auto& captures = state.RegistryBackups.at("t");
    // Walked in reverse so each value ends with the capture taken before its first write.
    for (auto capture = captures.rbegin(); capture != captures.rend(); ++capture) {
        EXPECT_TRUE(RestoreRegistryValue(*capture).Ok());
    }
    EXPECT_EQ(before(), original);
    EXPECT_FALSE(Get(testKey, u"New").has_value());
}

// The write creates two levels of key. The capture records that the value did not exist, so
// restoring removes the value.
TEST_F(RegistryWin32Test, AKeyCreatedByTheWriteStaysEmpty) {
    const std::u16string fresh = testKey + u"\\Created\\Deep";
    ASSERT_TRUE(SetDwordCaptured(state, "t", RegistryRoot::CurrentUser, fresh, u"V", 1).Ok());
    EXPECT_FALSE(state.RegistryBackups.at("t")[0].existed);
    EXPECT_TRUE(RestoreRegistryValue(state.RegistryBackups.at("t")[0]).Ok());
    // A count of 0 rather than 9999 shows that the created keys stay, left empty.
    EXPECT_EQ(ValueCount(fresh), 0u);
}

// An existing value with no bytes must be captured as existing with empty data, not as absent.
TEST_F(RegistryWin32Test, AZeroLengthValueRoundTrips) {
    Put(u"Z", REG_BINARY, {});
    ASSERT_TRUE(SetDwordCaptured(state, "t", RegistryRoot::CurrentUser, testKey, u"Z", 5).Ok());
    const RegistryCapture& capture = state.RegistryBackups.at("t")[0];
    EXPECT_TRUE(capture.existed);
    EXPECT_EQ(capture.type, static_cast<std::uint32_t>(REG_BINARY));
    EXPECT_TRUE(capture.data.empty());
    EXPECT_TRUE(RestoreRegistryValue(capture).Ok());
    EXPECT_EQ(Get(testKey, u"Z"), (RawValue{REG_BINARY, {}}));
}

// The second capture holds 2 and the first holds 1, so restoring last to first ends at 1.
TEST_F(RegistryWin32Test, TwoCapturesRestoredLastToFirstLeaveTheOlder) {
    Put(u"V", REG_DWORD, {1, 0, 0, 0});
    ASSERT_TRUE(SetDwordCaptured(state, "t", RegistryRoot::CurrentUser, testKey, u"V", 2).Ok());
    ASSERT_TRUE(SetDwordCaptured(state, "t", RegistryRoot::CurrentUser, testKey, u"V", 3).Ok());
    EXPECT_TRUE(RestoreRegistryValue(state.RegistryBackups.at("t")[1]).Ok());
    EXPECT_TRUE(RestoreRegistryValue(state.RegistryBackups.at("t")[0]).Ok());
    EXPECT_EQ(Get(testKey, u"V"), (RawValue{REG_DWORD, {1, 0, 0, 0}}));
}

// Captures built by hand for values that were absent. Restoring them when they are still absent
// succeeds.
TEST_F(RegistryWin32Test, RestoringAnAbsentValueThatIsGoneSucceedsAndCreatesNothing) {
    Put(u"Other", REG_DWORD, {1, 0, 0, 0});
    const RegistryCapture absent{RegistryRoot::CurrentUser, testKey, u"Gone", false, 0, {}};
    EXPECT_TRUE(RestoreRegistryValue(absent).Ok());
    const RegistryCapture noKey{
        RegistryRoot::CurrentUser, testKey + u"\\Nowhere", u"X", false, 0, {}};
    EXPECT_TRUE(RestoreRegistryValue(noKey).Ok());
    // 9999 shows the missing key was not created by the restore.
    EXPECT_EQ(ValueCount(testKey + u"\\Nowhere"), 9999u);
}

}  // namespace
