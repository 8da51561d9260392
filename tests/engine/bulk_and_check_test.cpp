// Profiles, revert-all, and the check that a revert restores only captures its own tweak
// could have taken.
#include <gtest/gtest.h>

#include "engine/capture_check.h"
#include "engine/engine_fixture.h"
#include "support/bytes.h"
#include "support/state_matchers.h"

namespace {

// The two tweaks applied first never appear in changed, so the profile acts only on what is still
// unapplied and reports three changes plus the one failure.
TEST_F(EngineTest, AProfileAppliesOnlyWhatIsNotYetApplied) {
    ASSERT_TRUE(ApplyQuietly(state, "gamemode").Ok());
    ASSERT_TRUE(ApplyQuietly(state, "telemetry").Ok());
    // Denying this key makes the feedback tweak fail with RegCreateKeyExW error 5, so exactly one
    // member of the profile fails.
    sim::TheMachine().registryFaults.deniedKeys.insert(
        u"HKEY_CURRENT_USER\\Software\\Microsoft\\Siuf\\Rules");  // feedback fails
    const std::vector<TweakFailure> feedbackFailed = {
        {"feedback", Refusal::Call("RegCreateKeyExW", 5)}};
    const Outcome outcome = ApplyProfileTweaks(state, "Laptop");
    EXPECT_EQ(outcome.changed, (std::vector<std::string>{"menudelay", "transparency", "adid"}));
    EXPECT_EQ(outcome.failed, feedbackFailed);
    // The whole profile writes one summary line, not one line per tweak, and ApplyQuietly added
    // none before it.
    EXPECT_EQ(Log(), (std::vector<std::string>{"profile Laptop : 3 tweaks, 1 failed"}));
    EXPECT_EQ(state.LogEntries.back().kind, LogKind::Warning);
    // The reason names the tweak by its display name, then the refused call and its error code.
    EXPECT_EQ(state.LogEntries.back().reason, "Feedback: RegCreateKeyExW: error 5");
    EXPECT_FALSE(IsApplied(state, "feedback"));
    for (const char* id : {"menudelay", "transparency", "adid"})
        EXPECT_TRUE(IsApplied(state, id)) << id;

    // A second run changes nothing new, but feedback is tried again and fails again while its key
    // stays denied, so the line is still a Warning.
    const Outcome again = ApplyProfileTweaks(state, "Laptop");
    EXPECT_TRUE(again.changed.empty());
    EXPECT_EQ(again.failed, feedbackFailed);
    EXPECT_EQ(Log().back(), "profile Laptop : 0 tweaks, 1 failed");
    EXPECT_EQ(state.LogEntries.back().kind, LogKind::Warning);
    // Profile names are matched case by case: "laptop" is refused before anything runs.
    const Outcome unknown = ApplyProfileTweaks(state, "laptop");
    EXPECT_EQ(unknown.refused, Refusal::Own("not a profile"));
    EXPECT_TRUE(unknown.changed.empty());
    // Two entries are the two summary lines above, so the refused profile name logged nothing.
    EXPECT_EQ(state.LogEntries.size(), 2u);
}

// Revert-all orders by id bytes rather than by apply order: activity, adid, menudelay,
// transparency. debloat-appx stays applied and is neither counted as changed nor as failed, while
// an id unknown to the catalog is one failure and stays in the set.
TEST_F(EngineTest, RevertAllGoesInByteOrderSkipsTheAppsAndCountsStrangers) {
    for (const char* id : {"transparency", "adid", "activity", "menudelay"})
        ASSERT_TRUE(ApplyQuietly(state, id).Ok());
    state.AppliedSet.insert("debloat-appx");
    state.AppliedSet.insert("from-another-catalog");
    // Both ids were inserted straight into the set, with no apply and so no captures behind them.
    const Outcome outcome = RevertEveryTweak(state);
    EXPECT_EQ(outcome.changed,
              (std::vector<std::string>{"activity", "adid", "menudelay", "transparency"}));
    EXPECT_EQ(
        outcome.failed,
        (std::vector<TweakFailure>{{"from-another-catalog", Refusal::Own("not in the catalog")}}));
    EXPECT_EQ(Log(), (std::vector<std::string>{"revert all : 4 ok, 1 failures"}));
    EXPECT_EQ(state.LogEntries.back().kind, LogKind::Warning);
    EXPECT_EQ(state.LogEntries.back().reason, "from-another-catalog: not in the catalog");
    EXPECT_EQ(state.AppliedSet,
              (std::set<std::string, std::less<>>{"debloat-appx", "from-another-catalog"}));

    // With only the skipped app tweak left, the run still writes its line: "0 ok, 0 failures" as a
    // Success.
    state.AppliedSet.erase("from-another-catalog");
    EXPECT_TRUE(RevertEveryTweak(state).Ok());
    EXPECT_EQ(Log().back(), "revert all : 0 ok, 0 failures");
    EXPECT_EQ(state.LogEntries.back().kind, LogKind::Success);
}

// The catalog lists hibernate before dns, but "dns" sorts first, so netsh runs first and powercfg
// last.
TEST_F(EngineTest, RevertAllGoesInTheSetsOrderNotTheCatalogs) {
    // The catalog lists hibernation before DNS; their ids sort the other way.
    sim::TheMachine().network.adapters = {{"{G}", u"Ethernet", 6, 1}};
    ASSERT_TRUE(ApplyQuietly(state, "hibernate").Ok());
    ASSERT_TRUE(ApplyQuietly(state, "dns").Ok());
    // Clearing the runs leaves only the commands of the revert to check.
    sim::TheMachine().processes.runs.clear();
    EXPECT_TRUE(RevertEveryTweak(state).Ok());
    const std::vector<std::u16string> commands = Commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_TRUE(commands.front().starts_with(u"netsh "));
    EXPECT_EQ(commands.back(), u"powercfg /h on");
}

// One planted case: a trace name, the tweak to revert and a function that adds a capture that
// tweak could not have taken.
struct Crafted {
    const char* name;
    const char* id;
    void (*craft)(AppState&);
};

// Builds a capture marked present, with type 4 and four data bytes; only root, key and value vary
// between cases.
RegistryCapture Capture(RegistryRoot root, std::u16string key, std::u16string value) {
    return {root, std::move(key), std::move(value), true, 4, {1, 0, 0, 0}};
}

// A u16string copy, so the interface key can be joined with + below.
const std::u16string kInterfaces(kTcpipInterfacesKey);

TEST_F(EngineTest, ARevertRefusesCapturesThatAreNotTheTweaksOwn) {
    const Crafted cases[] = {
        {"a key of no tweak", "menudelay",
         [](AppState& s) {
             s.RegistryBackups["menudelay"].push_back(
                 Capture(RegistryRoot::LocalMachine, u"SOFTWARE\\Evil", u"MenuShowDelay"));
         }},
        {"another root", "menudelay",
         [](AppState& s) {
             s.RegistryBackups["menudelay"].push_back(
                 Capture(RegistryRoot::LocalMachine, u"Control Panel\\Desktop", u"MenuShowDelay"));
         }},
        {"a key one character off", "menudelay",
         [](AppState& s) {
             s.RegistryBackups["menudelay"].push_back(
                 Capture(RegistryRoot::CurrentUser, u"Control Panel\\Desktops", u"MenuShowDelay"));
         }},
        {"a value one character off", "menudelay",
         [](AppState& s) {
             s.RegistryBackups["menudelay"].push_back(
                 Capture(RegistryRoot::CurrentUser, u"Control Panel\\Desktop", u"MenuShowDelays"));
         }},
        {"a nagle key one level too deep", "nagle",
         [](AppState& s) {
             // A nagle key must end one level below the interfaces key; "\x" under an interface
             // goes one level too far.
             s.RegistryBackups["nagle"].push_back(Capture(
                 RegistryRoot::LocalMachine, kInterfaces + u"\\{A}\\x", u"TcpAckFrequency"));
         }},
        {"a nagle key with no interface", "nagle",
         [](AppState& s) {
             s.RegistryBackups["nagle"].push_back(
                 Capture(RegistryRoot::LocalMachine, kInterfaces + u"\\", u"TcpAckFrequency"));
         }},
        {"a quote in a server list", "dns",
         [](AppState& s) {
             // The alias is set so that only the quote in the server list, which would reach the
             // netsh line, can make the check fail.
             s.BackupStore["dns.alias"] = "Ethernet";
             s.RegistryBackups["dns"].push_back({RegistryRoot::LocalMachine, kInterfaces + u"\\{G}",
                                                 u"NameServer", true, 1,
                                                 RegSz(u"1.1.1.1\" & calc")});
         }},
        {"a service of another tweak", "diagtrack",
         [](AppState& s) {
             s.ServiceBackups["diagtrack"].push_back({u"Fax", true, 3});
         }},
        {"a boot start type", "debloat-services",
         [](AppState& s) {
             // Start type 0 is refused on its own, whatever the service's name.
             s.ServiceBackups["debloat-services"].push_back({u"Fax", true, 0});
         }},
        {"a system start type", "diagtrack",
         [](AppState& s) {
             // DiagTrack is diagtrack's own service, so the start type alone makes this case fail.
             s.ServiceBackups["diagtrack"].push_back({u"DiagTrack", true, 1});
         }},
        {"a registry capture under a service tweak", "diagtrack",
         [](AppState& s) {
             // The capture is valid for menudelay but comes in under a tweak that restores
             // services.
             s.RegistryBackups["diagtrack"].push_back(
                 Capture(RegistryRoot::CurrentUser, u"Control Panel\\Desktop", u"MenuShowDelay"));
         }},
    };
    // Both services exist in the machine, so any start-type restore would reach the service
    // manager and leave a call behind.
    sim::TheMachine().serviceManager.services[u"Fax"] = {4, false, 0, false};
    sim::TheMachine().serviceManager.services[u"DiagTrack"] = {4, false, 0, false};
    for (const Crafted& c : cases) {
        SCOPED_TRACE(c.name);
        state = AppState{};
        state.AppliedSet.insert(c.id);
        // One honest capture first: it must not be restored either.
        state.RegistryBackups["menudelay"] = {{RegistryRoot::CurrentUser, u"Control Panel\\Desktop",
                                               u"MenuShowDelay", true, 1, RegSz(u"400")}};
        // The honest menudelay capture is planted before the crafted one, so a revert that
        // restored captures one by one would already have changed the registry.
        c.craft(state);
        // State and registry are copied so the refusal can be shown to have changed nothing.
        const AppState before = state;
        const auto registry = sim::TheMachine().registry.keys;
        sim::TheMachine().processes.runs.clear();
        sim::TheMachine().serviceManager.calls.clear();
        EXPECT_FALSE(CapturesAreTheTweaksOwn(state, *LookupPlan(c.id)));
        EXPECT_EQ(
            RevertTweak(state, c.id).failed,
            (std::vector<TweakFailure>{{c.id, Refusal::Own("captures are not the tweak's own")}}));
        // The revert's failure line is "revert failed", two spaces, then the tweak's display name.
        EXPECT_EQ(Log().back(), std::string("revert failed  ") + LookupTweak(c.id)->name);
        EXPECT_EQ(state.LogEntries.back().reason, "captures are not the tweak's own");
        // Only the persisted parts are compared, since the refusal adds a log entry to the state.
        EXPECT_TRUE(SamePersisted(state, before));
        EXPECT_EQ(sim::TheMachine().registry.keys, registry);
        // No process, registry write or service call: the check runs before any change is made.
        EXPECT_TRUE(Commands().empty());
        EXPECT_TRUE(sim::TheMachine().serviceManager.calls.empty());
    }
}

// The converse: every capture a tweak takes by itself passes the check.
TEST_F(EngineTest, CapturesTheTweaksThemselvesTookPassTheCheck) {
    sim::TheMachine().network.adapters = {{"{G}", u"Ethernet", 6, 1}};
    // A server list mixing a comma, a space and a scoped IPv6 address must still pass as the
    // user's own.
    sim::PutRegistryValue(
        platform::kHkeyLocalMachine,
        u"SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\{G}", u"NameServer",
        1, RegSz(u"10.0.0.1,fe80::1%3 192.168.1.1"));
    auto& services = sim::TheMachine().serviceManager.services;
    for (const char16_t* name : {u"DiagTrack", u"MapsBroker", u"Fax"})
        services[name] = {2, true, 0, false};
    for (const TweakPlan& plan : kTweakPlans) {
        // App-removal tweaks are skipped here.
        if (plan.action == TweakAction::AppxRemoval)
            continue;
        SCOPED_TRACE(std::string(plan.id));
        ASSERT_TRUE(ApplyQuietly(state, plan.id).Ok());
        EXPECT_TRUE(CapturesAreTheTweaksOwn(state, plan));
        // Each tweak is reverted before the next, so each apply starts from the seeded machine.
        EXPECT_TRUE(RevertQuietly(state, plan.id).Ok());
    }
}

}  // namespace
