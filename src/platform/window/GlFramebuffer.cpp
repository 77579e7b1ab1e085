/*
 * Owns an OpenGL framebuffer with colour and depth, single-sampled or multisampled. Ensure builds
 * it on first use and again when the requested size, samples or depth kind change; Bind directs
 * drawing into it, and ResolveInto or BlitToScreen copies the colour out. The multisampled form
 * uses renderbuffers, which shaders cannot read, so it is resolved into a single-sampled target
 * whose colour is a texture. The GL context must be current for these calls, the destructor
 * included.
 */
#include "platform/window/GlFramebuffer.h"

#include "platform/window/GlFunctions.h"

namespace cardrive::platform {

GlFramebuffer::~GlFramebuffer() {
    Release();
}

void GlFramebuffer::Release() {
    if (_fbo) gl::DeleteFramebuffers(1, &_fbo);
    if (_color) gl::DeleteTextures(1, &_color);
    if (_depthTexture) gl::DeleteTextures(1, &_depthTexture);
    if (_colorBuffer) gl::DeleteRenderbuffers(1, &_colorBuffer);
    if (_depthBuffer) gl::DeleteRenderbuffers(1, &_depthBuffer);
    // Zeroed names make a second Release do nothing and make the next Ensure build anew.
    _fbo = _color = _depthTexture = _colorBuffer = _depthBuffer = 0;
    _width = _height = _samples = _givenSamples = 0;
}

// Returns false when the driver rejects the combination. Everything is released then, so Bind
// would select the window's framebuffer with an empty viewport; callers must check the result.
bool GlFramebuffer::Ensure(int width, int height, int samples, bool depthTexture) {
    // A minimised window can report a size of 0, and an attachment without size makes a
    // framebuffer incomplete.
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    if (samples < 1) samples = 1;
    // Compares with the samples asked for, not those given: if a driver gave 8 for 6, comparing
    // with 8 would rebuild on every call.
    if (_fbo && width == _width && height == _height && samples == _samples &&
        depthTexture == _hasDepthTexture) {
        return true;
    }
    Release();
    _width = width;
    _height = height;
    _samples = samples;
    _givenSamples = samples;
    _hasDepthTexture = depthTexture;
    gl::GenFramebuffers(1, &_fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, _fbo);
    if (samples > 1) {
        gl::GenRenderbuffers(1, &_colorBuffer);
        gl::BindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        // The driver may give more samples than asked for; report what it gave.
        GLint given = samples;
        gl::GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &given);
        _givenSamples = given > 0 ? given : samples;
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                    _colorBuffer);
        gl::GenRenderbuffers(1, &_depthBuffer);
        gl::BindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
        // Depth needs the same sample count as colour, or the framebuffer is incomplete. It is a
        // renderbuffer here whatever depthTexture says.
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                           height);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                    _depthBuffer);
    } else {
        gl::GenTextures(1, &_color);
        gl::BindTexture(GL_TEXTURE_2D, _color);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       nullptr);
        // The default minifying filter expects mipmaps; with only level 0 present the texture
        // could not be sampled.
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color, 0);
        if (depthTexture) {
            gl::GenTextures(1, &_depthTexture);
            gl::BindTexture(GL_TEXTURE_2D, _depthTexture);
            gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0,
                           GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
            const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            // Lookups outside the texture read depth 1, the farthest value, so the comparison set
            // below passes there for references up to 1.
            gl::TexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, white);
            // A shadow sampler now returns the result of a comparison instead of the depth:
            // against a stored 0.5, a reference of 0.4 gives 1 and 0.6 gives 0.
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                                     _depthTexture, 0);
        } else {
            gl::GenRenderbuffers(1, &_depthBuffer);
            gl::BindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
            gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
            gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                        _depthBuffer);
        }
    }
    // The check looks at the bound framebuffer, so it must come before the unbinding.
    const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) Release();
    return complete;
}

// Sets the viewport too. The other methods do not restore it, so whoever draws elsewhere next must
// set their own.
void GlFramebuffer::Bind() const {
    gl::BindFramebuffer(GL_FRAMEBUFFER, _fbo);
    gl::Viewport(0, 0, _width, _height);
}

// Copies colour only; the target's depth stays as it was. The target must have been built by
// Ensure, since a name of 0 would mean the window. Afterwards the window's framebuffer is bound
// for both reading and drawing.
void GlFramebuffer::ResolveInto(const GlFramebuffer& target) const {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, target._fbo);
    // A multisampled source must be resolved at the same size; the composite is scaled after.
    gl::BlitFramebuffer(
        0, 0, _width, _height, 0, 0, target._width, target._height, GL_COLOR_BUFFER_BIT,
        (_width == target._width && _height == target._height) ? GL_NEAREST : GL_LINEAR);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlFramebuffer::BlitToScreen(int screenWidth, int screenHeight) const {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    // Framebuffer 0 is the window's own.
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl::BlitFramebuffer(0, 0, _width, _height, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace cardrive::platform
