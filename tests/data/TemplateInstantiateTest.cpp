/*
 * Writes small catalogs, templates and records to disk, loads them through the library and
 * inspects the live objects built from them. The usual path is to write the files first, let
 * Template() turn a catalog key into a shared ObjectTemplate, and pass that to Instantiate() with
 * the fixture's World. Probe components then show the decoded fields and where references point
 * after copying and nesting. Journal() gives the order of lifecycle calls, and a LogCapture shows
 * what is reported for missing or unknown things.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/data/ObjectTemplate.h"
#include "support/ContentFixture.h"

namespace cardrive::platform::testing {
namespace {

class TemplateTest : public ContentFixture {
  protected:
    // EXPECT_TRUE does not end the test, so after a failed load the caller still gets whatever
    // value was prepared. Asserting on the result stops the test before it is dereferenced.
    std::shared_ptr<const ObjectTemplate> Template(const std::string& key) {
        auto prepared = Library().PrepareTemplate(key);
        EXPECT_TRUE(prepared) << prepared.error;
        return prepared.value;
    }
    // gtest builds a new fixture for each test, so no objects carry over. As a member of the
    // derived class, the world is destroyed before the ContentFixture base.
    World world;
};

TEST_F(TemplateTest, CopiesReferToTheirOwnObjectsNotTheOriginal) {
    Write("catalog.json", R"({"assets": {"car": "templates/car.json"}})");
    // References go by id, here car and wheel, while FindChild below goes by the name Wheel.
    // #wheel:Probe asks for a component; plain #wheel gives the object in _object, but its Probe
    // in _list.
    Write("templates/car.json", R"({
      "name": "Car", "id": "car",
      "components": [{"type": "Probe", "_other": "#wheel:Probe", "_object": "#wheel",
                      "_list": ["#wheel", "#car:Probe"]}],
      "children": [{"name": "Wheel", "id": "wheel", "components": [{"type": "Probe", "value": 7}]}]})");
    auto templ = Template("car");
    ASSERT_TRUE(templ);
    GameObject* a = Instantiate(world, *templ);
    // The second copy shows whether references are bound per instance: had they been bound once in
    // the template, both cars would share one wheel.
    GameObject* b = Instantiate(world, *templ);
    ASSERT_TRUE(a && b);
    auto* pa = a->GetComponent<Probe>();
    auto* pb = b->GetComponent<Probe>();
    GameObject* wheelA = a->FindChild("Wheel");
    GameObject* wheelB = b->FindChild("Wheel");
    EXPECT_EQ(pa->_other.Get(), wheelA->GetComponent<Probe>());
    EXPECT_EQ(pb->_other.Get(), wheelB->GetComponent<Probe>());
    EXPECT_EQ(pa->_object.Get(), wheelA);
    EXPECT_EQ(pb->_object.Get(), wheelB);
    ASSERT_EQ(pb->_list.size(), 2u);
    EXPECT_EQ(pb->_list[0].Get(), wheelB->GetComponent<Probe>());
    EXPECT_EQ(pb->_list[1].Get(), pb);
    EXPECT_EQ(wheelB->GetComponent<Probe>()->value, 7);
    EXPECT_EQ(pa->TypeName(), "Probe");
}

TEST_F(TemplateTest, NestedInstanceIsRemappedAndOverridden) {
    Write("catalog.json",
          R"({"assets": {"wheel": "templates/wheel.json", "car": "templates/car.json"}})");
    // The ids w and hub belong to this file. Two instances of it sit in one car below, so hub has
    // to be resolved within each instance.
    Write("templates/wheel.json", R"({"name": "Wheel", "id": "w",
      "components": [{"type": "Probe", "value": 1, "_other": "#hub:Probe"}],
      "children": [{"name": "Hub", "id": "hub", "components": [{"type": "Probe", "value": 2}]}]})");
    // The override finds its target by the name Hub inside the instance, but its value #car:Probe
    // uses an id that exists only in this outer file.
    Write("templates/car.json", R"({"name": "Car", "id": "car",
      "components": [{"type": "Probe", "_other": "#front:Probe"}],
      "children": [
        {"template": "template:wheel", "name": "Front", "id": "front", "transform": {"position": [1, 0, 2]},
         "overrides": [{"object": "Hub", "type": "Probe", "fields": {"value": 5, "_other": "#car:Probe"}}]},
        {"template": "template:wheel", "name": "Rear"}]})");
    auto templ = Template("car");
    ASSERT_TRUE(templ);
    GameObject* car = Instantiate(world, *templ);
    ASSERT_TRUE(car);
    GameObject* front = car->FindChild("Front");
    GameObject* rear = car->FindChild("Rear");
    ASSERT_TRUE(front && rear);
    // The id front, given on the instance entry, stands for the root object of the nested
    // template.
    EXPECT_EQ(car->GetComponent<Probe>()->_other.Get(), front->GetComponent<Probe>());
    EXPECT_EQ(front->transform().LocalPosition(), glm::vec3(1, 0, 2));
    // Each instance's own inner reference points at its own hub.
    EXPECT_EQ(front->GetComponent<Probe>()->_other.Get(),
              front->FindChild("Hub")->GetComponent<Probe>());
    EXPECT_EQ(rear->GetComponent<Probe>()->_other.Get(),
              rear->FindChild("Hub")->GetComponent<Probe>());
    // The override hit only the front hub, and its reference resolved in the outer file.
    EXPECT_EQ(front->FindChild("Hub")->GetComponent<Probe>()->value, 5);
    EXPECT_EQ(front->FindChild("Hub")->GetComponent<Probe>()->_other.Get(),
              car->GetComponent<Probe>());
    EXPECT_EQ(rear->FindChild("Hub")->GetComponent<Probe>()->value, 2);
}

TEST_F(TemplateTest, EveryFieldKindIsDecoded) {
    Write("catalog.json", R"({"assets": {"p": "templates/p.json", "cheap": "data/cheap.json",
                                         "dear": "data/dear.json"}})");
    Write("data/cheap.json",
          R"({"record": "Price", "price": 10, "title": "cheap", "next": "asset:dear"})");
    Write("data/dear.json", R"({"record": "Price", "price": 99})");
    Write("sprites/icon.png", "png");
    // Several values take a short form: scale 2 becomes (2, 2, 2), a tint of three numbers gets
    // alpha 1, and mode 2 is the enum value C.
    Write("templates/p.json", R"({"name": "P", "id": "p", "tag": "Player", "active": true,
      "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2},
      "components": [{"type": "Probe", "value": 3, "speed": 1.5, "flag": true, "label": "hi",
        "size": [1, 2], "offset": [4, 5, 6], "tint": [0.5, 0.25, 1], "mode": 2,
        "_pinged": "#p", "_price": "asset:cheap", "_popup": null, "_icon": "sprite:sprites/icon.png",
        "_onClick": {"target": "#p:Probe", "call": "Add", "arg": 4},
        "limits": {"low": -1, "high": 1}}]})");
    auto templ = Template("p");
    ASSERT_TRUE(templ);
    GameObject* p = Instantiate(world, *templ);
    auto* probe = p->GetComponent<Probe>();
    EXPECT_EQ(p->tag(), "Player");
    EXPECT_EQ(p->transform().LocalScale(), glm::vec3(2.0f));
    EXPECT_NEAR(p->transform().LocalEulerAngles().y, 90.0f, 1e-3);
    EXPECT_EQ(probe->value, 3);
    EXPECT_FLOAT_EQ(probe->speed, 1.5f);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->label, "hi");
    EXPECT_EQ(probe->size, glm::vec2(1, 2));
    EXPECT_EQ(probe->offset, glm::vec3(4, 5, 6));
    EXPECT_EQ(probe->tint, (Color{0.5f, 0.25f, 1.0f, 1.0f}));
    EXPECT_EQ(probe->mode, Probe::Mode::C);
    // _pinged names just the object #p, so loading has to pick the component that fits the field's
    // interface type.
    EXPECT_EQ(probe->_pinged.Get(),
              static_cast<IPinged*>(probe));  // an interface the type implements
    ASSERT_TRUE(probe->_price);
    EXPECT_EQ(probe->_price->price, 10);
    EXPECT_EQ(probe->_price->AssetKey(), "cheap");
    ASSERT_TRUE(probe->_price->next);
    EXPECT_EQ(probe->_price->next->price, 99);
    EXPECT_FALSE(probe->_popup);
    EXPECT_EQ(probe->_icon.path, "sprites/icon.png");
    EXPECT_FLOAT_EQ(probe->limits.low, -1.0f);
    EXPECT_TRUE(probe->_onClick.Invoke());
    EXPECT_EQ(probe->pings, 4);
}

TEST_F(TemplateTest, BindingToADestroyedTargetDoesNothing) {
    Write("catalog.json", R"({"assets": {"b": "templates/b.json"}})");
    Write("templates/b.json", R"({"name": "B", "components": [
        {"type": "Probe", "_onClick": {"target": "#t:Probe", "call": "Say", "arg": "go"}}],
      "children": [{"name": "T", "id": "t", "components": [{"type": "Probe"}]}]})");
    auto templ = Template("b");
    GameObject* b = Instantiate(world, *templ);
    auto* probe = b->GetComponent<Probe>();
    // Taken before the child is destroyed and not to be used afterwards, since it points into that
    // object.
    auto* target = b->FindChild("T")->GetComponent<Probe>();
    EXPECT_TRUE(probe->_onClick.Invoke());
    EXPECT_EQ(target->lastText, "go");
    // The child is gone as soon as this returns, so the next Invoke meets a dead target and must
    // return false instead of calling into it.
    world.DestroyImmediate(b->FindChild("T"));
    EXPECT_FALSE(probe->_onClick.Invoke());
}

// All of a file's objects are built and wired before the first Awake; then Awake and OnEnable
// run object by object in file order, and Start comes with the next frame, before Update.
TEST_F(TemplateTest, LifecycleOfALoadedFile) {
    Write("catalog.json", R"({"assets": {"t": "templates/t.json"}})");
    // Root refers forward to Last, which comes later in the file. Its Awake can log other=Last
    // only if the reference was wired before any Awake ran.
    Write(
        "templates/t.json",
        R"({"name": "Root", "components": [{"type": "Probe", "value": 1, "_other": "#last:Probe"}],
      "children": [
        {"name": "Off", "active": false, "components": [{"type": "Probe", "value": 2}]},
        {"name": "Last", "id": "last", "components": [{"type": "Probe", "value": 3, "_other": "#last:Probe"}]}]})");
    auto templ = Template("t");
    ASSERT_TRUE(Instantiate(world, *templ));
    // Off is inactive, so its value=2 appears in neither journal.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Awake Root value=1 other=Last", "OnEnable Root",
                                        "Awake Last value=3 other=Last", "OnEnable Last"}));
    Journal().clear();
    world.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Start Root", "Start Last", "Update Root", "Update Last"}));
}

TEST_F(TemplateTest, InstantiateAtAPoseAndAsAComponent) {
    Write("catalog.json", R"({"assets": {"t": "templates/t.json", "m": "templates/m.json"}})");
    Write(
        "templates/t.json",
        R"({"name": "T", "transform": {"position": [9, 9, 9]}, "components": [{"type": "Probe"}]})");
    Write("templates/m.json", R"({"name": "M", "components": [{"type": "Marker"}]})");
    auto templ = Template("t");
    GameObject* parent = world.CreateGameObject("Parent");
    // The given position replaces the file's [9, 9, 9]; adding the two would give (10, 11, 12).
    // glm::quat takes w first, so (1, 0, 0, 0) means no rotation.
    GameObject* t =
        Instantiate(world, *templ, &parent->transform(), glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(t->transform().Parent(), &parent->transform());
    EXPECT_EQ(t->transform().LocalPosition(), glm::vec3(1, 2, 3));

    TemplateRef ref{"t", templ};
    EXPECT_NE(InstantiateAs<Probe>(world, ref), nullptr);
    LogCapture log;
    // M holds only a Marker, so asking for a Probe yields null and a log line naming the key.
    TemplateRef marker{"m", Template("m")};
    EXPECT_EQ(InstantiateAs<Probe>(world, marker), nullptr);
    EXPECT_TRUE(log.Contains("template 'm' has no"));
    EXPECT_EQ(Instantiate(world, TemplateRef{"missing", nullptr}), nullptr);
    EXPECT_TRUE(log.Contains("template 'missing' is not loaded"));
}

TEST_F(TemplateTest, UnknownTypesAndFieldsAreSkippedWithAWarningAtRunTime) {
    Write("catalog.json", R"({"assets": {"t": "templates/t.json"}})");
    // The value "Ghost" starts at column 18 of the second line, after eight spaces and the nine
    // characters of {"type": with its space. That is the 2:18 in the warning.
    Write("templates/t.json", R"({"name": "T", "components": [
        {"type": "Ghost", "x": 1}, {"type": "Probe", "value": 4, "_moneyTxt": 1}]})");
    LogCapture log;
    auto templ = Template("t");
    ASSERT_TRUE(templ);
    GameObject* t = Instantiate(world, *templ);
    EXPECT_EQ(t->Components().size(), 1u);
    EXPECT_EQ(t->GetComponent<Probe>()->value, 4);
    EXPECT_TRUE(log.Contains("templates/t.json:2:18: object 'T': unknown component type 'Ghost'"))
        << log.Text();
    EXPECT_TRUE(log.Contains("object 'T', component Probe: unknown field '_moneyTxt'"))
        << log.Text();
    // One warning for Ghost as a whole and one for _moneyTxt; the x inside Ghost adds none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(TemplateTest, PreparedTemplatesAreSharedWhileHeld) {
    Write("catalog.json", R"({"assets": {"t": "templates/t.json"}})");
    Write("templates/t.json", R"({"name": "T"})");
    auto first = Template("t");
    // Holding first keeps the template alive, so the second call must return the same pointer, not
    // an equal copy.
    EXPECT_EQ(Template("t"), first);
}

}  // namespace
}  // namespace cardrive::platform::testing
