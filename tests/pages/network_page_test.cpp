// The Network page in headless frames over the simulated platform: the DNS card's texts read
// back from the body's draw list, the preset and DHCP buttons seen in the netsh command
// lines, the application state, state.bin and the log, and the list of Network tweaks.
#include <gtest/gtest.h>

#include <imgui.h>

#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "net/dns.h"
#include "net/network_view.h"
#include "pages/body_fixture.h"
#include "pages/pages.h"
#include "platform/registry.h"
#include "platform/sim/sim.h"
#include "engine/operations.h"
#include "state/state_file.h"
#include "state/text.h"
#include "support/bytes.h"
#include "support/refusal_print.h"
#include "ui/fonts.h"
#include "ui/palette.h"
#include "ui/widgets.h"

namespace {

// GUID of the first adapter that UseAdapters lists; kV4Key is built from it, so a NameServer value
// put under kV4Key belongs to whichever adapter comes first in the list.
const std::u16string kGuid = u"{0A1B2C3D-0000-4000-8000-00000000E7E7}";
const std::u16string kV4Key =
    u"SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\" + kGuid;
// Every DNS change in these tests, undo included, ends with this flush.
const std::u16string kFlush = u"ipconfig /flushdns";

// Builds the netsh command lines exactly as the tests expect to read them back from the simulated
// process runs.
std::u16string Netsh(const std::u16string& arguments) {
    return u"netsh " + arguments;
}
// The primary IPv4 server set on the interface named "Ethernet"; expectations built from it only
// match while the adapter keeps that name.
std::u16string V4Static(const std::u16string& server) {
    return Netsh(u"interface ipv4 set dnsservers name=\"Ethernet\" static " + server + u" primary");
}
std::u16string V4Add(const std::u16string& server) {
    return Netsh(u"interface ipv4 add dnsservers name=\"Ethernet\" " + server + u" index=2");
}
// IPv6 DNS back to DHCP; the expected command lists show it in both the undo and each preset.
const std::u16string kV6Dhcp =
    Netsh(u"interface ipv6 set dnsservers name=\"Ethernet\" source=dhcp");

// One row for UseAdapters; up becomes status 1 or 2 in the simulated adapter list, and rows that
// need another interface type pass it as the third field, as the loopback row does with 24.
struct Adapter {
    std::u16string alias;
    bool up = true;
    std::uint32_t ifType = 6;  // Ethernet
};

class NetworkPageTest : public BodyTest {
  protected:
    // Layout scale 1 by default; NetworkPageLayoutTest passes other scales through this
    // constructor.
    explicit NetworkPageTest(Layout layout = ScaledLayout(1)) : BodyTest(layout) {}

    // Replaces the simulated adapter list in the given order, which the "first up" rows rely on;
    // only the first adapter gets kGuid, the others get a GUID made from their alias so they stay
    // distinct.
    static void UseAdapters(const std::vector<Adapter>& adapters) {
        sim::TheMachine().network.adapters.clear();
        int n = 0;
        for (const Adapter& adapter : adapters) {
            const std::u16string guid = n++ == 0 ? kGuid : u"{other-" + adapter.alias + u"}";
            sim::TheMachine().network.adapters.push_back(
                {ToUtf8(guid), adapter.alias, adapter.ifType, adapter.up ? 1u : 2u});
        }
    }
    // "Ethernet", up, whose IPv4 servers the user set to 192.168.1.1.
    static void UseEthernetWithOwnServer() {
        UseAdapters({{u"Ethernet"}});
        sim::PutRegistryValue(platform::kHkeyLocalMachine, kV4Key, u"NameServer", 1,
                              RegSz(u"192.168.1.1"));
    }
    // Centre of preset button i in layout units: buttons start at x 18 + 194*i, are 186 wide and
    // 38 tall from y 114, so the centre is 93 and 19 in; for i = 2 that is (499, 133) before
    // scaling.
    ImVec2 PresetButton(int index) const {
        return At(18 + 194 * static_cast<float>(index) + 93, 114 + 19);
    }
    // Centre of the 140 by 28 DHCP button at (18, 160), that is (88, 174) before scaling.
    ImVec2 DhcpButton() const { return At(18 + 70, 160 + 14); }
    void ClickPreset(int index) const { Click(DrawNetworkPage, PresetButton(index)); }
    // The dialog's window can still be found after it closes, so it counts as shown only while it
    // is active and not hidden.
    static bool DialogShown() {
        const ImGuiWindow* dialog = HeadlessImGui::WindowNamed("##confirmdns");
        return dialog != nullptr && dialog->Active && !dialog->Hidden;
    }
    // The CONFIRM button by its danger fill; CANCEL is just right of it.
    static ImRect ConfirmRect() {
        // Only usable once the dialog has shown, since it reads the dialog window's draw list.
        return HeadlessImGui::ColourBox(HeadlessImGui::WindowNamed("##confirmdns")->DrawList,
                                        Rgba(0xFF5C5C14));
    }
    // A point S(8) + S(60) right of CONFIRM's right edge, at CONFIRM's vertical centre, which the
    // domain test takes to be inside CANCEL.
    ImVec2 CancelCentre() const {
        return ImVec2(ConfirmRect().Max.x + S(8) + S(60), ConfirmRect().GetCenter().y);
    }

