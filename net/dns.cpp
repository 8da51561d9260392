/*
 * Builds netsh command lines that point one interface's DNS servers at a preset and later put its
 * captured servers back. CaptureDns must run first: it records the interface's alias and GUID in
 * BackupStore and reads its IPv4 and IPv6 NameServer values as captures. SetDnsServers then works
 * only on the recorded alias. RevertDns finds the interface again by GUID, turns each capture into
 * text with NameServerText, and RestoreFamily replays that text server by server. Each of the
 * three entry points checks the alias with IsSafeInterfaceName before any command is built,
 * because the alias sits between double quotes.
 */
#include "net/dns.h"

#include <algorithm>

#include "actions/command_runner.h"
#include "actions/registry.h"
#include "net/adapters.h"
#include "platform/registry.h"
#include "state/text.h"

namespace {

const std::u16string kV4SetPrefix = u"interface ipv4 set dnsservers name=\"";
const std::u16string kV4AddPrefix = u"interface ipv4 add dnsservers name=\"";
const std::u16string kV6SetPrefix = u"interface ipv6 set dnsservers name=\"";
const std::u16string kV6AddPrefix = u"interface ipv6 add dnsservers name=\"";
const std::u16string kStatic = u"\" static ";
const std::u16string kThenSpace = u"\" ";
const std::u16string kSourceDhcp = u"\" source=dhcp";
const std::u16string kPrimary = u" primary";
const std::u16string kIndex = u" index=";

// Each ends in a backslash so that appending an adapter GUID names that interface's subkey; the
// Tcpip6 part is also how RevertDns tells an IPv6 capture from an IPv4 one.
const std::u16string kV4Interfaces =
    u"SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\";
const std::u16string kV6Interfaces =
    u"SYSTEM\\CurrentControlSet\\Services\\Tcpip6\\Parameters\\Interfaces\\";
const std::u16string kNameServer = u"NameServer";

constexpr std::string_view kUnsafeName = "interface name unsafe on a command line";

// GUIDs are hexadecimal: only ASCII letters differ in case.
bool SameAsciiText(std::u16string_view a, std::u16string_view b) {
    // The four-iterator std::equal also compares lengths, so texts of different lengths never
    // match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char16_t x, char16_t y) {
        const auto fold = [](char16_t c) {
            return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
        };
        return fold(x) == fold(y);
    });
}

