/*
 * Turns WAV bytes or a tone's settings into clips of interleaved floats. FromWav walks the chunk
 * list once, noting the format and where the sample data lies, and converts only after the walk,
 * so the two chunks may come in either order. Its failures fill the error text and return null
 * before a clip exists. Tone computes its samples directly and has no failure result.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace cardrive::platform {

namespace {

std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::vector<std::uint8_t>& bytes,
                                              const std::string& source, std::string& error) {
    const std::size_t size = bytes.size();
    const std::uint8_t* data = bytes.data();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = source + ": not a WAVE file";
        return nullptr;
    }
    int format = 0, channels = 0, rate = 0, bits = 0;
    const std::uint8_t* pcm = nullptr;
    std::size_t pcmSize = 0;
    for (std::size_t at = 12; at + 8 <= size;) {
        const std::uint32_t chunkSize = U32(data + at + 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body at or below size, so this subtraction cannot wrap, whereas
        // adding chunkSize to body could overflow where size_t is 32 bits.
        if (chunkSize > size - body) {
            error = source + ": chunk runs past the end of the file";
            return nullptr;
        }
        if (std::memcmp(data + at, "fmt ", 4) == 0 && chunkSize >= 16) {
            format = U16(data + body);
            channels = U16(data + body + 2);
            // A rate above the int range turns negative here and is refused after the loop.
            rate = static_cast<int>(U32(data + body + 4));
            bits = U16(data + body + 14);
            // The real format code is then the first two bytes of the sub-format field at offset
            // 24, hence the need for 26 bytes.
            if (format == 0xFFFE && chunkSize >= 26) format = U16(data + body + 24);  // extensible
        } else if (std::memcmp(data + at, "data", 4) == 0) {
            pcm = data + body;
            pcmSize = chunkSize;
        }
        // Chunks are padded to an even length: one of 5 bytes with its body at 20 puts the next
        // header at 26.
        at = body + chunkSize + (chunkSize & 1u);
    }
    if (!pcm || channels <= 0 || rate <= 0) {
        error = source + ": missing its format or data chunk";
        return nullptr;
    }
    const bool isInt = format == 1 && (bits == 8 || bits == 16 || bits == 24);
    const bool isFloat = format == 3 && bits == 32;
    if (!isInt && !isFloat) {
        error = source + ": unsupported sample format (" + std::to_string(bits) + "-bit, code " +
                std::to_string(format) + ")";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = source;
    clip->channels = channels;
    clip->sampleRate = rate;
    // The accepted formats make width 1 to 4, so the division below is never by zero; trailing
    // bytes short of a whole sample are dropped.
    const std::size_t width = static_cast<std::size_t>(bits / 8);
    const std::size_t count = pcmSize / width;
    clip->samples.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* s = pcm + i * width;
        float v = 0.0f;
        if (isFloat) {
            std::memcpy(&v, s, 4);
            v = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
        } else if (bits == 8) {
            // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 255 gives about
            // 0.992.
            v = (static_cast<float>(s[0]) - 128.0f) / 128.0f;
        } else if (bits == 16) {
            v = static_cast<float>(static_cast<std::int16_t>(U16(s))) / 32768.0f;
        } else {
            std::int32_t x =
                std::int32_t(s[0]) | std::int32_t(s[1]) << 8 | std::int32_t(s[2]) << 16;
            // Bit 23 is the sign: bytes FF FF FF make 16777215, which becomes -1.
            if (x & 0x800000) x -= 0x1000000;
            v = static_cast<float>(x) / 8388608.0f;
        }
        clip->samples.push_back(v);
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Tone(float frequency, float seconds, int sampleRate,
                                           float amplitude) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = std::max(sampleRate, 1);
    clip->channels = 1;
    clip->name = "tone:" + std::to_string(static_cast<int>(frequency)) + "Hz";
    const auto frames =
        static_cast<std::size_t>(std::max(seconds, 0.0f) * static_cast<float>(clip->sampleRate));
    // At 44100 Hz the fade is 220 frames. The cap at half the clip keeps the two ramps of a short
    // tone from overlapping, and a fade of 0 leaves the gain flat.
    const std::size_t fade =
        std::min<std::size_t>(frames / 2, static_cast<std::size_t>(clip->sampleRate / 200));
    clip->samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        float gain = amplitude;
        if (fade > 0) {
            gain *= std::min({1.0f, static_cast<float>(i) / static_cast<float>(fade),
                              static_cast<float>(frames - 1 - i) / static_cast<float>(fade)});
        }
        const double t = static_cast<double>(i) / clip->sampleRate;
        clip->samples[i] =
            gain * static_cast<float>(std::sin(2.0 * 3.14159265358979 * frequency * t));
    }
    return clip;
}

}  // namespace cardrive::platform