    // The card's text drawn at (+x, +y), after a frame that bakes its glyphs.
    std::optional<DrawnText> CardTextAt(float x, float y) const {
        DrawPage(DrawNetworkPage);
        DrawPage(DrawNetworkPage);
        // The first text in the body draw list within one pixel of the scaled point on both axes
        // is taken; none within reach gives nullopt.
        for (const DrawnText& text : DrawnTexts(DrawListOf("##body"))) {
            if (std::fabs(text.position.x - At(x, y).x) < 1 &&
                std::fabs(text.position.y - At(x, y).y) < 1) {
                return text;
            }
        }
        return std::nullopt;
    }
    // Reads the interface value at (120, 63), beside the INTERFACE label at (18, 66); a missing
    // text fails the test and returns an empty string so the caller's comparison also fails
    // readably.
    std::string InterfaceShown() const {
        const auto text = CardTextAt(120, 63);
        EXPECT_TRUE(text.has_value());
        if (text) {
            EXPECT_EQ(text->colour, ColText);
        }
        return text ? text->text : "";
    }
    // "preset active" in green or "system" in grey.
    std::string StateShown() const {
        // Wrong colours come back prefixed, so a right word in a wrong colour still fails the
        // caller's comparison and shows the text.
        const auto text = CardTextAt(120, 87);
        if (!text)
            return "(nothing)";
        if (text->text == "preset active" && text->colour == ColSuccess)
            return "preset active";
        if (text->text == "system" && text->colour == ColTextSecondary)
            return "system";
        return "(wrong colour) " + text->text;
    }
    static const std::vector<RegistryCapture>& DnsCaptures() {
        // The static empty vector lets callers take size() and index without checking for a "dns"
        // entry; the returned reference into TestState only holds until the state changes.
        static const std::vector<RegistryCapture> none;
        const auto found = TestState().RegistryBackups.find("dns");
        return found == TestState().RegistryBackups.end() ? none : found->second;
    }
    // nullopt when the state file was never written; a file that does not decode fails the test
    // and returns a default AppState.
    static std::optional<AppState> Saved() {
        const auto bytes = sim::FileContent(StatePath());
        if (!bytes)
            return std::nullopt;
        AppState saved;
        EXPECT_TRUE(DecodeState(*bytes, saved));
        return saved;
    }
};

// Each row replaces the adapters, refreshes the view and checks the interface text; with no preset
// clicked the state always reads "system".
TEST_F(NetworkPageTest, TheCardNamesTheFirstInterfaceThatIsUp) {
    const struct {
        const char* name;
        std::vector<Adapter> adapters;
        std::string shown;
    } rows[] = {
        {"none listed", {}, "no active interface"},
        {"none up", {{u"Ethernet", false}, {u"Wi-Fi", false}}, "no active interface"},
        {"the first up one as reported",
         {{u"Ethernet", false}, {u"Wi-Fi"}, {u"Ethernet 2"}},
         "Wi-Fi"},
        {"loopback skipped", {{u"Loopback Pseudo-Interface 1", true, 24}, {u"Wi-Fi 2"}}, "Wi-Fi 2"},
        {"UTF-16 name shown as UTF-8", {{u"R\u00e9seau local"}}, "R\u00e9seau local"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        UseAdapters(row.adapters);
        RefreshNetworkView();  // as the load sample does while the page shows
        EXPECT_EQ(InterfaceShown(), row.shown);
        EXPECT_EQ(StateShown(), "system");
    }
}

// Counts interface listings by the entries the simulated network records in bufferSizes.
TEST_F(NetworkPageTest, TheInterfacesAreReadWhenThePageComesIntoViewAndAfterEachDnsChange) {
    const auto renameTo = [](const char16_t* alias) {
        sim::TheMachine().network.adapters.front().friendlyName = alias;
    };
    const auto reads = [] { return sim::TheMachine().network.bufferSizes.size(); };
    UseEthernetWithOwnServer();
    // The page coming into view for the first time lists the interfaces once.
    EXPECT_EQ(InterfaceShown(), "Ethernet");
    EXPECT_EQ(reads(), 1u);

    // Not every frame.
    renameTo(u"Ethernet 2");
    for (int frame = 0; frame < 20; ++frame)
        DrawPage(DrawNetworkPage);
    EXPECT_EQ(InterfaceShown(), "Ethernet");
    EXPECT_EQ(reads(), 1u);

    // A frame without the page, as another page's, then the page again.
    DrawPage([](float) {});
    // Coming back into view lists again, so the rename now shows and the count reaches 2.
    EXPECT_EQ(InterfaceShown(), "Ethernet 2");
    EXPECT_EQ(reads(), 2u);

    // Each DNS change: the change lists the interfaces itself, and the page after it.
    const struct {
        const char* change;
        const char16_t* alias;
        std::function<void()> click;
    } changes[] = {
        {"preset", u"Ethernet 3", [&] { ClickPreset(0); }},
        {"back to DHCP", u"Ethernet 4", [&] { Click(DrawNetworkPage, DhcpButton()); }},
        {"preset confirmed on a domain", u"Ethernet 5",
         [&] {
             // Joining the domain makes the Google preset ask first, so this change has to confirm
             // the dialog.
             sim::TheMachine().systemInfo.joinedToDomain = true;
             ClickPreset(1);
             DrawPage(DrawNetworkPage);  // an auto-sized window shows from its second frame
             Click(DrawNetworkPage, ConfirmRect().GetCenter());
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        renameTo(c.alias);
        c.click();
        // The name set just before the click is shown, so the change listed the interfaces after
        // the rename.
        EXPECT_EQ(InterfaceShown(), ToUtf8(c.alias));
        const std::size_t readsAfterTheChange = reads();
        // Twenty further frames must add no listing beyond those the change itself made.
        for (int frame = 0; frame < 20; ++frame)
            DrawPage(DrawNetworkPage);
        EXPECT_EQ(reads(), readsAfterTheChange);
    }
    // Back to DHCP reverts the Cloudflare preset through the engine, hence the "reverted" line
    // before "dns -> dhcp"; the domain preset only logs once confirmed.
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"dns -> CLOUDFLARE 1.1.1.1", "reverted  DNS Cloudflare",
                                        "dns -> dhcp", "dns -> GOOGLE 8.8.8.8"}));
}

TEST_F(NetworkPageTest, ANameTooWideForTheCardIsCutWithAnEllipsis) {
    // Three hundred W's are far wider than the card's value column.
    UseAdapters({{std::u16string(300, u'W')}});
    const std::string shown = InterfaceShown();
    ASSERT_TRUE(shown.ends_with("...")) << shown;
    // The first character that is not W is the first of the three dots, so the text is W's then
    // "...".
    EXPECT_EQ(shown.find_first_not_of('W'), shown.size() - 3);
    // The cut text must fit within the page width less S(160) at the body font's size 13.
    EXPECT_LE(TextSize(FontBody, S(13), shown).x, PageWidth() - S(160));
}

TEST_F(NetworkPageTest, APresetWhileAnotherIsAppliedUndoesItSilentlyThenAppliesTheNewOne) {
    UseEthernetWithOwnServer();
    ClickPreset(0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"dns -> CLOUDFLARE 1.1.1.1"}));
    EXPECT_TRUE(IsApplied(TestState(), "dns"));
    EXPECT_EQ(StateShown(), "preset active");

    // Clearing the runs leaves Commands() with only the second click's netsh lines.
    sim::TheMachine().processes.runs.clear();
    ClickPreset(1);
    // The Cloudflare preset undone to the user's own server, then Google's applied.
    EXPECT_EQ(Commands(), (std::vector<std::u16string>{V4Static(u"192.168.1.1"), kV6Dhcp, kFlush,
                                                       V4Static(u"8.8.8.8"), V4Add(u"8.8.4.4"),
                                                       kV6Dhcp, kFlush}));
    // No line for the silent undo.
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"dns -> CLOUDFLARE 1.1.1.1", "dns -> GOOGLE 8.8.8.8"}));
    // The preset's line is the last entry and a success, so the undo added none.
    EXPECT_EQ(TestState().LogEntries.back().kind, LogKind::Success);
    EXPECT_TRUE(IsApplied(TestState(), "dns"));
    // The first pair of captures went with the undo.
    ASSERT_EQ(DnsCaptures().size(), 2u);
    EXPECT_EQ(NameServerText(DnsCaptures()[0]), u"192.168.1.1");
    EXPECT_NE(DnsCaptures()[1].subkey.find(u"Tcpip6"), std::u16string::npos);
    // The backup store names the servers now in force, Google's pair, not Cloudflare's.
    EXPECT_EQ(TestState().BackupStore.at("dns.v4"), "8.8.8.8");
    EXPECT_EQ(TestState().BackupStore.at("dns.v4b"), "8.8.4.4");
    // The state file written after the change matches: dns applied, Google's server stored, two
    // captures.
    const auto saved = Saved();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->AppliedSet, (std::set<std::string, std::less<>>{"dns"}));
    EXPECT_EQ(saved->BackupStore.at("dns.v4"), "8.8.8.8");
    EXPECT_EQ(saved->RegistryBackups.at("dns").size(), 2u);
    EXPECT_EQ(StateShown(), "preset active");
}

