// The Debloat page in headless frames over the simulated machine: what each card says, what
// its button does to the machine and the log, and the confirmation the preinstalled apps
// need before anything is removed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/tweak_table.h"
#include "platform/services.h"
#include "pages/page_host.h"
#include "pages/pages.h"
#include "support/quiet_change.h"
#include "ui/palette.h"

namespace {

// The fill of the badge pills. TheIrreversibleBadgeFollowsTheFirstCardsBadgeOnly finds the first
// card's pill by scanning the body's vertices for this exact colour inside card 0's band.
const ImU32 kBadgeFill = Rgba(0x23202D80);
// ColourBox looks for this fill twice: in the body it bounds the IRREVERSIBLE badge, and in the
// dialog's draw list it bounds the CONFIRM button. ConfirmRect therefore depends on CONFIRM being
// the only shape in the dialog with this fill.
const ImU32 kIrreversibleFill = Rgba(0xFF5C5C14);

// Drives DrawDebloatPage through a PageHost. Every position is derived from the host's origin and
// width, so the same helpers serve the narrow and scaled subclasses.
class DebloatPageTest : public HostedPageTest {
  protected:
    // The defaults give a 1120 by 720 display at scale 1. The subclasses pass a narrower display
    // or the test parameter's scale.
    explicit DebloatPageTest(ImVec2 display = ImVec2(1120, 720), float scale = 1.0f)
        : host(display, scale, DrawDebloatPage) {}
    // SetUp delegates to Fresh, so each test and each table row starts from the same seeded
    // services.
    void SetUp() override { Fresh(); }
    // A fresh machine and records; the dialog keeps whatever state ImGui holds.
    void Fresh() {
        HostedPageTest::SetUp();
        auto& services = sim::TheMachine().serviceManager.services;
        // The first field is the start type, which the tests read back as startType. MapsBroker
        // starts at 2, reads 4 once the services card is applied, and is back at 2 after a revert
        // with rights.
        services[u"MapsBroker"] = {2, true, 0, false};
        services[u"RemoteRegistry"] = {4, false, 0, false};
        services[u"RetailDemo"] = {3, false, 0, false};
        services[u"Fax"] = {3, false, 0, false};
    }
    float S(float value) const { return host.S(value); }

    ImVec2 Corner(int card) const {
        // Cards stack 132 scaled pixels apart. For example, card 2 at scale 1.25 starts 264 * 1.25
        // = 330 pixels below the origin.
        return ImVec2(host.Origin().x, host.Origin().y + static_cast<float>(card) * S(132));
    }
    // A band of the card, from `top` to `bottom` below its corner, across its width.
    ImRect Band(int card, float top, float bottom) const {
        const ImVec2 c = Corner(card);
        return ImRect(c.x, c.y + S(top), c.x + host.Width(), c.y + S(bottom));
    }
    ImRect ButtonRect(int card) const {
        const ImVec2 c = Corner(card);
        // The button is 150 wide, with its right edge 18 inside the card's right. It spans rows 66
        // to 100 below the corner. With a host width of 824 at scale 1, it runs from corner.x +
        // 656 to corner.x + 806.
        const float left = c.x + host.Width() - S(18) - S(150);
        return ImRect(left, c.y + S(66), left + S(150), c.y + S(100));
    }
    void ClickButton(int card) const { host.Click(ButtonRect(card).GetCenter()); }

    std::string Title(int card) const {
        // Title and Badges read the same band and differ only in colour. Text in any other colour
        // reads as empty.
        return TextDrawnIn(PageHost::Body(), ColAccent, Band(card, 10, 34));
    }
    std::string Badges(int card) const {
        return TextDrawnIn(PageHost::Body(), ColTextMuted, Band(card, 10, 34));
    }
    std::string Description(int card) const {
        return TextDrawnIn(PageHost::Body(), ColTextSecondary, Band(card, 36, 58));
    }
    // The state word, read in the colour it is meant to have.
    std::string StateWord(int card, ImU32 colour) const {
        // Because the colour is part of the query, a word drawn in the wrong colour reads as "",
        // so the check covers colour as well as wording.
        return TextDrawnIn(PageHost::Body(), colour, Band(card, 76, 96));
    }
    std::string ButtonLabel(int card, ImU32 colour) const {
        return TextDrawnIn(PageHost::Body(), colour, ButtonRect(card));
    }
    // What the card shows of its state: the word and the button, each in its colour.
    void ExpectShownApplied(int card, bool applied) const {
        SCOPED_TRACE(card);
        // Each state also demands that the other state's colour reads empty inside the button. A
        // label drawn in both colours, or in the wrong one, therefore fails.
        if (applied) {
            EXPECT_EQ(StateWord(card, ColSuccess), "APPLIED");
            EXPECT_EQ(ButtonLabel(card, ColTextSecondary), "REVERT");
            EXPECT_EQ(ButtonLabel(card, ColText), "");
        } else {
            EXPECT_EQ(StateWord(card, ColTextMuted), "INACTIVE");
            EXPECT_EQ(ButtonLabel(card, ColText), "APPLY");
            EXPECT_EQ(ButtonLabel(card, ColTextSecondary), "");
        }
    }

