#pragma once

// Rasterised pictures kept on disk between launches, so that a returning
// player's launch reads pixels instead of rasterising SVG again. No SDL here,
// so the unit tests can check it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace er::front {

// A file's bytes, mapped read-only rather than copied: a full-screen picture
// is 10 MB, and reading it into memory of its own costs more than checking it.
class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  // Null when the file cannot be opened; an empty file maps to no bytes.
  static std::optional<MappedFile> Open(const std::filesystem::path& file);
  [[nodiscard]] std::span<const std::uint8_t> Bytes() const { return {data_, size_}; }

 private:
  void Unmap();

  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

// Each file holds one picture at one size (or only how the picture looks at
// its own size: whether anything under it shows, whether it is one colour), named by a hash of the SVG's content
// and the size, so an edited picture never meets its old pixels. A file that
// does not check out (cut short, of another format or an older one, its pixels
// not matching their checksum) is removed and the picture rasterised anew. The
// folder is kept under a size cap, the files unused longest going first. Every
// failure here only means rasterising again: nothing is reported. Files are
// only ever written aside and renamed into place, never changed where they lie,
// so a file mapped by one launch stays whole while another writes.
class PictureDiskCache {
 public:
  static constexpr std::uintmax_t kDefaultCap = 256ULL << 20U;

  // 4 bytes a pixel, rows packed; `format` is the caller's pixel format code.
  // `bytes` lie in the file's mapping, valid as long as this lives.
  struct Pixels {
    int width = 0;
    int height = 0;
    std::uint32_t format = 0;
    std::span<const std::uint8_t> bytes;
    MappedFile file;
  };

  // How a picture looks at its own size (its viewBox).
  struct Look {
    bool opaque = false;  // no pixel of it is see-through
    bool plain = false;   // every pixel is `pixel`, in the caller's `format`
    std::uint32_t pixel = 0;
    std::uint32_t format = 0;
    bool operator==(const Look&) const = default;
  };

  explicit PictureDiskCache(std::filesystem::path folder, std::uintmax_t cap = kDefaultCap)
      : folder_(std::move(folder)), cap_(cap) {}

  [[nodiscard]] static std::uint64_t Hash(std::string_view bytes);

  std::optional<Pixels> Load(std::uint64_t content, int width, int height);
  // `pitch`: bytes from one row of `pixels` to the next.
  void Save(std::uint64_t content, int width, int height, std::uint32_t format, const void* pixels, int pitch);
  std::optional<Look> LookOf(std::uint64_t content);
  void SaveLook(std::uint64_t content, const Look& look);

  [[nodiscard]] const std::filesystem::path& Folder() const { return folder_; }

 private:
  [[nodiscard]] std::filesystem::path PixelsFile(std::uint64_t content, int width, int height) const;
  [[nodiscard]] std::filesystem::path LookFile(std::uint64_t content) const;
  // The file's payload, checked, in its mapping: {mapping, payload}.
  std::optional<std::pair<MappedFile, std::span<const std::uint8_t>>> Read(const std::filesystem::path& file,
                                                                           std::uint64_t content, std::uint32_t kind,
                                                                           std::uint32_t width, std::uint32_t height,
                                                                           std::uint32_t* format);
  void Write(const std::filesystem::path& file, std::uint64_t content, std::uint32_t kind, std::uint32_t width,
             std::uint32_t height, std::uint32_t format, std::span<const std::uint8_t> payload);
  void KeepUnderCap();

  std::filesystem::path folder_;
  std::uintmax_t cap_;
};

}  // namespace er::front
