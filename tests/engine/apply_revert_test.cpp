// Applying and reverting tweaks on the simulated machine: exact undo, rollback of a failed
// apply, the log lines and the state file.
#include <gtest/gtest.h>

#include <random>

#include "actions/command_runner.h"
#include "actions/timer_holder.h"
#include "engine/engine_fixture.h"
#include "platform/pointer.h"
#include "support/bytes.h"
#include "support/state_matchers.h"

namespace {

// Builds the bytes the registry should hold after a write. A DWORD becomes four little-endian
// bytes, so 0x12345678 gives 78 56 34 12. A string goes through RegSz, and any other type uses the
// write's own bytes.
sim::Bytes Expected(const RegistryWrite& write) {
    switch (write.type) {
        case platform::kRegDword:
            return {static_cast<std::uint8_t>(write.dword),
                    static_cast<std::uint8_t>(write.dword >> 8),
                    static_cast<std::uint8_t>(write.dword >> 16),
                    static_cast<std::uint8_t>(write.dword >> 24)};
        case platform::kRegSz:
            return RegSz(write.text);
        default:
            return sim::Bytes(write.bytes.begin(), write.bytes.end());
    }
}

// A prior state for each value, rotating through the kinds a machine may hold.
std::optional<sim::RegistryValue> Prior(std::size_t n) {
    // The value n % 6 cycles through absent, DWORD, string, binary, empty binary and a type-11
    // value. Consecutive writes therefore meet different prior kinds: n = 7 gives case 1, a DWORD
    // of 7.
    switch (n % 6) {
        case 0:
            return std::nullopt;
        case 1:
            return sim::RegistryValue{platform::kRegDword, {7, 0, 0, 0}};
        case 2:
            return sim::RegistryValue{platform::kRegSz, RegSz(u"prior")};
        case 3:
            return sim::RegistryValue{platform::kRegBinary, {1, 2, 3}};
        case 4:
            return sim::RegistryValue{platform::kRegBinary, {}};
        default:
            return sim::RegistryValue{11, {9, 9, 9, 9, 9, 9, 9, 9}};  // REG_QWORD
    }
}

TEST_F(EngineTest, EveryRegistryTweakIsUndoneExactly) {
    // Shared across all plans and never reset, so the rotation continues from one plan's last
    // write into the next plan's first.
    std::size_t rotation = 0;
    for (const TweakPlan& plan : kTweakPlans) {
        // Only registry and pointer plans carry registry writes to seed and check; every other
        // action kind is skipped.
        if (plan.action != TweakAction::RegistryWrites && plan.action != TweakAction::PointerWrites)
            continue;
        SCOPED_TRACE(std::string(plan.id));
        std::vector<std::optional<sim::RegistryValue>> before;
        for (const RegistryWrite& write : plan.writes) {
            before.push_back(Prior(rotation++));
            // A nullopt prior leaves the value absent, so the revert must delete it rather than
            // write something back.
            if (before.back())
                Put(write, before.back()->type, before.back()->data);
        }
        ASSERT_TRUE(ApplyTweak(state, plan.id).Ok());
        for (const RegistryWrite& write : plan.writes) {
            EXPECT_EQ(Value(write), (sim::RegistryValue{write.type, Expected(write)}));
        }
        // One capture per write, including writes whose value did not exist before the apply.
        EXPECT_EQ(state.RegistryBackups.at(std::string(plan.id)).size(), plan.writes.size());
        ASSERT_TRUE(RevertTweak(state, plan.id).Ok());
        for (std::size_t i = 0; i < plan.writes.size(); ++i)
            EXPECT_EQ(Value(plan.writes[i]), before[i]);
        EXPECT_FALSE(IsApplied(state, plan.id));
        // The revert drops the tweak's captures as well as its applied mark.
        EXPECT_EQ(state.RegistryBackups.count(std::string(plan.id)), 0u);
    }
}

TEST_F(EngineTest, MenuDelayAppliesLogsSavesAndRevertsInReverse) {
    const Outcome applied = ApplyTweak(state, "menudelay");
    ASSERT_TRUE(applied.Ok());
    EXPECT_EQ(applied.changed, std::vector<std::string>{"menudelay"});
    // Captures follow the plan's write order, with MenuShowDelay first and WaitToKillAppTimeout
    // third.
    const auto& captures = state.RegistryBackups.at("menudelay");
    ASSERT_EQ(captures.size(), 3u);
    EXPECT_EQ(captures[0].valueName, u"MenuShowDelay");
    EXPECT_EQ(captures[2].valueName, u"WaitToKillAppTimeout");
    // A log line is the verb, two spaces, then the tweak's display name.
    EXPECT_EQ(Log(), (std::vector<std::string>{"applied  Menu delays"}));
    EXPECT_EQ(state.LogEntries.back().kind, LogKind::Success);
    EXPECT_EQ(state.LogEntries.back().reason, "");
    // The file on disk equals the encoding of the in-memory state, so the apply saved after
    // recording.
    EXPECT_EQ(StateFile(), EncodeState(state));

    // Already applied: nothing written, captured, saved or logged.
    sim::TheMachine().fileSystem.files.clear();
    // The files were cleared just before this, so the StateFile check below proves the repeated
    // apply saved nothing.
    const Outcome again = ApplyTweak(state, "menudelay");
    EXPECT_TRUE(again.Ok());
    EXPECT_TRUE(again.changed.empty());
    EXPECT_EQ(state.RegistryBackups.at("menudelay").size(), 3u);
    EXPECT_FALSE(StateFile().has_value());
    EXPECT_EQ(state.LogEntries.size(), 1u);

    const Outcome reverted = RevertTweak(state, "menudelay");
    ASSERT_TRUE(reverted.Ok());
    EXPECT_EQ(reverted.changed, std::vector<std::string>{"menudelay"});
    EXPECT_EQ(Log().back(), "reverted  Menu delays");
    EXPECT_EQ(state.LogEntries.back().kind, LogKind::Info);
    EXPECT_EQ(StateFile(), EncodeState(state));
    // Not applied: done, silent.
    const Outcome notApplied = RevertTweak(state, "menudelay");
    EXPECT_TRUE(notApplied.Ok());
    EXPECT_TRUE(notApplied.changed.empty());
    // Still two entries: the silent revert of a tweak that is not applied added no log line.
    EXPECT_EQ(state.LogEntries.size(), 2u);
    // Not in the catalog: failed, silent.
    EXPECT_EQ(ApplyTweak(state, "MenuDelay").failed,
              (std::vector<TweakFailure>{{"MenuDelay", Refusal::Own("not in the catalog")}}));
    // The catalog lookup is exact, so a case change or a trailing space is not found. Neither
    // unknown id adds a log entry.
    EXPECT_EQ(RevertTweak(state, "menudelay ").failed,
              (std::vector<TweakFailure>{{"menudelay ", Refusal::Own("not in the catalog")}}));
    EXPECT_EQ(state.LogEntries.size(), 2u);
}

TEST_F(EngineTest, AFailedApplyPutsBackWhatItChangedAndKeepsNothing) {
    const RegistryWrite& hkcu = Plan("gamedvr").writes[0];
    // The HKCU value is seeded as 5, so the rollback must restore that value rather than delete
    // it.
    Put(hkcu, platform::kRegDword, {5, 0, 0, 0});
    // An older capture of another run, for a tweak that is not applied, is not touched.
    state.RegistryBackups["gamedvr"] = {{RegistryRoot::CurrentUser,
                                         std::u16string(hkcu.key),
                                         std::u16string(hkcu.value),
                                         true,
                                         4,
                                         {9, 0, 0, 0}}};
    // Without rights, the HKCU write succeeds but the HKLM policy key cannot be created. The apply
    // therefore fails after changing one value.
    WithoutRights();
    const Outcome outcome = ApplyTweak(state, "gamedvr");
    EXPECT_TRUE(outcome.changed.empty());
    // The HKLM policy key refuses to be created for writing.
    EXPECT_EQ(outcome.failed,
              (std::vector<TweakFailure>{{"gamedvr", Refusal::Call("RegCreateKeyExW", 5)}}));
    // The rollback put back the seeded 5.
    EXPECT_EQ(Value(hkcu), (sim::RegistryValue{platform::kRegDword, {5, 0, 0, 0}}));
    EXPECT_FALSE(IsApplied(state, "gamedvr"));
    EXPECT_EQ(state.RegistryBackups.count("gamedvr"), 0u);
    EXPECT_EQ(Log(), (std::vector<std::string>{"failed  Game DVR"}));
    EXPECT_EQ(state.LogEntries.back().kind, LogKind::Error);
    // Saved as applied before the change, then saved again as not applied.
    EXPECT_EQ(StateFile(), EncodeState(state));
}

TEST_F(EngineTest, AFailedApplyWhoseRollbackIsRefusedStaysAppliedWithItsCaptures) {
    const RegistryWrite& hkcu = Plan("gamedvr").writes[0];
    // The HKLM write is refused; the HKCU value, absent before, was written and cannot be
    // deleted again.
    WithoutRights();
    // Denying deletion of the HKCU value, which was absent before, makes the rollback of that
    // write fail. The apply can then neither finish nor undo itself.
    sim::TheMachine().registryFaults.deleteDenied.insert(Path(hkcu));
    const Outcome outcome = ApplyTweak(state, "gamedvr");
    EXPECT_TRUE(outcome.changed.empty());
    EXPECT_EQ(outcome.failed,
              (std::vector<TweakFailure>{{"gamedvr", Refusal::Call("RegCreateKeyExW", 5)}}));
    EXPECT_EQ(Log(), (std::vector<std::string>{"failed  Game DVR"}));
    EXPECT_TRUE(Value(hkcu).has_value());
    // Kept, in memory and on disk, so that the revert can still put the value back.
    EXPECT_TRUE(IsApplied(state, "gamedvr"));
    // Both values were read before the refused write: the HKCU one and the HKLM one.
    ASSERT_EQ(state.RegistryBackups["gamedvr"].size(), 2u);
    // existed is false because the value was absent before, so a later revert must delete it.
    EXPECT_FALSE(state.RegistryBackups["gamedvr"][0].existed);
    EXPECT_EQ(state.RegistryBackups["gamedvr"][0].valueName, hkcu.value);
    // Reloading from disk shows that the applied mark and the captures were saved, not only kept
    // in memory.
    AppState loaded;
    LoadState(loaded);
    EXPECT_TRUE(IsApplied(loaded, "gamedvr"));
    EXPECT_EQ(loaded.RegistryBackups, state.RegistryBackups);

    WithRights();
    sim::TheMachine().registryFaults.deleteDenied.clear();
    // With rights back and deletion allowed, the revert from the reloaded state deletes the value
    // that the failed apply left behind.
    EXPECT_TRUE(RevertTweak(loaded, "gamedvr").Ok());
    EXPECT_FALSE(Value(hkcu).has_value());
    EXPECT_FALSE(IsApplied(loaded, "gamedvr"));
}

TEST_F(EngineTest, APowerPlanRevertUsesItsMemoryOnceAndSaysWhenItFallsBack) {
    const platform::Guid balanced = {
        0x381b4222, 0xf694, 0x41f0, {0x96, 0x85, 0xff, 0x5b, 0xb2, 0x60, 0xdf, 0x2e}};
    const platform::Guid high = {
        0x8c5e7fda, 0xe8bf, 0x4a96, {0x9a, 0x85, 0xa6, 0xe2, 0x3a, 0x8c, 0x63, 0x5c}};
    // Two plans are installed and balanced is active, so the apply has a previous plan to remember
    // when it switches to high.
    sim::TheMachine().power.installed = {balanced, high};
    sim::TheMachine().power.active = balanced;
    ASSERT_TRUE(ApplyTweak(state, "powerplan").Ok());
    // powerplan.prev holds the plan that was active before the apply.
    ASSERT_EQ(state.BackupStore.count("powerplan.prev"), 1u);
    ASSERT_TRUE(RevertTweak(state, "powerplan").Ok());
    EXPECT_EQ(sim::TheMachine().power.active, balanced);
    // Used, the memory goes, in memory and on disk.
    EXPECT_EQ(state.BackupStore.count("powerplan.prev"), 0u);
    AppState loaded;
    LoadState(loaded);
    // The reloaded state shows the removal of the memory was saved too.
    EXPECT_EQ(loaded.BackupStore.count("powerplan.prev"), 0u);

    // The active plan cannot be read: no memory, and the revert says it chose Balanced.
    sim::TheMachine().power.readFails = true;
    ASSERT_TRUE(ApplyTweak(state, "powerplan").Ok());
    // A failed read stores no memory rather than a guessed plan.
    EXPECT_EQ(state.BackupStore.count("powerplan.prev"), 0u);
    ASSERT_TRUE(RevertTweak(state, "powerplan").Ok());
    // Only the fallback revert appears in Commands. The earlier revert, which had a memory, left
    // nothing there.
    EXPECT_EQ(Commands(), std::vector<std::u16string>{u"powercfg /setactive SCHEME_BALANCED"});
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"applied  High performance", "reverted  High performance",
                                        "applied  High performance",
                                        "power plan: the plan before is gone, Balanced set instead",
                                        "reverted  High performance"}));
    // The fallback line is the fourth entry, logged before the "reverted" line, and it is a
    // warning.
    EXPECT_EQ(state.LogEntries[3].kind, LogKind::Warning);
}

