#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/WindowHost.h"
#include "support/HiddenWindow.h"
#include "support/TestSystems.h"

namespace cardrive::platform::testing {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// A picture read back from the window, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // x from the left, y from the top.
    Rgb At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) *
                              4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // A screen point of the UI (y up) to a pixel of the picture.
    Rgb AtScreen(glm::vec2 p) const {
        return At(static_cast<int>(p.x), height - 1 - static_cast<int>(p.y));
    }
    // How many pixels in the box [x0,x1) x [y0,y1) (from the top) pass the test.
    template <class F>
    int Count(int x0, int y0, int x1, int y1, F test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
        return n;
    }
    int CountDifferent(const Picture& other) const {
        int n = 0;
        for (std::size_t i = 0; i + 3 < rgba.size() && i + 3 < other.rgba.size(); i += 4) {
            const int d = std::abs(rgba[i] - other.rgba[i]) +
                          std::abs(rgba[i + 1] - other.rgba[i + 1]) +
                          std::abs(rgba[i + 2] - other.rgba[i + 2]);
            n += d > 24 ? 1 : 0;
        }
        return n;
    }
};

inline bool Reddish(Rgb c) {
    return c.r > 90 && c.r > 2 * c.g && c.r > 2 * c.b;
}
inline bool Greenish(Rgb c) {
    return c.g > 90 && c.g > 2 * c.r && c.g > 2 * c.b;
}
inline bool Bluish(Rgb c) {
    return c.b > 90 && c.b > 2 * c.r && c.b > 2 * c.g;
}

// A world drawn by a hidden window of 320x180. The test is skipped, with the reason, when this
// machine cannot give an OpenGL 3.3 context (no display and no offscreen driver).
class WindowTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    cardrive::testing::ViewWorld world;
    std::unique_ptr<WindowHost> host;
    int flushes = 0;
    // What the game answers when the window asks it to skip what is on show; unset: nothing.
    std::function<bool()> skip;

    void SetUp() override {
        world.AddSystem(WindowHost::CreateFrameSystem());
        WindowOptions options = cardrive::testing::HiddenWindowOptions(kWidth, kHeight);
        options.onFlush = [this] { ++flushes; };
        options.onSkip = [this] { return skip ? skip() : false; };
        std::string error;
        host = WindowHost::Open(world, options, error);
        if (!host) GTEST_SKIP() << "no OpenGL 3.3 context on this machine: " << error;
    }

    void TearDown() override { host.reset(); }

    static std::shared_ptr<Material> Paint(const std::string& shader, const Color& color) {
        auto m = std::make_shared<Material>(shader, shader + "Paint");
        m->SetColor(color);
        return m;
    }

    MeshRenderer* AddMesh(const std::string& name, const std::string& mesh, glm::vec3 position,
                          glm::vec3 scale, std::shared_ptr<const Material> material) {
        GameObject* object = world.CreateGameObject(name);
        object->transform().SetPosition(position);
        object->transform().SetLocalScale(scale);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetMeshName(mesh);
        renderer->SetSharedMaterial(std::move(material));
        return renderer;
    }

    // Looks along +z from `position`, pitched down by `pitch` degrees.
    Camera* AddCamera(glm::vec3 position, float pitch,
                      const Color& clear = {0.1f, 0.1f, 0.1f, 1.0f}) {
        GameObject* object = world.CreateGameObject("Camera");
        object->transform().SetPosition(position);
        object->transform().SetLocalEulerAngles({pitch, 0.0f, 0.0f});
        auto* camera = object->AddComponent<Camera>();
        camera->SetClearColor(clear);
        return camera;
    }

    Light* AddLight(glm::vec3 eulerDegrees, bool shadows = true) {
        GameObject* object = world.CreateGameObject("Sun");
        object->transform().SetLocalEulerAngles(eulerDegrees);
        auto* light = object->AddComponent<Light>();
        light->SetShadows(shadows);
        return light;
    }

    // A canvas whose reference resolution is the window's, so canvas units are pixels.
    GameObject* AddCanvas() {
        GameObject* object = world.CreateGameObject("Canvas");
        object->AddComponent<RectTransform>();
        object->AddComponent<Canvas>()->SetReferenceResolution({kWidth, kHeight});
        return object;
    }

    // A rect of `size` pixels centred `offset` pixels from the canvas centre.
    GameObject* AddRect(GameObject* parent, const std::string& name, glm::vec2 offset,
                        glm::vec2 size) {
        GameObject* object = world.CreateGameObject(name, &parent->transform());
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(offset);
        return object;
    }

    Picture Draw() {
        Picture p;
        host->DrawNow();
        EXPECT_TRUE(host->ReadPixels(p.rgba, p.width, p.height));
        return p;
    }
};

}  // namespace cardrive::platform::testing
