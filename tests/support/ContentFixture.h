/*
 * Lets a test write JSON content into a temporary folder, load it through a ContentLibrary and see
 * what its components went through. The fixture registers the test types and writes a minimal
 * project and catalog; the test then adds its own files with Write, calls Library, and runs frames
 * with RunUntil while background work finishes. Components report their life-cycle calls to a
 * journal shared by the whole process, which the fixture clears for each test, so the order of
 * entries can be compared as plain text.
 */
#pragma once
// A throw-away assets directory written by the test, a registry of small test component and
// record types, and helpers to advance a world until asynchronous work has landed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/World.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive::platform::testing {

// What the test components saw, in order.
inline std::vector<std::string>& Journal() {
    // A static inside an inline function is one object for the whole program, even when several
    // test sources include this header.
    static std::vector<std::string> journal;
    return journal;
}

// The next field points to another Price, so records can form a chain. Records are held as shared
// pointers to const: several owners may read one, none may change it.
struct Price : DataRecord {
    int price = 0;
    std::string title;
    std::shared_ptr<const Price> next;
    static void Reflect(TypeBuilder<Price>& b) {
        // The range excludes negative prices; 0 is the lowest that fits.
        b.Field("price", &Price::price).Range(NumberRange::NotNegative());
        b.Field("title", &Price::title).Field("next", &Price::next);
    }
};

// Unrelated to Price, so it does not fit a field such as Probe::_price.
struct OtherRecord : DataRecord {
    int count = 0;
    static void Reflect(TypeBuilder<OtherRecord>& b) { b.Field("count", &OtherRecord::count); }
};

// Not a Component itself, so a Ref to it has to be matched by what a component implements and not
// by its registered type.
struct IPinged {
    virtual ~IPinged() = default;
    virtual int Pings() const = 0;
};

// A component with one field of every kind, which records its moments in the journal.
struct Probe : Component, IPinged {
    // A plain value stored inside the component, described with a StructBuilder and without a
    // registered name of its own.
    struct Limits {
        float low = 0.0f;
        float high = 0.0f;
        static void Reflect(StructBuilder<Limits>& b) {
            b.Field("low", &Limits::low).Field("high", &Limits::high);
        }
    };
    enum class Mode { A = 0, B = 1, C = 2 };

    int value = 0;
    float speed = 0.0f;
    bool flag = false;
    std::string label;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    Color tint;
    Mode mode = Mode::A;
    Ref<GameObject> _object;
    Ref<Probe> _other;
    Ref<IPinged> _pinged;
    std::vector<Ref<Probe>> _list;
    std::shared_ptr<const Price> _price;
    TemplateRef _popup;
    SpriteRef _icon;
    Binding _onClick;
    Limits limits;
    int pings = 0;
    std::string lastText;

    // The strings are the names content uses, so renaming a member changes nothing for the files,
    // but renaming a string does. The members pings, lastText and _updated are left out: they are
    // results, which content cannot set.
    static void Reflect(TypeBuilder<Probe>& b) {
        b.Field("value", &Probe::value).Field("speed", &Probe::speed).Field("flag", &Probe::flag);
        b.Field("label", &Probe::label).Field("size", &Probe::size).Field("offset", &Probe::offset);
        b.Field("tint", &Probe::tint).Field("mode", &Probe::mode).Field("_object", &Probe::_object);
        b.Field("_other", &Probe::_other).Field("_pinged", &Probe::_pinged);
        b.Field("_list", &Probe::_list).Field("_price", &Probe::_price);
        b.Field("_popup", &Probe::_popup).Field("_icon", &Probe::_icon);
        b.Field("_onClick", &Probe::_onClick).Field("limits", &Probe::limits);
        // Operations are what a binding can call by name. The three cover no argument, a number
        // and a text; Ping followed by Add with 4 leaves pings at 5.
        b.Operation("Ping", &Probe::Ping).Operation("Add", &Probe::Add);
        b.Operation("Say", &Probe::Say);
    }
    void Ping() { ++pings; }
    void Add(int n) { pings += n; }
    void Say(std::string text) { lastText = std::move(text); }
    int Pings() const override { return pings; }

