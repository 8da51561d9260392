// Why an operation did not wholly succeed, seen from outside: the Outcome, the reason of the
// operation's log entry, and session.log, which keeps the message alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "state/session_log.h"
#include "support/bytes.h"

namespace {

// The reasons carry the tool's full path, as the expected texts in the cases below show.
const std::u16string kPowercfg = u"C:\\Windows\\system32\\powercfg.exe";
const std::u16string kNetsh = u"C:\\Windows\\system32\\netsh.exe";

using Arrange = std::function<void(AppState&)>;
using Operation = std::function<Outcome(AppState&)>;

// The closure captures the literal's pointer, which stays valid for the program's life.
Operation Apply(const char* id) {
    return [id](AppState& state) { return ApplyTweak(state, id); };
}

Operation Revert(const char* id) {
    return [id](AppState& state) { return RevertTweak(state, id); };
}

// Full key path of a value under the Desktop key, the form the registry fault sets are keyed by.
std::u16string Desktop(const char16_t* value) {
    return u"HKEY_CURRENT_USER\\Control Panel\\Desktop\\" + std::u16string(value);
}

class ReasonsTest : public EngineTest {
  protected:
    // The one line session.log should hold for the message: the time, the message, no reason.
    static std::string LogLine(const std::string& message) {
        // The same clock reading as the entry written during the operation is assumed. Lines end
        // with CRLF.
        return ToUtf8(LocalTimeText()) + "  " + message + "\r\n";
    }
};

// One failing case: a trace name, the setup, the operation, the tweak id expected in
// Outcome.failed, its refusal, the log message, and the reason text.
struct FailingTweak {
    const char* name;
    Arrange arrange;
    Operation operation;
    const char* id;
    Refusal refusal;
    const char* line;
    const char* reason;
};

TEST_F(ReasonsTest, AFailedTweakKeepsItsReasonInTheOutcomeAndTheEntryButNotInSessionLog) {
    const FailingTweak cases[] = {
        {"a registry key refused for writing", [](AppState&) { WithoutRights(); }, Apply("hags"),
         "hags", Refusal::Call("RegCreateKeyExW", 5), "failed  GPU scheduling",
         "RegCreateKeyExW: error 5"},
        {"a value that cannot be read for its capture",
         [](AppState&) {
             // The value exists, so the capture gets past its first read. The fault then fails the
             // second read of the same value.
             sim::PutRegistryValue(platform::kHkeyCurrentUser, u"Control Panel\\Desktop",
                                   u"HungAppTimeout", platform::kRegSz, RegSz(u"5000"));
             sim::TheMachine().registryFaults.secondReadFails.insert(Desktop(u"HungAppTimeout"));
         },
         Apply("menudelay"), "menudelay", Refusal::Call("RegQueryValueExW", 5),
         "failed  Menu delays", "RegQueryValueExW: error 5"},
        {"a system tool that exits with 1",
         [](AppState&) { sim::TheMachine().processes.exitCodes[u"powercfg /h off"] = 1; },
         Apply("hibernate"), "hibernate", Refusal::ToolExit(kPowercfg, 1), "failed  Hibernation",
         "C:\\Windows\\system32\\powercfg.exe: exit code 1"},
        {"a system tool that is not there",
         [](AppState&) {
             // An adapter is present, so the failure comes from the missing netsh rather than from
             // having no interface.
             sim::TheMachine().network.adapters = {{"{G}", u"Ethernet", 6, 1}};
             sim::TheMachine().processes.missingPrograms.insert(kNetsh);
         },
         Apply("dns"), "dns", Refusal::ToolError(kNetsh, 2), "failed  DNS Cloudflare",
         "C:\\Windows\\system32\\netsh.exe: error 2"},
        {"a task scheduler that refuses",
         [](AppState&) { sim::TheMachine().scheduledTasks.connectError = 0x80070005; },
         Apply("debloat-tasks"), "debloat-tasks", Refusal::Call("Task Scheduler", 0x80070005),
         "failed  Telemetry tasks", "Task Scheduler: error 0x80070005"},
        {"a service that refuses the change",
         [](AppState&) {
             // The DiagTrack entry is arranged so that opening the service for the change is
             // refused.
             sim::TheMachine().serviceManager.services[u"DiagTrack"] = {
                 2, true, platform::kServiceChangeConfig, false};
         },
         Apply("diagtrack"), "diagtrack", Refusal::Call("OpenServiceW", 5), "failed  DiagTrack",
         "OpenServiceW: error 5"},
        {"a timer thread that cannot start",
         [](AppState&) { sim::TheMachine().threads.startError = 8; }, Apply("timerres"), "timerres",
         Refusal::Call("CreateThread", 8), "failed  Timer 0.5 ms", "CreateThread: error 8"},
        {"no scheme that can be activated",
         [](AppState&) {
             // Both routes are closed: setting the scheme directly is denied, and every powercfg
             // run exits with 1.
             sim::TheMachine().power.setDenied = true;
             sim::TheMachine().processes.defaultExitCode = 1;
         },
         Apply("powerplan"), "powerplan", Refusal::Call("PowerSetActiveScheme", 5),
         "failed  High performance", "PowerSetActiveScheme: error 5"},
        {"no interface", [](AppState&) {}, Apply("dns"), "dns", Refusal::Own("no active interface"),
         "failed  DNS Cloudflare", "no active interface"},
        {"an interface name that would break the command line",
         [](AppState&) {
             // A quote in the alias would end the quoted name= argument early, so the apply
             // refuses before running netsh.
             sim::TheMachine().network.adapters = {{"{G}", u"Eth\"ernet", 6, 1}};
         },
         Apply("dns"), "dns", Refusal::Own("interface name unsafe on a command line"),
         "failed  DNS Cloudflare", "interface name unsafe on a command line"},
        {"captures that are not the tweak's own",
         [](AppState& app) {
             app.AppliedSet.insert("menudelay");
             // The captures point at a key that is not one the tweak writes. The revert refuses
             // rather than write there.
             app.RegistryBackups["menudelay"] = {{RegistryRoot::LocalMachine, u"SOFTWARE\\Evil",
                                                  u"MenuShowDelay", true, 1, RegSz(u"400")}};
         },
         Revert("menudelay"), "menudelay", Refusal::Own("captures are not the tweak's own"),
         "revert failed  Menu delays", "captures are not the tweak's own"},
        {"no recorded interface", [](AppState& app) { app.AppliedSet.insert("dns"); },
         Revert("dns"), "dns", Refusal::Own("no interface recorded"),
         "revert failed  DNS Cloudflare", "no interface recorded"},
        {"the preinstalled apps", [](AppState& app) { app.AppliedSet.insert("debloat-appx"); },
         Revert("debloat-appx"), "debloat-appx", Refusal::Own("cannot be undone"),
         "revert failed  Preinstalled apps", "cannot be undone"},
        {"a value the revert cannot delete without rights",
         [](AppState& app) {
             // An apply comes first so there is something to revert. Rights are then taken away.
             ASSERT_TRUE(ApplyQuietly(app, "telemetry").Ok());
             WithoutRights();
         },
         Revert("telemetry"), "telemetry", Refusal::Call("RegOpenKeyExW", 5),
         "revert failed  Telemetry", "RegOpenKeyExW: error 5"},
    };
    for (const FailingTweak& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp gives each case a fresh simulated machine. `state` is cleared by hand because it
        // belongs to the fixture.
        SetUp();
        state = AppState{};
        c.arrange(state);
        // Copies taken before the operation, to check that a failure records nothing new.
        const AppState before = state;
        const auto fileBefore = StateFile();

        const Outcome outcome = c.operation(state);

        // A single failed tweak means nothing changed, no refusal of the whole operation, and a
        // successful save. Outcome::Ok is still false because of the failure.
        EXPECT_TRUE(outcome.changed.empty());
        EXPECT_EQ(outcome.failed, (std::vector<TweakFailure>{{c.id, c.refusal}}));
        EXPECT_FALSE(outcome.refused.has_value());
        EXPECT_TRUE(outcome.saved.Ok());
        EXPECT_FALSE(outcome.Ok());
        EXPECT_EQ(c.refusal.Text(), c.reason);
        ASSERT_EQ(state.LogEntries.size(), 1u);
        EXPECT_EQ(state.LogEntries[0].message, c.line);
        EXPECT_EQ(state.LogEntries[0].kind, LogKind::Error);
        EXPECT_EQ(state.LogEntries[0].reason, c.reason);
        EXPECT_EQ(state.LastMessage, c.line);
        // session.log keeps only the time and message, without the reason.
        EXPECT_EQ(SessionLog(), LogLine(c.line));
        // Nothing recorded but what the action stored (the power plan remembers the scheme it
        // found). An apply saved as applied before its change is saved again as it was.
        EXPECT_EQ(state.AppliedSet, before.AppliedSet);
        EXPECT_EQ(state.RegistryBackups, before.RegistryBackups);
        EXPECT_EQ(state.ServiceBackups, before.ServiceBackups);
        // Some failing applies rewrite the file. Whatever was written must still hold the earlier
        // captures.
        if (StateFile() != fileBefore) {
            AppState saved;
            ASSERT_TRUE(DecodeState(*StateFile(), saved));
            EXPECT_EQ(saved.AppliedSet, before.AppliedSet);
            EXPECT_EQ(saved.RegistryBackups, before.RegistryBackups);
            EXPECT_EQ(saved.ServiceBackups, before.ServiceBackups);
        }
    }
}

// One summary case: the changed and failed ids in order, the summary line, its kind, and the
// reason built from one "Name: reason" line per failed tweak.
struct Summary {
    const char* name;
    Arrange arrange;
    Operation operation;
    std::vector<std::string> changed;
    bool appliedAfter;  // whether the changed tweaks are applied afterwards
    std::vector<std::string> failed;
    const char* line;
    LogKind kind;
    const char* reason;  // one line per failed tweak, by its name
};

TEST_F(ReasonsTest, ASummaryLineGivesOneReasonPerFailedTweakByName) {
    const Summary cases[] = {
        {"the safe set",
         [](AppState&) {
             // The denied GameConfigStore key fails gamedvr, and the failing size read of
             // MenuShowDelay fails menudelay. The other 12 tweaks apply, and the line counts only
             // those.
             sim::TheMachine().registryFaults.deniedKeys.insert(
                 u"HKEY_CURRENT_USER\\System\\GameConfigStore");
             sim::PutRegistryValue(platform::kHkeyCurrentUser, u"Control Panel\\Desktop",
                                   u"MenuShowDelay", platform::kRegSz, RegSz(u"400"));
             sim::TheMachine().registryFaults.sizeReadFails.insert(Desktop(u"MenuShowDelay"));
         },
         ApplySafeSet,
         {"gamebar", "gamemode", "priority", "visualfx", "transparency", "startupdelay",
          "powerplan", "mouseaccel", "telemetry", "feedback", "activity", "adid"},
         true,
         {"gamedvr", "menudelay"},
         "safe set : 12 tweaks, 2 failed",
         LogKind::Warning,
         "Game DVR: RegCreateKeyExW: error 5\nMenu delays: RegQueryValueExW: error 5"},
        {"a profile",
         [](AppState&) {
             // Denying SystemProfile fails netthrottle and mmcss; the Streamer profile's other six
             // tweaks go through.
             sim::TheMachine().registryFaults.deniedKeys.insert(
                 u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows "
                 u"NT\\CurrentVersion\\Multimedia\\SystemProfile");
         },
         [](AppState& app) { return ApplyProfileTweaks(app, "Streamer"); },
         {"gamebar", "gamedvr", "priority", "visualfx", "telemetry", "adid"},
         true,
         {"netthrottle", "mmcss"},
         "profile Streamer : 6 tweaks, 2 failed",
         LogKind::Warning,
         "Network Throttling: RegCreateKeyExW: error 5\nMMCSS reservation: RegCreateKeyExW: "
         "error 5"},
        {"revert all",
         [](AppState& app) {
             // Two tweaks are applied, then rights are removed. The transparency revert still
             // succeeds, but telemetry's is refused.
             ASSERT_TRUE(ApplyQuietly(app, "transparency").Ok());
             ASSERT_TRUE(ApplyQuietly(app, "telemetry").Ok());
             WithoutRights();
         },
         RevertEveryTweak,
         {"transparency"},
         false,
         {"telemetry"},
         "revert all : 1 ok, 1 failures",
         LogKind::Warning,
         "Telemetry: RegOpenKeyExW: error 5"},
        {"revert all with nothing failing",
         [](AppState&) {},
         RevertEveryTweak,
         {},
         false,
         {},
         "revert all : 0 ok, 0 failures",
         LogKind::Success,
         ""},
    };
    for (const Summary& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        state = AppState{};
        c.arrange(state);

        const Outcome outcome = c.operation(state);

        // Compared as vectors, so the order in which tweaks were changed matters.
        EXPECT_EQ(outcome.changed, c.changed);
        std::vector<std::string> failed;
        for (const TweakFailure& failure : outcome.failed)
            failed.push_back(failure.id);
        EXPECT_EQ(failed, c.failed);
        EXPECT_TRUE(outcome.saved.Ok());
        ASSERT_EQ(state.LogEntries.size(), 1u);
        EXPECT_EQ(state.LogEntries[0].message, c.line);
        EXPECT_EQ(state.LogEntries[0].kind, c.kind);
        EXPECT_EQ(state.LogEntries[0].reason, c.reason);
        EXPECT_EQ(SessionLog(), LogLine(c.line));
        // After a revert, changed tweaks are no longer applied while failed ones still are. After
        // an apply it is the other way round.
        for (const std::string& id : c.changed)
            EXPECT_EQ(IsApplied(state, id), c.appliedAfter) << id;
        for (const std::string& id : c.failed)
            EXPECT_EQ(IsApplied(state, id), !c.appliedAfter) << id;
    }
}

TEST_F(ReasonsTest, ARevertWhoseSaveFailsStaysRevertedAndSaysSo) {
    ASSERT_TRUE(ApplyQuietly(state, "menudelay").Ok());
    const auto fileBefore = StateFile();
    // Replacing the state file fails, so the save after the revert is refused.
    sim::TheMachine().fileFaults.moveError = platform::kErrorAccessDenied;

    const Outcome outcome = RevertTweak(state, "menudelay");

    EXPECT_EQ(outcome.changed, std::vector<std::string>{"menudelay"});
    EXPECT_TRUE(outcome.failed.empty());
    // The revert is counted as a change even though its save failed. The save's refusal alone
    // makes the outcome not Ok.
    EXPECT_EQ(outcome.saved.Reason(), Refusal::Call("MoveFileExW", 5));
    EXPECT_FALSE(outcome.Ok());
    // The value is gone from the registry: the revert took effect despite the failed save.
    EXPECT_FALSE(sim::RegistryValueOf(platform::kHkeyCurrentUser, u"Control Panel\\Desktop",
                                      u"MenuShowDelay")
                     .has_value());
    // The save warning is logged before the revert's own line, and the revert line carries the
    // save failure as its reason.
    ASSERT_EQ(state.LogEntries.size(), 2u);
    EXPECT_EQ(state.LogEntries[0].message, "state file not saved: MoveFileExW: error 5");
    EXPECT_EQ(state.LogEntries[0].kind, LogKind::Warning);
    EXPECT_EQ(state.LogEntries[1].message, "reverted  Menu delays");
    EXPECT_EQ(state.LogEntries[1].reason, "state file not saved: MoveFileExW: error 5");
    // The state in memory has the change; the file does not.
    EXPECT_EQ(StateFile(), fileBefore);
}

// Case for an apply whose undo data cannot be saved: the ids refused and the refusal each one
// carries.
struct Unsaved {
    const char* name;
    Arrange arrange;
    Operation operation;
    std::vector<std::string> failed;
    Refusal refusal;
    const char* line;
};

TEST_F(ReasonsTest, AnApplyWhoseUndoDataCannotBeSavedChangesNothing) {
    const Refusal moveRefused = Refusal::Call("MoveFileExW", 5);
    // Refusal expected when the file could not be read at start-up, with no move failure involved.
    const Refusal unreadable = Refusal::Own("state file unreadable at start-up");
    const Unsaved cases[] = {
        {"an apply",
         [](AppState&) {},
         Apply("menudelay"),
         {"menudelay"},
         moveRefused,
         "failed  Menu delays"},
        {"a profile, each of its tweaks",
         [](AppState&) {},
         [](AppState& app) { return ApplyProfileTweaks(app, "Laptop"); },
         {"gamemode", "menudelay", "transparency", "telemetry", "feedback", "adid"},
         moveRefused,
         "profile Laptop : 0 tweaks, 6 failed"},
        {"a file that could not be read at start-up",
         [](AppState& app) {
             // This case clears the move fault set by the loop. The refusal must then come from
             // the start-up read failure that `app` remembers.
             sim::TheMachine().fileFaults.moveError = 0;
             // A file is present so that LoadState attempts the read, which the fault then
             // refuses.
             sim::PutFile(StatePath(), {1, 2, 3});
             sim::TheMachine().fileFaults.readError = platform::kErrorAccessDenied;
             LoadState(app);
         },
         Apply("menudelay"),
         {"menudelay"},
         unreadable,
         "failed  Menu delays"},
    };
    for (const Unsaved& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        state = AppState{};
        // Set before arrange, so the third case can undo it.
        sim::TheMachine().fileFaults.moveError = platform::kErrorAccessDenied;
        c.arrange(state);
        const auto registryBefore = sim::TheMachine().registry.keys;
        const auto fileBefore = StateFile();

        Outcome outcome = c.operation(state);

        EXPECT_TRUE(outcome.changed.empty());
        std::vector<std::string> failed;
        for (const TweakFailure& failure : outcome.failed) {
            failed.push_back(failure.id);
            EXPECT_EQ(failure.refusal, c.refusal);
        }
        EXPECT_EQ(failed, c.failed);
        EXPECT_TRUE(state.AppliedSet.empty());
        // Neither the registry nor the file changes: no tweak is touched when its undo data cannot
        // be written.
        EXPECT_EQ(sim::TheMachine().registry.keys, registryBefore);
        EXPECT_EQ(StateFile(), fileBefore);
        // Once per run, whatever the number of tweaks refused.
        ASSERT_EQ(state.LogEntries.size(), 2u);
        // The warning names the refusal once and precedes the operation's own line.
        EXPECT_EQ(state.LogEntries[0].message, "undo data cannot be written (" + c.refusal.Text() +
                                                   "): no tweak is changed without it");
        EXPECT_EQ(state.LogEntries[0].kind, LogKind::Warning);
        EXPECT_EQ(state.LogEntries[1].message, c.line);
        // A later apply in the same state is still refused, but adds only its own line; the
        // warning is not repeated.
        outcome = ApplyTweak(state, "fso");
        EXPECT_EQ(outcome.failed.size(), 1u);
        ASSERT_EQ(state.LogEntries.size(), 3u);
        EXPECT_EQ(state.LogEntries[2].message, "failed  Exclusive fullscreen");
    }
}

}  // namespace
