/*
 * Shows ads as panels built from the game's own UI, with timers deciding when they are loaded and
 * when they end. Each format has its own state: Initialize admits it, SetAutoCache starts its
 * timer, Input turns an elapsed timer into a loaded ad, and Show builds the panel. Closing goes
 * through CloseInterstitial or EndRewarded, which remove the panel and then tell the listeners.
 * Initialize must come before SetAutoCache, because only that call starts the first load.
 */
#include "platform/ads/LocalAdProvider.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/BlocksDriving.h"
#include "platform/prefs/FlushMoments.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cardrive::platform {

namespace {

// Ads draw above every scene's interface.
constexpr int kAdSortingOrder = 1000;

// Where the two anchors are equal, sizeDelta is the size itself; where they span the parent, it is
// added to the span. So zero with anchors 0 to 1 fills the parent.
void Place(GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
           glm::vec2 sizeDelta, glm::vec2 position) {
    RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect) rect = object.AddComponent<RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(sizeDelta);
    rect->SetAnchoredPosition(position);
}

// The box is centred on the parent, 1000 wide and twice the font size high, so a 32 font gets 64;
// position moves it from the centre.
Text* AddLabel(World& world, GameObject& parent, const std::string& name, const std::string& text,
               glm::vec2 position = {0.0f, 0.0f}, float fontSize = 32.0f) {
    GameObject* label = world.CreateGameObject(name, &parent.transform());
    Place(*label, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000.0f, fontSize * 2.0f}, position);
    Text* t = label->AddComponent<Text>();
    t->SetText(text);
    t->SetColor(Color::White());
    t->SetFontSize(fontSize);
    return t;
}

// Sits in the parent's top right corner, 40 in from both edges, because anchors and pivot are all
// at that corner.
Button* AddButton(World& world, GameObject& parent, const std::string& name,
                  const std::string& label) {
    GameObject* object = world.CreateGameObject(name, &parent.transform());
    Place(*object, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {240.0f, 120.0f}, {-40.0f, -40.0f});
    object->AddComponent<Image>()->SetColor(Color{0.2f, 0.2f, 0.2f, 1.0f});
    Button* button = object->AddComponent<Button>();
    // At the size of the game's own button labels, in the button's box.
    Text* text = AddLabel(world, *object, "Label", label, {0.0f, 0.0f}, 44.0f);
    if (auto* rect = text->gameObject().GetComponent<RectTransform>())
        rect->SetSizeDelta({240.0f, 120.0f});
    return button;
}

// A canvas of its own with a background: full screen, or a strip along the top.
GameObject* NewPanel(World& world, const std::string& name, bool fullScreen) {
    GameObject* panel = world.CreateGameObject(name);
    auto* canvas = panel->AddComponent<Canvas>();
    canvas->SetSortingOrder(kAdSortingOrder);
    canvas->SetExpand(true);  // the close button stays on screen on a window of any shape
    GameObject* background = world.CreateGameObject("Background", &panel->transform());
    if (fullScreen) {
        Place(*background, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    } else {
        // Spans the full width and hangs 160 down from the top edge, as the pivot is on that edge.
        Place(*background, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 160.0f}, {0.0f, 0.0f});
    }
    // Opaque when full screen: the game's buttons must not show through as if they were the ad's.
    background->AddComponent<Image>()->SetColor(
        Color{0.05f, 0.05f, 0.1f, fullScreen ? 1.0f : 0.95f});
    // A full-screen ad hides the game's buttons, so it takes every press that misses its own
    // controls: nothing behind it is bought or left blind.
    if (fullScreen) background->AddComponent<Button>();
    // Nor is the car driven blind under it (an interstitial opens as a mission restarts).
    if (fullScreen) panel->AddComponent<BlocksDriving>();
    world.MarkPersistent(panel);
    // Callers get the background, not the canvas object, so that their labels and buttons become
    // its children. RootOf leads from it to the object that has to be destroyed.
    return background;
}

// Climbs exactly one level, so it is right only for the background that NewPanel returns.
GameObject* RootOf(GameObject* background) {
    return &background->transform().Parent()->Owner();
}

// Rounded up, so 0.3 seconds still reads 1, and a time already past reads 0 instead of a negative
// number.
std::string SecondsLeft(double seconds) {
    return std::to_string(static_cast<int>(std::ceil(seconds > 0.0 ? seconds : 0.0)));
}

}  // namespace

