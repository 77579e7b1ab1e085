/*
 * Checks what one button press reaches: an operation bound as data on another object's component,
 * and a listener subscribed in code. The fixture wires both to a single button, so the tests can
 * tell the two routes apart by the counter's count and by listenerCalls. The tests then change one
 * thing at a time, such as the listeners, the button's state, the panel above it or the bound
 * target, and compare what still runs.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTypes.h"

namespace cardrive::platform {
namespace {

// The target of an authored binding.
class Counter : public Component {
  public:
    static void Reflect(TypeBuilder<Counter>& type) {
        // These names are the lookup keys: SetUp finds the operation by the string "Bump", so
        // renaming one here breaks the binding there.
        type.Operation("Bump", &Counter::Bump).Operation("Add", &Counter::Add);
    }
    void Bump() { ++count; }
    void Add(int n) { count += n; }
    int count = 0;
};

struct ButtonFixture : ::testing::Test {
    testing::UiScene scene;
    TypeRegistry types;
    Button* button = nullptr;
    Counter* counter = nullptr;
    int listenerCalls = 0;

    void SetUp() override {
        // Registration has to come before the lookup of "Counter" below, which uses the result
        // directly.
        types.RegisterComponent<Counter>("Counter");
        RegisterUiTypes(types);
        GameObject* object = &scene.AddRect("Buy", {0, 0}, {200, 80})->gameObject();
        button = object->AddComponent<Button>();
        counter = scene.world.CreateGameObject("Target")->AddComponent<Counter>();
        Binding binding;
        binding.target = Ref<Component>(counter);
        binding.operation = types.Find("Counter")->FindOperation("Bump");
        button->AddAuthoredBinding(binding);
        button->onClick.Subscribe([this] { ++listenerCalls; });
    }
};

TEST_F(ButtonFixture, RemovingSystemListenersKeepsAuthoredBinding) {
    ASSERT_TRUE(button->Press());
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(listenerCalls, 1);

    // Only the subscribed listener goes: the next press takes count from 1 to 2 while
    // listenerCalls stays at 1.
    button->RemoveAllListeners();
    ASSERT_TRUE(button->Press());
    EXPECT_EQ(counter->count, 2) << "the authored binding must survive RemoveAllListeners";
    EXPECT_EQ(listenerCalls, 1);
    EXPECT_EQ(button->AuthoredBindings().size(), 1u);
}

TEST_F(ButtonFixture, PressDoesNothingUnlessActiveEnabledAndInteractable) {
    // Each case pairs a way to make the button refuse with the step that undoes it, so that the
    // next case starts from a working button and tests one condition alone.
    struct Case {
        const char* name;
        void (*spoil)(Button&);
        void (*mend)(Button&);
    };
    const Case cases[] = {
        {"not interactable", [](Button& b) { b.SetInteractable(false); },
         [](Button& b) { b.SetInteractable(true); }},
        {"disabled", [](Button& b) { b.SetEnabled(false); }, [](Button& b) { b.SetEnabled(true); }},
        {"inactive object", [](Button& b) { b.gameObject().SetActive(false); },
         [](Button& b) { b.gameObject().SetActive(true); }},
        {"inactive parent", [](Button& b) { b.transform().Parent()->Owner().SetActive(false); },
         [](Button& b) { b.transform().Parent()->Owner().SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil(*button);
        EXPECT_FALSE(button->Press());
        EXPECT_EQ(counter->count, 0);
        EXPECT_EQ(listenerCalls, 0);
        c.mend(*button);
    }
    // The button works again after the last mend, so the refusals came from the spoiled states and
    // not from a broken setup.
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(listenerCalls, 1);
}

// A panel closed by one press is gone for the presses after it in the same frame, though it
// is destroyed only at the frame's end: a second press must reach what is on screen now.
TEST_F(ButtonFixture, AButtonUnderAClosingPanelIsNeitherPressedNorHit) {
    GameObject& panel = *scene.canvasObject;
    const glm::vec2 centre = scene.ScreenCenter();
    // A hit before the panel goes proves that the nullptr at the end comes from the destruction
    // and not from a point that misses.
    ASSERT_EQ(UiSystem::Of(scene.world).HitTest(scene.world, centre), button);
    scene.world.Destroy(&panel);
    EXPECT_FALSE(button->IsOperable());
    EXPECT_FALSE(button->Press());
    EXPECT_EQ(listenerCalls, 0);
    EXPECT_EQ(UiSystem::Of(scene.world).HitTest(scene.world, centre), nullptr);
}

TEST_F(ButtonFixture, BindingToDestroyedTargetIsSkippedAndListenersStillRun) {
    // The target is gone at once, so counter must not be read from here on; only listenerCalls can
    // show that the press went through.
    scene.world.DestroyImmediate(&counter->gameObject());
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(listenerCalls, 1);
}

TEST_F(ButtonFixture, ListenerThatDestroysItsDialogDoesNotBreakThePress) {
    int later = 0;
    // Destroy is deferred, so the listener subscribed after this one still runs, and the object
    // disappears only with the RunFrame below.
    button->onClick.Subscribe([this] { scene.world.Destroy(&button->gameObject()); });
    button->onClick.Subscribe([&later] { ++later; });
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(later, 1);
    scene.world.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(scene.world.Find("Canvas/Buy"), nullptr);
}

TEST_F(ButtonFixture, AuthoredFieldsAreDeclaredForData) {
    const TypeInfo* info = types.Find("Button");
    ASSERT_NE(info, nullptr);
    const FieldInfo* bindings = info->FindField("onClick");
    ASSERT_NE(bindings, nullptr);
    EXPECT_EQ(bindings->type->kind, ValueKind::List);
    EXPECT_EQ(bindings->type->element->kind, ValueKind::Binding);
    EXPECT_NE(info->FindField("interactable"), nullptr);
}

}  // namespace
}  // namespace cardrive::platform
