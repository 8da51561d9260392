/*
 * Saves and restores two power settings in the application state's BackupStore, keyed by a tweak
 * id. The active scheme's GUID text goes under id + ".prev", and whether hibernation was on goes
 * under id + ".was". The Remember functions must run before ActivatePerformancePlan or
 * SwitchHibernationOff, so that the Restore functions find the earlier values. Each Remember
 * erases its old entry first, so a failed read leaves no memory rather than a stale one.
 * Activation and restore try the power API first, then fall back to powercfg through RunCommand.
 */
#include "actions/power.h"

#include "actions/command_runner.h"
#include "actions/registry.h"
#include "platform/power.h"
#include "platform/registry.h"
#include "state/text.h"

namespace {

constexpr platform::Guid kUltimatePerformance = {
    0xe9a42b02, 0xd5df, 0x448d, {0xaa, 0x00, 0x03, 0xf1, 0x47, 0x49, 0xeb, 0x61}};
constexpr platform::Guid kHighPerformance = {
    0x8c5e7fda, 0xe8bf, 0x4a96, {0x9a, 0x85, 0xa6, 0xe2, 0x3a, 0x8c, 0x63, 0x5c}};

std::string RememberedKey(std::string_view id) {
    return std::string(id) + ".prev";
}

constexpr char16_t kPowerKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Power";

}  // namespace

void RememberPowerPlan(AppState& state, std::string_view id) {
    // A memory from an earlier apply is not this one's: the plan is remembered afresh or
    // not at all.
    state.BackupStore.erase(RememberedKey(id));
    platform::Guid active;
    if (platform::PowerActiveScheme(active).Ok()) {
        char16_t text[64] = {};
        // The count is treated as including the terminating NUL, which written - 1 drops. A result
        // of zero or less stores nothing, and the entry stays erased.
        const int written = platform::GuidToText(active, text, 64);
        if (written > 0) {
            state.BackupStore[RememberedKey(id)] =
                ToUtf8(std::u16string_view(text, static_cast<std::size_t>(written - 1)));
        }
    }
}

Result ActivatePerformancePlan() {
    Result result;
    // Tried in order, and the first scheme accepted ends the search. KeepFirst holds on to the
    // first refusal, Ultimate Performance's, and that is what is returned if the command fails as
    // well.
    for (const platform::Guid& scheme : {kUltimatePerformance, kHighPerformance}) {
        const platform::Status set = platform::PowerSetActiveScheme(scheme);
        if (set.Ok())
            return {};
        result.KeepFirst(Refusal::Call("PowerSetActiveScheme", set.Code()));
    }
    Result command = RunCommand(u"powercfg /setactive SCHEME_MIN");
    if (command.Ok())
        return command;
    result.KeepFirst(std::move(command));
    return result;
}

std::string PowerPlanMemoryKey(std::string_view id) {
    return RememberedKey(id);
}

PowerPlanRestore RestorePowerPlan(const AppState& state, std::string_view id) {
    Result result;
    const auto remembered = state.BackupStore.find(RememberedKey(id));
    // With no entry, or an empty one, result stays ok and only the Balanced command can refuse.
    if (remembered != state.BackupStore.end() && !remembered->second.empty()) {
        platform::Guid scheme;
        const platform::Status parsed = platform::GuidFromText(ToUtf16(remembered->second), scheme);
        // When parsing or activation fails, that refusal is kept in result and Balanced is still
        // tried. balancedInstead is true only when the command succeeds.
        if (!platform::Succeeded(parsed)) {
            result = Refusal::Call("CLSIDFromString", parsed.Code());
        } else if (const platform::Status set = platform::PowerSetActiveScheme(scheme); !set.Ok()) {
            result = Refusal::Call("PowerSetActiveScheme", set.Code());
        } else {
            return {};
        }
    }
    Result command = RunCommand(u"powercfg /setactive SCHEME_BALANCED");
    if (command.Ok())
        return {std::move(command), true};
    result.KeepFirst(std::move(command));
    return {std::move(result), false};
}

std::string HibernationMemoryKey(std::string_view id) {
    return std::string(id) + ".was";
}

void RememberHibernation(AppState& state, std::string_view id) {
    state.BackupStore.erase(HibernationMemoryKey(id));
    bool on = false;
    RegistryCapture capture;
    platform::HibernationFlags flags;
    if (ReadRegistryValue(RegistryRoot::LocalMachine, kPowerKey, u"HibernateEnabled", capture)
            .Ok() &&
        capture.existed && capture.type == platform::kRegDword && capture.data.size() == 4) {
        // The four little-endian bytes are ORed together, so any nonzero DWORD counts as on.
        on = (capture.data[0] | capture.data[1] | capture.data[2] | capture.data[3]) != 0;
    } else if (platform::PowerHibernationFlags(flags).Ok()) {
        // Without the value, hibernation is on when the machine can hibernate and keeps the
        // file it needs.
        on = flags.systemS4 && flags.hiberFilePresent;
    } else {
        return;
    }
    state.BackupStore[HibernationMemoryKey(id)] = std::string(1, on ? '1' : '0');
}

Result SwitchHibernationOff() {
    return RunCommand(u"powercfg /h off");
}

Result RestoreHibernation(const AppState& state, std::string_view id) {
    const auto remembered = state.BackupStore.find(HibernationMemoryKey(id));
    // Only an exact "0" skips the command. A "1", any other text or no entry at all runs "powercfg
    // /h on".
    if (remembered != state.BackupStore.end() && remembered->second == "0")
        return {};
    return RunCommand(u"powercfg /h on");
}