// Looked up by the interface, so callers need not know which provider is installed.
AdSdk* AdSdk::Of(World& world) {
    return world.GetSystem<AdSdk>();
}

LocalAdProvider::LocalAdProvider(World& world) : LocalAdProvider(world, Timing{}) {}

LocalAdProvider::LocalAdProvider(World& world, Timing timing) : _world(world), _timing(timing) {}

// Ad timers use unscaled time, so slowing or stopping the game's clock does not hold up a load, a
// close button or a countdown.
double LocalAdProvider::Now() const {
    return _world.time().unscaledTime;
}

// Shares the lookup of the const overload; the cast only takes off the const added for that call.
LocalAdProvider::Format* LocalAdProvider::FormatOf(int type) {
    return const_cast<Format*>(static_cast<const LocalAdProvider*>(this)->FormatOf(type));
}

// Matches one whole format code. A combined value such as 19 finds nothing, so Show and IsLoaded
// answer false for it.
const LocalAdProvider::Format* LocalAdProvider::FormatOf(int type) const {
    switch (type) {
        case AdType::Interstitial:
            return &_interstitial;
        case AdType::BannerTop:
            return &_banner;
        case AdType::RewardedVideo:
            return &_rewarded;
        default:
            return nullptr;
    }
}

void LocalAdProvider::Initialize(std::string_view appKey, int types) {
    if (appKey.empty()) {
        Log::Warning(
            "ads: no application key is set (\"adsKey\" in assets/project.json or "
            "CARDRIVE_ADS_KEY); the local panels show anyway");
    }
    // Calls add up: 3 and later 128 leave 131, with both formats admitted.
    _initializedTypes |= types;
}

// A loadedAt of zero or more means a load is under way, so a repeated call neither restarts the
// timer nor reloads an ad that is ready. With a delay of 2 at time 10, the ad is due at 12.
void LocalAdProvider::StartCaching(Format& format) {
    if (format.loaded || format.loadedAt >= 0.0) return;
    format.loadedAt =
        Now() + (format.code == AdType::BannerTop ? _timing.bannerCacheDelay : _timing.cacheDelay);
}

void LocalAdProvider::SetAutoCache(int types, bool enabled) {
    for (Format* f : {&_interstitial, &_banner, &_rewarded}) {
        // The whole code must be present, since the interstitial code 3 has two bits. 19 selects
        // the interstitial and the banner; 1 shares a bit with 3 but selects nothing.
        if ((types & f->code) != f->code) continue;
        // Switching off only stops later loads: an ad already loaded, or on its way, stays.
        f->autoCache = enabled;
        if (enabled && (_initializedTypes & f->code) == f->code) StartCaching(*f);
    }
}

bool LocalAdProvider::IsLoaded(int type) const {
    const Format* f = FormatOf(type);
    return f && (_initializedTypes & f->code) == f->code && f->loaded;
}

bool LocalAdProvider::IsShowing(int type) const {
    const Format* f = FormatOf(type);
    return f && static_cast<bool>(f->panel);
}

bool LocalAdProvider::Show(int type) {
    Format* f = FormatOf(type);
    // Covers formats that were not initialised as well as those still loading, so below this line
    // the ad is ready.
    if (!f || !IsLoaded(type)) return false;
    if (f->panel)
        return type ==
               AdType::BannerTop;  // a banner on show stays; a second full-screen ad does not stack
    // Input measures the close delay and the video's length from this moment.
    f->shownAt = Now();
    switch (type) {
        case AdType::Interstitial:
            f->panel = BuildInterstitial();
            break;
        case AdType::BannerTop:
            f->panel = BuildBanner();
            break;
        case AdType::RewardedVideo:
            f->panel = BuildRewarded();
            break;
    }
    if (type != AdType::BannerTop) {
        // A full-screen ad is used up; the next one is cached while this one shows.
        f->loaded = false;
        // The banner skips this step and stays loaded, so after Hide it can be shown again at
        // once.
        if (f->autoCache) StartCaching(*f);
    }
    return true;
}

// Hiding a full-screen ad counts as ending it: the interstitial reports that it was closed, the
// rewarded video that it was abandoned. The banner goes without an event.
void LocalAdProvider::Hide(int type) {
    switch (type) {
        case AdType::Interstitial:
            CloseInterstitial();
            break;
        case AdType::RewardedVideo:
            EndRewarded(false);
            break;
        case AdType::BannerTop:
            if (GameObject* panel = _banner.panel.Get()) _world.Destroy(panel);
            _banner.panel.Reset();
            break;
        default:
            break;
    }
}