    static ImGuiWindow* Dialog() { return HeadlessImGui::WindowNamed("##confirmappx"); }
    static bool DialogShown() {
        const ImGuiWindow* dialog = Dialog();
        // ImGui keeps a closed window's record, so finding it by name is not enough. Active and
        // not Hidden limit this to a dialog actually drawn in the last frame.
        return dialog != nullptr && dialog->Active && !dialog->Hidden;
    }
    // Inverted while there is no dialog.
    static ImRect ConfirmRect() {
        const ImGuiWindow* dialog = Dialog();
        // The inverted box is the "not found" value: IsInverted reports it, and OpenDialog asserts
        // against it.
        return dialog == nullptr ? ImRect(FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX)
                                 : HeadlessImGui::ColourBox(dialog->DrawList, kIrreversibleFill);
    }
    // Just right of CONFIRM, in the row they share.
    ImVec2 CancelCentre() const {
        const ImRect confirm = ConfirmRect();
        // CANCEL starts 8 pixels after CONFIRM's right edge and is 120 wide in the long-text
        // test's layout. Adding 60 lands on its centre.
        return ImVec2(confirm.Max.x + S(8) + S(60), confirm.GetCenter().y);
    }
    void OpenDialog() const {
        ClickButton(0);
        // These are fatal assertions, which only return from this helper. Callers wrap it in
        // ASSERT_NO_FATAL_FAILURE so that the test stops too.
        ASSERT_TRUE(DialogShown());
        ASSERT_FALSE(ConfirmRect().IsInverted());
    }

    // The log's kinds, in the order they were written, to pair with Log()'s messages.
    static std::vector<LogKind> Kinds() {
        std::vector<LogKind> kinds;
        for (const LogEntry& entry : TestState().LogEntries)
            kinds.push_back(entry.kind);
        return kinds;
    }

