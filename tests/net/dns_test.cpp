// The exact netsh command lines of the DNS presets, from the recording process runner.
#include <gtest/gtest.h>

#include "net/dns.h"
#include "platform/registry.h"
#include "state/text.h"
#include "support/bytes.h"
#include "support/refusal_print.h"
#include "support/sim_fixture.h"

namespace {

// The same GUID names the adapter and ends both per-interface registry keys.
const std::u16string kGuid = u"{11111111-2222-3333-4444-555555555555}";
// Per-interface keys whose NameServer value the DNS capture records, IPv4 here and IPv6 below.
const std::u16string kV4Key =
    u"SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\" + kGuid;
const std::u16string kV6Key =
    u"SYSTEM\\CurrentControlSet\\Services\\Tcpip6\\Parameters\\Interfaces\\" + kGuid;
// Runs after the netsh commands of an apply or revert.
const std::u16string kFlush = u"ipconfig /flushdns";
const std::u16string kNetshPath = u"C:\\Windows\\system32\\netsh.exe";
const Refusal kUnsafe = Refusal::Own("interface name unsafe on a command line");

class DnsTest : public SimTest {
  protected:
    // Replaces the adapter list with a single adapter. Its fourth field is 1 when up and 2
    // otherwise. The GUID is narrowed one code unit at a time, which is exact because it is ASCII.
    void UseAdapter(const char16_t* alias, bool up = true) {
        sim::TheMachine().network.adapters = {
            {std::string(kGuid.begin(), kGuid.end()), alias, 6, up ? 1u : 2u}};
    }
    // Command lines of every process run so far, in run order.
    static std::vector<std::u16string> Commands() {
        std::vector<std::u16string> lines;
        for (const auto& run : sim::TheMachine().processes.runs)
            lines.push_back(run.commandLine);
        return lines;
    }
    static std::u16string Netsh(const std::u16string& arguments) { return u"netsh " + arguments; }
    // Reverts with the two captures given, on the interface "Ethernet".
    std::vector<std::u16string> RevertWith(RegistryCapture v4, RegistryCapture v6) {
        // The alias is recorded, and the subkeys are filled in here so the Text and Absent rows
        // can leave them empty.
        state.BackupStore["dns.alias"] = "Ethernet";
        v4.subkey = kV4Key;
        v6.subkey = kV6Key;
        state.RegistryBackups["dns"] = {v4, v6};
        // Earlier runs are cleared so only the revert's commands are returned.
        sim::TheMachine().processes.runs.clear();
        EXPECT_TRUE(RevertDns(state).result.Ok());
        return Commands();
    }
    // As the apply does it: capture, then set.
    Result Apply(const std::u16string& primary, const std::u16string& secondary) {
        // The capture must succeed before SetDnsServers runs. On failure no netsh command runs at
        // all.
        if (Result captured = CaptureDns(state, "dns"); !captured.Ok())
            return captured;
        // Whether anything changed is not checked by these tests.
        bool changed = false;
        return SetDnsServers(state, primary, secondary, changed);
    }
    // A capture of an existing REG_SZ (type 1) NameServer value.
    static RegistryCapture Text(std::u16string_view text) {
        return {RegistryRoot::LocalMachine, u"", u"NameServer", true, 1, RegSz(text)};
    }
    // A capture of a NameServer value that did not exist.
    static RegistryCapture Absent() {
        return {RegistryRoot::LocalMachine, u"", u"NameServer", false, 0, {}};
    }
    AppState state;
};

TEST_F(DnsTest, ApplyCapturesThenSetsPrimarySecondaryAndIpv6Dhcp) {
    UseAdapter(u"Ethernet");
    // An existing IPv4 server list, which the capture must record before the preset replaces it.
    sim::PutRegistryValue(platform::kHkeyLocalMachine, kV4Key, u"NameServer", 1, RegSz(u"9.9.9.9"));
    EXPECT_TRUE(Apply(u"1.1.1.1", u"1.0.0.1").Ok());
    // The order is: primary with static, secondary added at index 2, IPv6 back to DHCP, then the
    // flush.
    EXPECT_EQ(Commands(),
              (std::vector<std::u16string>{
                  Netsh(u"interface ipv4 set dnsservers name=\"Ethernet\" static 1.1.1.1 primary"),
                  Netsh(u"interface ipv4 add dnsservers name=\"Ethernet\" 1.0.0.1 index=2"),
                  Netsh(u"interface ipv6 set dnsservers name=\"Ethernet\" source=dhcp"), kFlush}));
    // The command line starts with "netsh", but the process is started from the full system32
    // path.
    EXPECT_EQ(sim::TheMachine().processes.runs[0].applicationPath,
              u"C:\\Windows\\system32\\netsh.exe");
    EXPECT_EQ(state.BackupStore.at("dns.alias"), "Ethernet");
    // The GUID is stored alongside the alias, so the revert can find the interface after a rename.
    EXPECT_EQ(state.BackupStore.at("dns.guid"), ToUtf8(kGuid));
    const auto& captures = state.RegistryBackups.at("dns");
    ASSERT_EQ(captures.size(), 2u);
    EXPECT_EQ(captures[0].subkey, kV4Key);
    EXPECT_EQ(NameServerText(captures[0]), u"9.9.9.9");
    EXPECT_EQ(captures[1].subkey, kV6Key);
    // The IPv6 key had no NameServer, so its capture records that the value was absent.
    EXPECT_FALSE(captures[1].existed);
}

TEST_F(DnsTest, AnEmptySecondaryIsNotAdded) {
    UseAdapter(u"Wi-Fi 2", false);  // no interface up: the first listed one is used
    EXPECT_TRUE(Apply(u"8.8.8.8", u"").Ok());
    EXPECT_EQ(Commands(),
              (std::vector<std::u16string>{
                  Netsh(u"interface ipv4 set dnsservers name=\"Wi-Fi 2\" static 8.8.8.8 primary"),
                  Netsh(u"interface ipv6 set dnsservers name=\"Wi-Fi 2\" source=dhcp"), kFlush}));
}

TEST_F(DnsTest, TheFirstRefusedCommandStopsThePreset) {
    const std::u16string commands[] = {
        Netsh(u"interface ipv4 set dnsservers name=\"Ethernet\" static 1.1.1.1 primary"),
        Netsh(u"interface ipv4 add dnsservers name=\"Ethernet\" 1.0.0.1 index=2"),
        Netsh(u"interface ipv6 set dnsservers name=\"Ethernet\" source=dhcp")};
    // Refusing command k should leave commands 0..k in the run list and nothing after it, e.g.
    // refusing index 1 leaves two lines.
    for (std::size_t refused = 0; refused < std::size(commands); ++refused) {
        SCOPED_TRACE(refused);
        sim::Reset();
        state = AppState{};
        UseAdapter(u"Ethernet");
        sim::TheMachine().processes.exitCodes[commands[refused]] = 1;
        EXPECT_EQ(Apply(u"1.1.1.1", u"1.0.0.1").Reason(), Refusal::ToolExit(kNetshPath, 1));
        // Nothing runs after the refusal, not even the flush.
        EXPECT_EQ(Commands(), std::vector<std::u16string>(commands, commands + refused + 1));
    }
}

TEST_F(DnsTest, TheRevertFindsTheInterfaceByItsGuid) {
    UseAdapter(u"Ethernet");
    ASSERT_TRUE(Apply(u"1.1.1.1", u"1.0.0.1").Ok());
    sim::TheMachine().processes.runs.clear();
    // Renamed since: the revert uses today's name.
    UseAdapter(u"Ethernet 3");
    DnsRevert reverted = RevertDns(state);
    EXPECT_TRUE(reverted.result.Ok());
    EXPECT_FALSE(reverted.interfaceGone);
    EXPECT_EQ(Commands().front(),
              Netsh(u"interface ipv4 set dnsservers name=\"Ethernet 3\" source=dhcp"));

    // Removed (a dock, a VPN): nothing is left to restore, and nothing runs.
    sim::TheMachine().processes.runs.clear();
    // Same alias, different GUID. Because the lookup is by GUID, the original interface counts as
    // gone.
    sim::TheMachine().network.adapters = {
        {"{99999999-2222-3333-4444-555555555555}", u"Ethernet", 6, 1}};
    reverted = RevertDns(state);
    EXPECT_TRUE(reverted.result.Ok());
    EXPECT_TRUE(reverted.interfaceGone);
    EXPECT_TRUE(Commands().empty());

    // Interfaces that cannot be listed tell nothing: refused.
    sim::TheMachine().network.error = 232;
    reverted = RevertDns(state);
    EXPECT_EQ(reverted.result.Reason(), Refusal::Call("GetAdaptersAddresses", 232));
    EXPECT_FALSE(reverted.interfaceGone);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(DnsTest, NoInterfaceChangesNothing) {
    const struct {
        const char* name;
        std::uint32_t error;
        Refusal refusal;
    } rows[] = {
        {"none listed", 0, Refusal::Own("no active interface")},
        {"the list refused", 232, Refusal::Call("GetAdaptersAddresses", 232)},  // ERROR_NO_DATA
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        sim::Reset();
        state = AppState{};
        // In the refused-list row an adapter exists, so the refusal comes from the listing call
        // rather than from "no active interface".
        if (row.error != 0)
            UseAdapter(u"Ethernet");
        sim::TheMachine().network.error = row.error;
        EXPECT_EQ(Apply(u"1.1.1.1", u"1.0.0.1").Reason(), row.refusal);
        EXPECT_TRUE(Commands().empty());
        // The capture never ran, so nothing was recorded.
        EXPECT_TRUE(state.BackupStore.empty());
        EXPECT_TRUE(state.RegistryBackups.empty());
    }
}

TEST_F(DnsTest, NamesThatWouldBreakTheCommandLineAreRefused) {
    // Tested: a quote; a trailing backslash, which would escape the closing quote; a newline; DEL;
    // and U+0085.
    for (const char16_t* alias :
         {u"Eth\"ernet", u"Ethernet\\", u"Eth\nernet", u"Eth\x7F", u"Eth\x85"}) {
        UseAdapter(alias);
        EXPECT_EQ(Apply(u"1.1.1.1", u"1.0.0.1").Reason(), kUnsafe);
        EXPECT_TRUE(state.BackupStore.empty());
        EXPECT_TRUE(state.RegistryBackups.empty());
        // The revert checks the recorded alias with the same rule.
        state.BackupStore["dns.alias"] = ToUtf8(alias);
        EXPECT_EQ(RevertDns(state).result.Reason(), kUnsafe);
        state.BackupStore.clear();
    }
    EXPECT_TRUE(Commands().empty());
    // Backslashes inside a name and non-ASCII letters are fine.
    EXPECT_TRUE(IsSafeInterfaceName(u"Ethernet\\2"));
    EXPECT_TRUE(IsSafeInterfaceName(u"R\u00E9seau"));
}

TEST_F(DnsTest, AServerListThatCannotBeCapturedIsNotChanged) {
    UseAdapter(u"Ethernet");
    sim::PutRegistryValue(platform::kHkeyLocalMachine, kV4Key, u"NameServer", 1, RegSz(u"9.9.9.9"));
    sim::PutRegistryValue(platform::kHkeyLocalMachine, kV6Key, u"NameServer", 1, RegSz(u"::1"));
    const std::u16string cases[] = {sim::RegistryPath(platform::kHkeyLocalMachine, kV4Key),
                                    sim::RegistryPath(platform::kHkeyLocalMachine, kV6Key)};
    for (const std::u16string& unreadable : cases) {
        SCOPED_TRACE(ToUtf8(unreadable));
        // One key's NameServer is made unreadable at a time: IPv4 first, then IPv6.
        sim::TheMachine().registryFaults.secondReadFails = {unreadable + u"\\NameServer"};
        // An unrelated BackupStore entry must survive the failed capture unchanged.
        state.BackupStore["dns.v4"] = "8.8.8.8";
        EXPECT_EQ(Apply(u"1.1.1.1", u"1.0.0.1").Reason(), Refusal::Call("RegQueryValueExW", 5));
        EXPECT_TRUE(Commands().empty());
        EXPECT_EQ(state.RegistryBackups.count("dns"), 0u);
        EXPECT_EQ(state.BackupStore,
                  (std::map<std::string, std::string, std::less<>>{{"dns.v4", "8.8.8.8"}}));
    }
}

// Revert rows: a captured server list is split on commas and spaces into primary plus indexed
// adds. A list of only separators runs no IPv4 command at all. An absent, empty or non-REG_SZ
// value returns IPv4 to DHCP, and IPv6 is handled the same way.
TEST_F(DnsTest, RevertRestoresTheCapturedServers) {
    const struct {
        const char* name;
        RegistryCapture v4;
        RegistryCapture v6;
        std::vector<std::u16string> commands;
    } rows[] = {
        {"comma-separated pair",
         Text(u"1.1.1.1,1.0.0.1"),
         Absent(),
         {Netsh(u"interface ipv4 set dnsservers name=\"Ethernet\" static 1.1.1.1 primary"),
          Netsh(u"interface ipv4 add dnsservers name=\"Ethernet\" 1.0.0.1 index=2"),
          Netsh(u"interface ipv6 set dnsservers name=\"Ethernet\" source=dhcp"), kFlush}},
        {"three servers, comma and space then space",
         Text(u"10.0.0.1, 10.0.0.2 10.0.0.3"),
         Text(u""),
         {Netsh(u"interface ipv4 set dnsservers name=\"Ethernet\" static 10.0.0.1 primary"),
          Netsh(u"interface ipv4 add dnsservers name=\"Ethernet\" 10.0.0.2 index=2"),
          Netsh(u"interface ipv4 add dnsservers name=\"Ethernet\" 10.0.0.3 index=3"),
          Netsh(u"interface ipv6 set dnsservers name=\"Ethernet\" source=dhcp"), kFlush}},
        {"only separators",
         Text(u" , ,"),
         Absent(),
         {Netsh(u"interface ipv6 set dnsservers name=\"Ethernet\" source=dhcp"), kFlush}},
        {"absent",
         Absent(),
         Absent(),
         {Netsh(u"interface ipv4 set dnsservers name=\"Ethernet\" source=dhcp"),
          Netsh(u"interface ipv6 set dnsservers name=\"Ethernet\" source=dhcp"), kFlush}},
        {"existing but empty",
         Text(u""),
         Absent(),
         {Netsh(u"interface ipv4 set dnsservers name=\"Ethernet\" source=dhcp"),
          Netsh(u"interface ipv6 set dnsservers name=\"Ethernet\" source=dhcp"), kFlush}},
        {"not REG_SZ",
         {RegistryRoot::LocalMachine, u"", u"NameServer", true, 7, RegSz(u"1.1.1.1")},
         Absent(),
         {Netsh(u"interface ipv4 set dnsservers name=\"Ethernet\" source=dhcp"),
          Netsh(u"interface ipv6 set dnsservers name=\"Ethernet\" source=dhcp"), kFlush}},
        {"IPv6 server by server",
         Absent(),
         Text(u"2606:4700::1111,2606:4700::1001 2606:4700::64"),
         {Netsh(u"interface ipv4 set dnsservers name=\"Ethernet\" source=dhcp"),
          Netsh(u"interface ipv6 set dnsservers name=\"Ethernet\" static 2606:4700::1111 primary"),
          Netsh(u"interface ipv6 add dnsservers name=\"Ethernet\" 2606:4700::1001 index=2"),
          Netsh(u"interface ipv6 add dnsservers name=\"Ethernet\" 2606:4700::64 index=3"), kFlush}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RevertWith(row.v4, row.v6), row.commands);
    }
}

// Spaces and parentheses stay inside the quotes unchanged, on both apply and revert.
TEST_F(DnsTest, ANameWithSpacesIsPassedUnchanged) {
    UseAdapter(u"Ethernet 2 (USB)");
    ASSERT_TRUE(Apply(u"9.9.9.9", u"149.112.112.112").Ok());
    EXPECT_EQ(
        Commands()[0],
        Netsh(u"interface ipv4 set dnsservers name=\"Ethernet 2 (USB)\" static 9.9.9.9 primary"));
    sim::TheMachine().processes.runs.clear();
    EXPECT_TRUE(RevertDns(state).result.Ok());
    EXPECT_EQ(Commands()[0],
              Netsh(u"interface ipv4 set dnsservers name=\"Ethernet 2 (USB)\" source=dhcp"));
}

// A missing alias and an empty one are refused alike.
TEST_F(DnsTest, WithoutARecordedInterfaceNothingRuns) {
    EXPECT_EQ(RevertDns(state).result.Reason(), Refusal::Own("no interface recorded"));
    state.BackupStore["dns.alias"] = "";
    EXPECT_EQ(RevertDns(state).result.Reason(), Refusal::Own("no interface recorded"));
    EXPECT_TRUE(Commands().empty());
}

// A failing command does not stop the revert. Every command still runs, and the first refusal is
// reported.
TEST_F(DnsTest, ARevertRunsEveryCommandAndReportsTheFirstThatFailed) {
    sim::TheMachine().processes.exitCodes[Netsh(
        u"interface ipv4 set dnsservers name=\"Ethernet\" static 1.1.1.1 primary")] = 1;
    state.BackupStore["dns.alias"] = "Ethernet";
    RegistryCapture v4 = Text(u"1.1.1.1 1.0.0.1");
    v4.subkey = kV4Key;
    state.RegistryBackups["dns"] = {v4};
    EXPECT_EQ(RevertDns(state).result.Reason(), Refusal::ToolExit(kNetshPath, 1));
    EXPECT_EQ(Commands().size(), 4u);  // the add, IPv6 DHCP and the flush still ran
    EXPECT_EQ(Commands().back(), kFlush);

    sim::TheMachine().processes.runs.clear();
    sim::TheMachine().processes.exitCodes.clear();
    sim::TheMachine()
        .processes.exitCodes[Netsh(u"interface ipv4 add dnsservers name=\"Ethernet\" "
                                   u"1.0.0.1 index=2")] = 2;
    // A server that did not come back is no exact undo.
    EXPECT_EQ(RevertDns(state).result.Reason(), Refusal::ToolExit(kNetshPath, 2));
    EXPECT_EQ(Commands().size(), 4u);

    // The same for IPv6, server by server, and for its return to DHCP.
    RegistryCapture v6 = Text(u"2606:4700::1111 2606:4700::1001");
    v6.subkey = kV6Key;
    state.RegistryBackups["dns"] = {v4, v6};
    const std::u16string v6Add =
        Netsh(u"interface ipv6 add dnsservers name=\"Ethernet\" 2606:4700::1001 index=2");
    const std::u16string v6Dhcp =
        Netsh(u"interface ipv6 set dnsservers name=\"Ethernet\" source=dhcp");
    // With an IPv6 capture, the IPv6 servers are set one by one. Removing it for the DHCP case
    // makes the revert run "source=dhcp" for IPv6. Either way the flush still runs last.
    for (const std::u16string& refused : {v6Add, v6Dhcp}) {
        sim::TheMachine().processes.runs.clear();
        sim::TheMachine().processes.exitCodes.clear();
        sim::TheMachine().processes.exitCodes[refused] = 3;
        if (refused == v6Dhcp)
            state.RegistryBackups["dns"] = {v4};
        EXPECT_EQ(RevertDns(state).result.Reason(), Refusal::ToolExit(kNetshPath, 3));
        EXPECT_EQ(Commands().back(), kFlush);
    }
}

TEST_F(DnsTest, NameServerTextDropsTrailingNulsAndAnOddByte) {
    RegistryCapture capture = Text(u"1.1.1.1");
    // Three zero bytes add one UTF-16 NUL plus a single stray byte; both are dropped.
    capture.data.insert(capture.data.end(), {0, 0, 0});
    EXPECT_EQ(NameServerText(capture), u"1.1.1.1");
    // A lone byte cannot form a UTF-16 unit, so the text comes out empty.
    capture.data = {'1'};
    EXPECT_EQ(NameServerText(capture), u"");
}

TEST(DnsPresetTable, HoldsTheThreeResolvers) {
    // The three presets are reached by index in the table, in this order.
    EXPECT_STREQ(kDnsPresets[0].label, "CLOUDFLARE 1.1.1.1");
    EXPECT_EQ(std::u16string(kDnsPresets[1].secondary), u"8.8.4.4");
    EXPECT_EQ(std::u16string(kDnsPresets[2].secondary), u"149.112.112.112");
}

}  // namespace