TEST_F(EngineTest, HibernationComesBackOnlyWhenItWasOn) {
    struct Case {
        const char* seeded;
        std::optional<sim::RegistryValue> hibernateEnabled;
        // The power capabilities: whether they can be read, SystemS4, HiberFilePresent.
        bool capabilitiesRead;
        // SystemS4 first, HiberFilePresent second, as the case rows use them.
        platform::HibernationFlags flags;
        std::vector<std::u16string> revertCommands;
    };
    const std::vector<std::u16string> on = {u"powercfg /h on"};
    const sim::RegistryValue dwordOff{platform::kRegDword, {0, 0, 0, 0}};
    const sim::RegistryValue dwordOn{platform::kRegDword, {1, 0, 0, 0}};
    const sim::RegistryValue text{platform::kRegSz, {'0', 0, 0, 0}};
    // A DWORD HibernateEnabled value decides alone. Without the value, readable flags turn
    // hibernation back on only when both are true. A string "0" with both flags off runs nothing.
    const Case cases[] = {
        // The value decides over the flags.
        {"value off", dwordOff, true, {true, true}, {}},
        {"value on", dwordOn, true, {false, false}, on},
        // Without the value the flags decide: on only with both.
        {"no value, hibernation file there", std::nullopt, true, {true, true}, on},
        {"no value, no hibernation file", std::nullopt, true, {true, false}, {}},
        {"no value, cannot hibernate", std::nullopt, true, {false, true}, {}},
        {"not a DWORD, flags off", text, true, {false, false}, {}},
        // Nothing known: turned on, as an earlier version's state file asks.
        {"nothing readable", std::nullopt, false, {}, on},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seeded);
        // SetUp is called by hand so each case gets a new simulated machine; the fixture runs it
        // only once per test.
        SetUp();
        state = AppState{};
        sim::TheMachine().power.hibernation = c.flags;
        sim::TheMachine().power.capabilitiesError = c.capabilitiesRead ? 0 : 5;
        if (c.hibernateEnabled) {
            sim::PutRegistryValue(platform::kHkeyLocalMachine,
                                  u"SYSTEM\\CurrentControlSet\\Control\\Power", u"HibernateEnabled",
                                  c.hibernateEnabled->type, c.hibernateEnabled->data);
        }
        ASSERT_TRUE(ApplyTweak(state, "hibernate").Ok());
        EXPECT_EQ(Commands(), std::vector<std::u16string>{u"powercfg /h off"});
        // Runs are cleared so Commands after the revert lists only what the revert ran.
        sim::TheMachine().processes.runs.clear();
        AppState loaded;
        // The revert uses a state reloaded from disk, so what the apply remembered must have been
        // saved.
        LoadState(loaded);
        ASSERT_TRUE(RevertTweak(loaded, "hibernate").Ok());
        EXPECT_EQ(Commands(), c.revertCommands);
        // The memory is dropped after the revert in every case, including those where no command
        // ran.
        EXPECT_EQ(loaded.BackupStore.count("hibernate.was"), 0u);
        EXPECT_EQ(loaded.LogEntries.back().message, "reverted  Hibernation");
    }
}

