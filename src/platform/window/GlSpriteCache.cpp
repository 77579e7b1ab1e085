/*
 * Loads sprite images into GL textures, once for each path. Get answers from the map when it can;
 * on a miss it checks the path, decodes the file to RGBA and uploads it. A failed load stays in
 * the map with id 0, so it is not tried again. The GL context must be current whenever Get misses
 * and when the destructor deletes the textures.
 */
#include "platform/window/GlSpriteCache.h"

#include <stb_image.h>

#include "platform/core/Log.h"
#include "platform/window/GlFunctions.h"

namespace cardrive::platform {

GlSpriteCache::~GlSpriteCache() {
    for (auto& [path, t] : _textures) {
        if (t.id) gl::DeleteTextures(1, &t.id);
    }
}

const GlSpriteCache::Texture& GlSpriteCache::Get(const std::string& path) {
    if (auto it = _textures.find(path); it != _textures.end()) return it->second;
    // A std::map never moves its nodes, so this reference stays valid for callers while later
    // sprites are added.
    Texture& t = _textures[path];  // remembered even when it fails, so the message shows once
    if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos) {
        Log::Error("sprite '" + path +
                   "' is not a path inside the assets folder; drawn as a plain rect");
        return t;
    }
    const std::string file = _assetsDirectory + "/" + path;
    int channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &t.width, &t.height, &channels, 4);
    if (!pixels) {
        Log::Error("sprite '" + file + "' could not be read (" +
                   std::string(stbi_failure_reason() ? stbi_failure_reason() : "unknown") +
                   "); drawn as a plain rect");
        t = {};
        return t;
    }
    gl::GenTextures(1, &t.id);
    gl::BindTexture(GL_TEXTURE_2D, t.id);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   pixels);
    // GL's default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete without this.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    stbi_image_free(pixels);
    return t;
}

}  // namespace cardrive::platform
