/*
 * Builds the tutorial popup's object tree and hands its parts to the TutorialPopup component. The
 * root carries the alpha group and the backdrop, its Content child is the part that scales, and
 * the panel inside holds the title, pictures, text and close button. The pages share one area and
 * start hidden, for the popup switches one on as it opens. The component is added once its parts
 * exist and is bound to them, and the root is switched off last.
 */
#include "ui/TutorialPopupLayout.h"

#include <string>

#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextWithShadow.h"
#include "platform/ui/UiImage.h"
#include "ui/InterfaceBuilder.h"
#include "ui/TutorialPopup.h"

namespace game {
namespace {

namespace B = InterfaceBuilder;
using platform::SceneObject;

// Across the panel's 1560: margin 70, pictures 560, gap 40, text 820, margin 70.
constexpr glm::vec2 kPanelSize{1560.0f, 860.0f};
constexpr glm::vec2 kPictureArea{560.0f, 560.0f};
constexpr glm::vec2 kTextArea{820.0f, 600.0f};

struct Piece {
    // Serves both as the object's name and as the name of its picture.
    const char* picture;
    glm::vec2 size;
    // Counted from the middle of the page, so a negative x lies to the left.
    glm::vec2 position;
};

// One page's picture: a group of the game's own art in a dark frame.
SceneObject& Page(SceneObject& p_area, int p_page, std::initializer_list<Piece> p_pieces) {
    platform::RectTransform& page = B::Rect(p_area, "Image" + std::to_string(p_page), kPictureArea);
    for (const Piece& piece : p_pieces)
        B::Picture(page.GetSceneObject(), piece.picture, piece.picture, piece.size, {0.5f, 0.5f},
                   piece.position);
    page.GetSceneObject().SetActive(false);
    return page.GetSceneObject();
}

}  // namespace

TutorialPopup& TutorialPopupLayout::Build(SceneObject& p_canvas) {
    // The frame every popup has: a dimmed backdrop that catches every press, faded as one
    // group, and the content that pops.
    platform::RectTransform& root = B::Fill(p_canvas, "TutorialPopup");
    SceneObject& object = root.GetSceneObject();
    auto& group = object.AddComponent<platform::CanvasGroup>();
    // Transparent here and scaled to 0 at the content below: together they are the closed look.
    group.alpha = 0.0f;
    object.AddComponent<platform::UiImage>().color = {0.0f, 0.0f, 0.0f, 0.55f};
    platform::RectTransform& content = B::Rect(object, "Content", {0, 0});
    content.Stretch();
    content.GetTransform().localScale = glm::vec3(0.0f);
    SceneObject& panel =
        B::Panel(content.GetSceneObject(), "Panel", kPanelSize, {0.5f, 0.5f}).GetSceneObject();

    platform::TextWithShadow& title =
        B::ShadowText(panel, "Title", "", 64.0f, {900, 90}, {0.5f, 1.0f}, {0, -70});
    // The position is that of the area's middle, so half the width is added: 70 + 280 = 350 puts
    // the left edge 70 from the panel's.
    platform::RectTransform& area = B::Panel(panel, "Pictures", kPictureArea, {0.0f, 0.5f},
                                             {70.0f + kPictureArea.x / 2, -40.0f}, B::kPanelDark);
    SceneObject& pictures = area.GetSceneObject();
    SceneObject& page1 = Page(pictures, 1, {{"Gas", {320, 320}, {0, 20}}});
    SceneObject& page2 =
        Page(pictures, 2, {{"Supply", {260, 260}, {-90, 60}}, {"Tower1", {220, 220}, {110, -110}}});
    SceneObject& page3 = Page(pictures, 3,
                              {{"Tower2", {240, 240}, {-110, 90}},
                               {"Tower3", {240, 240}, {110, 90}},
                               {"Supply", {160, 160}, {0, -160}}});
    // Three pictures 170 wide and 170 apart stand edge to edge, taking 510 of the 560 available.
    SceneObject& page4 = Page(pictures, 4,
                              {{"Character1", {170, 170}, {-170, 0}},
                               {"Character2", {170, 170}, {0, 0}},
                               {"Character3", {170, 170}, {170, 0}}});
    SceneObject& page5 = Page(pictures, 5,
                              {{"Card3", {220, 300}, {-100, 40}},
                               {"Shield", {180, 180}, {120, -100}},
                               {"Star", {120, 120}, {140, 150}}});

    // Mirrored from the right edge: -70 - 410 = -480 leaves the same margin of 70 there.
    platform::TextWithShadow& text =
        B::ShadowText(panel, "Text", "", 40.0f, kTextArea, {1.0f, 0.5f},
                      {-70.0f - kTextArea.x / 2, -40.0f}, false);
    // The text and its shadow are two labels; both need the same alignment, or the shadow would
    // part from the text.
    for (platform::Label* label : {text.Text.Get(), text.Shadow.Get()}) {
        if (label)
            label->alignment = platform::TextAlignment::MiddleLeft;
    }

    platform::Button& close =
        B::Button(panel, "Close", {110.0f, 110.0f}, B::kPanelDark, {1.0f, 1.0f}, {-75.0f, -75.0f});
    B::Picture(close.GetSceneObject(), "Icon", "Close", {80.0f, 80.0f});

    auto& popup = object.AddComponent<TutorialPopup>();
    popup.ScreenContent = &content.GetSceneObject();
    popup.ScreenAlphaGroup = &group;
    popup.Title = &title;
    popup.Text = &text;
    popup.Image1 = &page1;
    popup.Image2 = &page2;
    popup.Image3 = &page3;
    popup.Image4 = &page4;
    popup.Image5 = &page5;
    popup.CloseButton = &close;
    // The click handler holds a handle instead of a pointer, so a press after the popup is gone
    // finds null and does nothing.
    platform::Handle<TutorialPopup> handle(&popup);
    close.OnClick.Add(popup, [handle] {
        if (TutorialPopup* p = handle.Get())
            p->CloseClicked();
    });
    object.SetActive(false);
    return popup;
}

}  // namespace game