TEST_F(EngineTest, TheActionChangesOnlyTheMachineAndItsRecordWritesNoLine) {
    const RegistryWrite& first = Plan("fso").writes[0];
    // An unrelated store entry, used to check that Record keeps keys it does not own.
    state.BackupStore["kept"] = "as it was";
    const AppState before = state;
    // The save before the change sees every capture, and the machine not yet changed.
    std::size_t capturesSaved = 0;
    bool changedBeforeSave = true;
    // The callback takes the place of the save before the change. It records what it saw and
    // returns success.
    TweakChange change = RunApply(state, "fso", [&](const TweakChange& staged) {
        capturesSaved = staged.registryCaptures.size();
        changedBeforeSave = Value(first).has_value();
        return Result{};
    });
    EXPECT_TRUE(change.result.Ok());
    EXPECT_EQ(capturesSaved, Plan("fso").writes.size());
    EXPECT_FALSE(changedBeforeSave);
    // The machine changed, the state given did not.
    EXPECT_EQ(Value(first), (sim::RegistryValue{first.type, Expected(first)}));
    // RunApply leaves the persisted parts of the given state alone; its captures travel in the
    // returned change until Record merges them.
    EXPECT_TRUE(SamePersisted(state, before));
    EXPECT_EQ(change.registryCaptures.size(), Plan("fso").writes.size());
    // No state file, because the callback that replaced the save wrote none.
    EXPECT_FALSE(StateFile().has_value());

    Outcome outcome;
    // Record marks fso applied, merges its captures and saves, without writing a log line.
    Record(state, std::move(change), outcome);
    EXPECT_TRUE(IsApplied(state, "fso"));
    EXPECT_EQ(state.RegistryBackups.at("fso").size(), Plan("fso").writes.size());
    EXPECT_EQ(state.BackupStore.at("kept"), "as it was");
    EXPECT_EQ(StateFile(), EncodeState(state));

    WithoutRights();
    const AppState applied = state;
    // hags is refused at key creation. Recording the refused change leaves state and file as they
    // were with fso applied.
    const TweakChange refused = RunApply(state, "hags", SavingAsApplied(state));
    EXPECT_EQ(refused.result.Reason(), Refusal::Call("RegCreateKeyExW", 5));
    Record(state, refused, outcome);
    EXPECT_TRUE(SamePersisted(state, applied));
    EXPECT_EQ(StateFile(), EncodeState(applied));

    WithRights();
    // RunRevert changes only the machine: fso stays applied in the state until Record is called.
    change = RunRevert(state, "fso");
    EXPECT_TRUE(change.result.Ok());
    EXPECT_FALSE(Value(first).has_value());
    EXPECT_TRUE(IsApplied(state, "fso"));
    Record(state, std::move(change), outcome);
    EXPECT_FALSE(IsApplied(state, "fso"));
    EXPECT_EQ(state.RegistryBackups.count("fso"), 0u);
    EXPECT_EQ(StateFile(), EncodeState(state));

    // outcome collects results across all three Record calls: one change and one failure.
    EXPECT_EQ(outcome.changed, std::vector<std::string>{"fso"});
    EXPECT_EQ(outcome.failed,
              (std::vector<TweakFailure>{{"hags", Refusal::Call("RegCreateKeyExW", 5)}}));
    // No log entry or last message after three records, so the log lines come from ApplyTweak and
    // RevertTweak.
    EXPECT_TRUE(state.LogEntries.empty());
    EXPECT_TRUE(state.LastMessage.empty());
}

