#include "front/picture_disk.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace er::front {

namespace {

constexpr std::array<char, 8> kMagic = {'E', 'R', 'P', 'I', 'X', '0', '1', '\n'};
constexpr std::uint32_t kPixelsKind = 1;
constexpr std::uint32_t kLookKind = 2;
constexpr std::uint32_t kLargestSide = 1U << 14U;
constexpr std::size_t kLookSize = 9;  // flags, pixel, format

struct Header {
  std::array<char, 8> magic = kMagic;
  std::uint64_t content = 0;
  std::uint32_t kind = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t format = 0;
  std::uint64_t size = 0;
  std::uint64_t checksum = 0;
};

// Eight bytes at a time: checking 10 MB of pixels costs a few milliseconds,
// against the tens that rasterising them again would.
std::uint64_t Checksum(const std::uint8_t* bytes, std::size_t size) {
  constexpr std::uint64_t kPrime = 0x100000001b3ULL;
  std::uint64_t h = 0xcbf29ce484222325ULL ^ size;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes + i, 8);
    h = (h ^ word) * kPrime;
    h ^= h >> 29U;
  }
  for (; i < size; ++i) {
    h = (h ^ bytes[i]) * kPrime;
  }
  return h;
}

std::string Hex(std::uint64_t v) {
  std::array<char, 17> text{};
  std::snprintf(text.data(), text.size(), "%016llx", static_cast<unsigned long long>(v));
  return text.data();
}

}  // namespace

std::uint64_t PictureDiskCache::Hash(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const char c : bytes) {
    h = (h ^ static_cast<std::uint8_t>(c)) * 0x100000001b3ULL;
  }
  return h;
}

std::filesystem::path PictureDiskCache::PixelsFile(std::uint64_t content, int width, int height) const {
  return folder_ / (Hex(content) + "-" + std::to_string(width) + "x" + std::to_string(height) + ".pixels");
}

std::filesystem::path PictureDiskCache::LookFile(std::uint64_t content) const {
  return folder_ / (Hex(content) + ".look");
}

std::optional<std::vector<std::uint8_t>> PictureDiskCache::Read(const std::filesystem::path& file,
                                                                std::uint64_t content, std::uint32_t kind,
                                                                std::uint32_t width, std::uint32_t height,
                                                                std::uint32_t* format) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  auto damaged = [&]() -> std::optional<std::vector<std::uint8_t>> {
    in.close();
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return std::nullopt;
  };
  Header h;
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || h.magic != kMagic || h.content != content || h.kind != kind ||
      h.width != width || h.height != height) {
    return damaged();
  }
  const std::uint64_t expected = kind == kPixelsKind ? std::uint64_t{width} * height * 4U : kLookSize;
  if (h.size != expected) {
    return damaged();
  }
  std::vector<std::uint8_t> payload(static_cast<std::size_t>(h.size));
  if (!in.read(reinterpret_cast<char*>(payload.data()), static_cast<std::streamsize>(payload.size())) ||
      in.peek() != std::ifstream::traits_type::eof() || Checksum(payload.data(), payload.size()) != h.checksum) {
    return damaged();
  }
  if (format != nullptr) {
    *format = h.format;
  }
  // The files used lately are the ones the cap keeps.
  std::error_code ignored;
  std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ignored);
  return payload;
}

void PictureDiskCache::Write(const std::filesystem::path& file, std::uint64_t content, std::uint32_t kind,
                             std::uint32_t width, std::uint32_t height, std::uint32_t format,
                             const std::vector<std::uint8_t>& payload) {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) {
    return;
  }
  Header h;
  h.content = content;
  h.kind = kind;
  h.width = width;
  h.height = height;
  h.format = format;
  h.size = payload.size();
  h.checksum = Checksum(payload.data(), payload.size());
  // Written aside and renamed into place, so a reader never meets half a file.
  const std::filesystem::path part = file.string() + "." + std::to_string(::getpid()) + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(payload.data()), static_cast<std::streamsize>(payload.size()));
    out.close();
    if (!out) {
      std::filesystem::remove(part, error);
      return;
    }
  }
  std::filesystem::rename(part, file, error);
  if (error) {
    std::filesystem::remove(part, error);
    return;
  }
  KeepUnderCap();
}

std::optional<PictureDiskCache::Pixels> PictureDiskCache::Load(std::uint64_t content, int width, int height) {
  if (folder_.empty() || width <= 0 || height <= 0) {
    return std::nullopt;
  }
  Pixels p{width, height, 0, {}};
  auto bytes = Read(PixelsFile(content, width, height), content, kPixelsKind, static_cast<std::uint32_t>(width),
                    static_cast<std::uint32_t>(height), &p.format);
  if (!bytes) {
    return std::nullopt;
  }
  p.bytes = std::move(*bytes);
  return p;
}

void PictureDiskCache::Save(std::uint64_t content, int width, int height, std::uint32_t format, const void* pixels,
                            int pitch) {
  if (folder_.empty() || width <= 0 || height <= 0 || static_cast<std::uint32_t>(width) > kLargestSide ||
      static_cast<std::uint32_t>(height) > kLargestSide || pitch < width * 4) {
    return;
  }
  const auto row = static_cast<std::size_t>(width) * 4U;
  std::vector<std::uint8_t> bytes(row * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    std::memcpy(bytes.data() + row * static_cast<std::size_t>(y),
                static_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(pitch) * y, row);
  }
  Write(PixelsFile(content, width, height), content, kPixelsKind, static_cast<std::uint32_t>(width),
        static_cast<std::uint32_t>(height), format, bytes);
}

std::optional<PictureDiskCache::Look> PictureDiskCache::LookOf(std::uint64_t content) {
  if (folder_.empty()) {
    return std::nullopt;
  }
  auto bytes = Read(LookFile(content), content, kLookKind, 0, 0, nullptr);
  if (!bytes || (*bytes)[0] > 3) {
    return std::nullopt;
  }
  Look look;
  look.opaque = ((*bytes)[0] & 1U) != 0;
  look.plain = ((*bytes)[0] & 2U) != 0;
  std::memcpy(&look.pixel, bytes->data() + 1, 4);
  std::memcpy(&look.format, bytes->data() + 5, 4);
  return look;
}

void PictureDiskCache::SaveLook(std::uint64_t content, const Look& look) {
  if (folder_.empty()) {
    return;
  }
  std::vector<std::uint8_t> bytes(kLookSize);
  bytes[0] = static_cast<std::uint8_t>((look.opaque ? 1U : 0U) | (look.plain ? 2U : 0U));
  std::memcpy(bytes.data() + 1, &look.pixel, 4);
  std::memcpy(bytes.data() + 5, &look.format, 4);
  Write(LookFile(content), content, kLookKind, 0, 0, 0, bytes);
}

void PictureDiskCache::KeepUnderCap() {
  struct File {
    std::filesystem::path path;
    std::uintmax_t size;
    std::filesystem::file_time_type used;
  };
  std::vector<File> files;
  std::uintmax_t total = 0;
  std::error_code error;
  // Stepped with error codes: a file going away meanwhile throws nothing.
  for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    std::error_code e;
    if (!it->is_regular_file(e)) {
      continue;
    }
    const std::uintmax_t size = it->file_size(e);
    const auto used = it->last_write_time(e);
    if (!e) {
      files.push_back({it->path(), size, used});
      total += size;
    }
  }
  if (total <= cap_) {
    return;
  }
  std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.used < b.used; });
  for (const File& f : files) {
    if (total <= cap_) {
      break;
    }
    if (std::filesystem::remove(f.path, error)) {
      total -= f.size;
    }
  }
}

}  // namespace er::front
