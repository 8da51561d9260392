// Capturing writes and restores on the simulated registry, including every failure branch.
#include <gtest/gtest.h>

#include <optional>

#include "actions/registry.h"
#include "platform/registry.h"
#include "support/captured_changes.h"
#include "support/bytes.h"
#include "support/refusal_print.h"
#include "support/sim_fixture.h"

namespace {

using platform::kHkeyCurrentUser;
using platform::kHkeyLocalMachine;

// The tests start with kDesktop under HKEY_CURRENT_USER and kPolicy under HKEY_LOCAL_MACHINE,
// where kPolicy is absent until a write creates it.
const std::u16string kDesktop = u"Control Panel\\Desktop";
const std::u16string kPolicy = u"SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection";

class RegistryTest : public SimTest {
  protected:
    // Reads the simulated registry directly, not through the code under test; nullopt means the
    // value is absent.
    static std::optional<sim::RegistryValue> Value(std::uint32_t root, const std::u16string& key,
                                                   const std::u16string& name) {
        return sim::RegistryValueOf(root, key, name);
    }
    // Tests that open keys check that every handle was closed again, on failure paths too.
    static bool NoKeyOpen() { return sim::TheMachine().registry.open.empty(); }
    AppState state;
};

TEST_F(RegistryTest, EachCapturingWriteIsUndoneByItsRestore) {
    sim::PutRegistryValue(kHkeyCurrentUser, kDesktop, u"MenuShowDelay", platform::kRegSz,
                          RegSz(u"400"));
    sim::PutRegistryValue(kHkeyCurrentUser, kDesktop, u"Flags", platform::kRegBinary, {1, 2, 3});
    // A copy of all keys before any write; the restores must bring the Desktop values back to
    // exactly this.
    const auto before = sim::TheMachine().registry.keys;

    // All three writes append to one capture list under "menudelay", in write order.
    ASSERT_TRUE(SetStringCaptured(state, "menudelay", RegistryRoot::CurrentUser, kDesktop,
                                  u"MenuShowDelay", u"0")
                    .Ok());
    ASSERT_TRUE(SetDwordCaptured(state, "menudelay", RegistryRoot::CurrentUser, kDesktop,
                                 u"HungAppTimeout", 1000)
                    .Ok());
    const std::uint8_t bytes[] = {9, 8};
    ASSERT_TRUE(
        SetBinaryCaptured(state, "menudelay", RegistryRoot::CurrentUser, kDesktop, u"Flags", bytes)
            .Ok());
    EXPECT_EQ(Value(kHkeyCurrentUser, kDesktop, u"MenuShowDelay"),
              (sim::RegistryValue{platform::kRegSz, RegSz(u"0")}));
    // 1000 is 0x03E8, so the DWORD is stored little-endian as E8 03 00 00.
    EXPECT_EQ(Value(kHkeyCurrentUser, kDesktop, u"HungAppTimeout"),
              (sim::RegistryValue{platform::kRegDword, {0xE8, 0x03, 0, 0}}));
    EXPECT_EQ(Value(kHkeyCurrentUser, kDesktop, u"Flags"),
              (sim::RegistryValue{platform::kRegBinary, {9, 8}}));

    const auto& captures = state.RegistryBackups.at("menudelay");
    ASSERT_EQ(captures.size(), 3u);
    // Each capture holds the value before its write: MenuShowDelay existed as "400", while
    // HungAppTimeout did not, so it is recorded with existed false, type 0 and no data.
    EXPECT_TRUE(captures[0].existed);
    EXPECT_EQ(captures[0].type, platform::kRegSz);
    EXPECT_EQ(captures[0].data, RegSz(u"400"));
    EXPECT_FALSE(captures[1].existed);
    EXPECT_EQ(captures[1].type, 0u);
    EXPECT_TRUE(captures[1].data.empty());
    // Restores run last to first, so a value written twice under one id ends at its oldest
    // capture.
    for (auto capture = captures.rbegin(); capture != captures.rend(); ++capture) {
        EXPECT_TRUE(RestoreRegistryValue(*capture).Ok());
    }
    EXPECT_EQ(
        sim::TheMachine().registry.keys.at(u"HKEY_CURRENT_USER\\Control Panel\\Desktop").values,
        before.at(u"HKEY_CURRENT_USER\\Control Panel\\Desktop").values);
    EXPECT_TRUE(NoKeyOpen());
}

// Restoring an absent capture deletes the value but leaves the key the write created.
TEST_F(RegistryTest, AKeyCreatedByTheWriteStaysEmptyAfterTheRestore) {
    ASSERT_TRUE(SetDwordCaptured(state, "telemetry", RegistryRoot::LocalMachine, kPolicy,
                                 u"AllowTelemetry", 0)
                    .Ok());
    EXPECT_TRUE(RestoreRegistryValue(state.RegistryBackups.at("telemetry")[0]).Ok());
    EXPECT_TRUE(sim::RegistryKeyExists(kHkeyLocalMachine, kPolicy));
    EXPECT_FALSE(Value(kHkeyLocalMachine, kPolicy, u"AllowTelemetry").has_value());
}

TEST_F(RegistryTest, RestoringAnAbsentValueNeverCreatesAKey) {
    // A capture with existed false means delete; with its key missing there is nothing to delete,
    // and the restore succeeds without creating the key.
    const RegistryCapture absent{RegistryRoot::CurrentUser, u"Software\\Gone", u"X", false, 0, {}};
    EXPECT_TRUE(RestoreRegistryValue(absent).Ok());
    EXPECT_FALSE(sim::RegistryKeyExists(kHkeyCurrentUser, u"Software\\Gone"));
    sim::PutRegistryValue(kHkeyCurrentUser, u"Software\\Here", u"Other", 4, {1, 0, 0, 0});
    // The same holds when the key exists but the value is already gone.
    const RegistryCapture alreadyGone{
        RegistryRoot::CurrentUser, u"Software\\Here", u"X", false, 0, {}};
    EXPECT_TRUE(RestoreRegistryValue(alreadyGone).Ok());
}

TEST_F(RegistryTest, AZeroLengthValueRoundTrips) {
    // An existing zero-length value counts as existed with empty data, and the restore writes it
    // back with its binary type instead of dropping it.
    sim::PutRegistryValue(kHkeyCurrentUser, kDesktop, u"Empty", platform::kRegBinary, {});
    ASSERT_TRUE(
        SetDwordCaptured(state, "t", RegistryRoot::CurrentUser, kDesktop, u"Empty", 7).Ok());
    const RegistryCapture& capture = state.RegistryBackups.at("t")[0];
    EXPECT_TRUE(capture.existed);
    EXPECT_TRUE(capture.data.empty());
    EXPECT_TRUE(RestoreRegistryValue(capture).Ok());
    EXPECT_EQ(Value(kHkeyCurrentUser, kDesktop, u"Empty"),
              (sim::RegistryValue{platform::kRegBinary, {}}));
}

// The first capture holds 1 and the second holds 2; restoring the second and then the first leaves
// 1, the value before both writes.
TEST_F(RegistryTest, TwoCapturesOfOneValueRestoredLastToFirstLeaveTheOlder) {
    sim::PutRegistryValue(kHkeyCurrentUser, kDesktop, u"V", platform::kRegDword, {1, 0, 0, 0});
    ASSERT_TRUE(SetDwordCaptured(state, "t", RegistryRoot::CurrentUser, kDesktop, u"V", 2).Ok());
    ASSERT_TRUE(SetDwordCaptured(state, "t", RegistryRoot::CurrentUser, kDesktop, u"V", 3).Ok());
    const auto& captures = state.RegistryBackups.at("t");
    EXPECT_TRUE(RestoreRegistryValue(captures[1]).Ok());
    EXPECT_TRUE(RestoreRegistryValue(captures[0]).Ok());
    EXPECT_EQ(Value(kHkeyCurrentUser, kDesktop, u"V")->data, (sim::Bytes{1, 0, 0, 0}));
}

TEST_F(RegistryTest, AStringZeroTakesFourBytes) {
    // The text is stored as UTF-16 with its terminator: the character "0" takes two bytes and the
    // zero terminator two more.
    ASSERT_TRUE(WriteRegistryString(RegistryRoot::CurrentUser, kDesktop, u"S", u"0").Ok());
    EXPECT_EQ(Value(kHkeyCurrentUser, kDesktop, u"S")->data, (sim::Bytes{'0', 0, 0, 0}));
}

// The capture is appended before the key is opened for writing, so the failed write still leaves a
// record that the value was absent, and no key is created.
TEST_F(RegistryTest, AKeyThatCannotBeCreatedFailsTheWriteButKeepsTheCapture) {
    sim::TheMachine().registryFaults.deniedKeys.insert(
        sim::RegistryPath(kHkeyLocalMachine, kPolicy));
    EXPECT_EQ(SetDwordCaptured(state, "telemetry", RegistryRoot::LocalMachine, kPolicy,
                               u"AllowTelemetry", 0)
                  .Reason(),
              Refusal::Call("RegCreateKeyExW", 5));
    ASSERT_EQ(state.RegistryBackups.at("telemetry").size(), 1u);
    EXPECT_FALSE(state.RegistryBackups.at("telemetry")[0].existed);
    EXPECT_FALSE(sim::RegistryKeyExists(kHkeyLocalMachine, kPolicy));
}

TEST_F(RegistryTest, AValueThatCannotBeReadIsNeitherCapturedNorOverwritten) {
    sim::PutRegistryValue(kHkeyCurrentUser, kDesktop, u"V", platform::kRegDword, {5, 0, 0, 0});
    // secondReadFails lets the size query pass and fails the data query, the second of the two
    // queries a read makes.
    sim::TheMachine().registryFaults.secondReadFails.insert(
        sim::RegistryPath(kHkeyCurrentUser, kDesktop) + u"\\V");
    RegistryCapture capture;
    // A failed read leaves the capture at its default, existed false, and the capturing setters
    // then refuse before writing anything.
    EXPECT_EQ(ReadRegistryValue(RegistryRoot::CurrentUser, kDesktop, u"V", capture).Reason(),
              Refusal::Call("RegQueryValueExW", 5));
    EXPECT_FALSE(capture.existed);
    EXPECT_EQ(SetDwordCaptured(state, "t", RegistryRoot::CurrentUser, kDesktop, u"V", 9).Reason(),
              Refusal::Call("RegQueryValueExW", 5));
    EXPECT_EQ(
        SetStringCaptured(state, "t", RegistryRoot::CurrentUser, kDesktop, u"V", u"9").Reason(),
        Refusal::Call("RegQueryValueExW", 5));
    // No list is created for "t", and V keeps its data.
    EXPECT_EQ(state.RegistryBackups.count("t"), 0u);
    EXPECT_EQ(Value(kHkeyCurrentUser, kDesktop, u"V")->data, (sim::Bytes{5, 0, 0, 0}));
    EXPECT_TRUE(NoKeyOpen());
}

TEST_F(RegistryTest, ARefusedDeleteFailsTheRestore) {
    sim::PutRegistryValue(kHkeyCurrentUser, kDesktop, u"V", platform::kRegDword, {5, 0, 0, 0});
    // Deleting values under the Desktop key is refused, so restoring an absent capture fails and V
    // stays.
    sim::TheMachine().registryFaults.deleteDenied.insert(
        sim::RegistryPath(kHkeyCurrentUser, kDesktop));
    const RegistryCapture absent{RegistryRoot::CurrentUser, kDesktop, u"V", false, 0, {}};
    EXPECT_EQ(RestoreRegistryValue(absent).Reason(), Refusal::Call("RegDeleteValueW", 5));
    EXPECT_TRUE(Value(kHkeyCurrentUser, kDesktop, u"V").has_value());
}

TEST_F(RegistryTest, ARestoreUnderAKeyThatCannotBeOpenedFails) {
    // A present capture is written back through RegCreateKeyExW, so a key that cannot be created
    // or opened fails the restore at that call.
    const RegistryCapture present{RegistryRoot::LocalMachine, kPolicy, u"V", true, 4, {1, 0, 0, 0}};
    sim::TheMachine().registryFaults.deniedKeys.insert(
        sim::RegistryPath(kHkeyLocalMachine, kPolicy));
    EXPECT_EQ(RestoreRegistryValue(present).Reason(), Refusal::Call("RegCreateKeyExW", 5));
}

TEST_F(RegistryTest, AForeignRootIsNeverRestored) {
    for (const bool existed : {true, false}) {
        // A root cast from a raw value outside the ones this program writes is refused for both
        // kinds of capture, before any key is opened.
        const RegistryCapture foreign{
            static_cast<RegistryRoot>(0x80000003u), u"Software", u"V", existed, 4, {1, 0, 0, 0}};
        EXPECT_EQ(RestoreRegistryValue(foreign).Reason(),
                  Refusal::Own("not a root this program writes"));
    }
    EXPECT_TRUE(NoKeyOpen());
}

// A standard user: HKEY_LOCAL_MACHINE can be read but not changed.
class StandardUserRegistryTest : public RegistryTest {
  protected:
    void SetUp() override {
        RegistryTest::SetUp();
        // HKEY_LOCAL_MACHINE refuses kKeySetValue, and the tests show the refusal also reaches
        // keys under it, such as kPolicy.
        sim::TheMachine().registryFaults.refusedAccess[u"HKEY_LOCAL_MACHINE"] =
            platform::kKeySetValue;
    }
};

TEST_F(StandardUserRegistryTest, AnAbsentCaptureUnderAKeyThatRefusesWritingIsNotRestored) {
    // The administrator's apply created the value; the standard user's revert cannot delete
    // it, and must say so rather than drop the capture.
    sim::PutRegistryValue(kHkeyLocalMachine, kPolicy, u"AllowTelemetry", platform::kRegDword,
                          {0, 0, 0, 0});
    // Deleting needs the key opened with the set-value right, so the absent capture fails at
    // RegOpenKeyExW and the value stays.
    const RegistryCapture absent{
        RegistryRoot::LocalMachine, kPolicy, u"AllowTelemetry", false, 0, {}};
    EXPECT_EQ(RestoreRegistryValue(absent).Reason(), Refusal::Call("RegOpenKeyExW", 5));
    EXPECT_EQ(Value(kHkeyLocalMachine, kPolicy, u"AllowTelemetry"),
              (sim::RegistryValue{platform::kRegDword, {0, 0, 0, 0}}));
    // A present capture cannot be written back either.
    const RegistryCapture present{
        RegistryRoot::LocalMachine, kPolicy, u"AllowTelemetry", true, 4, {3, 0, 0, 0}};
    EXPECT_EQ(RestoreRegistryValue(present).Reason(), Refusal::Call("RegCreateKeyExW", 5));
    EXPECT_TRUE(NoKeyOpen());
}

TEST_F(StandardUserRegistryTest, AnAbsentCaptureWhoseKeyIsGoneCountsAsRestored) {
    const RegistryCapture absent{
        RegistryRoot::LocalMachine, kPolicy, u"AllowTelemetry", false, 0, {}};
    // With the key missing, the open for the delete finds nothing, which counts as restored, and
    // no key is created.
    EXPECT_TRUE(RestoreRegistryValue(absent).Ok());
    EXPECT_FALSE(sim::RegistryKeyExists(kHkeyLocalMachine, kPolicy));
}

TEST_F(StandardUserRegistryTest, TheCaptureIsTakenAndTheRefusedWriteFails) {
    sim::PutRegistryValue(kHkeyLocalMachine, kPolicy, u"AllowTelemetry", platform::kRegDword,
                          {3, 0, 0, 0});
    // Reading is still allowed, so the capture is taken with existed true before the write is
    // refused.
    EXPECT_EQ(SetDwordCaptured(state, "telemetry", RegistryRoot::LocalMachine, kPolicy,
                               u"AllowTelemetry", 0)
                  .Reason(),
              Refusal::Call("RegCreateKeyExW", 5));
    ASSERT_EQ(state.RegistryBackups.at("telemetry").size(), 1u);
    EXPECT_TRUE(state.RegistryBackups.at("telemetry")[0].existed);
    EXPECT_EQ(Value(kHkeyLocalMachine, kPolicy, u"AllowTelemetry")->data, (sim::Bytes{3, 0, 0, 0}));
}

// One case: a fault to inject after V is put, the refusal expected from both the read and the
// capture (nullopt means success), and the expected existed flag.
struct ReadCase {
    const char* name;
    void (*inject)();
    std::optional<Refusal> refusal;  // none: read
    bool existed;
};

const std::u16string kValuePath = u"HKEY_CURRENT_USER\\Control Panel\\Desktop\\V";

// Only a missing value or a missing key reads as absent without error; any other failure is a
// refusal and leaves existed false.
TEST_F(RegistryTest, OnlyNotFoundReadsAsAbsent) {
    const ReadCase cases[] = {
        {"present", [] {}, std::nullopt, true},
        {"value not found",
         [] {
             sim::TheMachine()
                 .registry.keys[u"HKEY_CURRENT_USER\\Control Panel\\Desktop"]
                 .values.clear();
         },
         std::nullopt, false},
        {"key not found", [] { sim::TheMachine().registry.keys.clear(); }, std::nullopt, false},
        {"key refuses reading",
         [] {
             sim::TheMachine().registryFaults.refusedAccess[u"HKEY_CURRENT_USER\\Control Panel"] =
                 platform::kKeyRead;
         },
         Refusal::Call("RegOpenKeyExW", 5), false},
        {"size cannot be read",
         [] { sim::TheMachine().registryFaults.sizeReadFails.insert(kValuePath); },
         Refusal::Call("RegQueryValueExW", 5), false},
        {"data cannot be read",
         [] { sim::TheMachine().registryFaults.secondReadFails.insert(kValuePath); },
         Refusal::Call("RegQueryValueExW", 5), false},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset so each case's fault starts from a fresh simulated machine.
        sim::Reset();
        sim::PutRegistryValue(kHkeyCurrentUser, kDesktop, u"V", platform::kRegDword, {5, 0, 0, 0});
        c.inject();
        RegistryCapture capture;
        EXPECT_EQ(ReadRegistryValue(RegistryRoot::CurrentUser, kDesktop, u"V", capture).Reason(),
                  c.refusal);
        EXPECT_EQ(capture.existed, c.existed);
        AppState captured;
        // CaptureRegistryValue must agree with ReadRegistryValue: on a refusal it adds no entry
        // for "t", on success exactly one.
        EXPECT_EQ(
            CaptureRegistryValue(captured, "t", RegistryRoot::CurrentUser, kDesktop, u"V").Reason(),
            c.refusal);
        EXPECT_EQ(captured.RegistryBackups.count("t"), c.refusal ? 0u : 1u);
        EXPECT_TRUE(NoKeyOpen());
    }
}

}  // namespace
