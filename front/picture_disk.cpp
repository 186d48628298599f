/*
 * Keeps rasterised pictures and small look records as checksummed files, memory-mapped when read
 * back. Load and LookOf go through Read, which checks a file against what was asked and removes
 * one that does not match; Save and SaveLook go through Write, which renames a finished file into
 * place and then trims the folder to its cap. A successful read renews the file's modification
 * time and the trim starts with the oldest, so that time is the whole record of use. With an empty
 * folder path, loads find nothing and saves do nothing.
 */
#include "front/picture_disk.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <system_error>
#include <thread>

namespace er::front {

namespace {

// 02: the checksum of four lanes. A file of 01 is of another format: removed
// and rasterised again, once.
constexpr std::array<char, 8> kMagic = {'E', 'R', 'P', 'I', 'X', '0', '2', '\n'};
// The kind is stored in the header and compared on reading, so a look is not taken for pixels.
constexpr std::uint32_t kPixelsKind = 1;
constexpr std::uint32_t kLookKind = 2;
// 16384 pixels a side, which bounds a payload at 16384 x 16384 x 4 bytes, or 1 GiB.
constexpr std::uint32_t kLargestSide = 1U << 14U;
constexpr std::size_t kLookSize = 9;  // flags, pixel, format

// Written and read as raw memory, so the order and size of these fields are the file format, with
// numbers in the processor's own byte order. They add up to 48 bytes (8 + 8 + 4 x 4 + 8 + 8) with
// no padding between them. The checksum covers the payload only; Read compares the other fields
// one by one, apart from `format`, which it hands to the caller.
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

// Four independent lanes of eight bytes, so the processor runs them side by
// side: checking 10 MB of pixels costs about a millisecond, against the tens
// that rasterising them again would. A change within one lane always shows
// (each step is one-to-one on the lane's state); words swapped or moved across
// lanes show but for a chance of one in 2^64.
std::uint64_t Checksum(std::span<const std::uint8_t> bytes) {
  constexpr std::uint64_t kPrime = 0x9e3779b185ebca87ULL;
  constexpr std::size_t kLanes = 4;
  const std::size_t size = bytes.size();
  // The length goes into each starting value, and the differing constants keep lanes fed the same
  // words from ending alike.
  std::array<std::uint64_t, kLanes> lane = {size, size ^ 0x5555U, size ^ 0xaaaaU, size ^ 0xffffU};
  auto mix = [](std::uint64_t h, std::uint64_t word) {
    h = (h ^ word) * kPrime;
    return h ^ (h >> 31U);
  };
  std::size_t i = 0;
  // Whole blocks of 32 bytes only: 70 bytes make two rounds here, and the last 6 are mixed in
  // singly at the end.
  for (; i + kLanes * 8 <= size; i += kLanes * 8) {
    for (std::size_t k = 0; k < kLanes; ++k) {
      std::uint64_t word = 0;
      // memcpy reads the word at whatever alignment the bytes happen to have.
      std::memcpy(&word, bytes.data() + i + k * 8, 8);
      lane[k] = mix(lane[k], word);
    }
  }
  std::uint64_t h = lane[0];
  for (std::size_t k = 1; k < kLanes; ++k) {
    h = mix(h, lane[k]);
  }
  for (; i < size; ++i) {
    h = mix(h, bytes[i]);
  }
  return h;
}

std::string Hex(std::uint64_t v) {
  // Sixteen digits and the closing null; zero padding gives each name the same length.
  std::array<char, 17> text{};
  std::snprintf(text.data(), text.size(), "%016llx", static_cast<unsigned long long>(v));
  return text.data();
}

}  // namespace

// The source is left null and empty, so its destructor unmaps nothing.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    // The old mapping has to go before its address is overwritten, or nothing could unmap it
    // later.
    Unmap();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

MappedFile::~MappedFile() {
  Unmap();
}

void MappedFile::Unmap() {
  if (data_ != nullptr) {
    ::munmap(const_cast<std::uint8_t*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
  }
}

// An empty regular file opens successfully with no data, because mmap refuses a length of zero;
// Read then turns it down as shorter than a header.
std::optional<MappedFile> MappedFile::Open(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return std::nullopt;
  }
  struct stat info {};
  MappedFile mapped;
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (ok && info.st_size > 0) {
    int flags = MAP_PRIVATE;
#ifdef MAP_POPULATE
    // All of it is read at once: its pages are laid out in one go, not one fault at a time.
    flags |= MAP_POPULATE;
#endif
    void* data = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, flags, fd, 0);
    ok = data != MAP_FAILED;
    if (ok) {
      mapped.data_ = static_cast<const std::uint8_t*>(data);
      mapped.size_ = static_cast<std::size_t>(info.st_size);
    }
  }
  ::close(fd);
  // Closing the descriptor does not end the mapping, which lasts until munmap.
  if (!ok) {
    return std::nullopt;
  }
  return mapped;
}

