#include "engine/tweak_change.h"

#include <algorithm>
#include <iterator>

#include "state/state_file.h"

namespace {

template <typename Capture>
void Append(std::map<std::string, std::vector<Capture>, std::less<>>& backups, std::string_view id,
            std::vector<Capture>& captures) {
    // An apply that captured nothing adds no empty list.
    if (captures.empty())
        return;
    std::vector<Capture>& list = CaptureList(backups, id);
    list.insert(list.end(), std::make_move_iterator(captures.begin()),
                std::make_move_iterator(captures.end()));
}

// The tweak as applied, with the change's captures appended.
void PutApplied(AppState& state, const TweakChange& change) {
    state.AppliedSet.insert(change.id);
    std::vector<RegistryCapture> registry = change.registryCaptures;
    std::vector<ServiceCapture> services = change.serviceCaptures;
    Append(state.RegistryBackups, change.id, registry);
    Append(state.ServiceBackups, change.id, services);
}

void PutStoreChanges(AppState& state, const TweakChange& change) {
    for (const auto& [key, value] : change.storeEntries)
        state.BackupStore[key] = value;
    for (const std::string& key : change.storeErased)
        state.BackupStore.erase(key);
}

}  // namespace

Result SaveAsApplied(const AppState& state, const TweakChange& change) {
    AppState staged = PersistedPart(state);
    PutStoreChanges(staged, change);
    PutApplied(staged, change);
    return SaveState(staged);
}

namespace {

void Bookkeep(AppState& state, TweakChange change, Outcome& outcome) {
    PutStoreChanges(state, change);
    outcome.notices.insert(outcome.notices.end(), change.notices.begin(), change.notices.end());
    const std::string& id = change.id;
    if (!change.result.Ok()) {
        outcome.failed.push_back({id, *change.result.Reason()});
        if (change.saveRefused && !state.undoUnsavedNoticed) {
            state.undoUnsavedNoticed = true;
            outcome.notices.push_back("undo data cannot be written (" +
                                      change.result.Reason()->Text() +
                                      "): no tweak is changed without it");
        }
        if (change.direction == TweakDirection::Apply && !change.rollback.Ok()) {
            // Part of the change could not be put back: without its captures it never could.
            PutApplied(state, change);
            outcome.saved.KeepFirst(SaveState(state));
            return;
        }
        // A failed apply's captures are of no use: the tweak is not applied, and kept, a later
        // revert would be judged against stale ones. A failed revert keeps everything, so
        // that it can be tried again.
        if (change.direction == TweakDirection::Apply) {
            state.RegistryBackups.erase(id);
            state.ServiceBackups.erase(id);
            // The file says applied since the save before the change.
            if (change.savedFirst)
                outcome.saved.KeepFirst(SaveState(state));
        }
        return;
    }
    if (change.direction == TweakDirection::Apply) {
        PutApplied(state, change);
    } else {
        state.AppliedSet.erase(id);
        state.RegistryBackups.erase(id);
        state.ServiceBackups.erase(id);
    }
    outcome.saved.KeepFirst(SaveState(state));
    if (std::find(outcome.changed.begin(), outcome.changed.end(), id) == outcome.changed.end())
        outcome.changed.push_back(id);
}

}  // namespace

void Record(AppState& state, TweakChange change, Outcome& outcome) {
    Bookkeep(state, std::move(change), outcome);
    if (state.listener != nullptr)
        state.listener->Recorded(state);
}
