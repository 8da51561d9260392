/*
 * Draws the application's whole frame on each ImGui frame: DrawFrame opens a root window the size
 * of the display, paints the backdrop, then lays the drag strip, sidebar, main area, window
 * buttons and toast in that order. The main area is a child window holding a header with the page
 * title and caption, the restore-point control, a scrolling body drawn by the current page's
 * page-table entry, and a status bar showing the running operation. ShellState supplies the
 * current page and window handle, and AppState supplies the applied count, the restore-point flag
 * and the toast.
 */
#include "shell/frame.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "engine/operation_worker.h"
#include "engine/operations.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "shell/page_table.h"
#include "shell/sidebar.h"
#include "shell/toast.h"
#include "shell/window_buttons.h"
#include "ui/fonts.h"
#include "ui/palette.h"
#include "ui/widgets.h"

namespace {

// The page's text of one column of the page table; empty for an index outside it.
const char* PageText(const std::array<const char*, kPageTable.size()>& column, int page) {
    // PageAt serves as the bounds check: the column, with one slot per page-table entry, is
    // indexed only when PageAt finds an entry, so a negative or too large page gives an empty
    // string.
    const PageEntry* entry = PageAt(page);
    return entry != nullptr ? column[static_cast<std::size_t>(page)] : "";
}

// Shared by the root and chrome windows, which the code places and sizes itself on every frame, so
// the user can neither move, resize nor scroll them.
constexpr ImGuiWindowFlags kFixedWindowFlags =
    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;

// A press inside the strip followed by a drag hands the window to the system's move loop.
// The sidebar and the main area lie over the strip and take the hover, so the press is
// tested against the strip's own rectangle.
void DrawDragStrip(const ShellState& shell, float width) {
    // The strip covers the top 44 scaled pixels and leaves the right 120 to the window buttons;
    // std::max keeps its width at least 1 when the display is narrower than those 120.
    const ImVec2 stripSize(std::max(width - Scaled(120), 1.0f), Scaled(44));
    ImGui::SetCursorScreenPos(ImVec2(0, 0));
    ImGui::InvisibleButton("##drag", stripSize);
    ImGuiIO& io = ImGui::GetIO();
    // MouseClickedPos holds where the left button last went down, so a drag that has since left
    // the strip still starts a move if it began inside the strip.
    const ImVec2 pressedAt = io.MouseClickedPos[ImGuiMouseButton_Left];
    const bool pressedInStrip = pressedAt.x >= 0 && pressedAt.x < stripSize.x && pressedAt.y >= 0 &&
                                pressedAt.y < stripSize.y;
    if (pressedInStrip && ImGui::IsMouseDragging(ImGuiMouseButton_Left)) {
        platform::WindowStartMove(shell.window);
        // The move loop swallows the button's release; without it ImGui would go on
        // dragging.
        io.AddMouseButtonEvent(ImGuiMouseButton_Left, false);
    }
}

void DrawHeader(const AppState& state, int currentPage, ImDrawList* drawList, float x0) {
    const float y = Scaled(24);
    PutLabel(drawList, ImVec2(x0, y), ColTextMuted, "WORKSPACE");
    // The slash sits 10 scaled pixels past the "WORKSPACE" label's measured width, and the
    // breadcrumb 10 more past the slash.
    const float x1 = x0 + TextSize(FontLabel, Scaled(9), "WORKSPACE").x + Scaled(10);
    PutLabel(drawList, ImVec2(x1, y), ColTextMuted, "/");
    PutLabel(drawList, ImVec2(x1 + Scaled(10), y), ColTextSecondary, PageBreadcrumb(currentPage));
    PutText(drawList, FontDisplay, Scaled(26), ImVec2(x0, Scaled(48)), ColText,
            PageText(PageTitles, currentPage));
    PutLabel(drawList, ImVec2(x0, Scaled(87)), ColTextMuted,
             PageCaption(currentPage, AppliedCount(state)));
}

void DrawRestorePointArea(AppState& state, ImDrawList* drawList, float width) {
    // The button's left edge is the right margin of 28 plus its own width of 150 in from the
    // window's right edge.
    const ImVec2 button(width - Scaled(28) - Scaled(150), Scaled(56));
    // While a point is being made, the button is replaced by a label, so a second request cannot
    // be made from here.
    if (RestorePointInProgress()) {
        PutLabelRightAligned(drawList, width - Scaled(28), Scaled(66), ColTextSecondary,
                             "RESTORE POINT...");
    } else {
        ImGui::SetCursorScreenPos(button);
        // The point shows the machine before a change, not in the middle of one.
        ImGui::BeginDisabled(OperationRunning());
        if (StyledButton("RESTORE POINT", ColText, ColSurface, ColSurfaceHover,
                         ImVec2(Scaled(150), Scaled(30)))) {
            RequestRestorePoint(state);
        }
        ImGui::EndDisabled();
    }
    if (state.RestorePointCreated) {
        // The badge is its text's width plus 14 of padding, placed so that its right edge ends 10
        // scaled pixels left of the button.
        const float badgeWidth = Scaled(14) + TextSize(FontSemibold, Scaled(9.5f), "POINT OK").x;
        static_cast<void>(DrawBadge(ImVec2(button.x - Scaled(10) - badgeWidth, Scaled(61)),
                                    "POINT OK", ColSuccess, Rgba(0x37E08B12)));
    }
}

void DrawBody(AppState& state, ShellState& shell, float mainLeft, float width, float height) {
    // The pages share the body, and a scroll belongs to the page it was made on: another page
    // starts at its top, from its first frame.
    ImGuiStorage* storage = ImGui::GetStateStorage();
    // The first time, GetInt returns the current page as its default, so no reset happens. After
    // that, a stored page that differs from the current one means the page changed, and the scroll
    // is reset before BeginChild.
    const ImGuiID bodyPageKey = ImGui::GetID("##bodypage");
    if (storage->GetInt(bodyPageKey, shell.CurrentPage) != shell.CurrentPage)
        ImGui::SetNextWindowScroll(ImVec2(0, 0));
    storage->SetInt(bodyPageKey, shell.CurrentPage);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(Scaled(28), Scaled(22)));
    ImGui::SetCursorScreenPos(ImVec2(mainLeft, Scaled(117)));
    // The body's height leaves 117 above it for the header and 32 below it for the status bar: 117
    // + 32 = 149.
    ImGui::BeginChild("##body", ImVec2(width - mainLeft, height - Scaled(149)),
                      ImGuiChildFlags_AlwaysUseWindowPadding, ImGuiWindowFlags_None);
    if (const PageEntry* page = PageAt(shell.CurrentPage))
        page->draw(state, shell, width - mainLeft - Scaled(56));
    ImGui::EndChild();
    ImGui::PopStyleVar(1);
}