std::uint64_t PictureDiskCache::Hash(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const char c : bytes) {
    // FNV-1a: each byte goes in before the multiplication. The cast keeps bytes above 127 from
    // being sign-extended where char is signed.
    h = (h ^ static_cast<std::uint8_t>(c)) * 0x100000001b3ULL;
  }
  return h;
}

// Content 0x1f at 64 x 32 gives "000000000000001f-64x32.pixels", so each size of a picture has its
// own file.
std::filesystem::path PictureDiskCache::PixelsFile(std::uint64_t content, int width, int height) const {
  return folder_ / (Hex(content) + "-" + std::to_string(width) + "x" + std::to_string(height) + ".pixels");
}

std::filesystem::path PictureDiskCache::LookFile(std::uint64_t content) const {
  return folder_ / (Hex(content) + ".look");
}

std::optional<std::pair<MappedFile, std::span<const std::uint8_t>>> PictureDiskCache::Read(
    const std::filesystem::path& file, std::uint64_t content, std::uint32_t kind, std::uint32_t width,
    std::uint32_t height, std::uint32_t* format) {
  auto mapped = MappedFile::Open(file);
  if (!mapped) {
    return std::nullopt;
  }
  // Unmaps the file and removes it, so the caller sees a plain miss and a later save can write it
  // afresh.
  auto damaged = [&]() -> std::optional<std::pair<MappedFile, std::span<const std::uint8_t>>> {
    mapped.reset();
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return std::nullopt;
  };
  const std::span<const std::uint8_t> bytes = mapped->Bytes();
  Header h;
  if (bytes.size() < sizeof h) {
    return damaged();
  }
  std::memcpy(&h, bytes.data(), sizeof h);
  if (h.magic != kMagic || h.content != content || h.kind != kind || h.width != width || h.height != height) {
    return damaged();
  }
  // Worked out from the request, in 64 bits, not from the file: 100 x 50 pixels need 20000 bytes,
  // so the whole file must be 20048 bytes long.
  const std::uint64_t expected = kind == kPixelsKind ? std::uint64_t{width} * height * 4U : kLookSize;
  const std::span<const std::uint8_t> payload = bytes.subspan(sizeof h);
  if (h.size != expected || payload.size() != expected || Checksum(payload) != h.checksum) {
    return damaged();
  }
  if (format != nullptr) {
    *format = h.format;
  }
  // The files used lately are the ones the cap keeps.
  std::error_code ignored;
  std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ignored);
  // Moving a MappedFile hands over the same address, so `payload` still points into the mapping
  // that is returned with it.
  return std::make_pair(std::move(*mapped), payload);
}

