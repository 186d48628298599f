#include "engine/store/wal_file.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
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

// How a -wal reads when its header is taken as given by these values.
struct Round {
  std::uint32_t pageSize = 0;
  bool bigEndian = false;
  std::uint32_t salt1 = 0;
  std::uint32_t salt2 = 0;
  Checksum seed;
};

struct Walk {
  std::size_t firstBad = 0;     // 1-based; 0 when every frame of the round is sound
  std::size_t commitAfter = 0;  // a committed frame behind the first bad one, or 0
  std::size_t lastCommit = 0;   // the last frame of a committed change in the sound part, or 0
};

// Walks the frames of the log's current round (those with its salts) as
// SQLite's recovery does: each frame's checksum goes on from the one before.
Walk WalkFrames(const std::vector<unsigned char>& bytes, const Round& log) {
  Walk walk;
  Checksum chain = log.seed;
  const std::size_t frameBytes = kFrameHeaderBytes + log.pageSize;
  std::size_t frame = 0;
  for (std::size_t at = kHeaderBytes; at + frameBytes <= bytes.size(); at += frameBytes) {
    const unsigned char* f = bytes.data() + at;
    if (BigEndian32(f + 8) != log.salt1 || BigEndian32(f + 12) != log.salt2) {
      break;  // a frame of an earlier round of the log: the log ends here
    }
    ++frame;
    const bool commits = BigEndian32(f + 4) != 0;
    if (walk.firstBad == 0) {
      const Checksum sum = Sum(f + kFrameHeaderBytes, log.pageSize, log.bigEndian, Sum(f, 8, log.bigEndian, chain));
      if (BigEndian32(f) == 0 || sum != Checksum{BigEndian32(f + 16), BigEndian32(f + 20)}) {
        // A kill between a frame's header and its page leaves just this: it
        // is the damage only if a committed change comes after it.
        walk.firstBad = frame;
      } else {
        chain = sum;
        if (commits) {
          walk.lastCommit = frame;
        }
      }
    } else if (commits) {
      walk.commitAfter = frame;
      break;
    }
  }
  return walk;
}

// Whether the file already holds every page that the log's committed frames
// (up to `lastCommit`) leave behind, as it does once they were merged.
bool FileHoldsFrames(const fs::path& database, const std::vector<unsigned char>& bytes, const Round& log,
                     std::size_t lastCommit) {
  std::ifstream in(database, std::ios::binary);
  if (!in.is_open()) {
    return false;
  }
  const std::size_t frameBytes = kFrameHeaderBytes + log.pageSize;
  std::vector<char> page(log.pageSize);
  for (std::size_t k = 0; k < lastCommit; ++k) {
    const unsigned char* f = bytes.data() + kHeaderBytes + k * frameBytes;
    // Only the last version of each page counts.
    bool later = false;
    for (std::size_t j = k + 1; j < lastCommit && !later; ++j) {
      later = BigEndian32(bytes.data() + kHeaderBytes + j * frameBytes) == BigEndian32(f);
    }
    if (later) {
      continue;
    }
    in.clear();
    in.seekg(static_cast<std::streamoff>(BigEndian32(f) - 1) * log.pageSize);
    if (!in.read(page.data(), static_cast<std::streamsize>(page.size())) ||
        std::memcmp(page.data(), f + kFrameHeaderBytes, page.size()) != 0) {
      return false;
    }
  }
  return true;
}

// The page size the database file's own header gives, or 0.
std::uint32_t FilePageSize(const fs::path& database) {
  std::array<unsigned char, 18> header{};
  std::ifstream in(database, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) {
    return 0;
  }
  const std::uint32_t size = (std::uint32_t{header[16]} << 8) | header[17];
  return size == 1 ? 65536 : size;
}

// A header SQLite does not accept makes it ignore the whole -wal. That loses
// something only if the frames behind the header, read with whatever of the
// header can be trusted, hold committed changes that the file lacks. A header
// torn while SQLite starts the log's next round (its frames all merged by
// then), or cut short before any frame, loses nothing.
bool DamagedHeaderLosesChanges(const fs::path& wal, const std::vector<unsigned char>& bytes) {
  if (bytes.size() < kHeaderBytes + kFrameHeaderBytes) {
    return false;
  }
  std::string database = wal.string();
  database.resize(database.size() - std::string_view("-wal").size());
  const unsigned char* header = bytes.data();
  const unsigned char* first = bytes.data() + kHeaderBytes;
  std::vector<std::uint32_t> pageSizes;
  for (const std::uint32_t size : {BigEndian32(header + 8), FilePageSize(database)}) {
    if (ValidPageSize(size) && std::find(pageSizes.begin(), pageSizes.end(), size) == pageSizes.end()) {
      pageSizes.push_back(size);
    }
  }
  for (const bool bigEndian : {false, true}) {
    // The header's checksum as written, and as its other bytes give it.
    const Checksum seeds[] = {{BigEndian32(header + 24), BigEndian32(header + 28)}, Sum(header, 24, bigEndian, {0, 0})};
    for (const Checksum& seed : seeds) {
      for (const std::uint32_t pageSize : pageSizes) {
        const Round log{pageSize, bigEndian, BigEndian32(first + 8), BigEndian32(first + 12), seed};
        const Walk walk = WalkFrames(bytes, log);
        if (walk.lastCommit > 0 && !FileHoldsFrames(database, bytes, log, walk.lastCommit)) {
          return true;
        }
      }
    }
  }
  return false;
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
  const unsigned char* header = bytes.data();
  const std::uint32_t magic = bytes.size() >= kHeaderBytes ? BigEndian32(header) : 0;
  const bool bigEndian = magic == kMagicBigEndian;
  const std::uint32_t pageSize = bytes.size() >= kHeaderBytes ? BigEndian32(header + 8) : 0;
  if (bytes.size() < kHeaderBytes || (magic != kMagicLittleEndian && magic != kMagicBigEndian) ||
      BigEndian32(header + 4) != kVersion || !ValidPageSize(pageSize) ||
      Sum(header, 24, bigEndian, {0, 0}) != Checksum{BigEndian32(header + 24), BigEndian32(header + 28)}) {
    if (DamagedHeaderLosesChanges(wal, bytes)) {
      return {true, "the header of its -wal is damaged"};
    }
    return {};
  }

  const Round log{pageSize,
                  bigEndian,
                  BigEndian32(header + 16),
                  BigEndian32(header + 20),
                  {BigEndian32(header + 24), BigEndian32(header + 28)}};
  const Walk walk = WalkFrames(bytes, log);
  if (walk.commitAfter != 0) {
    return {true, "frame " + std::to_string(walk.firstBad) +
                      " of its -wal is damaged, and the changes saved after it (up to frame " +
                      std::to_string(walk.commitAfter) + ") would be lost"};
  }
  return {};
}

}  // namespace er