// Digits are ASCII, so widening each char of std::to_string gives the same UTF-16 text; 2 becomes
// u"2".
std::u16string Decimal(unsigned value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

Result SetStatic(const std::u16string& prefix, const std::u16string& alias,
                 const std::u16string& server) {
    return RunNetsh(prefix + alias + kStatic + server + kPrimary);
}

Result AddServer(const std::u16string& addPrefix, const std::u16string& alias,
                 const std::u16string& server, unsigned index) {
    return RunNetsh(addPrefix + alias + kThenSpace + server + kIndex + Decimal(index));
}

Result SetDhcp(const std::u16string& prefix, const std::u16string& alias) {
    return RunNetsh(prefix + alias + kSourceDhcp);
}

// Its outcome is discarded, so a failed flush never turns a DNS change or restore into a refusal.
void FlushResolver() {
    static_cast<void>(RunCommand(u"ipconfig /flushdns"));
}

std::vector<std::u16string> ServerTokens(const std::u16string& text) {
    std::vector<std::u16string> tokens;
    std::u16string current;
    for (const char16_t c : text) {
        if (c == u',' || c == u' ') {
            if (!current.empty())
                tokens.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty())
        tokens.push_back(std::move(current));
    return tokens;
}

// Restores one family's servers: DHCP when none were captured, else each server on its own,
// the first as primary and every other at its place. Every command runs; the result is the
// first refusal, or ok when none was needed.
Result RestoreFamily(const std::u16string& setPrefix, const std::u16string& addPrefix,
                     const std::u16string& alias, const std::u16string& text) {
    if (text.empty())
        return SetDhcp(setPrefix, alias);
    const std::vector<std::u16string> tokens = ServerTokens(text);
    // Text made only of separators holds no server, so nothing runs and the family stays as it is.
    if (tokens.empty())
        return {};
    Result result = SetStatic(setPrefix, alias, tokens[0]);
    for (std::size_t k = 1; k < tokens.size(); ++k)
        result.KeepFirst(AddServer(addPrefix, alias, tokens[k], static_cast<unsigned>(k + 1)));
    return result;
}

}  // namespace

const std::array<DnsPreset, 3> kDnsPresets = {{
    {"CLOUDFLARE 1.1.1.1", u"1.1.1.1", u"1.0.0.1"},
    {"GOOGLE 8.8.8.8", u"8.8.8.8", u"8.8.4.4"},
    {"QUAD9 9.9.9.9", u"9.9.9.9", u"149.112.112.112"},
}};

bool IsSafeInterfaceName(std::u16string_view name) {
    for (const char16_t c : name) {
        // Rejects the double quote, C0 controls, DEL and the C1 range 0x80 to 0x9F. A trailing
        // backslash is refused because, just before the closing quote, the usual Windows argument
        // rules would read it as escaping that quote.
        if (c == u'"' || c < 0x20 || (c >= 0x7F && c <= 0x9F))
            return false;
    }
    return !name.empty() && name.back() != u'\\';
}

Result RunNetsh(const std::u16string& arguments) {
    return RunCommand(u"netsh " + arguments);
}

std::u16string NameServerText(const RegistryCapture& capture) {
    // A missing value, another type, or fewer than two bytes all give empty text, which
    // RestoreFamily turns into DHCP.
    if (!capture.existed || capture.type != platform::kRegSz || capture.data.size() < 2)
        return {};
    std::u16string text;
    // Bytes pair up little-endian into UTF-16 units, so 0x31, 0x00 becomes u'1'; an odd last byte
    // is dropped.
    for (std::size_t at = 0; at + 1 < capture.data.size(); at += 2) {
        text.push_back(static_cast<char16_t>(capture.data[at] | (capture.data[at + 1] << 8)));
    }
    while (!text.empty() && text.back() == u'\0')
        text.pop_back();
    return text;
}

Result CaptureDns(AppState& state, std::string_view id) {
    std::vector<NetAdapter> adapters;
    if (Result listed = ListAdapters(adapters); !listed.Ok())
        return listed;
    if (adapters.empty())
        return Refusal::Own("no active interface");
    const NetAdapter* active = ActiveAdapter(adapters);
    const NetAdapter& adapter = active != nullptr ? *active : adapters.front();
    // Checked before anything is recorded, so a refused name leaves no trace.
    if (!IsSafeInterfaceName(adapter.Alias))
        return Refusal::Own(kUnsafeName);
    // Without both captures the undo could not put the user's servers back, so nothing is
    // recorded unless both values were read.
    RegistryCapture v4;
    RegistryCapture v6;
    if (Result read = ReadRegistryValue(RegistryRoot::LocalMachine, kV4Interfaces + adapter.Guid,
                                        kNameServer, v4);
        !read.Ok()) {
        return read;
    }
    if (Result read = ReadRegistryValue(RegistryRoot::LocalMachine, kV6Interfaces + adapter.Guid,
                                        kNameServer, v6);
        !read.Ok()) {
        return read;
    }
    // Written only after both reads succeeded. The captures go in as IPv4 then IPv6, but RevertDns
    // sorts them by subkey, not by position.
    state.BackupStore["dns.alias"] = ToUtf8(adapter.Alias);
    state.BackupStore["dns.guid"] = ToUtf8(adapter.Guid);
    auto& captures = CaptureList(state.RegistryBackups, id);
    captures.push_back(std::move(v4));
    captures.push_back(std::move(v6));
    return {};
}

Result SetDnsServers(const AppState& state, const std::u16string& primary,
                     const std::u16string& secondary, bool& changed) {
    changed = false;
    const auto recorded = state.BackupStore.find("dns.alias");
    const std::u16string alias =
        recorded != state.BackupStore.end() ? ToUtf16(recorded->second) : std::u16string();
    // The alias comes from BackupStore, not from a fresh walk of the adapters, so CaptureDns must
    // have run first.
    if (alias.empty())
        return Refusal::Own("no interface recorded");
    if (!IsSafeInterfaceName(alias))
        return Refusal::Own(kUnsafeName);
    if (Result set = SetStatic(kV4SetPrefix, alias, primary); !set.Ok())
        return set;
    // From here on, a later refusal leaves the primary set, and the caller learns of it through
    // changed.
    changed = true;
    if (!secondary.empty()) {
        if (Result added = AddServer(kV4AddPrefix, alias, secondary, 2); !added.Ok())
            return added;
    }
    if (Result dhcp = SetDhcp(kV6SetPrefix, alias); !dhcp.Ok())
        return dhcp;
    FlushResolver();
    return {};
}

DnsRevert RevertDns(const AppState& state) {
    const auto guid = state.BackupStore.find("dns.guid");
    const auto recorded = state.BackupStore.find("dns.alias");
    std::u16string alias =
        recorded != state.BackupStore.end() ? ToUtf16(recorded->second) : std::u16string();
    if (guid != state.BackupStore.end() && !guid->second.empty()) {
        // The interface may have been renamed since: its GUID finds it, under today's name.
        std::vector<NetAdapter> adapters;
        if (Result listed = ListAdapters(adapters); !listed.Ok())
            return {std::move(listed)};
        const std::u16string wanted = ToUtf16(guid->second);
        const auto found = std::find_if(
            adapters.begin(), adapters.end(),
            [&](const NetAdapter& adapter) { return SameAsciiText(adapter.Guid, wanted); });
        // The result is ok with interfaceGone set: no command runs and no refusal is reported.
        if (found == adapters.end())
            return {{}, true};
        alias = found->Alias;
    }
    if (alias.empty())
        return {Refusal::Own("no interface recorded")};
    if (!IsSafeInterfaceName(alias))
        return {Refusal::Own(kUnsafeName)};
    std::u16string v4;
    std::u16string v6;
    // Captures are read under the fixed key "dns". With none there, both families stay as empty
    // text and are put on DHCP.
    if (const auto captures = state.RegistryBackups.find("dns");
        captures != state.RegistryBackups.end()) {
        // Each capture lands in the family its subkey names, so their order does not matter; a
        // later capture of the same family overwrites an earlier one.
        for (const RegistryCapture& capture : captures->second) {
            (capture.subkey.find(u"Tcpip6") != std::u16string::npos ? v6 : v4) =
                NameServerText(capture);
        }
    }
    Result restored = RestoreFamily(kV4SetPrefix, kV4AddPrefix, alias, v4);
    // The IPv6 restore runs even after an IPv4 refusal, and KeepFirst keeps the IPv4 one.
    restored.KeepFirst(RestoreFamily(kV6SetPrefix, kV6AddPrefix, alias, v6));
    FlushResolver();
    return {std::move(restored)};
}
