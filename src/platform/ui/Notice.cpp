#include "platform/ui/Notice.h"

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cardrive::platform {

namespace {

// Above scene interfaces, below ads (which cover everything while they show).
constexpr int kNoticeSortingOrder = 900;

RectTransform& Strip(GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax, float height) {
    auto* rect = object.AddComponent<RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot({0.5f, 0.0f});
    rect->SetSizeDelta({0.0f, height});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    return *rect;
}

}  // namespace

void RemoveAfter::Start() {
    _until = world().time().unscaledTime + seconds;
}

void RemoveAfter::Update() {
    if (world().time().unscaledTime >= _until) world().Destroy(&gameObject());
}

GameObject* ShowNotice(World& world, const std::string& text, double seconds) {
    GameObject* root = world.CreateGameObject("Notice");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetSortingOrder(kNoticeSortingOrder);
    canvas->SetExpand(true);  // on screen on a window of any shape
    root->AddComponent<RemoveAfter>()->seconds = seconds;
    // A card at the top middle, below the ad banner and the title row: the bottom of the screen
    // holds the buttons a notice must not cover.
    GameObject* strip = world.CreateGameObject("Strip", &root->transform());
    auto* card = strip->AddComponent<RectTransform>();
    card->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    card->SetPivot({0.5f, 1.0f});
    card->SetSizeDelta({1800.0f, 100.0f});
    card->SetAnchoredPosition({0.0f, -330.0f});
    strip->AddComponent<Image>()->SetColor(Color{0.1f, 0.1f, 0.1f, 0.92f});
    GameObject* label = world.CreateGameObject("Text", &strip->transform());
    Strip(*label, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f);
    Text* line = label->AddComponent<Text>();
    line->SetText(text);
    line->SetColor(Color::White());
    world.MarkPersistent(root);
    return root;
}

}  // namespace cardrive::platform