TEST_F(NetworkPageTest, AFailedPresetLogsAFailureAndLeavesDnsNotApplied) {
    const struct {
        const char* name;
        bool interface;
        bool cloudflareFirst;
        // Row 3 has no interface, so no netsh line is run and no state file is written.
        std::vector<std::u16string> refused;  // empty: every netsh run is refused
        std::vector<std::u16string> commands;
    } rows[] = {
        {"netsh refuses the preset",
         true,
         false,
         {},
         // Nothing runs after the first refusal.
         {V4Static(u"9.9.9.9")}},
        {"refused after the preset in force was undone",
         true,
         true,
         {V4Static(u"9.9.9.9")},
         {V4Static(u"192.168.1.1"), kV6Dhcp, kFlush, V4Static(u"9.9.9.9")}},
        {"no interface", false, false, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts over, so rows share no adapters, exit codes or state file.
        Fresh();
        if (row.interface)
            UseEthernetWithOwnServer();
        std::vector<std::string> lines;
        if (row.cloudflareFirst) {
            ClickPreset(0);
            lines.push_back("dns -> CLOUDFLARE 1.1.1.1");
            sim::TheMachine().processes.runs.clear();
        }
        // Taken before any refusal is set up; only row 2, which applied Cloudflare first, has a
        // file here.
        const auto savedBefore = sim::FileContent(StatePath());
        // Per-command exit codes refuse just the named lines; the default exit code refuses every
        // netsh run.
        for (const std::u16string& command : row.refused)
            sim::TheMachine().processes.exitCodes[command] = 1;
        if (row.refused.empty())
            sim::TheMachine().processes.defaultExitCode = 1;

        // Preset 2 is the one whose primary server is 9.9.9.9.
        ClickPreset(2);

        lines.push_back("dns: failed");
        EXPECT_EQ(Log(), lines);
        EXPECT_EQ(TestState().LogEntries.back().kind, LogKind::Error);
        EXPECT_EQ(Commands(), row.commands);
        EXPECT_FALSE(IsApplied(TestState(), "dns"));
        // No capture is kept for a tweak that is not applied.
        EXPECT_EQ(TestState().RegistryBackups.count("dns"), 0u);
        EXPECT_EQ(StateShown(), "system");
        // A preset that got to its change was saved as applied before it, and as not
        // applied after the failure.
        const auto saved = Saved();
        // The state file exists only where an interface let the preset reach its change.
        EXPECT_EQ(saved.has_value(), row.interface);
        if (saved) {
            EXPECT_EQ(saved->AppliedSet.count("dns"), 0u);
        }
        EXPECT_EQ(savedBefore.has_value(), row.cloudflareFirst);
    }
}

TEST_F(NetworkPageTest, APresetThatCannotBeUndoneStaysInForceWithTheUsersServers) {
    UseEthernetWithOwnServer();
    ClickPreset(0);
    // The recorded interface is gone: netsh no longer takes its name.
    sim::TheMachine().processes.exitCodes[V4Static(u"192.168.1.1")] = 1;
    sim::TheMachine().processes.runs.clear();

    ClickPreset(1);

    EXPECT_EQ(Log(), (std::vector<std::string>{"dns -> CLOUDFLARE 1.1.1.1", "dns: failed"}));
    // Only the undo was tried; Google's servers were never set.
    EXPECT_EQ(Commands(), (std::vector<std::u16string>{V4Static(u"192.168.1.1"), kV6Dhcp, kFlush}));
    EXPECT_TRUE(IsApplied(TestState(), "dns"));
    ASSERT_EQ(DnsCaptures().size(), 2u);
    EXPECT_EQ(NameServerText(DnsCaptures()[0]), u"192.168.1.1");
    EXPECT_EQ(TestState().BackupStore.at("dns.v4"), "1.1.1.1");
    EXPECT_EQ(StateShown(), "preset active");

    // Once netsh takes the name again, the user's own server comes back.
    sim::TheMachine().processes.exitCodes.clear();
    sim::TheMachine().processes.runs.clear();
    Click(DrawNetworkPage, DhcpButton());
    // With the exit codes cleared, the revert's first command restores the user's own server and
    // dns is no longer applied.
    EXPECT_EQ(Commands().front(), V4Static(u"192.168.1.1"));
    EXPECT_FALSE(IsApplied(TestState(), "dns"));
}

TEST_F(NetworkPageTest, BackToDhcpRevertsThroughTheEngineAndLogsOnlyWhenItSucceeded) {
    const struct {
        const char* name;
        bool googleFirst;
        bool interfacesUnlisted;
        std::vector<std::string> lines;
        std::vector<LogKind> kinds;
        std::vector<std::u16string> commands;
        bool appliedAfter;
    } rows[] = {
        {"nothing applied", false, false, {"dns -> dhcp"}, {LogKind::Info}, {}, false},
        {"Google applied",
         true,
         false,
         {"dns -> GOOGLE 8.8.8.8", "reverted  DNS Cloudflare", "dns -> dhcp"},
         {LogKind::Success, LogKind::Info, LogKind::Info},
         {V4Static(u"192.168.1.1"), kV6Dhcp, kFlush},
         false},
        {"the interfaces cannot be listed",
         true,
         true,
         {"dns -> GOOGLE 8.8.8.8", "revert failed  DNS Cloudflare"},
         {LogKind::Success, LogKind::Error},
         {},
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        UseEthernetWithOwnServer();
        if (row.googleFirst)
            ClickPreset(1);
        // Set after Google is applied, so only the revert's listing fails; it then runs nothing,
        // logs an Error and keeps dns applied with its two captures.
        if (row.interfacesUnlisted)
            sim::TheMachine().network.error = 232;  // ERROR_NO_DATA
        // Clearing the runs keeps the Google preset's commands out of this row's expected list.
        sim::TheMachine().processes.runs.clear();

        Click(DrawNetworkPage, DhcpButton());

        EXPECT_EQ(Log(), row.lines);
        std::vector<LogKind> kinds;
        for (const LogEntry& entry : TestState().LogEntries)
            kinds.push_back(entry.kind);
        EXPECT_EQ(kinds, row.kinds);
        EXPECT_EQ(Commands(), row.commands);
        EXPECT_EQ(IsApplied(TestState(), "dns"), row.appliedAfter);
        // Captures are kept only while dns is applied, so a successful revert leaves none.
        EXPECT_EQ(DnsCaptures().size(), row.appliedAfter ? 2u : 0u);
        EXPECT_EQ(StateShown(), row.appliedAfter ? "preset active" : "system");
    }
}

TEST_F(NetworkPageTest, TheListShowsTheFiveNetworkTweaksUnderOneHeader) {
    DrawPage(DrawNetworkPage);
    DrawPage(DrawNetworkPage);
    const ImDrawList* list = DrawListOf("##netlist");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(HeadersIn("##netlist"), std::vector<std::string>{"NETWORK"});
    // The muted count beside the header is 5, one per row below it.
    EXPECT_EQ(DrawnTextsOfColour(list, ColTextMuted), std::vector<std::string>{"5"});
    EXPECT_EQ(DrawnTextsOfColour(list, Rgba(0xD2D2DAFF)),
              (std::vector<std::string>{"Nagle", "Network Throttling", "MMCSS reservation",
                                        "TCP stack", "DNS Cloudflare"}));
}

TEST_F(NetworkPageTest, TheDnsRowTurnsOnTheLastChosenPreset) {
    UseEthernetWithOwnServer();
    ClickPreset(2);
    Click(DrawNetworkPage, DhcpButton());
    sim::TheMachine().processes.runs.clear();
    // The fifth row under the header.
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    // The list starts S(214) below the origin; after S(16) and S(22), each followed by item
    // spacing, come four rows of S(56) plus spacing. With spacing 4 at scale 1: 214 + 16 + 4 + 22
    // + 4 + 240 = 500, and the click at +28 is half a row down.
    const float rowTop = S(214) + S(16) + spacing + S(22) + spacing + 4 * (S(56) + spacing);
    Click(DrawNetworkPage, ImVec2(Origin().x + S(40), Origin().y + rowTop + S(28)));
    EXPECT_EQ(Log().back(), "applied  DNS Cloudflare");
    EXPECT_EQ(Commands().front(), V4Static(u"9.9.9.9"));
    EXPECT_EQ(StateShown(), "preset active");
}

// Runs the layout checks once for each scale listed in the instantiation.
class NetworkPageLayoutTest : public NetworkPageTest, public ::testing::WithParamInterface<float> {
  protected:
    NetworkPageLayoutTest() : NetworkPageTest(ScaledLayout(GetParam())) {}
    // The box of what takes the hover fill while the mouse is at `at`.
    ImRect HoveredBox(ImVec2 at) const {
        // Two frames after the move let hover take effect; the result is the box of the hover fill
        // in the body draw list, inverted when nothing is hovered.
        HeadlessImGui::MoveMouse(at);
        DrawPage(DrawNetworkPage);
        DrawPage(DrawNetworkPage);
        return HeadlessImGui::ColourBox(DrawListOf("##body"), ColSurfaceHover);
    }
    void ExpectBox(const ImRect& box, float x, float y, float w, float h) const {
        ASSERT_FALSE(box.IsInverted());
        // Each corner must fall within 1.5 pixels of the scaled layout point, which absorbs
        // rounding at the fractional scales.
        EXPECT_NEAR(box.Min.x, At(x, y).x, 1.5f);
        EXPECT_NEAR(box.Min.y, At(x, y).y, 1.5f);
        EXPECT_NEAR(box.Max.x, At(x + w, y + h).x, 1.5f);
        EXPECT_NEAR(box.Max.y, At(x + w, y + h).y, 1.5f);
    }
};

TEST_P(NetworkPageLayoutTest, TheCardItsButtonsAndTheListLieWhereTheLayoutPutsThem) {
    UseAdapters({{u"Ethernet"}});
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectBox(HoveredBox(PresetButton(i)), 18 + 194 * static_cast<float>(i), 114, 186, 38);
    }
    ExpectBox(HoveredBox(DhcpButton()), 18, 160, 140, 28);
    // x = 18 + 186 + 4 = 208 lies in the 8-unit gap between button 0 (ending at 204) and button 1
    // (starting at 212).
    EXPECT_TRUE(HoveredBox(At(18 + 186 + 4, 133)).IsInverted());  // between two buttons

    // The card's panel spans the full page width and S(200) down from the origin.
    const ImRect card = HeadlessImGui::ColourBox(DrawListOf("##body"), ColPanel);
    ASSERT_FALSE(card.IsInverted());
    EXPECT_NEAR(card.Min.x, Origin().x, 1.5f);
    EXPECT_NEAR(card.Min.y, Origin().y, 1.5f);
    EXPECT_NEAR(card.Max.x, Origin().x + PageWidth(), 1.5f);
    EXPECT_NEAR(card.Max.y, Origin().y + S(200), 1.5f);

    const ImGuiWindow* list = HeadlessImGui::WindowNamed("##netlist");
    ASSERT_NE(list, nullptr);
    EXPECT_NEAR(list->Pos.x, Origin().x, 1.5f);
    // The list starts S(214) below the origin, S(14) under the card, and ends S(22) above the
    // body's bottom edge.
    EXPECT_NEAR(list->Pos.y, Origin().y + S(214), 1.5f);
    EXPECT_NEAR(list->Size.x, PageWidth(), 1.5f);
    EXPECT_NEAR(list->Pos.y + list->Size.y,
                bodyLayout.bodyPosition.y + bodyLayout.bodySize.y - S(22), 1.5f);

    // Labels sit at x 18; the values the other helpers read sit at x 120.
    for (const auto& [x, y, text] :
         {std::tuple{18.0f, 18.0f, "DNS"}, std::tuple{18.0f, 66.0f, "INTERFACE"},
          std::tuple{18.0f, 90.0f, "STATE"}}) {
        const auto shown = CardTextAt(x, y);
        ASSERT_TRUE(shown.has_value()) << text;
        EXPECT_EQ(shown->text, text);
    }
    EXPECT_EQ(CardTextAt(18, 38)->text,
              "writes on the active interface, reverts to DHCP or previous DNS.");
}

INSTANTIATE_TEST_SUITE_P(Scales, NetworkPageLayoutTest, ::testing::Values(1.0f, 1.25f, 1.5f));

}  // namespace

