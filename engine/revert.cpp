/*
 * Builds the TweakChange of one revert without touching the state. RunRevert first refuses an id
 * missing from the plan table or the catalog, an applied tweak whose undo data was marked lost
 * when a damaged state file was loaded, and captures the tweak could not have taken. Otherwise it
 * hands the plan to RunRevertAction, which picks the restore for the plan's action and writes the
 * BackupStore keys to erase and any warnings into the change. Record then does the bookkeeping
 * from that change.
 */
#include "engine/revert.h"

#include <string>

#include "actions/command_runner.h"
#include "actions/power.h"
#include "actions/telemetry_tasks.h"
#include "actions/timer_holder.h"
#include "engine/capture_check.h"
#include "engine/restore.h"
#include "engine/state_load.h"
#include "net/dns.h"

namespace {

// The undo alone; changes no state, and tells what the bookkeeping must add.
Result RunRevertAction(const AppState& state, const TweakPlan& plan, TweakChange& change) {
    // Each case returns. The return after the switch is reached only for an action value that no
    // case names.
    switch (plan.action) {
        case TweakAction::TimerHolder:
            StopTimerHolder();
            return {};
        case TweakAction::PowerPlan: {
            PowerPlanRestore restored = RestorePowerPlan(state, plan.id);
            if (restored.result.Ok()) {
                // The remembered scheme is erased only after a successful restore, so a failed
                // revert keeps it and can be tried again.
                change.storeErased.push_back(PowerPlanMemoryKey(plan.id));
                if (restored.balancedInstead)
                    change.notices.emplace_back(kBalancedInsteadNotice);
            }
            return std::move(restored.result);
        }
        case TweakAction::Hibernation: {
            Result restored = RestoreHibernation(state, plan.id);
            if (restored.Ok())
                change.storeErased.push_back(HibernationMemoryKey(plan.id));
            return restored;
        }
        case TweakAction::Dns: {
            DnsRevert reverted = RevertDns(state);
            // A vanished interface only adds a notice; the result RevertDns gave still decides
            // success.
            if (reverted.interfaceGone)
                change.notices.emplace_back("dns: the interface is gone, nothing to restore");
            return std::move(reverted.result);
        }
        case TweakAction::AppxRemoval:
            return Refusal::Own("cannot be undone");
        case TweakAction::TelemetryTasks: {
            Result restored = RestoreTelemetryTasks(state, plan.id);
            if (restored.Ok()) {
                // One memory key is erased for every task in TelemetryTaskList, whether or not
                // that task had one.
                for (const char16_t* task : TelemetryTaskList)
                    change.storeErased.push_back(TaskMemoryKey(plan.id, task));
            }
            return restored;
        }
        case TweakAction::RegistryWrites:
        case TweakAction::PointerWrites:
        case TweakAction::InterfaceWrites:
        case TweakAction::DisableServices:
        case TweakAction::SidecarServices:
            // Every capture-based action is undone by RestoreCaptures from the state's registry
            // and service captures for this plan.
            return RestoreCaptures(state, plan);
    }
    return Refusal::Own(kNotInCatalog);
}

}  // namespace

TweakChange RunRevert(const AppState& state, std::string_view id) {
    TweakChange change;
    change.id = std::string(id);
    change.direction = TweakDirection::Revert;
    const TweakPlan* plan = LookupPlan(id);
    // Both tables must know the id. An id with a plan but no catalog entry is refused as not in
    // the catalog too.
    if (plan == nullptr || LookupTweak(id) == nullptr) {
        change.result = Refusal::Own(kNotInCatalog);
    } else if (UndoDataWasCut(state, id)) {
        // Restoring what is left would report an undo that did not happen.
        change.result = Refusal::Own("undo data lost in a damaged state file");
    } else if (!CapturesAreTheTweaksOwn(state, *plan)) {
        // Captures that are not the tweak's own are restored not at all, not even in part.
        change.result = Refusal::Own("captures are not the tweak's own");
    } else {
        // RunRevertAction also appends storeErased keys and notices to this same change, besides
        // giving the result.
        change.result = RunRevertAction(state, *plan, change);
    }
    return change;
}
