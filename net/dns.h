// Pointing the active interface's IPv4 DNS servers at a public resolver with netsh, after
// capturing its configuration from the registry, and putting that configuration back.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "state/app_state.h"
#include "state/refusal.h"

struct DnsPreset {
    const char* label;
    const char16_t* primary;
    const char16_t* secondary;
};

extern const std::array<DnsPreset, 3> kDnsPresets;

// Captures the active interface (the first one up, else the first listed): its name and
// GUID as BackupStore "dns.alias" and "dns.guid", and its IPv4 and IPv6 NameServer values
// in RegistryBackups[id]. Refused, with nothing recorded, when there is no interface ("no
// active interface", or the refused GetAdaptersAddresses), its name cannot be passed safely
// on a command line ("interface name unsafe on a command line"), or a value cannot be read.
[[nodiscard]] Result CaptureDns(AppState& state, std::string_view id);
// On the interface "dns.alias" names: the IPv4 primary, the secondary unless empty, IPv6
// back to DHCP, then the resolver cache flushed. Stops at the first refusal and returns it;
// `changed` tells whether a command took before it.
[[nodiscard]] Result SetDnsServers(const AppState& state, const std::u16string& primary,
                                   const std::u16string& secondary, bool& changed);
struct [[nodiscard]] DnsRevert {
    Result result;
    // No interface has the captured GUID any more: nothing is left to restore.
    bool interfaceGone = false;
};
// Restores the captured servers (or DHCP), IPv4 and IPv6 each server on its own, on the
// interface with the captured GUID under its name of today ("dns.alias" when no GUID was
// recorded). Refused when the interfaces cannot be listed, no usable name is known ("no
// interface recorded", or the unsafe name; nothing runs) or any restore command failed,
// with the first refusal; every command runs regardless.
DnsRevert RevertDns(const AppState& state);
// "netsh " and the arguments, through the command runner.
[[nodiscard]] Result RunNetsh(const std::u16string& arguments);
// The REG_SZ text of a captured NameServer value, trailing NULs removed; empty otherwise.
std::u16string NameServerText(const RegistryCapture& capture);
// Whether the name can stand between double quotes on a command line: no double quote, no
// control character, no backslash at the end.
[[nodiscard]] bool IsSafeInterfaceName(std::u16string_view name);
