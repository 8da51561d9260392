// The DNS presets through the `dns` tweak's own apply and revert: the netsh lines, the state
// recorded and saved, and the lines logged, with the reason of a failure.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "net/dns.h"
#include "support/bytes.h"

namespace {

const std::u16string kV4Key =
    u"SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\{G}";
const std::u16string kV6Key =
    u"SYSTEM\\CurrentControlSet\\Services\\Tcpip6\\Parameters\\Interfaces\\{G}";
const std::u16string kNetsh = u"C:\\Windows\\system32\\netsh.exe";
const std::u16string kFlush = u"ipconfig /flushdns";
const std::u16string kV6Dhcp = u"netsh interface ipv6 set dnsservers name=\"Ethernet\" source=dhcp";

// The netsh line that sets the adapter "Ethernet" to one static IPv4 server as primary.
std::u16string V4Static(const std::u16string& server) {
    return u"netsh interface ipv4 set dnsservers name=\"Ethernet\" static " + server + u" primary";
}

// The netsh line that adds a second IPv4 server at index 2.
std::u16string V4Add(const std::u16string& server) {
    return u"netsh interface ipv4 add dnsservers name=\"Ethernet\" " + server + u" index=2";
}

using Store = std::map<std::string, std::string, std::less<>>;

// The store the dns tweak keeps after a preset has taken: the adapter's alias and GUID, plus the
// primary and secondary servers.
Store StoreFor(const char* primary, const char* secondary) {
    return {{"dns.alias", "Ethernet"},
            {"dns.guid", "{G}"},
            {"dns.v4", primary},
            {"dns.v4b", secondary}};
}

// The user's own servers, as the preset captures them: IPv4 static, IPv6 from DHCP.
const std::vector<RegistryCapture> kUsersOwn = {
    {RegistryRoot::LocalMachine, kV4Key, u"NameServer", true, 1, RegSz(u"192.168.1.1")},
    {RegistryRoot::LocalMachine, kV6Key, u"NameServer", false, 0, {}},
};

class DnsPresetTest : public EngineTest {
  protected:
    // Each test starts with adapter {G}, named Ethernet, holding a static IPv4 server, so an apply
    // has the user's own server to capture.
    void SetUp() override {
        EngineTest::SetUp();
        sim::TheMachine().network.adapters = {{"{G}", u"Ethernet", 6, 1}};
        sim::PutRegistryValue(platform::kHkeyLocalMachine, kV4Key, u"NameServer", 1,
                              RegSz(u"192.168.1.1"));
    }
    const std::vector<RegistryCapture>& DnsCaptures() const {
        // A function-local static, so the reference returned when there are no dns captures stays
        // valid.
        static const std::vector<RegistryCapture> none;
        const auto found = state.RegistryBackups.find("dns");
        return found == state.RegistryBackups.end() ? none : found->second;
    }
};

TEST_F(DnsPresetTest, APresetIsTheDnsTweakAppliedWithItsServers) {
    // A preset sets the primary, adds the secondary, returns IPv6 to DHCP and flushes the cache:
    // four commands in that order.
    const Outcome cloudflare = ApplyDnsPreset(state, kDnsPresets[0]);
    EXPECT_TRUE(cloudflare.Ok());
    EXPECT_EQ(cloudflare.changed, std::vector<std::string>{"dns"});
    EXPECT_EQ(Commands(), (std::vector<std::u16string>{V4Static(u"1.1.1.1"), V4Add(u"1.0.0.1"),
                                                       kV6Dhcp, kFlush}));
    EXPECT_EQ(state.AppliedSet, (std::set<std::string, std::less<>>{"dns"}));
    EXPECT_EQ(state.BackupStore, StoreFor("1.1.1.1", "1.0.0.1"));
    EXPECT_EQ(DnsCaptures(), kUsersOwn);
    // The state file matches the state in memory, so the apply saved what it recorded.
    EXPECT_EQ(StateFile(), EncodeState(state));

    // Another preset: the one in force reverted to the user's servers first, without a line,
    // and the user's servers captured again.
    sim::TheMachine().processes.runs.clear();
    // Switching presets first restores the user's servers (three commands), then applies the new
    // preset (four commands).
    const Outcome google = ApplyDnsPreset(state, kDnsPresets[1]);
    EXPECT_TRUE(google.Ok());
    EXPECT_EQ(google.changed, std::vector<std::string>{"dns"});
    EXPECT_EQ(Commands(), (std::vector<std::u16string>{V4Static(u"192.168.1.1"), kV6Dhcp, kFlush,
                                                       V4Static(u"8.8.8.8"), V4Add(u"8.8.4.4"),
                                                       kV6Dhcp, kFlush}));
    EXPECT_EQ(state.AppliedSet, (std::set<std::string, std::less<>>{"dns"}));
    EXPECT_EQ(state.BackupStore, StoreFor("8.8.8.8", "8.8.4.4"));
    // The captures are still the user's servers, not Cloudflare's, because the revert ran before
    // the new capture was taken.
    EXPECT_EQ(DnsCaptures(), kUsersOwn);
    EXPECT_EQ(StateFile(), EncodeState(state));
    // Only one line per preset: the revert in between wrote none.
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"dns -> CLOUDFLARE 1.1.1.1", "dns -> GOOGLE 8.8.8.8"}));
    EXPECT_EQ(state.LogEntries.back().kind, LogKind::Success);
    EXPECT_EQ(state.LogEntries.back().reason, "");

    // Back to DHCP: the tweak's revert and its line, then the page's.
    sim::TheMachine().processes.runs.clear();
    const Outcome dhcp = RevertDnsToDhcp(state);
    EXPECT_TRUE(dhcp.Ok());
    EXPECT_EQ(dhcp.changed, std::vector<std::string>{"dns"});
    EXPECT_EQ(Commands(), (std::vector<std::u16string>{V4Static(u"192.168.1.1"), kV6Dhcp, kFlush}));
    EXPECT_TRUE(state.AppliedSet.empty());
    EXPECT_TRUE(DnsCaptures().empty());
    EXPECT_EQ(StateFile(), EncodeState(state));
    EXPECT_EQ(Log().back(), "dns -> dhcp");
    // The tweak's revert line uses the dns tweak's display name, whichever preset was in force.
    EXPECT_EQ(Log()[Log().size() - 2], "reverted  DNS Cloudflare");
}