bool LocalAdProvider::FinishRewarded(bool watchedToEnd) {
    if (!_rewarded.panel) return false;
    // Called from outside the frame (automation): the game's listeners run as in a callback.
    World::CallbackScope scope(_world);
    EndRewarded(watchedToEnd);
    return true;
}

void LocalAdProvider::CloseInterstitial() {
    GameObject* panel = _interstitial.panel.Get();
    if (!panel) return;
    _world.Destroy(panel);
    // Reset before the listeners run, so they find IsShowing false, and one that closes the ad
    // again stops at the check above instead of raising the event twice.
    _interstitial.panel.Reset();
    onInterstitialClosed.Invoke();
}

// Every end of a rewarded video comes through here: the countdown, the close button, Hide and
// FinishRewarded. The check on the panel lets only the first of them report a result.
void LocalAdProvider::EndRewarded(bool watchedToEnd) {
    GameObject* panel = _rewarded.panel.Get();
    if (!panel) return;
    _world.Destroy(panel);
    _rewarded.panel.Reset();
    onRewardedFinished.Invoke(watchedToEnd);
    // A watched video pays the player: keep the reward even if the game dies right after.
    if (watchedToEnd) {
        // Asked for after the listeners have run, so a reward they store is part of what gets
        // written.
        if (FlushMoments* flush = FlushMoments::Of(_world)) flush->FlushAtEndOfFrame();
    }
}

GameObject* LocalAdProvider::BuildInterstitial() {
    GameObject* panel = NewPanel(_world, "AdInterstitial", true);
    AddLabel(_world, *panel, "Title", "Advertisement", {0.0f, 120.0f}, 72.0f);
    Button* close = AddButton(_world, *panel, "Close", "Close");
    close->onClick.Subscribe([this] { CloseInterstitial(); });
    // Hidden at first; Input shows it once the close delay has passed.
    close->gameObject().SetActive(false);
    _interstitialClose = Ref<GameObject>(&close->gameObject());
    return RootOf(panel);
}

GameObject* LocalAdProvider::BuildBanner() {
    GameObject* panel = NewPanel(_world, "AdBanner", false);
    AddLabel(_world, *panel, "Title", "Advertisement");
    return RootOf(panel);
}

GameObject* LocalAdProvider::BuildRewarded() {
    GameObject* panel = NewPanel(_world, "AdRewarded", true);
    AddLabel(_world, *panel, "Title", "Rewarded video", {0.0f, 160.0f}, 72.0f);
    // Below the title, never on it.
    _countdown = Ref<Text>(AddLabel(_world, *panel, "Countdown",
                                    SecondsLeft(_timing.rewardedLength), {0.0f, -40.0f}, 96.0f));
    Button* close = AddButton(_world, *panel, "Close", "Close");
    // Available from the start, but leaving this way reports false, so closing early is never
    // taken for watching to the end.
    close->onClick.Subscribe([this] { EndRewarded(false); });
    return RootOf(panel);
}

void LocalAdProvider::Input(World&) {
    const double now = Now();
    for (Format* f : {&_interstitial, &_banner, &_rewarded}) {
        // A due time is used once: -1 marks that no load is pending, which lets StartCaching set a
        // new one after the ad is shown.
        if (f->loadedAt >= 0.0 && now >= f->loadedAt) {
            f->loaded = true;
            f->loadedAt = -1.0;
        }
    }
    if (GameObject* close = _interstitialClose.Get()) {
        // The active check keeps the button from being switched on again on every later pass.
        if (!close->activeSelf() && now - _interstitial.shownAt >= _timing.closeDelay)
            close->SetActive(true);
    }
    if (_rewarded.panel) {
        // With a length of 5 and a start at 100, time 103.2 leaves 1.8 and shows 2; at 105 nothing
        // is left and the video counts as watched.
        const double left = _timing.rewardedLength - (now - _rewarded.shownAt);
        if (Text* countdown = _countdown.Get()) countdown->SetText(SecondsLeft(left));
        if (left <= 0.0) EndRewarded(true);
    }
}

}  // namespace cardrive::platform