// Seeds five installed services, each with a start type first and a running flag second.
// dmwappushservice and WMPNetworkSvc are left absent, so captures of missing services are
// exercised.
class EngineServicesTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& services = sim::TheMachine().serviceManager.services;
        services[u"DiagTrack"] = {2, true, 0, false};
        services[u"MapsBroker"] = {2, true, 0, false};
        services[u"RemoteRegistry"] = {4, false, 0, false};
        services[u"RetailDemo"] = {3, false, 0, false};
        services[u"Fax"] = {3, false, 0, false};
        // dmwappushservice and WMPNetworkSvc are not installed.
    }
    // Uses at(), which throws for the two services that are not seeded.
    static sim::Service& Service(const char16_t* name) {
        return sim::TheMachine().serviceManager.services.at(name);
    }
};

TEST_F(EngineServicesTest, DiagTrackIgnoresAMissingPushService) {
    ASSERT_TRUE(ApplyTweak(state, "diagtrack").Ok());
    EXPECT_EQ(Service(u"DiagTrack").startType, 4u);
    EXPECT_FALSE(Service(u"DiagTrack").running);
    // The missing push service is captured as not existing, with start type 0, and it did not stop
    // the apply.
    EXPECT_EQ(
        state.ServiceBackups.at("diagtrack"),
        (std::vector<ServiceCapture>{{u"DiagTrack", true, 2}, {u"dmwappushservice", false, 0}}));
    ASSERT_TRUE(RevertTweak(state, "diagtrack").Ok());
    EXPECT_EQ(Service(u"DiagTrack").startType, 2u);
    EXPECT_TRUE(Service(u"DiagTrack").running);  // it started automatically before
}

