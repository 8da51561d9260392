// Every tweak undone exactly even when the program is stopped in the middle of its apply:
// after any number of changes the state file knows the tweak, and its revert in the next
// run brings the machine back as it was. Also: a damaged state file reported at start-up,
// with the revert of the tweaks whose undo data was cut refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/catalog.h"
#include "engine/engine_fixture.h"
#include "engine/state_load.h"
#include "support/bytes.h"

namespace {

const platform::Guid kBalanced = {
    0x381b4222, 0xf694, 0x41f0, {0x96, 0x85, 0xff, 0x5b, 0xb2, 0x60, 0xdf, 0x2e}};
const platform::Guid kHigh = {
    0x8c5e7fda, 0xe8bf, 0x4a96, {0x9a, 0x85, 0xa6, 0xe2, 0x3a, 0x8c, 0x63, 0x5c}};
const std::u16string kGuid = u"{11111111-2222-3333-4444-555555555555}";
const std::u16string kV4Key =
    u"SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\" + kGuid;

// What the tweaks change, as the test reads it back: every registry value (empty keys left
// by a write are no difference), the services' start types, the active scheme, the
// hibernation file, the live pointer settings and the scheduled tasks.
struct MachineView {
    std::map<std::u16string, sim::RegistryValue> values;
    std::map<std::u16string, std::uint32_t> startTypes;
    platform::Guid scheme;
    bool hiberFilePresent = false;
    platform::MouseParameters pointer;
    std::map<std::u16string, bool> tasks;
    bool operator==(const MachineView&) const = default;
};

MachineView View() {
    const sim::Machine& machine = sim::TheMachine();
    MachineView view;
    for (const auto& [key, data] : machine.registry.keys) {
        for (const auto& [name, value] : data.values)
            view.values[key + u"\\" + name] = value;
    }
    for (const auto& [name, service] : machine.serviceManager.services)
        view.startTypes[name] = service.startType;
    view.scheme = machine.power.active;
    view.hiberFilePresent = machine.power.hibernation.hiberFilePresent;
    view.pointer = machine.pointer.live;
    for (const auto& [path, task] : machine.scheduledTasks.tasks)
        view.tasks[path] = task.enabled;
    return view;
}

void PrintTo(const MachineView& view, std::ostream* out) {
    for (const auto& [path, value] : view.values)
        *out << "\n  " << ToUtf8(path) << " type " << value.type << " bytes " << value.data.size();
    for (const auto& [name, startType] : view.startTypes)
        *out << "\n  service " << ToUtf8(name) << " start " << startType;
    for (const auto& [path, enabled] : view.tasks)
        *out << "\n  task " << ToUtf8(path) << (enabled ? " on" : " off");
}

class ExactUndoTest : public EngineTest {
  protected:
    // A machine with something of the user's in every place a tweak changes.
    static void Seed() {
        sim::Machine& machine = sim::TheMachine();
        machine.power.installed = {kBalanced, kHigh};
        machine.power.active = kBalanced;
        machine.network.adapters = {{ToUtf8(kGuid), u"Ethernet", 6, 1}};
        sim::PutRegistryValue(platform::kHkeyLocalMachine, kV4Key, u"NameServer", platform::kRegSz,
                              RegSz(u"192.168.1.1,192.168.1.2"));
        sim::PutRegistryValue(platform::kHkeyLocalMachine,
                              u"SYSTEM\\CurrentControlSet\\Control\\Power", u"HibernateEnabled",
                              platform::kRegDword, {1, 0, 0, 0});
        auto& services = machine.serviceManager.services;
        services[u"DiagTrack"] = {2, true, 0, false};
        services[u"dmwappushservice"] = {3, false, 0, false};
        services[u"MapsBroker"] = {2, true, 0, false};
        services[u"RemoteRegistry"] = {4, false, 0, false};
        services[u"Fax"] = {3, false, 0, false};
        // Values of the user's that the writes replace.
        sim::PutRegistryValue(platform::kHkeyCurrentUser, u"Control Panel\\Desktop",
                              u"MenuShowDelay", platform::kRegSz, RegSz(u"400"));
        sim::PutRegistryValue(platform::kHkeyCurrentUser, u"Control Panel\\Mouse", u"MouseSpeed",
                              platform::kRegSz, RegSz(u"1"));
        for (const char16_t* name : {u"{AAAAAAAA-0000-0000-0000-000000000001}", kGuid.c_str()}) {
            sim::PutRegistryValue(platform::kHkeyLocalMachine,
                                  std::u16string(kTcpipInterfacesKey) + u"\\" + name,
                                  u"TcpAckFrequency", platform::kRegDword, {2, 0, 0, 0});
        }
    }
};

TEST_F(ExactUndoTest, AProgramStoppedAfterAnyChangeOfAnApplyIsUndoneExactlyInTheNextRun) {
    for (const TweakEntry& entry : TweakCatalog) {
        // No undo at all; and the timer holder keeps nothing on the machine.
        if (!entry.reversible || entry.id == std::string_view("timerres"))
            continue;
        for (int changes = 0;; ++changes) {
            SCOPED_TRACE(std::string(entry.id) + " stopped after " + std::to_string(changes) +
                         " changes");
            SetUp();
            Seed();
            const MachineView before = View();
            AppState running;
            sim::TheMachine().changesBeforeStop = changes;
            static_cast<void>(ApplyTweak(running, entry.id));
            const bool completed = *sim::TheMachine().changesBeforeStop > 0;
            sim::TheMachine().changesBeforeStop.reset();

            // The next run.
            AppState next;
            LoadState(next);
            if (IsApplied(next, entry.id)) {
                const Outcome reverted = RevertTweak(next, entry.id);
                EXPECT_TRUE(reverted.failed.empty()) << reverted.failed.front().refusal.Text();
                EXPECT_FALSE(IsApplied(next, entry.id));
            } else {
                // Stopped before the save that comes before the first change.
                EXPECT_EQ(changes, 0);
            }
            EXPECT_EQ(View(), before);
            if (completed)
                break;
        }
    }
}

// A state file cut at some point, as a full disk or a crash of the disk can leave it.
struct Cut {
    const char* name;
    // The bytes kept: up to the first byte of this UTF-16 text, or all but the last `fromEnd`.
    std::u16string inside;
    std::size_t fromEnd;
    std::vector<std::string> lost;
};

TEST_F(ExactUndoTest, ADamagedStateFileIsReportedAndTheTweaksCutFromItAreNotRevertedAsDone) {
    const Cut cuts[] = {
        {"inside the registry captures",
         u"MenuShowDelay",
         0,
         {"menudelay", "debloat-services", "powerplan"}},
        {"inside the service captures", u"MapsBroker", 0, {"debloat-services", "powerplan"}},
        {"inside the store", u"", 3, {"powerplan"}},
        {"after the end", u"", 0, {}},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        SetUp();
        Seed();
        state = AppState{};
        for (const char* id : {"fso", "menudelay", "debloat-services", "powerplan", "timerres"})
            ASSERT_TRUE(ApplyQuietly(state, id).Ok()) << id;
        sim::Bytes file = *StateFile();
        if (!cut.inside.empty()) {
            const sim::Bytes text = RegSz(cut.inside);
            const auto at = std::search(file.begin(), file.end(), text.begin(), text.end() - 2);
            ASSERT_NE(at, file.end());
            file.erase(at + 4, file.end());
        } else if (cut.fromEnd > 0) {
            file.resize(file.size() - cut.fromEnd);
        } else {
            file.push_back(0);
        }
        sim::PutFile(StatePath(), file);

        AppState next;
        LoadStateFile(next);
        LogStateFileLoad(next);
        ASSERT_EQ(next.LogEntries.size(), 1u);
        const std::size_t lost = cut.lost.size();
        EXPECT_EQ(next.LogEntries[0].message,
                  "state file damaged: " + std::to_string(lost) +
                      (lost == 1 ? " tweak lost its undo data" : " tweaks lost their undo data"));
        EXPECT_EQ(next.LogEntries[0].kind, lost > 0 ? LogKind::Error : LogKind::Warning);
        std::vector<std::string> refused;
        for (const char* id : {"fso", "menudelay", "debloat-services", "powerplan", "timerres"}) {
            const Outcome outcome = RevertTweak(next, id);
            if (!outcome.failed.empty()) {
                refused.push_back(id);
                EXPECT_EQ(outcome.failed[0].refusal,
                          Refusal::Own("undo data lost in a damaged state file"));
                EXPECT_TRUE(IsApplied(next, id));
            }
        }
        EXPECT_EQ(refused, cut.lost);
        // And the mark outlives the next save: a later run refuses them too.
        AppState later;
        LoadStateFile(later);
        for (const std::string& id : cut.lost)
            EXPECT_TRUE(UndoDataWasCut(later, id)) << id;
    }
}

}  // namespace