    PageHost host;
};

TEST_F(DebloatPageTest, ThreeCardsShowThePagesOwnWordingAndState) {
    host.Frames(2);
    const std::vector<std::vector<std::string>> expected = {
        {"PREINSTALLED APPS", "16 packages",
         "Removes 16 unneeded Store packages for all profiles. Permanent."},
        {"SIDECAR SERVICES", "5 services",
         "MapsBroker, RemoteRegistry, RetailDemo, WMPNetworkSvc, Fax. State captured before."},
        {"TELEMETRY TASKS", "9 tasks",
         "CEIP, Appraiser, Feedback, QueueReporting. Reversible via schtasks."}};
    for (int card = 0; card < 3; ++card) {
        SCOPED_TRACE(card);
        EXPECT_EQ(Title(card), expected[card][0]);
        EXPECT_EQ(Badges(card), expected[card][1]);
        EXPECT_EQ(Description(card), expected[card][2]);
        ExpectShownApplied(card, false);
    }
    // Each card is a panel 118 pixels high, 132 below the one before.
    const ImRect panels = HeadlessImGui::ColourBox(PageHost::Body(), ColPanel);
    // One box bounds all three panels, from the first card's top to the third's bottom. At scale 1
    // the bottom is origin.y + 264 + 118 = origin.y + 382.
    EXPECT_NEAR(panels.Min.y, Corner(0).y, 1.0f);
    EXPECT_NEAR(panels.Max.y, Corner(2).y + S(118), 1.0f);
    EXPECT_NEAR(panels.Max.x, Corner(0).x + host.Width(), 1.0f);
}

TEST_F(DebloatPageTest, CardsFollowTheAppliedSetFromFrameToFrame) {
    host.Frames(2);
    // Only the applied set changes, with no click. One more frame is enough to show it, so the
    // page reads the set on every frame.
    State().AppliedSet.insert("debloat-tasks");
    host.Frames(1);
    ExpectShownApplied(0, false);
    ExpectShownApplied(1, false);
    ExpectShownApplied(2, true);
}

TEST_F(DebloatPageTest, TheIrreversibleBadgeFollowsTheFirstCardsBadgeOnly) {
    host.Frames(2);
    const ImDrawList* body = PageHost::Body();
    const ImRect irreversible = HeadlessImGui::ColourBox(body, kIrreversibleFill);
    ASSERT_FALSE(irreversible.IsInverted());
    EXPECT_TRUE(Band(0, 0, 118).Contains(irreversible));
    EXPECT_EQ(TextDrawnIn(body, ColDanger, Band(0, 0, 118)), "IRREVERSIBLE");
    for (int card : {1, 2}) {
        EXPECT_EQ(TextDrawnIn(body, ColDanger, Band(card, 0, 118)), "");
    }
    // 6 pixels after the "16 packages" pill, on the same line and as high.
    ImRect first(FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX);
    // The badge's own vertices carry kIrreversibleFill rather than kBadgeFill. Only the "16
    // packages" pill in card 0's band is collected.
    for (const ImDrawVert& vertex : body->VtxBuffer) {
        if (vertex.col == kBadgeFill && Band(0, 0, 118).Contains(vertex.pos))
            first.Add(vertex.pos);
    }
    ASSERT_FALSE(first.IsInverted());
    // The tolerance is 1.5 because both edges may be anti-aliased.
    EXPECT_NEAR(irreversible.Min.x - first.Max.x, S(6), 1.5f);
    EXPECT_NEAR(irreversible.Min.y, first.Min.y, 0.5f);
    EXPECT_NEAR(irreversible.Max.y, first.Max.y, 0.5f);
}

TEST_F(DebloatPageTest, ApplyOnThePreinstalledAppsOnlyAsksFirst) {
    EXPECT_FALSE(DialogShown());
    ASSERT_NO_FATAL_FAILURE(OpenDialog());
    // Opening the dialog must leave the machine and the log untouched. Only CONFIRM acts.
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(Commands().empty());
    EXPECT_FALSE(IsApplied(State(), "debloat-appx"));
    ExpectShownApplied(0, false);

    // A fixed width, as high as its words, in the middle of the screen.
    const ImGuiWindow* dialog = Dialog();
    EXPECT_NEAR(dialog->Size.x, S(420), 1.0f);
    // 560 and 360 are the centre of the default 1120 by 720 display. These checks stay unscaled
    // because the subclasses do not run this test.
    EXPECT_NEAR(dialog->Pos.x + dialog->Size.x / 2, 560, 1.0f);
    EXPECT_NEAR(dialog->Pos.y + dialog->Size.y / 2, 360, 1.0f);
    // The region runs from the dialog's top down to the top of CONFIRM, so the button labels fall
    // outside it.
    const ImRect words(dialog->Pos, ImVec2(dialog->Pos.x + dialog->Size.x, ConfirmRect().Min.y));
    EXPECT_EQ(TextDrawnIn(dialog->DrawList, ColText, words), "Remove preinstalled apps?");
    EXPECT_EQ(TextDrawnIn(dialog->DrawList, ColTextSecondary, words),
              "No automatic rollback.\nPackages remain recoverable via the Store.");
    EXPECT_EQ(TextDrawnIn(dialog->DrawList, ColDanger, ConfirmRect()), "CONFIRM");

    // It stays up until answered.
    host.Frames(3);
    EXPECT_TRUE(DialogShown());
}

TEST_F(DebloatPageTest, ConfirmRemovesThePackagesAndCloses) {
    ASSERT_NO_FATAL_FAILURE(OpenDialog());
    host.Click(ConfirmRect().GetCenter());
    EXPECT_FALSE(DialogShown());
    // Exactly one command, the removal command, and nothing else.
    EXPECT_EQ(Commands(), std::vector<std::u16string>{AppxRemovalCommand()});
    EXPECT_EQ(Log(), std::vector<std::string>{"applied  Preinstalled apps"});
    EXPECT_TRUE(IsApplied(State(), "debloat-appx"));
    ExpectShownApplied(0, true);
}

TEST_F(DebloatPageTest, CancelClosesAndChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(OpenDialog());
    host.Click(CancelCentre());
    EXPECT_FALSE(DialogShown());
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(Log().empty());
    EXPECT_FALSE(IsApplied(State(), "debloat-appx"));
    ExpectShownApplied(0, false);
    // And it can be asked again.
    ASSERT_NO_FATAL_FAILURE(OpenDialog());
}

TEST_F(DebloatPageTest, ServicesAndTasksApplyAtOnceWithoutTheDialog) {
    struct Case {
        int card;
        const char* id;
        const char* line;
        std::function<void()> machine;
    };
    // Each row's machine check runs after the click. The services must end with start type 4 and
    // every scheduled task disabled, both without starting a process.
    const std::vector<Case> cases = {
        {1, "debloat-services", "applied  Sidecar services",
         [] {
             const auto& services = sim::TheMachine().serviceManager.services;
             EXPECT_EQ(services.at(u"MapsBroker").startType, 4u);
             EXPECT_EQ(services.at(u"Fax").startType, 4u);
             EXPECT_TRUE(Commands().empty());
         }},
        {2, "debloat-tasks", "applied  Telemetry tasks",
         [] {
             for (const auto& [path, task] : sim::TheMachine().scheduledTasks.tasks)
                 EXPECT_FALSE(task.enabled) << std::string(path.begin(), path.end());
             EXPECT_TRUE(Commands().empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Each row reseeds the machine and the state, so the first row's apply cannot show up in
        // the second.
        Fresh();
        const ImVec2 button = ButtonRect(c.card).GetCenter();
        // The click is spelled out frame by frame, so that no frame is drawn between
        // SettleOperations and the INACTIVE check.
        HeadlessImGui::MoveMouse(button);
        host.Frames(1);
        HeadlessImGui::Press();
        host.Frames(1);
        HeadlessImGui::Release();
        host.Frames(1);
        SettleOperations();
        // Applied by the worker; the frame of the click still showed the state it began with.
        EXPECT_TRUE(IsApplied(State(), c.id));
        EXPECT_EQ(StateWord(c.card, ColTextMuted), "INACTIVE");
        EXPECT_EQ(Log(), std::vector<std::string>{c.line});
        c.machine();
        EXPECT_FALSE(DialogShown());
        host.Frames(1);
        ExpectShownApplied(c.card, true);
        ExpectShownApplied(0, false);
        // Parking the mouse and drawing a frame keeps the next row from starting with the pointer
        // over a button.
        HeadlessImGui::MoveMouse(ImVec2(0, 0));
        host.Frames(1);
    }
}

TEST_F(DebloatPageTest, RevertOnThePreinstalledAppsSaysWhyItStaysApplied) {
    // The apply uses ApplyQuietly, so the log is empty before the click. Afterwards it holds just
    // the revert's two lines.
    ASSERT_TRUE(ApplyQuietly(State(), "debloat-appx").Ok());
    sim::TheMachine().processes.runs.clear();
    host.Frames(2);
    ExpectShownApplied(0, true);
    ClickButton(0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"revert failed  Preinstalled apps",
                                               "irreversible: preinstalled apps"}));
    // The error comes first, for the failed revert, then the warning that explains it.
    EXPECT_EQ(Kinds(), (std::vector<LogKind>{LogKind::Error, LogKind::Warning}));
    EXPECT_TRUE(IsApplied(State(), "debloat-appx"));
    EXPECT_TRUE(Commands().empty());
    EXPECT_FALSE(DialogShown());
    ExpectShownApplied(0, true);
}

TEST_F(DebloatPageTest, RevertOnTheOtherCardsAddsNoLineOfItsOwn) {
    struct Case {
        const char* name;
        bool rights;
        std::vector<std::string> lines;
        bool appliedAfter;
        // Read after the revert. The seeded 2 comes back with rights; a refusal leaves the applied
        // 4.
        std::uint32_t mapsBrokerStart;
    };
    const std::vector<Case> cases = {
        {"with rights", true, {"reverted  Sidecar services"}, false, 2},
        {"refused", false, {"revert failed  Sidecar services"}, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        ASSERT_TRUE(ApplyQuietly(State(), "debloat-services").Ok());
        if (!c.rights) {
            // Every service refuses config change, start and stop, so the revert cannot restore
            // anything.
            for (auto& [name, service] : sim::TheMachine().serviceManager.services)
                service.refusedAccess = platform::kServiceChangeConfig | platform::kServiceStart |
                                        platform::kServiceStop;
        }
        host.Frames(2);
        ClickButton(1);
        EXPECT_EQ(Log(), c.lines);
        EXPECT_EQ(IsApplied(State(), "debloat-services"), c.appliedAfter);
        EXPECT_EQ(sim::TheMachine().serviceManager.services.at(u"MapsBroker").startType,
                  c.mapsBrokerStart);
        ExpectShownApplied(1, c.appliedAfter);
        HeadlessImGui::MoveMouse(ImVec2(0, 0));
        host.Frames(1);
    }
}

// A body too narrow for the descriptions.
class NarrowDebloatPageTest : public DebloatPageTest {
  protected:
    // At 760 wide the host's width is too small for any card's description in full.
    NarrowDebloatPageTest() : DebloatPageTest(ImVec2(760, 720), 1.0f) {}
};

TEST_F(NarrowDebloatPageTest, LongDescriptionsAreCutToFitBeforeTheButton) {
    host.Frames(2);
    // The description must end 242 pixels before the card's right edge (18 for the padding plus
    // the room). This matches the limit the long-text test sets for descriptions.
    const float room = host.Width() - S(260);
    for (int card = 0; card < 3; ++card) {
        SCOPED_TRACE(card);
        const std::string shown = Description(card);
        EXPECT_TRUE(shown.ends_with("...")) << shown;
        const ImRect box = TextDrawnInBox(PageHost::Body(), ColTextSecondary, Band(card, 36, 58));
        // The extra pixel allows for anti-aliasing at the glyphs' edge.
        EXPECT_LE(box.Max.x, Corner(card).x + S(18) + room + 1);
        // The button is still where it belongs, and still works.
        EXPECT_EQ(ButtonLabel(card, ColText), "APPLY");
    }
    // Cutting the descriptions must not move the button: card 2's click still applies.
    ClickButton(2);
    EXPECT_EQ(Log(), std::vector<std::string>{"applied  Telemetry tasks"});
}

// Every size is the layout's at the UI scale.
class ScaledDebloatPageTest : public DebloatPageTest, public ::testing::WithParamInterface<float> {
  protected:
    // The display stays 1120 by 720 in unscaled units. The layout sizes come from GetParam().
    ScaledDebloatPageTest() : DebloatPageTest(ImVec2(1120, 720), GetParam()) {}
};

TEST_P(ScaledDebloatPageTest, ButtonsLieAtTheRightOfEachCard) {
    host.Frames(2);
    for (int card = 0; card < 3; ++card) {
        SCOPED_TRACE(card);
        const ImRect label = TextDrawnInBox(PageHost::Body(), ColText, ButtonRect(card));
        ASSERT_FALSE(label.IsInverted());
        // The label must be centred in the button to within 2 scaled pixels on each axis.
        EXPECT_NEAR(label.GetCenter().x, ButtonRect(card).GetCenter().x, S(2));
        EXPECT_NEAR(label.GetCenter().y, ButtonRect(card).GetCenter().y, S(2));
    }
    // Just inside the services button's edges it responds; just outside it does not.
    const ImRect button = ButtonRect(1);
    // The probes sit 2 pixels left of the left edge and 2 below the bottom; neither may apply
    // anything. The probe after them is 2 inside the top-right corner.
    for (const ImVec2 outside : {ImVec2(button.Min.x - 2, button.GetCenter().y),
                                 ImVec2(button.GetCenter().x, button.Max.y + 2)}) {
        host.Click(outside);
        EXPECT_TRUE(Log().empty());
    }
    host.Click(ImVec2(button.Max.x - 2, button.Min.y + 2));
    EXPECT_EQ(Log(), std::vector<std::string>{"applied  Sidecar services"});
}

// Scale 1 and 1.25, as in the long-text test.
INSTANTIATE_TEST_SUITE_P(UiScales, ScaledDebloatPageTest, ::testing::Values(1.0f, 1.25f));

}  // namespace
