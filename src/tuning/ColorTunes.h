#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Handle.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "tuning/IAlphaChangable.h"
#include "tuning/IOffableTune.h"
#include "tuning/TuneComponent.h"

namespace cardrive {

// The body paint. Writes "_BaseColor" on the renderers' own material copies, so the shared
// material assets of other cars never change.
class BodyColorTune : public TuneComponent<platform::Color> {
  public:
    static void Reflect(platform::TypeBuilder<BodyColorTune>& type);

    void ChangeTune(platform::Color value) override;
    // The main colour of the first material of the first painted renderer.
    platform::Color GetCurrentValue() override;

  private:
    std::vector<platform::Ref<platform::MeshRenderer>> _paintableMeshes;
    platform::Color _currentColor;
};

// The glass tint; its alpha is the glass's opacity.
class GlassColorTune : public TuneComponent<platform::Color>, public IAlphaChangable {
  public:
    static void Reflect(platform::TypeBuilder<GlassColorTune>& type);

    void ChangeTune(platform::Color value) override;
    platform::Color GetCurrentValue() override;
    // Keeps red, green and blue as the glass shows them.
    void ChangeAlpha(float value) override;

  private:
    platform::Ref<platform::MeshRenderer> _paintedMesh;
};

// The underglow; transparent black is its switched-off look.
class NeonTuneComponent : public TuneComponent<platform::Color>, public IOffableTune {
  public:
    static void Reflect(platform::TypeBuilder<NeonTuneComponent>& type);

    void ChangeTune(platform::Color value) override;
    platform::Color GetCurrentValue() override;
    void OffTune() override;

  private:
    platform::Ref<platform::MeshRenderer> _neonMesh;
};

}  // namespace cardrive