    void Awake() override {
        // Logs value and _other to show whether both were filled in before Awake ran. An unset
        // reference is written as "-", as in "Awake Host value=5 other=-".
        Journal().push_back("Awake " + gameObject().name() + " value=" + std::to_string(value) +
                            " other=" + (_other ? _other->gameObject().name() : "-"));
    }
    void OnEnable() override { Journal().push_back("OnEnable " + gameObject().name()); }
    void Start() override { Journal().push_back("Start " + gameObject().name()); }
    void Update() override {
        // Only the first update is logged, otherwise a long run of frames would bury the other
        // entries.
        if (!_updated) Journal().push_back("Update " + gameObject().name());
        _updated = true;
    }
    void OnSceneLoaded(const std::string& scene) override {
        Journal().push_back("SceneLoaded " + gameObject().name() + " " + scene);
    }

  private:
    bool _updated = false;
};

// A second component type, for references of the wrong type.
struct Marker : Component {
    // The only field; Marker does not implement IPinged either, so it fits neither kind of typed
    // reference in Probe.
    int index = 0;
    static void Reflect(TypeBuilder<Marker>& b) { b.Field("index", &Marker::index); }
};

// Marks its object persistent when it wakes, like the game's persistent services.
struct KeepAlive : Component {
    // Being persistent, the object outlives its scene and goes on to log the scenes loaded after
    // it.
    void Awake() override { world().MarkPersistent(&gameObject()); }
    void OnSceneLoaded(const std::string& scene) override {
        Journal().push_back("SceneLoaded " + gameObject().name() + " " + scene);
    }
};

// The names given here are the ones content files use for these types. They have to be registered
// before content that uses them is read.
inline void RegisterTestTypes(TypeRegistry& types) {
    types.RegisterComponent<Probe>("Probe");
    types.RegisterComponent<Marker>("Marker");
    types.RegisterComponent<KeepAlive>("KeepAlive");
    types.RegisterRecord<Price>("Price");
    types.RegisterRecord<OtherRecord>("OtherRecord");
}

class ContentFixture : public ::testing::Test {
  protected:
    ContentFixture() {
        std::random_device rd;
        _root = std::filesystem::temp_directory_path() /
                ("cardrive-content-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(_root);
        RegisterTestTypes(types);
        Journal().clear();
        // Names three scenes but writes none of their files; a test has to write each scene it
        // loads.
        Write("project.json", R"({"name": "test", "startScene": "A", "fixedDeltaTime": 0.02,
            "scenes": {"A": "scenes/a.json", "B": "scenes/b.json", "Broken": "scenes/broken.json"}})");
        Write("catalog.json", R"({"assets": {}, "labels": {}})");
    }
    ~ContentFixture() override {
        std::error_code ec;
        // The error code overload does not throw when removal fails, as a destructor must not.
        std::filesystem::remove_all(_root, ec);
    }

    void Write(const std::string& relative, const std::string& text) {
        const auto path = _root / relative;
        std::filesystem::create_directories(path.parent_path());
        // Truncating lets a test write the same file again to replace it, and binary mode keeps
        // line ends as given. The unnamed stream closes at the end of the statement, so the file
        // is complete on return.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    std::string Root() const { return _root.string(); }

    ContentLibrary& Library() {
        // Built on first use, so a test can still replace project.json or catalog.json or register
        // more types beforehand. Later calls return the same library.
        if (!_library) _library = std::make_unique<ContentLibrary>(Root(), types);
        return *_library;
    }

    // Advances frames until done() holds (worker threads need real time too); false if it never
    // does.
    static bool RunUntil(World& world, const std::function<bool()>& done, int maxFrames = 5000) {
        for (int i = 0; i < maxFrames; ++i) {
            // Checked before the frame, so a condition that already holds costs no frame.
            if (done()) return true;
            world.RunFrame(1.0f / 60.0f);
            // At 1 ms or more per frame, the default 5000 frames give background work at least
            // five seconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Catches a condition that came true during the very last frame.
        return done();
    }

    TypeRegistry types;

  private:
    std::filesystem::path _root;
    // Declared after types, so it is destroyed first and the registry outlives the library built
    // with it.
    std::unique_ptr<ContentLibrary> _library;
};

}  // namespace cardrive::platform::testing
