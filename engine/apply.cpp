#include "engine/apply.h"

#include <string>
#include <vector>

#include "actions/command_runner.h"
#include "actions/power.h"
#include "actions/registry.h"
#include "actions/services.h"
#include "actions/telemetry_tasks.h"
#include "actions/timer_holder.h"
#include "engine/restore.h"
#include "net/dns.h"
#include "platform/pointer.h"
#include "platform/registry.h"
#include "platform/services.h"
#include "state/text.h"

namespace {

// One registry write of the plan where it lands: for interface writes, under one interface.
struct WriteTarget {
    const RegistryWrite* write;
    std::u16string key;
};

// One apply in progress: the scratch record its captures go to, and what it will change.
struct ApplyRun {
    const TweakPlan& plan;
    AppState scratch;
    // In the order of the registry captures.
    std::vector<WriteTarget> targets;
    // The services to disable, in the order of the service captures.
    std::vector<std::u16string> services;
    // Some change took before a refusal, so that there is something to put back.
    bool changedAny = true;
};

std::vector<std::u16string> InterfaceNames() {
    std::vector<std::u16string> names;
    platform::RegistryKey interfaces;
    if (!platform::RegistryOpenKey(platform::kHkeyLocalMachine, std::u16string(kTcpipInterfacesKey),
                                   platform::kKeyRead, interfaces)
             .Ok()) {
        return names;
    }
    std::u16string name;
    for (std::uint32_t index = 0;
         platform::RegistryEnumKey(interfaces, index, kInterfaceNameCapacity, name).Ok(); ++index) {
        names.push_back(name);
    }
    return names;
}

// Without the interfaces key or any interface there is nothing to write: that counts as done.
std::vector<WriteTarget> WriteTargets(const TweakPlan& plan) {
    std::vector<WriteTarget> targets;
    const auto under = [&](const std::u16string& suffix) {
        for (const RegistryWrite& write : plan.writes)
            targets.push_back({&write, std::u16string(write.key) + suffix});
    };
    if (plan.action == TweakAction::InterfaceWrites) {
        for (const std::u16string& name : InterfaceNames())
            under(u"\\" + name);
    } else {
        under({});
    }
    return targets;
}

// Reads every value the writes will replace. A value that cannot be read refuses the whole
// apply before anything is written: without its capture it could never be put back.
Result CaptureWrites(ApplyRun& run) {
    run.targets = WriteTargets(run.plan);
    auto& captures = CaptureList(run.scratch.RegistryBackups, run.plan.id);
    for (const WriteTarget& target : run.targets) {
        RegistryCapture capture;
        if (Result read = ReadRegistryValue(target.write->root, target.key,
                                            std::u16string(target.write->value), capture);
            !read.Ok()) {
            return read;
        }
        captures.push_back(std::move(capture));
    }
    return {};
}

// Every write runs, also after one failed.
Result Write(const ApplyRun& run) {
    Result result;
    for (const WriteTarget& target : run.targets) {
        const RegistryWrite& write = *target.write;
        const std::u16string value(write.value);
        switch (write.type) {
            case platform::kRegDword:
                result.KeepFirst(WriteRegistryDword(write.root, target.key, value, write.dword));
                break;
            case platform::kRegSz:
                result.KeepFirst(
                    WriteRegistryString(write.root, target.key, value, std::u16string(write.text)));
                break;
            default:
                result.KeepFirst(WriteRegistryBinary(write.root, target.key, value, write.bytes));
                break;
        }
    }
    return result;
}

// DisableServices: only the first service decides, and must be readable; the others are
// disabled when they can be read. SidecarServices: every readable service is captured,
// absent or disabled ones too, and only those there and not yet disabled are changed.
Result CaptureServices(ApplyRun& run) {
    const bool firstDecides = run.plan.action == TweakAction::DisableServices;
    auto& captures = CaptureList(run.scratch.ServiceBackups, run.plan.id);
    for (std::size_t i = 0; i < run.plan.services.size(); ++i) {
        const std::u16string name(run.plan.services[i]);
        ServiceCapture capture;
        if (Result read = QueryService(name, capture); !read.Ok()) {
            if (firstDecides && i == 0)
                return read;
            continue;
        }
        if (firstDecides || (capture.existed && capture.startType != platform::kServiceDisabled))
            run.services.push_back(name);
        captures.push_back(std::move(capture));
    }
    return {};
}

Result DisableServices(const ApplyRun& run) {
    const bool firstDecides = run.plan.action == TweakAction::DisableServices;
    Result result;
    for (std::size_t i = 0; i < run.services.size(); ++i) {
        Result disabled = SetServiceStartType(run.services[i], platform::kServiceDisabled);
        static_cast<void>(StopService(run.services[i]));
        if (!firstDecides || i == 0)
            result.KeepFirst(std::move(disabled));
    }
    return result;
}

// The servers of the last preset chosen, Cloudflare's by default. An empty secondary that
// was chosen stays empty.
Result SetChosenDns(ApplyRun& run) {
    const AppState& state = run.scratch;
    std::u16string primary = u"1.1.1.1";
    std::u16string secondary = u"1.0.0.1";
    if (const auto found = state.BackupStore.find("dns.v4");
        found != state.BackupStore.end() && !found->second.empty()) {
        primary = ToUtf16(found->second);
    }
    if (const auto found = state.BackupStore.find("dns.v4b"); found != state.BackupStore.end())
        secondary = ToUtf16(found->second);
    return SetDnsServers(state, primary, secondary, run.changedAny);
}

// Takes everything the undo needs into the scratch record, and changes nothing.
Result Capture(ApplyRun& run) {
    switch (run.plan.action) {
        case TweakAction::RegistryWrites:
        case TweakAction::PointerWrites:
        case TweakAction::InterfaceWrites:
            return CaptureWrites(run);
        case TweakAction::DisableServices:
        case TweakAction::SidecarServices:
            return CaptureServices(run);
        case TweakAction::Hibernation:
            RememberHibernation(run.scratch, run.plan.id);
            return {};
        case TweakAction::PowerPlan:
            RememberPowerPlan(run.scratch, run.plan.id);
            return {};
        case TweakAction::Dns:
            return CaptureDns(run.scratch, run.plan.id);
        case TweakAction::TelemetryTasks:
            return CaptureTelemetryTasks(run.scratch, run.plan.id);
        case TweakAction::AppxRemoval:
        case TweakAction::TimerHolder:
            return {};
    }
    return Refusal::Own(kNotInCatalog);
}

// The changes, against what Capture took.
Result ChangeMachine(ApplyRun& run) {
    switch (run.plan.action) {
        case TweakAction::RegistryWrites:
        case TweakAction::InterfaceWrites:
            return Write(run);
        case TweakAction::PointerWrites: {
            Result result = Write(run);
            static_cast<void>(platform::PointerSetMouse(
                {0, 0, 0}, platform::kSpifUpdateIniFile | platform::kSpifSendChange));
            return result;
        }
        case TweakAction::DisableServices:
        case TweakAction::SidecarServices:
            return DisableServices(run);
        case TweakAction::Hibernation:
            return SwitchHibernationOff();
        case TweakAction::TelemetryTasks:
            return DisableTelemetryTasks(run.scratch, run.plan.id);
        case TweakAction::AppxRemoval:
            return RunCommand(AppxRemovalCommand());
        case TweakAction::TimerHolder:
            return StartTimerHolder();
        case TweakAction::PowerPlan:
            return ActivatePerformancePlan();
        case TweakAction::Dns:
            return SetChosenDns(run);
    }
    return Refusal::Own(kNotInCatalog);
}

// Puts back what a failed attempt changed, as far as its captures allow. The actions without
// one change nothing when they fail.
Result Rollback(const ApplyRun& run) {
    if (CapturesChanges(run.plan.action))
        return RestoreCaptures(run.scratch, run.plan);
    if (run.plan.action == TweakAction::Dns && run.changedAny)
        return RevertDns(run.scratch).result;
    if (run.plan.action == TweakAction::TelemetryTasks)
        return RestoreTelemetryTasks(run.scratch, run.plan.id);
    return {};
}

template <typename Capture>
std::vector<Capture> ListOf(const std::map<std::string, std::vector<Capture>, std::less<>>& backups,
                            std::string_view id) {
    const auto found = backups.find(id);
    return found == backups.end() ? std::vector<Capture>{} : found->second;
}

// The captures and the BackupStore difference of the run, into the change.
void TakeCaptures(const AppState& state, const ApplyRun& run, TweakChange& change) {
    change.registryCaptures = ListOf(run.scratch.RegistryBackups, change.id);
    change.serviceCaptures = ListOf(run.scratch.ServiceBackups, change.id);
    for (const auto& [key, value] : state.BackupStore) {
        if (run.scratch.BackupStore.find(key) == run.scratch.BackupStore.end())
            change.storeErased.push_back(key);
    }
    for (const auto& [key, value] : run.scratch.BackupStore) {
        const auto before = state.BackupStore.find(key);
        if (before == state.BackupStore.end() || before->second != value)
            change.storeEntries.emplace(key, value);
    }
}

}  // namespace

TweakChange RunApply(const AppState& state, std::string_view id, const SaveFirst& saveFirst) {
    TweakChange change;
    change.id = std::string(id);
    const TweakPlan* plan = LookupPlan(id);
    if (plan == nullptr || LookupTweak(id) == nullptr) {
        change.result = Refusal::Own(kNotInCatalog);
        return change;
    }
    ApplyRun run{*plan, {}, {}, {}};
    run.scratch.BackupStore = state.BackupStore;
    if (Result captured = Capture(run); !captured.Ok()) {
        change.result = std::move(captured);
        return change;
    }
    TakeCaptures(state, run, change);
    // The captures reach the disk before the first change: a program stopped at any point
    // after this still knows the tweak as applied, and how to undo it.
    if (Result saved = saveFirst(change); !saved.Ok()) {
        change.result = std::move(saved);
        change.saveRefused = true;
        return change;
    }
    change.savedFirst = true;
    change.result = ChangeMachine(run);
    if (!change.result.Ok())
        change.rollback = Rollback(run);
    return change;
}