void PictureDiskCache::Write(const std::filesystem::path& file, std::uint64_t content, std::uint32_t kind,
                             std::uint32_t width, std::uint32_t height, std::uint32_t format,
                             std::span<const std::uint8_t> payload) {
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
  h.checksum = Checksum(payload);
  // Written aside and renamed into place, so a reader never meets half a file
  // (nor one thread another's).
  const std::filesystem::path part = file.string() + "." + std::to_string(::getpid()) + "-" +
                                     std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(payload.data()), static_cast<std::streamsize>(payload.size()));
    // Closed before the check, so that a failure to flush the last bytes, as on a full disk, shows
    // in the stream's state.
    out.close();
    if (!out) {
      std::filesystem::remove(part, error);
      return;
    }
  }
  // The part file lies in the same folder, so this stays within one file system and replaces an
  // existing file in a single step.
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
  Pixels p{width, height, 0, {}, {}};
  auto read = Read(PixelsFile(content, width, height), content, kPixelsKind, static_cast<std::uint32_t>(width),
                   static_cast<std::uint32_t>(height), &p.format);
  if (!read) {
    return std::nullopt;
  }
  p.file = std::move(read->first);
  // A view into the mapping held by `p.file`, not a copy: the bytes last only as long as that
  // mapping.
  p.bytes = read->second;
  return p;
}

void PictureDiskCache::Save(std::uint64_t content, int width, int height, std::uint32_t format, const void* pixels,
                            int pitch) {
  // The side limits are tested before `width * 4` is computed, which keeps that product within an
  // int. The pitch test also turns away negative pitches.
  if (folder_.empty() || width <= 0 || height <= 0 || static_cast<std::uint32_t>(width) > kLargestSide ||
      static_cast<std::uint32_t>(height) > kLargestSide || pitch < width * 4) {
    return;
  }
  const auto row = static_cast<std::size_t>(width) * 4U;
  const auto size = row * static_cast<std::size_t>(height);
  std::vector<std::uint8_t> packed;
  std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(pixels), size);
  // The file holds rows without gaps. For a width of 3 and a pitch of 16, a row is 12 bytes, and
  // rows at 0, 16 and 32 are copied to 0, 12 and 24. Rows already tight are written straight from
  // the caller's memory.
  if (static_cast<std::size_t>(pitch) != row) {
    packed.resize(size);
    for (int y = 0; y < height; ++y) {
      std::memcpy(packed.data() + row * static_cast<std::size_t>(y),
                  static_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(pitch) * y, row);
    }
    bytes = packed;
  }
  Write(PixelsFile(content, width, height), content, kPixelsKind, static_cast<std::uint32_t>(width),
        static_cast<std::uint32_t>(height), format, bytes);
}

std::optional<PictureDiskCache::Look> PictureDiskCache::LookOf(std::uint64_t content) {
  if (folder_.empty()) {
    return std::nullopt;
  }
  const auto read = Read(LookFile(content), content, kLookKind, 0, 0, nullptr);
  // Only the two lowest flag bits are defined, so a first byte above 3 counts as no look.
  if (!read || read->second[0] > 3) {
    return std::nullopt;
  }
  const std::span<const std::uint8_t> bytes = read->second;
  Look look;
  look.opaque = (bytes[0] & 1U) != 0;
  look.plain = (bytes[0] & 2U) != 0;
  // Byte 0 holds the flags, 1 to 4 the pixel and 5 to 8 the format; these offsets must match
  // SaveLook.
  std::memcpy(&look.pixel, bytes.data() + 1, 4);
  std::memcpy(&look.format, bytes.data() + 5, 4);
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

// Runs after each successful Write and counts the regular files directly in the folder. With a cap
// of 100 and files of 60, 50 and 20 from oldest to newest, the total is 130; removing the 60
// leaves 70 and the loop stops. A lone file larger than the cap is removed too.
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
    // Only a removal that took place lowers the total; otherwise the loop goes on to the next
    // oldest file.
    if (std::filesystem::remove(f.path, error)) {
      total -= f.size;
    }
  }
}

}  // namespace er::front