TEST_F(EngineServicesTest, SidecarServicesCaptureAllAndChangeOnlyThoseStillEnabled) {
    ASSERT_TRUE(ApplyTweak(state, "debloat-services").Ok());
    // Captures follow the tweak's own list order. They include a service already at the target
    // start type and a missing one.
    EXPECT_EQ(state.ServiceBackups.at("debloat-services"),
              (std::vector<ServiceCapture>{{u"MapsBroker", true, 2},
                                           {u"RemoteRegistry", true, 4},
                                           {u"RetailDemo", true, 3},
                                           {u"WMPNetworkSvc", false, 0},
                                           {u"Fax", true, 3}}));
    const auto& calls = sim::TheMachine().serviceManager.calls;
    // RemoteRegistry already had start type 4, the type the others receive, so no set call was
    // made for it.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "set RemoteRegistry 4"), 0);
    EXPECT_EQ(Service(u"MapsBroker").startType, 4u);
    EXPECT_EQ(Service(u"Fax").startType, 4u);

    ASSERT_TRUE(RevertTweak(state, "debloat-services").Ok());
    EXPECT_EQ(Service(u"MapsBroker").startType, 2u);
    // Each captured start type comes back. MapsBroker is running afterwards and RetailDemo is not,
    // as each was seeded.
    EXPECT_TRUE(Service(u"MapsBroker").running);
    EXPECT_EQ(Service(u"RetailDemo").startType, 3u);
    EXPECT_FALSE(Service(u"RetailDemo").running);
    // RemoteRegistry was never changed, so it remains at 4.
    EXPECT_EQ(Service(u"RemoteRegistry").startType, 4u);
}