void DrawStatusBar(ImDrawList* drawList, float mainLeft, float width, float height) {
    // The operation is sampled once, so the dot's colour and the text agree within the frame.
    const std::optional<OperationView> running = CurrentOperation();
    drawList->AddCircleFilled(ImVec2(mainLeft + Scaled(32), height - Scaled(16)), Scaled(3),
                              running ? ColAccent : ColSuccess, 12);
    // Seconds only: the text changes with the 500 ms sample, never between.
    const std::string status =
        running ? OperationStatusText(*running, platform::TickCountMs()) : std::string("READY");
    PutLabel(drawList, ImVec2(mainLeft + Scaled(42), height - Scaled(20)),
             running ? ColTextSecondary : ColTextMuted, status);
    PutLabelRightAligned(drawList, width - Scaled(28), height - Scaled(20), ColTextMuted,
                         "V2.0.0 / WINDOWS 11");
}

void DrawMainArea(AppState& state, ShellState& shell, float width, float height) {
    // The sidebar takes the left 236 scaled pixels, and every position in the main area is offset
    // from this edge.
    const float mainLeft = Scaled(236);
    ImGui::SetCursorScreenPos(ImVec2(mainLeft, 0));
    ImGui::BeginChild("##main", ImVec2(width - mainLeft, height), ImGuiChildFlags_None,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    DrawHeader(state, shell.CurrentPage, drawList, mainLeft + Scaled(28));
    DrawRestorePointArea(state, drawList, width);
    drawList->AddLine(ImVec2(mainLeft, Scaled(116)), ImVec2(width, Scaled(116)), ColBorder, 1);
    // The canvas fill spans exactly the body's rectangle, from 117 down to the status bar's line
    // at height - 32.
    drawList->AddRectFilled(ImVec2(mainLeft, Scaled(117)), ImVec2(width, height - Scaled(32)),
                            ColCanvas);
    drawList->AddLine(ImVec2(mainLeft, height - Scaled(32)), ImVec2(width, height - Scaled(32)),
                      ColBorder, 1);
    DrawBody(state, shell, mainLeft, width, height);
    DrawStatusBar(drawList, mainLeft, width, height);
    ImGui::EndChild();
}

void DrawChrome(ShellState& shell, float width) {
    // A window of its own over the top-right 120 by 48, the corner the drag strip leaves out.
    // NoSavedSettings keeps its position out of ImGui's saved settings.
    ImGui::SetNextWindowPos(ImVec2(width - Scaled(120), 0), ImGuiCond_Always, ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(Scaled(120), Scaled(48)));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("##chrome", nullptr,
                 kFixedWindowFlags | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNavFocus);
    DrawWindowButtons(shell, width);
    ImGui::End();
    ImGui::PopStyleVar(1);
}

}  // namespace

