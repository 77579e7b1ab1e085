#pragma once

#include <memory>

namespace cardrive::platform {

struct AudioClip;

// Sounds made in code, so a car is heard without any sound file. Both loop seamlessly;
// raise the source's pitch with the engine's speed.
namespace GeneratedSounds {

// A low engine hum: a 55 Hz fundamental with its harmonics and a little roughness.
std::shared_ptr<AudioClip> Engine(int sampleRate = 44100);
// Tyre squeal: band-limited noise around 1.2 kHz with a slow wobble.
std::shared_ptr<AudioClip> Skid(int sampleRate = 44100);

}  // namespace GeneratedSounds

}  // namespace cardrive::platform
