#pragma once

#include <map>
#include <string>

namespace cardrive::platform {

// Sprite images as GL textures, read from the assets folder on first use. A sprite that
// cannot be read is reported once and drawn as a plain rect in its image's colour.
class GlSpriteCache {
  public:
    struct Texture {
        unsigned id = 0;
        int width = 0;
        int height = 0;
    };

    explicit GlSpriteCache(std::string assetsDirectory)
        : _assetsDirectory(std::move(assetsDirectory)) {}
    ~GlSpriteCache();
    GlSpriteCache(const GlSpriteCache&) = delete;
    GlSpriteCache& operator=(const GlSpriteCache&) = delete;

    // id 0 when the sprite is missing or unreadable.
    const Texture& Get(const std::string& path);

  private:
    std::string _assetsDirectory;
    std::map<std::string, Texture, std::less<>> _textures;
};

}  // namespace cardrive::platform
