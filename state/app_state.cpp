/*
 * Queries and copies the persisted part of AppState: the applied set, the two capture maps, the
 * backup store and the restore-point flag. The log, the toast fields and the listener are left
 * out.
 */
#include "state/app_state.h"

bool IsApplied(const AppState& state, std::string_view id) {
    return state.AppliedSet.find(id) != state.AppliedSet.end();
}

std::uint32_t AppliedCount(const AppState& state) {
    // The count is narrowed to 32 bits, the type the caption prints with %u.
    return static_cast<std::uint32_t>(state.AppliedSet.size());
}

void ClearPersistedState(AppState& state) {
    state.AppliedSet.clear();
    state.RegistryBackups.clear();
    state.ServiceBackups.clear();
    state.BackupStore.clear();
    state.RestorePointCreated = false;
}

AppState PersistedPart(const AppState& state) {
    AppState part;
    part.AppliedSet = state.AppliedSet;
    part.RegistryBackups = state.RegistryBackups;
    part.ServiceBackups = state.ServiceBackups;
    part.BackupStore = state.BackupStore;
    part.RestorePointCreated = state.RestorePointCreated;
    return part;
}
