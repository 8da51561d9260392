// The simulated process runner: records every command line, answers with scripted exit
// codes, and has the effects on the machine of the system tools the program runs where tests
// need them (netsh's DNS servers, powercfg's hibernation flag).
#include "platform/processes.h"
#include "platform/registry.h"
#include "platform/sim/sim.h"

#include <chrono>
#include <mutex>

namespace platform {
namespace {

// Runs the program's commands against the simulated machine. A run first fails if its program is
// marked missing or the stop counter ends it. Otherwise it is recorded, may be held by the process
// gate, and takes its scripted or default exit code. Only a zero exit code applies effects: netsh
// DNS commands rewrite an interface's NameServer registry value, and powercfg's /h switch sets
// HibernateEnabled and the simulated hibernation file flag. Registry text is little-endian UTF-16
// with a NUL terminator, as PutText writes it and TextOf reads it back.
constexpr char16_t kPowerKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Power";

// Writes text as REG_SZ: each UTF-16 unit becomes two little-endian bytes, followed by two zero
// bytes as the terminator.
void PutText(const std::u16string& subkey, const std::u16string& name, const std::u16string& text) {
    sim::Bytes bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    bytes.insert(bytes.end(), {0, 0});
    sim::PutRegistryValue(kHkeyLocalMachine, subkey, name, kRegSz, std::move(bytes));
}

std::u16string TextOf(const std::u16string& subkey, const std::u16string& name) {
    std::u16string text;
    if (const auto value = sim::RegistryValueOf(kHkeyLocalMachine, subkey, name)) {
        // Byte pairs decode little-endian, and a trailing odd byte is dropped. Trailing NULs are
        // stripped below, so a value written by PutText reads back as the same text.
        for (std::size_t at = 0; at + 1 < value->data.size(); at += 2)
            text.push_back(static_cast<char16_t>(value->data[at] | (value->data[at + 1] << 8)));
    }
    while (!text.empty() && text.back() == u'\0')
        text.pop_back();
    return text;
}

std::vector<std::u16string> Split(const std::u16string& list) {
    std::vector<std::u16string> servers;
    std::size_t start = 0;
    while (start < list.size()) {
        // npos from find is clamped to the end so the last entry is still taken. Empty entries are
        // skipped, so "a,,b" gives {a, b} and "" gives none.
        const std::size_t comma = std::min(list.find(u',', start), list.size());
        if (comma > start)
            servers.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return servers;
}

// "netsh interface ipvN set|add dnsservers name="ALIAS" ..." on the NameServer value of the
// interface with that friendly name: a static primary replaces the list, source=dhcp empties
// it, an added server goes in at its index.
void NetshEffect(const std::u16string& commandLine) {
    const std::u16string prefix = u"netsh interface ipv";
    const std::size_t nameAt = commandLine.find(u" name=\"");
    if (commandLine.rfind(prefix, 0) != 0 || nameAt == std::u16string::npos)
        return;
    // The character right after "ipv" picks the IPv6 interfaces key; any other character means
    // IPv4.
    const bool v6 = commandLine[prefix.size()] == u'6';
    const bool add = commandLine.find(u" add dnsservers ") != std::u16string::npos;
    const std::size_t aliasAt = nameAt + 7;
    const std::size_t aliasEnd = commandLine.find(u'"', aliasAt);
    if (aliasEnd == std::u16string::npos)
        return;
    const std::u16string alias = commandLine.substr(aliasAt, aliasEnd - aliasAt);
    const std::u16string rest = commandLine.substr(aliasEnd + 2);
    // Only the first adapter with that friendly name is changed; an unknown alias changes nothing.
    for (const AdapterEntry& adapter : sim::TheMachine().network.adapters) {
        if (adapter.friendlyName != alias)
            continue;
        const std::u16string key =
            std::u16string(v6 ? u"SYSTEM\\CurrentControlSet\\Services\\Tcpip6"
                              : u"SYSTEM\\CurrentControlSet\\Services\\Tcpip") +
            u"\\Parameters\\Interfaces\\" +
            std::u16string(adapter.adapterName.begin(), adapter.adapterName.end());
        if (rest == u"source=dhcp") {
            // No static list left; a value that was never there is not made.
            if (sim::RegistryValueOf(kHkeyLocalMachine, key, u"NameServer"))
                PutText(key, u"NameServer", u"");
        } else if (!add && rest.rfind(u"static ", 0) == 0) {
            PutText(key, u"NameServer", rest.substr(7, rest.find(u' ', 7) - 7));
        } else if (add) {
            const std::size_t indexAt = rest.find(u" index=");
            std::vector<std::u16string> servers = Split(TextOf(key, u"NameServer"));
            const std::size_t index =
                indexAt == std::u16string::npos ? servers.size() + 1 : rest[indexAt + 7] - u'0';
            servers.insert(
                servers.begin() + static_cast<std::ptrdiff_t>(std::min(index - 1, servers.size())),
                rest.substr(0, indexAt));
            std::u16string list;
            for (const std::u16string& server : servers)
                list += (list.empty() ? u"" : u",") + server;
            PutText(key, u"NameServer", list);
        }
        return;
    }
}

void PowercfgEffect(const std::u16string& commandLine) {
    // Only these two exact command lines have an effect. The DWORD is written as four
    // little-endian bytes: 0 for off, 1 for on.
    const bool off = commandLine == u"powercfg /h off";
    if (!off && commandLine != u"powercfg /h on")
        return;
    sim::PutRegistryValue(kHkeyLocalMachine, kPowerKey, u"HibernateEnabled", kRegDword,
                          {static_cast<std::uint8_t>(off ? 0 : 1), 0, 0, 0});
    sim::TheMachine().power.hibernation.hiberFilePresent = !off;
}

// A held command waits for its release, at most 20 s, as a tool that takes its time.
void HoldWhileGated(const std::u16string& commandLine) {
    sim::ProcessGate& gate = sim::TheProcessGate();
    std::unique_lock lock(gate.mutex);
    // Only the command line the test named is held; every other run passes straight through.
    if (gate.held.empty() || gate.held != commandLine)
        return;
    // reached is set and waiters on changed are woken so the test side learns the command is
    // running. The wait below gives up the mutex while it waits.
    gate.reached = true;
    gate.changed.notify_all();
    gate.changed.wait_for(lock, std::chrono::seconds(20), [&gate] { return gate.released; });
    // held is cleared whether the command was released or timed out, so a later run of the same
    // command line is not held again.
    gate.held.clear();
}

}  // namespace

Status RunHiddenProcess(const std::u16string& applicationPath, const std::u16string& commandLine,
                        std::uint32_t deadlineMs, std::uint32_t& exitCode) {
    sim::ProcessRunner& runner = sim::TheMachine().processes;
    // Failure paths leave the exit code at 1.
    exitCode = 1;
    // A missing program fails before the change counter, so it never counts as a change to the
    // machine.
    if (runner.missingPrograms.count(applicationPath) > 0)
        return Status(kErrorFileNotFound);
    if (sim::StoppedBeforeChange())
        return Status(sim::kErrorProcessAborted);
    // Only runs that passed the stop check are recorded, and they are recorded before any hold, so
    // a test can see a held run.
    runner.runs.push_back({applicationPath, commandLine, deadlineMs});
    HoldWhileGated(commandLine);
    const auto scripted = runner.exitCodes.find(commandLine);
    exitCode = scripted != runner.exitCodes.end() ? scripted->second : runner.defaultExitCode;
    // A command scripted to exit non-zero leaves the registry and power state unchanged.
    if (exitCode == 0) {
        NetshEffect(commandLine);
        PowercfgEffect(commandLine);
    }
    return Status();
}

std::u16string SystemDirectory() {
    return u"C:\\Windows\\system32";
}

}  // namespace platform