TEST_F(DnsPresetTest, AFailedPresetSaysWhyAndLeavesTheStateAsItWas) {
    // Each row names the command that exits with 1, the commands expected, whether dns is still
    // applied, and the store and captures left afterward.
    const struct {
        const char* name;
        bool cloudflareFirst;
        std::u16string refused;  // empty: every command exits with 1
        std::vector<std::u16string> commands;
        bool appliedAfter;
        Store store;
        std::vector<RegistryCapture> captures;
    } rows[] = {
        {"netsh refuses the preset",
         false,
         {},
         {V4Static(u"9.9.9.9")},
         false,
         // No preset took: no servers for the DNS row either.
         {{"dns.alias", "Ethernet"}, {"dns.guid", "{G}"}},
         {}},
        {"the secondary refused: what took is put back from the captures",
         false,
         V4Add(u"149.112.112.112"),
         {V4Static(u"9.9.9.9"), V4Add(u"149.112.112.112"), V4Static(u"192.168.1.1"), kV6Dhcp,
          kFlush},
         false,
         {{"dns.alias", "Ethernet"}, {"dns.guid", "{G}"}},
         {}},
        {"refused after the preset in force was undone",
         true,
         V4Static(u"9.9.9.9"),
         {V4Static(u"192.168.1.1"), kV6Dhcp, kFlush, V4Static(u"9.9.9.9")},
         false,
         // The last preset that took stays the DNS row's choice.
         StoreFor("1.1.1.1", "1.0.0.1"),
         {}},
        {"the preset in force cannot be undone",
         true,
         V4Static(u"192.168.1.1"),
         {V4Static(u"192.168.1.1"), kV6Dhcp, kFlush},
         true,
         StoreFor("1.1.1.1", "1.0.0.1"),
         kUsersOwn},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // SetUp runs again so each row starts from a fresh machine with the adapter and the user's
        // server.
        SetUp();
        state = AppState{};
        if (row.cloudflareFirst) {
            ASSERT_TRUE(ApplyDnsPreset(state, kDnsPresets[0]).Ok());
        }
        sim::TheMachine().processes.runs.clear();
        if (row.refused.empty()) {
            sim::TheMachine().processes.defaultExitCode = 1;
        } else {
            sim::TheMachine().processes.exitCodes[row.refused] = 1;
        }
        const std::size_t lines = state.LogEntries.size();
        const auto fileBefore = StateFile();

        const Outcome outcome = ApplyDnsPreset(state, kDnsPresets[2]);

        EXPECT_EQ(outcome.failed,
                  (std::vector<TweakFailure>{{"dns", Refusal::ToolExit(kNetsh, 1)}}));
        EXPECT_EQ(Commands(), row.commands);
        EXPECT_EQ(IsApplied(state, "dns"), row.appliedAfter);
        EXPECT_EQ(state.BackupStore, row.store);
        EXPECT_EQ(DnsCaptures(), row.captures);
        // A failed preset adds exactly one log line, whether or not a revert or a restore ran
        // inside it.
        ASSERT_EQ(state.LogEntries.size(), lines + 1);
        EXPECT_EQ(state.LogEntries.back().message, "dns: failed");
        EXPECT_EQ(state.LogEntries.back().kind, LogKind::Error);
        EXPECT_EQ(state.LogEntries.back().reason, "C:\\Windows\\system32\\netsh.exe: exit code 1");
        // The exit-code reason stays in the log entry and is not written to the session log.
        EXPECT_EQ(SessionLog().find("exit code"), std::string::npos);
        // The user's servers are in force again, whatever took.
        if (!row.appliedAfter) {
            EXPECT_EQ(
                sim::RegistryValueOf(platform::kHkeyLocalMachine, kV4Key, u"NameServer")->data,
                RegSz(u"192.168.1.1"));
        }
        // A preset that got to its change was saved as applied first, then as it ended.
        if (!row.appliedAfter) {
            const auto file = StateFile();
            ASSERT_TRUE(file.has_value());
            AppState saved;
            EXPECT_TRUE(DecodeState(*file, saved));
            EXPECT_TRUE(saved.AppliedSet.empty());
            EXPECT_EQ(saved.RegistryBackups.count("dns"), 0u);
            EXPECT_EQ(saved.BackupStore, row.store);
        } else {
            // When the preset in force cannot be undone, nothing is saved and the file keeps its
            // earlier bytes.
            EXPECT_EQ(StateFile(), fileBefore);
        }
    }
}

