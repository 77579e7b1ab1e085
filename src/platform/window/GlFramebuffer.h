#pragma once

namespace cardrive::platform {

// An off-screen colour and depth target. With samples > 1 it multisamples and must be resolved
// into a single-sampled target (ResolveInto) before its colour can be read or sampled.
class GlFramebuffer {
  public:
    GlFramebuffer() = default;
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    // Recreates the target only when the size or sample count changed. False when the driver
    // refuses the combination.
    bool Ensure(int width, int height, int samples = 1, bool depthTexture = false);
    void Bind() const;
    void ResolveInto(const GlFramebuffer& target) const;
    // Copies the colour into the window's framebuffer, scaled to its size.
    void BlitToScreen(int screenWidth, int screenHeight) const;

    int width() const { return _width; }
    int height() const { return _height; }
    int samples() const { return _samples; }            // as asked for
    int givenSamples() const { return _givenSamples; }  // as the driver made them
    unsigned framebuffer() const { return _fbo; }
    unsigned colorTexture() const { return _color; }  // 0 when multisampled
    unsigned depthTexture() const { return _depthTexture; }

  private:
    void Release();
    unsigned _fbo = 0;
    unsigned _color = 0;
    unsigned _colorBuffer = 0;  // multisampled colour
    unsigned _depthBuffer = 0;
    unsigned _depthTexture = 0;
    int _width = 0;
    int _height = 0;
    int _samples = 0;
    int _givenSamples = 0;
    bool _hasDepthTexture = false;
};

}  // namespace cardrive::platform
