// Page 2: a card for the DNS presets of the active interface and the list of the catalog's
// Network tweaks.
#include "pages/pages.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/operations.h"
#include "pages/running_controls.h"
#include "net/adapters.h"
#include "net/network_view.h"
#include "pages/tweak_list.h"
#include "state/text.h"
#include "ui/fonts.h"
#include "ui/palette.h"
#include "ui/widgets.h"

namespace {

constexpr const char* kDnsId = "dns";
constexpr const char* kDomainPopup = "##confirmdns";

// The preset a dialog asks about, kept with the dialog between frames.
ImGuiID AskedPresetKey() {
    return ImGui::GetID("##askedpreset");
}

// `asked`: the index of the preset the dialog was opened for.
void DrawDomainConfirmation(AppState& state, int asked) {
    ImGui::SetNextWindowSize(ImVec2(Scaled(460), 0));
    if (!ImGui::BeginPopupModal(kDomainPopup, nullptr, ImGuiWindowFlags_AlwaysAutoResize))
        return;
    TextStyled(1, 15, ColText, "Use a public DNS on a domain?");
    ImGui::Dummy(ImVec2(0, Scaled(6)));
    TextStyled(0, 12, ColTextSecondary,
               "This PC is joined to a domain. A public resolver cannot find\nits domain "
               "controllers: sign-in, policy and Kerberos may fail.");
    ImGui::Dummy(ImVec2(0, Scaled(12)));
    if (StyledButton("CONFIRM", ColDanger, Rgba(0xFF5C5C14), Rgba(0xFF5C5C22),
                     ImVec2(Scaled(140), Scaled(34)))) {
        if (asked >= 0 && static_cast<std::size_t>(asked) < kDnsPresets.size()) {
            static_cast<void>(StartOperation(
                state, DnsPresetRequest(static_cast<std::size_t>(asked), DomainConsent::Given)));
        }
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine(0, Scaled(8));
    if (StyledButton("CANCEL", ColTextSecondary, ColSurface, ColSurfaceHover,
                     ImVec2(Scaled(120), Scaled(34)))) {
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

std::string InterfaceText(const std::vector<NetAdapter>& adapters) {
    const NetAdapter* active = ActiveAdapter(adapters);
    return active != nullptr ? ToUtf8(active->Alias) : std::string("no active interface");
}

void DrawDnsCard(AppState& state, ImVec2 origin, float width) {
    const std::string interfaceText = InterfaceText(GetNetworkView().adapters);
    const bool applied = IsApplied(state, kDnsId);
    const auto at = [&](float x, float y) {
        return ImVec2(origin.x + Scaled(x), origin.y + Scaled(y));
    };

    ImGui::SetCursorScreenPos(origin);
    ImGui::Dummy(ImVec2(width, Scaled(200)));
    DrawCard(origin, ImVec2(width, Scaled(200)), ColPanel);
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    PutText(drawList, FontSemibold, Scaled(12), at(18, 18), ColAccent, "DNS");
    PutText(drawList, FontBody, Scaled(11), at(18, 38), ColTextMuted,
            "writes on the active interface, reverts to DHCP or previous DNS.");
    PutLabel(drawList, at(18, 66), ColTextMuted, "INTERFACE");
    PutText(drawList, FontBody, Scaled(13), at(120, 63), ColText,
            TruncateWithEllipsis(interfaceText, FontBody, 13, width - Scaled(160)));
    PutLabel(drawList, at(18, 90), ColTextMuted, "STATE");
    PutText(drawList, FontBody, Scaled(13), at(120, 87), applied ? ColSuccess : ColTextSecondary,
            applied ? "preset active" : "system");

    ImGui::SetCursorScreenPos(at(18, 114));
    const std::optional<OperationView> running = CurrentOperation();
    ImGui::BeginDisabled(running.has_value());
    for (std::size_t i = 0; i < kDnsPresets.size(); ++i) {
        const DnsPreset& preset = kDnsPresets[i];
        if (i > 0)
            ImGui::SameLine(0, Scaled(8));
        const std::string control = "dns " + std::to_string(i);
        if (StyledButton(ControlLabel(running, control, preset.label).c_str(), ColText, ColSurface,
                         ColSurfaceHover, ImVec2(Scaled(186), Scaled(38)))) {
            if (DnsPresetNeedsConsent()) {
                ImGui::GetStateStorage()->SetInt(AskedPresetKey(), static_cast<int>(i));
                ImGui::OpenPopup(kDomainPopup);
            } else {
                static_cast<void>(
                    StartOperation(state, DnsPresetRequest(i, DomainConsent::NotGiven)));
            }
        }
    }
    // Read in the card's window, where it was stored: the dialog has a storage of its own.
    DrawDomainConfirmation(state, ImGui::GetStateStorage()->GetInt(AskedPresetKey(), -1));

    ImGui::SetCursorScreenPos(at(18, 160));
    if (StyledButton(ControlLabel(running, "dhcp", "BACK TO DHCP").c_str(), ColTextSecondary,
                     ColSurface, ColSurfaceHover, ImVec2(Scaled(140), Scaled(28)))) {
        static_cast<void>(StartOperation(state, DhcpRequest()));
    }
    ImGui::EndDisabled();
}

// True on the first frame after one that did not draw the page, and on the very first.
bool CameIntoView() {
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID key = ImGui::GetID("##drawnframe");
    const int frame = ImGui::GetFrameCount();
    const bool came = storage->GetInt(key, -1) != frame - 1;
    storage->SetInt(key, frame);
    return came;
}

}  // namespace

void DrawNetworkPage(AppState& state, ShellState&, float width) {
    // Not every frame: while the page stays, the load sample reads them (RefreshLiveFigures).
    if (CameIntoView())
        RefreshNetworkView();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    DrawDnsCard(state, origin, width);

    const ImVec2 listTop(origin.x, origin.y + Scaled(200) + Scaled(14));
    ImGui::SetCursorScreenPos(listTop);
    ImGui::BeginChild("##netlist", ImVec2(width, HeightToContentBottom()), ImGuiChildFlags_None,
                      ImGuiWindowFlags_None);
    const float rowWidth = width - Scaled(12);
    DrawCategoryHeader("Network", rowWidth);
    for (const TweakEntry& entry : TweakCatalog) {
        if (std::strcmp(entry.category, "Network") != 0)
            continue;
        DrawTweakRow(state, entry, rowWidth);
    }
    ImGui::EndChild();
}