TEST_F(DnsPresetTest, BackToDhcpThatFailsSaysWhyInTheRevertsLine) {
    ASSERT_TRUE(ApplyDnsPreset(state, kDnsPresets[1]).Ok());
    // The network error makes GetAdaptersAddresses fail, so the revert cannot find the adapter at
    // all.
    sim::TheMachine().network.error = 232;  // ERROR_NO_DATA
    const Outcome outcome = RevertDnsToDhcp(state);
    EXPECT_EQ(outcome.failed,
              (std::vector<TweakFailure>{{"dns", Refusal::Call("GetAdaptersAddresses", 232)}}));
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"dns -> GOOGLE 8.8.8.8", "revert failed  DNS Cloudflare"}));
    EXPECT_EQ(state.LogEntries.back().reason, "GetAdaptersAddresses: error 232");
    // A failed revert leaves dns applied, so going back to DHCP can be tried again.
    EXPECT_TRUE(IsApplied(state, "dns"));
}

// The adapter keeps its alias but not its GUID: the revert treats the captured interface as gone.
TEST_F(DnsPresetTest, BackToDhcpOfAnInterfaceRemovedSinceSucceedsAndSaysItIsGone) {
    ASSERT_TRUE(ApplyDnsPreset(state, kDnsPresets[1]).Ok());
    // A dock or a VPN adapter, gone; another interface is there now.
    sim::TheMachine().network.adapters = {{"{H}", u"Ethernet", 6, 1}};
    sim::TheMachine().processes.runs.clear();
    const Outcome outcome = RevertDnsToDhcp(state);
    EXPECT_TRUE(outcome.Ok());
    // No netsh lines run, since the captured GUID matches no adapter; the revert still succeeds
    // and clears the tweak.
    EXPECT_TRUE(Commands().empty());
    EXPECT_FALSE(IsApplied(state, "dns"));
    EXPECT_EQ(Log(), (std::vector<std::string>{"dns -> GOOGLE 8.8.8.8",
                                               "dns: the interface is gone, nothing to restore",
                                               "reverted  DNS Cloudflare", "dns -> dhcp"}));
    // And a preset works again on the interface there now.
    EXPECT_TRUE(ApplyDnsPreset(state, kDnsPresets[0]).Ok());
}

}  // namespace
