#pragma once

// The video decoder's entry points. On the desktop the decoder is a module of
// its own (it alone links FFmpeg and its hundred libraries), opened only when
// a clip plays and closed when it ends, so a launch that plays no clip loads
// none of it. Across that boundary only plain C: no C++ object, no allocation
// freed on the other side.

#include <cstddef>
#include <cstdint>

extern "C" {

// Changes whenever the table below does; a module of another build is refused.
constexpr std::uint32_t kErClipCodecVersion = 1;

struct ErClip;  // one open clip

// The frame on screen, in planar YUV 4:2:0, valid until the next call on its clip.
struct ErClipPicture {
  int width;
  int height;
  const std::uint8_t* planes[3];
  int pitches[3];
};

struct ErClipProgress {
  std::uint64_t shown;  // frames shown so far: changes whenever another one is
  int decoded;          // frames decoded so far
  bool ended;           // the last frame has had its time
};

struct ErClipCodec {
  std::uint32_t version;
  // Opens a clip and decodes its first frame. Null, with `error` filled,
  // when it cannot be played.
  ErClip* (*open)(const char* path, char* error, std::size_t errorSize);
  void (*close)(ErClip* clip);
  // Shows every frame whose time has come `elapsed` seconds after the first.
  // False, with `error` filled, when the rest of the clip cannot be decoded.
  bool (*advance)(ErClip* clip, double elapsed, ErClipProgress* progress, char* error, std::size_t errorSize);
  // False until a frame has been shown.
  bool (*picture)(const ErClip* clip, ErClipPicture* picture);
  // The clip's soundtrack, decoded whole into signed 16-bit interleaved
  // samples at the given rate and channel count; handed back with
  // free_sound. Null with `count` 0 for a silent clip, and with `error`
  // filled when the sound cannot be decoded.
  std::int16_t* (*decode_sound)(const char* path, int rate, int channels, std::size_t* count, char* error,
                                std::size_t errorSize);
  void (*free_sound)(std::int16_t* samples);
};

// The module's one exported symbol.
#define ER_CLIP_CODEC_ENTRY "er_clip_codec"
const ErClipCodec* er_clip_codec();
}
