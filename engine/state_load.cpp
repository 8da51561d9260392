/*
 * Loads the state file at start-up and, when LoadState reports it undecodable, marks every applied
 * tweak whose captures may lie past the cut by storing id + ".cut" in BackupStore. UndoDataWasCut
 * tests that mark, and a revert refuses a marked tweak. LogStateFileLoad must come after
 * LoadStateFile: it reads the same last-load status and counts the marks to write its start-up
 * line.
 */
#include "engine/state_load.h"

#include "engine/tweak_table.h"
#include "state/session_log.h"
#include "state/state_file.h"

namespace {

// The sections of the state file where a tweak's undo data can live.
struct CaptureKinds {
    bool registry = false;
    bool services = false;
    bool store = false;
};

// Where a tweak keeps its undo data.
CaptureKinds KindsOf(const TweakPlan& plan) {
    // Dns counts both as registry captures and as store entries, so a cut in either section can
    // mark it.
    const bool dns = plan.action == TweakAction::Dns;
    const bool store = dns || plan.action == TweakAction::Hibernation ||
                       plan.action == TweakAction::PowerPlan ||
                       plan.action == TweakAction::TelemetryTasks;
    return {!plan.writes.empty() || dns, !plan.services.empty(), store};
}

// Capture lists are written in id order: those before the one the cut fell in are whole.
bool PastCut(const StateCut& cut, std::string_view id) {
    // Plain string order: with cut.id "m", the tweak "k" keeps its list while "m" and "p" are
    // treated as lost.
    return id >= cut.id;
}

bool LostUndoData(const StateCut& cut, const TweakPlan& plan) {
    const CaptureKinds kinds = KindsOf(plan);
    // A cut in one section loses all undo data in the sections after it. Within the cut section,
    // it loses only the ids from cut.id on. For example, a cut in RegistryBackups loses every
    // service and store capture, but registry captures only past the cut.
    switch (cut.section) {
        case StateSection::None:
        case StateSection::Magic:
            return false;
        // Any tweak that keeps undo data of any kind is marked. One that keeps none is never
        // marked.
        case StateSection::AppliedSet:
            return kinds.registry || kinds.services || kinds.store;
        case StateSection::RegistryBackups:
            return (kinds.registry && PastCut(cut, plan.id)) || kinds.services || kinds.store;
        case StateSection::ServiceBackups:
            return (kinds.services && PastCut(cut, plan.id)) || kinds.store;
        case StateSection::BackupStore:
            return kinds.store;
    }
    return false;
}

// Counts the applied tweaks that carry the mark, for the log line.
int CutTweakCount(const AppState& state) {
    int count = 0;
    for (const std::string& id : state.AppliedSet)
        count += UndoDataWasCut(state, id) ? 1 : 0;
    return count;
}

}  // namespace

// For example, "dns" gives "dns.cut".
std::string CutMarkKey(std::string_view id) {
    std::string key(id);
    key.append(".cut");
    return key;
}

bool UndoDataWasCut(const AppState& state, std::string_view id) {
    // Only the key's presence matters, not its value.
    return state.BackupStore.find(CutMarkKey(id)) != state.BackupStore.end();
}

void LoadStateFile(AppState& state) {
    LoadState(state);
    // Only an undecodable file is marked. An unreadable file or a clean load leaves every tweak
    // unmarked.
    if (LastStateFileLoad() != StateFileLoad::Undecodable)
        return;
    const StateCut cut = LastStateFileCut();
    for (const std::string& id : state.AppliedSet) {
        const TweakPlan* plan = LookupPlan(id);
        // An applied id with no plan gets no mark.
        if (plan != nullptr && LostUndoData(cut, *plan))
            state.BackupStore.insert_or_assign(CutMarkKey(id), std::string(1, '1'));
    }
}

void LogStateFileLoad(AppState& state) {
    switch (LastStateFileLoad()) {
        case StateFileLoad::Unreadable:
            // The file may hold captures this run could not read; no save may replace it, and
            // no change is made without its undo data saved.
            LogAction(state, "state file unreadable: no tweak can be changed until it can be read",
                      LogKind::Error);
            break;
        case StateFileLoad::Undecodable: {
            // For example, 2 marks give "state file damaged: 2 tweaks lost their undo data" as an
            // error. With 0 marks the line is only a warning.
            const int cut = CutTweakCount(state);
            LogAction(state,
                      "state file damaged: " + std::to_string(cut) +
                          (cut == 1 ? " tweak lost its undo data" : " tweaks lost their undo data"),
                      cut > 0 ? LogKind::Error : LogKind::Warning);
            break;
        }
        // Any other load writes no line.
        default:
            break;
    }
}
