/*
 * Builds the window that explains a failed start-up: the wrapped reason, an offer when files are
 * damaged, a note line and one or two buttons. The whole tree is put together under a root outside
 * the scene and handed over at the end. The buttons only raise OnQuit and OnStartFresh, so the
 * listener decides what happens, and it can report back through SetNote. Wrap exists because each
 * line of text is a label of its own.
 */
#include "ui/StartupFailureScreen.h"

#include <memory>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "ui/InterfaceBuilder.h"

namespace game {
namespace {

namespace B = InterfaceBuilder;
using platform::SceneObject;

// Anchors are fractions of the parent with y pointing up, so offsets from the top are negative and
// those from the bottom positive.
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};
// Counted in bytes of the string, not in pixels, so it has to suit the 1340 wide labels at their
// text size.
constexpr size_t kLineWidth = 76;
constexpr size_t kReasonLines = 6;
const platform::Color kText{0.95f, 0.92f, 0.85f, 1.0f};
const platform::Color kNote{1.0f, 0.8f, 0.35f, 1.0f};

std::string DamagedText(const std::vector<std::string>& p_damaged) {
    std::string names;
    // Two names are joined as "A and B", three as "A, B and C". Build calls this only when there
    // is at least one.
    for (size_t i = 0; i < p_damaged.size(); ++i)
        names += (i == 0 ? "" : i + 1 == p_damaged.size() ? " and " : ", ") + p_damaged[i];
    return "Damaged player file" + std::string(p_damaged.size() > 1 ? "s: " : ": ") + names +
           ". A fresh start keeps each beside itself as <name>.damaged-1; nothing is deleted.";
}

}  // namespace

// Fills lines word by word. With width 4, "ab cdefgh" gives "ab", "cdef" and "gh". Empty text
// gives no lines. p_width must be at least 3, to leave room for the dots, and p_lines at least 1.
std::vector<std::string> StartupFailureScreen::Wrap(const std::string& p_text, size_t p_width,
                                                    size_t p_lines) {
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < p_text.size()) {
        size_t end = p_text.find(' ', at);
        if (end == std::string::npos)
            end = p_text.size();
        // Repeated spaces produce empty words, which the inner loop skips, so they shrink to a
        // single space.
        std::string word = p_text.substr(at, end - at);
        at = end + 1;
        // A word longer than a line (a path) is cut where the line ends.
        while (!word.empty()) {
            // One place is kept for the space before the word. The min stops the unsigned
            // subtraction from wrapping: a full line of 76 gives 76 - 76 = 0, not a huge number.
            const size_t room =
                line.empty() ? p_width : p_width - std::min(p_width, line.size() + 1);
            if (word.size() <= room) {
                line += (line.empty() ? "" : " ") + word;
                word.clear();
            } else if (!line.empty()) {
                lines.push_back(std::move(line));
                // A moved-from string has no guaranteed content, so it is emptied explicitly.
                line.clear();
            } else {
                lines.push_back(word.substr(0, p_width));
                word.erase(0, p_width);
            }
        }
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    if (lines.size() > p_lines) {
        lines.resize(p_lines);
        std::string& last = lines.back();
        // Shows that text was dropped while staying within the width: at 76, at most 73 characters
        // are kept before the three dots.
        last = last.substr(0, std::min(last.size(), p_width - 3)) + "...";
    }
    return lines;
}

void StartupFailureScreen::SetNote(const std::string& p_note) {
    if (platform::Label* note = Note.Get())
        note->text = p_note;
}

StartupFailureScreen& StartupFailureScreen::Build(platform::Scene& p_scene,
                                                  const std::string& p_reason,
                                                  const std::vector<std::string>& p_damaged) {
    std::unique_ptr<SceneObject> root = p_scene.GetEngine().NewObject("StartupFailure");
    auto& screen = root->AddComponent<StartupFailureScreen>();
    platform::Canvas& canvas = platform::UiFactory::CreateCanvas(*root, "Canvas");
    // Named below the canvas too, so that a script can press "StartupFailure/Quit".
    platform::RectTransform& back = B::Fill(canvas.GetSceneObject(), "StartupFailure");
    back.GetSceneObject().AddComponent<platform::UiImage>().color = {0.1f, 0.12f, 0.11f, 1.0f};

    platform::RectTransform& panel = B::Panel(back.GetSceneObject(), "Panel", {1500.0f, 860.0f},
                                              {0.5f, 0.5f}, {0, 0}, B::kPanel);
    SceneObject& body = panel.GetSceneObject();
    B::ShadowText(body, "Title", kTitle, 64.0f, {1300, 100}, kTop, {0, -90});
    const std::vector<std::string> lines = Wrap(p_reason, kLineWidth, kReasonLines);
    // Six lines, 50 apart, run from -190 to -440 and so stay above the offer and note, which start
    // at -520.
    for (size_t i = 0; i < lines.size(); ++i) {
        B::Text(body, "Reason" + std::to_string(i + 1), lines[i], 34.0f, {1340, 48}, kTop,
                {0.0f, -190.0f - 50.0f * static_cast<float>(i)},
                platform::TextAlignment::MiddleLeft, kText);
    }
    float noteY = -520.0f;
    if (!p_damaged.empty()) {
        const std::vector<std::string> offer = Wrap(DamagedText(p_damaged), kLineWidth, 2);
        for (size_t i = 0; i < offer.size(); ++i) {
            B::Text(body, "Offer" + std::to_string(i + 1), offer[i], 34.0f, {1340, 48}, kTop,
                    {0.0f, noteY - 50.0f * static_cast<float>(i)},
                    platform::TextAlignment::MiddleLeft, kNote);
        }
        // The offer has at most two lines, at -520 and -570; the note then moves down to -630.
        noteY -= 110.0f;
    }
    screen.Note = &B::Text(body, "Note", "", 32.0f, {1340, 48}, kTop, {0.0f, noteY},
                           platform::TextAlignment::MiddleLeft, kNote);

    // The button callbacks go through this handle, so a press after the screen is gone raises
    // nothing.
    platform::Handle<StartupFailureScreen> handle(&screen);
    const bool offer = !p_damaged.empty();
    // Quit sits in the middle when alone and moves left to make room for the second button.
    platform::Button& quit = B::Button(body, "Quit", {360, 120}, "Images/ButtonRed", kBottom,
                                       {offer ? -400.0f : 0.0f, 110.0f}, kQuit, 52.0f);
    quit.OnClick.Add(screen, [handle] {
        if (StartupFailureScreen* s = handle.Get())
            s->OnQuit.Raise();
    });
    screen.QuitButton = &quit;
    // Without damaged files the button is not made and StartFreshButton stays unset.
    if (offer) {
        platform::Button& fresh = B::Button(body, "StartFresh", {760, 120}, "Images/ButtonGreen",
                                            kBottom, {240.0f, 110.0f}, kStartFresh, 48.0f);
        fresh.OnClick.Add(screen, [handle] {
            if (StartupFailureScreen* s = handle.Get())
                s->OnStartFresh.Raise();
        });
        screen.StartFreshButton = &fresh;
    }
    // The move passes on the pointer, not the object, so the labels and buttons stored above
    // remain valid.
    return *p_scene.AddRoot(std::move(root)).GetComponent<StartupFailureScreen>();
}

}  // namespace game