// The dialog a public preset asks on a machine joined to a domain.
using DomainPresetTest = NetworkPageTest;

TEST_F(DomainPresetTest, OnADomainAPresetRunsOnlyOnceTheUserConfirms) {
    const struct {
        const char* name;
        bool joined;
        std::uint32_t error;
    } rows[] = {{"joined to a domain", true, 0}, {"membership unknown", false, 5}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        UseEthernetWithOwnServer();
        sim::TheMachine().systemInfo.joinedToDomain = row.joined;
        sim::TheMachine().systemInfo.domainError = row.error;

        ClickPreset(1);
        DrawPage(DrawNetworkPage);  // an auto-sized window shows from its second frame
        ASSERT_TRUE(DialogShown());
        EXPECT_TRUE(Commands().empty());
        EXPECT_TRUE(Log().empty());
        // CANCEL changes nothing.
        Click(DrawNetworkPage, CancelCentre());
        DrawPage(DrawNetworkPage);
        EXPECT_FALSE(DialogShown());
        EXPECT_TRUE(Commands().empty());
        EXPECT_FALSE(IsApplied(TestState(), "dns"));

        // CONFIRM applies the preset that was clicked.
        ClickPreset(1);
        DrawPage(DrawNetworkPage);
        ASSERT_TRUE(DialogShown());
        Click(DrawNetworkPage, ConfirmRect().GetCenter());
        DrawPage(DrawNetworkPage);
        EXPECT_FALSE(DialogShown());
        EXPECT_EQ(Commands(), (std::vector<std::u16string>{V4Static(u"8.8.8.8"), V4Add(u"8.8.4.4"),
                                                           kV6Dhcp, kFlush}));
        EXPECT_EQ(Log(), std::vector<std::string>{"dns -> GOOGLE 8.8.8.8"});
        EXPECT_TRUE(IsApplied(TestState(), "dns"));
    }
}

TEST_F(DomainPresetTest, TheEngineRefusesAPresetOnADomainWithoutConsent) {
    UseEthernetWithOwnServer();
    sim::TheMachine().systemInfo.joinedToDomain = true;
    // Calling the engine directly skips the page's dialog, so no consent has been given.
    const Outcome outcome = ApplyDnsPreset(TestState(), kDnsPresets[0]);
    EXPECT_EQ(outcome.refused, Refusal::Own("joined to a domain, and not confirmed"));
    EXPECT_TRUE(Commands().empty());
    // The refusal comes before any change, so no netsh line runs and no state file is written.
    EXPECT_FALSE(sim::FileContent(StatePath()).has_value());
    EXPECT_EQ(Log(), std::vector<std::string>{"dns: failed"});
    // The log entry carries the refusal's own reason text.
    EXPECT_EQ(TestState().LogEntries.back().reason, "joined to a domain, and not confirmed");
    // Not joined: no question.
    sim::TheMachine().systemInfo.joinedToDomain = false;
    // With domainError still 0 and the machine not joined, no consent is needed.
    EXPECT_FALSE(DnsPresetNeedsConsent());
}
