#include "engine/store/wal_file.hpp"

#include <cstdint>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

namespace er {

namespace fs = std::filesystem;

namespace {

// The layout of SQLite's write-ahead log (its file format documentation).
constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr std::uint32_t kMagicLittleEndian = 0x377f0682;
constexpr std::uint32_t kMagicBigEndian = 0x377f0683;
constexpr std::uint32_t kVersion = 3007000;

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

using Checksum = std::pair<std::uint32_t, std::uint32_t>;

// SQLite's running checksum over 8-byte steps, in the byte order the magic names.
Checksum Sum(const unsigned char* p, std::size_t bytes, bool bigEndian, Checksum seed) {
  auto word = [bigEndian](const unsigned char* q) {
    return bigEndian ? BigEndian32(q)
                     : (std::uint32_t{q[3]} << 24) | (std::uint32_t{q[2]} << 16) | (std::uint32_t{q[1]} << 8) |
                           std::uint32_t{q[0]};
  };
  auto [s1, s2] = seed;
  for (std::size_t i = 0; i + 8 <= bytes; i += 8) {
    s1 += word(p + i) + s2;
    s2 += word(p + i + 4) + s1;
  }
  return {s1, s2};
}

bool ValidPageSize(std::uint32_t size) {
  return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

}  // namespace

WalCheck CheckWalFile(const fs::path& wal) {
  std::error_code ec;
  const fs::file_status status = fs::status(wal, ec);
  if (status.type() == fs::file_type::not_found) {
    return {};
  }
  if (ec) {
    return {false, ec.message()};
  }
  const std::uintmax_t size = fs::file_size(wal, ec);
  if (ec) {
    return {false, ec.message()};
  }
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  std::ifstream in(wal, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    return {false, "its -wal could not be read"};
  }
  if (bytes.empty()) {
    return {};
  }
  // SQLite writes the header in one piece, so a kill never leaves it half there.
  const unsigned char* header = bytes.data();
  const std::uint32_t magic = bytes.size() >= kHeaderBytes ? BigEndian32(header) : 0;
  const bool bigEndian = magic == kMagicBigEndian;
  const std::uint32_t pageSize = bytes.size() >= kHeaderBytes ? BigEndian32(header + 8) : 0;
  if (bytes.size() < kHeaderBytes || (magic != kMagicLittleEndian && magic != kMagicBigEndian) ||
      BigEndian32(header + 4) != kVersion || !ValidPageSize(pageSize) ||
      Sum(header, 24, bigEndian, {0, 0}) != Checksum{BigEndian32(header + 24), BigEndian32(header + 28)}) {
    return {true, "the header of its -wal is damaged"};
  }

  const std::uint32_t salt1 = BigEndian32(header + 16);
  const std::uint32_t salt2 = BigEndian32(header + 20);
  Checksum chain{BigEndian32(header + 24), BigEndian32(header + 28)};
  const std::size_t frameBytes = kFrameHeaderBytes + pageSize;
  std::size_t firstBad = 0;  // 1-based; 0 while every frame so far is sound
  std::size_t frame = 0;
  for (std::size_t at = kHeaderBytes; at + frameBytes <= bytes.size(); at += frameBytes) {
    const unsigned char* f = bytes.data() + at;
    if (BigEndian32(f + 8) != salt1 || BigEndian32(f + 12) != salt2) {
      break;  // a frame of an earlier round of the log: the log ends here
    }
    ++frame;
    const bool commits = BigEndian32(f + 4) != 0;
    if (firstBad == 0) {
      const Checksum sum = Sum(f + kFrameHeaderBytes, pageSize, bigEndian, Sum(f, 8, bigEndian, chain));
      if (BigEndian32(f) == 0 || sum != Checksum{BigEndian32(f + 16), BigEndian32(f + 20)}) {
        // A kill between a frame's header and its page leaves just this: it
        // is the damage only if a committed change comes after it.
        firstBad = frame;
      } else {
        chain = sum;
      }
    } else if (commits) {
      return {true, "frame " + std::to_string(firstBad) + " of its -wal is damaged, and the changes saved after it (up to frame " +
                        std::to_string(frame) + ") would be lost"};
    }
  }
  return {};
}

}  // namespace er
