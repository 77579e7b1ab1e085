#pragma once

#include <memory>
#include <string_view>

namespace cardrive::platform {

struct AudioClip;

// Sounds made in code, so the game is heard without any sound file (and every sound is our
// own). The engine and skid loop seamlessly; raise the source's pitch with the engine's speed.
namespace GeneratedSounds {

// The sound named after "generated:" in a clip name (engine, skid, music, tick, click,
// purchase, win, lose); null for an unknown name.
std::shared_ptr<AudioClip> ByName(std::string_view name, int sampleRate = 44100);

// A low engine hum: a 55 Hz fundamental with its harmonics and a little roughness.
std::shared_ptr<AudioClip> Engine(int sampleRate = 44100);
// Tyre squeal: band-limited noise around 1.2 kHz with a slow wobble.
std::shared_ptr<AudioClip> Skid(int sampleRate = 44100);
// A calm eight-second loop of four chords over a bass line, with a soft arpeggio on top.
std::shared_ptr<AudioClip> Music(int sampleRate = 44100);
// A short wooden tick, one per prize slot passing the marker.
std::shared_ptr<AudioClip> Tick(int sampleRate = 44100);
// A soft button click.
std::shared_ptr<AudioClip> Click(int sampleRate = 44100);
// Two bright coin notes: something was bought or paid out.
std::shared_ptr<AudioClip> Purchase(int sampleRate = 44100);
// A rising major arpeggio: a prize or a mission won.
std::shared_ptr<AudioClip> Win(int sampleRate = 44100);
// A falling minor line: a mission lost.
std::shared_ptr<AudioClip> Lose(int sampleRate = 44100);

}  // namespace GeneratedSounds

}  // namespace cardrive::platform