TEST_F(EngineServicesTest, ARevertWithoutRightsKeepsEverythingAndALaterOneSucceeds) {
    ASSERT_TRUE(ApplyQuietly(state, "diagtrack").Ok());
    ASSERT_TRUE(ApplyQuietly(state, "telemetry").Ok());
    const AppState applied = state;
    WithoutRights();
    // Each revert without rights fails at its first call and leaves the tweak applied.
    const struct {
        const char* id;
        Refusal refusal;
    } rows[] = {
        {"diagtrack", Refusal::Call("OpenServiceW", 5)},
        // The value the apply created cannot be deleted.
        {"telemetry", Refusal::Call("RegOpenKeyExW", 5)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(RevertTweak(state, row.id).failed,
                  (std::vector<TweakFailure>{{row.id, row.refusal}}));
        EXPECT_TRUE(IsApplied(state, row.id));
        // The failure line is "revert failed", two spaces, then the display name, with the
        // refusal's text kept as the reason.
        EXPECT_EQ(Log().back(), std::string("revert failed  ") + LookupTweak(row.id)->name);
        EXPECT_EQ(state.LogEntries.back().reason, row.refusal.Text());
    }
    // Neither failed revert changed any persisted part of the state.
    EXPECT_TRUE(SamePersisted(state, applied));
    EXPECT_EQ(Service(u"DiagTrack").startType, 4u);
    WithRights();
    EXPECT_TRUE(RevertTweak(state, "diagtrack").Ok());
    EXPECT_TRUE(RevertTweak(state, "telemetry").Ok());
    EXPECT_EQ(Service(u"DiagTrack").startType, 2u);
    // After both later reverts succeed, the applied set and both capture maps are empty.
    EXPECT_TRUE(state.AppliedSet.empty());
    EXPECT_TRUE(state.RegistryBackups.empty());
    EXPECT_TRUE(state.ServiceBackups.empty());
}

TEST_F(EngineTest, NagleWritesEveryInterfaceAndNoneWhenThereAreNone) {
    ASSERT_TRUE(ApplyQuietly(state, "nagle").Ok());
    // No interface keys exist yet. There is nothing to write, and no capture entry is created at
    // all.
    EXPECT_EQ(state.RegistryBackups.count("nagle"), 0u);
    ASSERT_TRUE(RevertQuietly(state, "nagle").Ok());

    const std::u16string interfaces(kTcpipInterfacesKey);
    // The interfaces are inserted out of order, yet captures come sorted by subkey. {A} is first
    // and {B} at index 3, so there are three writes per interface and nine in all.
    for (const char16_t* name : {u"{B}", u"{A}", u"{C}"})
        sim::PutRegistryValue(platform::kHkeyLocalMachine, interfaces + u"\\" + name, u"X", 4,
                              {1, 0, 0, 0});
    ASSERT_TRUE(ApplyQuietly(state, "nagle").Ok());
    const auto& captures = state.RegistryBackups.at("nagle");
    ASSERT_EQ(captures.size(), 9u);
    EXPECT_EQ(captures[0].subkey, interfaces + u"\\{A}");
    EXPECT_EQ(captures[3].subkey, interfaces + u"\\{B}");
    // Index 8 is the last write for {C}.
    EXPECT_EQ(captures[8].valueName, u"TcpDelAckTicks");
    for (const RegistryWrite& write : Plan("nagle").writes)
        EXPECT_EQ(Value(write, u"\\{C}"), (sim::RegistryValue{write.type, Expected(write)}));
    ASSERT_TRUE(RevertQuietly(state, "nagle").Ok());
    for (const RegistryWrite& write : Plan("nagle").writes)
        EXPECT_FALSE(Value(write, u"\\{C}").has_value());
}

TEST_F(EngineTest, PointerSettingsComeBackAsTheyWere) {
    const RegistryWrite* writes = Plan("mouseaccel").writes.data();  // speed, threshold 1, 2
    // Speed and the first threshold are seeded as strings; the second threshold is left absent.
    Put(writes[0], platform::kRegSz, RegSz(u"2"));
    Put(writes[1], platform::kRegSz, RegSz(u"7"));
    // The live parameters differ from the apply's zeros, so the revert must restore the live
    // values as well as the stored ones.
    sim::TheMachine().pointer.live = {7, 10, 2};
    ASSERT_TRUE(ApplyTweak(state, "mouseaccel").Ok());
    EXPECT_EQ(sim::TheMachine().pointer.live, (platform::MouseParameters{0, 0, 0}));
    ASSERT_TRUE(RevertTweak(state, "mouseaccel").Ok());
    EXPECT_EQ(Value(writes[0]), (sim::RegistryValue{platform::kRegSz, RegSz(u"2")}));
    EXPECT_EQ(Value(writes[1]), (sim::RegistryValue{platform::kRegSz, RegSz(u"7")}));
    // Absent before the apply, so the revert deleted it.
    EXPECT_FALSE(Value(writes[2]).has_value());
    EXPECT_EQ(sim::TheMachine().pointer.live, (platform::MouseParameters{7, 10, 2}));
    // The last live change carries kSpifSendChange, so the restored setting is broadcast to
    // running programs.
    EXPECT_EQ(sim::TheMachine().pointer.calls.back().flags, platform::kSpifSendChange);
}

TEST_F(EngineTest, CommandTweaksRunTheirExactCommandLines) {
    ASSERT_TRUE(ApplyQuietly(state, "hibernate").Ok());
    ASSERT_TRUE(RevertQuietly(state, "hibernate").Ok());
    EXPECT_EQ(Commands(), (std::vector<std::u16string>{u"powercfg /h off", u"powercfg /h on"}));

    sim::TheMachine().processes.runs.clear();
    ASSERT_TRUE(ApplyTweak(state, "debloat-appx").Ok());
    EXPECT_EQ(Commands(), (std::vector<std::u16string>{AppxRemovalCommand()}));
    // Only the two ends of the command are fixed here. The package list between them is checked
    // through the equality with AppxRemovalCommand above.
    EXPECT_TRUE(AppxRemovalCommand().starts_with(
        u"powershell -NoProfile -WindowStyle Hidden -ExecutionPolicy Bypass -Command "
        u"\"$a='Microsoft.BingNews','Microsoft.BingWeather',"));
    EXPECT_TRUE(AppxRemovalCommand().ends_with(
        u"'Clipchamp.Clipchamp','Microsoft.Todos';foreach($n in $a){Get-AppxPackage -AllUsers "
        u"-Name $n|Remove-AppxPackage -AllUsers -ErrorAction SilentlyContinue}\""));
    // Removal has no undo: the revert fails with the program's own refusal and the tweak stays
    // applied.
    EXPECT_EQ(RevertTweak(state, "debloat-appx").failed,
              (std::vector<TweakFailure>{{"debloat-appx", Refusal::Own("cannot be undone")}}));
    EXPECT_TRUE(IsApplied(state, "debloat-appx"));
    EXPECT_EQ(Log().back(), "revert failed  Preinstalled apps");
}

TEST_F(EngineTest, TheTelemetryTasksComeBackAsTheUserHadThem) {
    const auto enabled = [] {
        std::map<std::u16string, bool> states;
        for (const auto& [path, task] : sim::TheMachine().scheduledTasks.tasks)
            states[path] = task.enabled;
        return states;
    };
    // Proxy was disabled by the user.
    const auto before = enabled();
    // Nine tasks are seeded, and Proxy is disabled among them.
    ASSERT_EQ(before.size(), 9u);
    ASSERT_TRUE(ApplyTweak(state, "debloat-tasks").Ok());
    for (const auto& [path, on] : enabled())
        EXPECT_FALSE(on);
    AppState loaded;
    LoadState(loaded);
    // Reverting from the reloaded state shows the task memories were saved to disk.
    ASSERT_TRUE(RevertTweak(loaded, "debloat-tasks").Ok());
    EXPECT_EQ(enabled(), before);
    // Tasks are changed through the Task Scheduler, not by running a process.
    EXPECT_TRUE(Commands().empty());
    // Its memories go with the revert.
    for (const auto& [key, value] : loaded.BackupStore)
        EXPECT_EQ(key.find("debloat-tasks."), std::string::npos) << key;

    // A task refused part-way: those the attempt disabled are enabled again.
    sim::TheMachine()
        .scheduledTasks.tasks.at(u"\\Microsoft\\Windows\\Feedback\\Siuf\\DmClient")
        .changeError = 0x80070005;
    // DmClient refuses its change. The failed apply enables again the tasks it had already
    // disabled, so every task matches the first snapshot.
    EXPECT_EQ(ApplyTweak(loaded, "debloat-tasks").failed,
              (std::vector<TweakFailure>{
                  {"debloat-tasks", Refusal::Call("Task Scheduler", 0x80070005)}}));
    EXPECT_EQ(enabled(), before);
    EXPECT_FALSE(IsApplied(loaded, "debloat-tasks"));
}

TEST_F(EngineTest, DnsTakesTheServersOfTheLastChoice) {
    sim::TheMachine().network.adapters = {{"{G}", u"Ethernet", 6, 1}};
    struct Case {
        const char* name;
        std::map<std::string, std::string, std::less<>> store;
        std::u16string primary;
        std::u16string secondary;  // empty: no add command
    };
    const Case cases[] = {
        {"nothing chosen", {}, u"1.1.1.1", u"1.0.0.1"},
        {"empty primary", {{"dns.v4", ""}, {"dns.v4b", "8.8.4.4"}}, u"1.1.1.1", u"8.8.4.4"},
        {"empty secondary", {{"dns.v4", "9.9.9.9"}, {"dns.v4b", ""}}, u"9.9.9.9", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state = AppState{};
        state.BackupStore = c.store;
        // Runs are cleared so commands[0] is this apply's first command.
        sim::TheMachine().processes.runs.clear();
        ASSERT_TRUE(ApplyQuietly(state, "dns").Ok());
        const std::vector<std::u16string> commands = Commands();
        ASSERT_GE(commands.size(), 1u);
        EXPECT_EQ(commands[0], u"netsh interface ipv4 set dnsservers name=\"Ethernet\" static " +
                                   c.primary + u" primary");
        // The second command has the add form only when a secondary is expected.
        EXPECT_EQ(commands[1] == u"netsh interface ipv4 add dnsservers name=\"Ethernet\" " +
                                     c.secondary + u" index=2",
                  !c.secondary.empty());
    }
}

TEST_F(EngineTest, TheTimerHolderStartsOnceAndStops) {
    ASSERT_TRUE(ApplyQuietly(state, "timerres").Ok());
    // The holder runs after the apply and stops after the revert.
    EXPECT_TRUE(TimerHolderRunning.load());
    ASSERT_TRUE(RevertQuietly(state, "timerres").Ok());
    EXPECT_FALSE(TimerHolderRunning.load());
    // Not running (the entry point was missing): still reverts.
    sim::TheTimerResolution().available = false;
    // With the timer entry point unavailable, apply and revert both still report success.
    ASSERT_TRUE(ApplyQuietly(state, "timerres").Ok());
    ASSERT_TRUE(RevertQuietly(state, "timerres").Ok());
}

}  // namespace