std::string PageBreadcrumb(int page) {
    // Upper-cased byte by byte, each byte cast to unsigned char as std::toupper requires.
    std::string breadcrumb = PageText(PageTitles, page);
    for (char& c : breadcrumb)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return breadcrumb;
}

std::string PageCaption(int page, std::uint32_t activeTweaks) {
    char caption[160];
    // A caption longer than the buffer is cut to 159 characters plus the terminator rather than
    // overflowing.
    std::snprintf(caption, sizeof caption, "%s   /   %u ACTIVE TWEAKS",
                  PageText(PageCaptions, page), activeTweaks);
    return caption;
}

void DrawGlow(ImDrawList* drawList, ImVec2 center, float radius, ImU32 colour, int rings) {
    // Clamped to one ring, so a zero or negative count still draws a circle and the division below
    // never divides by zero.
    rings = std::max(rings, 1);
    for (int i = 0; i < rings; ++i) {
        // With 10 rings, t runs from 0 to 0.9: the alpha grows from 2 to 4 (0.0171 × 255 + 0.5
        // truncates to 4), while the radius shrinks from the full radius to 0.262 of it, so the
        // stacked circles are brightest at the centre.
        const float t = static_cast<float>(i) / static_cast<float>(rings);
        const auto alpha = static_cast<ImU32>((0.009f + 0.009f * t) * 255.0f + 0.5f);
        drawList->AddCircleFilled(center, (1.0f - 0.82f * t) * radius, WithAlpha(colour, alpha),
                                  64);
    }
}

void DrawBackdrop(ImDrawList* drawList, ImVec2 size) {
    drawList->AddRectFilled(ImVec2(0, 0), size, ColCanvas);
    // The glow's centre lies above the window's top edge, near the right, so only its lower part
    // shows.
    DrawGlow(drawList, ImVec2(0.88f * size.x, -0.22f * size.y), 0.62f * size.y, Rgba(0xF5A5248C),
             10);
    const ImU32 fadedAccent = Rgba(0xF5A52400);
    // Only the upper-left corner carries the accent, so the one-pixel line along the top fades
    // from the accent at the left to transparent across 45% of the width.
    drawList->AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(0.45f * size.x, Scaled(1)),
                                      Rgba(0xF5A5248C), fadedAccent, fadedAccent, fadedAccent);
}

void DrawFrame(AppState& state, ShellState& shell) {
    // The root window is sized to the display on every frame, so every layout measure below
    // derives from this size.
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always, ImVec2(0, 0));
    ImGui::SetNextWindowSize(size);
    // The backdrop covers the whole window, so a background of its own would only cost the
    // renderer a fill of the display.
    ImGui::Begin("##root", nullptr,
                 kFixedWindowFlags | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNavFocus);
    DrawBackdrop(ImGui::GetWindowDrawList(), size);
    // The drag strip is laid out first, under the sidebar and the main area, and the chrome comes
    // after them.
    DrawDragStrip(shell, size.x);
    DrawSidebar(shell, size.y);
    DrawMainArea(state, shell, size.x, size.y);
    DrawChrome(shell, size.x);
    DrawToast(state, size.x, size.y);
    ImGui::End();
}
