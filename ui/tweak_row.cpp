/*
 * Draws one tweak as a full-width row through ImGui's window draw list, with a single invisible
 * button under the whole row so any press on it counts. The row shows the name, a risk badge
 * chosen by BadgeOf, an optional IRREV badge, a description cut to fit, and a switch at the right
 * edge. Sizes are given unscaled and passed through Scaled. The switch is drawn in one of three
 * states: busy, applied or not applied. The function only reports the press and never changes the
 * entry.
 */
#include "ui/tweak_row.h"

#include "ui/fonts.h"
#include "ui/palette.h"
#include "ui/widgets.h"

namespace {

// Track colour for the busy switch, kept apart from the applied and not-applied colours so a
// change in progress looks different from both.
constexpr ImU32 kBusyTrack = Rgba(0xF5A52433);


// Text and colours for one risk badge, as BadgeOf picks them.
struct RiskBadge {
    const char* text;
    ImU32 textColour;
    ImU32 fill;
};

// Risk 0 and 1 have their own badges; every other value, negative ones included, falls to RISKY.
RiskBadge BadgeOf(int risk) {
    switch (risk) {
        case 0:
            return {"SAFE", ColSuccess, Rgba(0x37E08B12)};
        case 1:
            return {"ADV", ColAccent, Rgba(0xF5A52416)};
        default:
            return {"RISKY", ColDanger, Rgba(0xFF5C5C14)};
    }
}

}  // namespace

// The invisible button reserves the whole row, so the cursor moves by exactly one row height
// whichever branch returns.
bool TweakRow(const TweakRowFacts& entry, float width) {
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const float height = Scaled(56);
    // The entry's id is the button's ImGui id, so rows that share an id clash unless the caller
    // scopes them.
    ImGui::InvisibleButton(entry.id, ImVec2(width, height));
    const bool hovered = ImGui::IsItemHovered();
    const bool clicked = ImGui::IsItemClicked(ImGuiMouseButton_Left);
    const bool applied = entry.applied;
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    // The hover fill is drawn before the text so the text stays on top of it.
    if (hovered)
        drawList->AddRectFilled(p, ImVec2(p.x + width, p.y + height), ColSurface, Scaled(8));
    drawList->AddLine(ImVec2(p.x + Scaled(2), p.y + height),
                      ImVec2(p.x + width - Scaled(2), p.y + height), Rgba(0xFFFFFF0A), 1.0f);
    const float x0 = p.x + Scaled(2);
    PutText(drawList, FontSemibold, Scaled(13), ImVec2(x0, p.y + Scaled(11)),
            applied ? ColText : Rgba(0xD2D2DAFF), entry.name);
    const RiskBadge risk = BadgeOf(entry.risk);
    // The risk badge sits at a fixed 194 scaled pixels from the name's start, not after the name's
    // measured width.
    const ImVec2 badge(x0 + Scaled(194), p.y + Scaled(10));
    const float badgeWidth = DrawBadge(badge, risk.text, risk.textColour, risk.fill);
    if (!entry.reversible) {
        // Placed 6 scaled pixels after the risk badge, using the width DrawBadge returned.
        static_cast<void>(DrawBadge(ImVec2(badge.x + badgeWidth + Scaled(6), badge.y), "IRREV",
                                    ColTextMuted, Rgba(0x23202D80)));
    }
    // Leaves 140 scaled pixels on the right free for the switch.
    const std::string description =
        TruncateWithEllipsis(entry.description, FontBody, 11, width - Scaled(140));
    PutText(drawList, FontBody, Scaled(11), ImVec2(x0, p.y + Scaled(32)), ColTextSecondary,
            description);
    // A 36 by 20 track whose right edge is 18 in from the row's end, centred vertically. At scale
    // 1 with width 600 it spans x from p.x+546 to p.x+582 and y from p.y+18 to p.y+38.
    const ImVec2 track(p.x + width - Scaled(18) - Scaled(36), p.y + (height - Scaled(20)) / 2);
    if (entry.busy) {
        // Still, halfway: the change is being made.
        drawList->AddRectFilled(track, ImVec2(track.x + Scaled(36), track.y + Scaled(20)),
                                kBusyTrack, Scaled(10));
        drawList->AddCircleFilled(ImVec2(track.x + Scaled(18), track.y + Scaled(10)), Scaled(6),
                                  ColAccent);
        // The press is still reported while busy; the caller decides whether to act on it.
        return clicked;
    }
    drawList->AddRectFilled(track, ImVec2(track.x + Scaled(36), track.y + Scaled(20)),
                            applied ? ColAccent : ColSurfaceHover, Scaled(10));
    // The knob's centre is 10 in from whichever end the state selects: the right end when applied,
    // the left end when not.
    const float knobX = applied ? track.x + Scaled(36) - Scaled(10) : track.x + Scaled(10);
    drawList->AddCircleFilled(ImVec2(knobX, track.y + Scaled(10)), Scaled(6),
                              applied ? Rgba(0x0D0A05FF) : Rgba(0xBAB8C6FF));
    return clicked;
}
