#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace er::front {

// The soundtrack of a video clip, decoded whole into signed 16-bit samples,
// interleaved, at the mixer's rate and channel count. A clip is short (the
// intro lasts seconds), so decoding it at once keeps its sound in step with
// the pictures without a second thread. A clip without sound gives no samples
// and no error; `error` says what went wrong otherwise.
std::vector<std::int16_t> DecodeClipSound(const std::string& path, int rate, int channels, std::string& error);

}  // namespace er::front
