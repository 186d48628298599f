// Rasterised pictures kept between launches: read back as written, never
// served for another content or size, rebuilt when damaged, kept under a cap.
#include "front/picture_disk.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace er {
namespace {

using front::PictureDiskCache;
namespace fs = std::filesystem;

// Gives each test a folder of its own, named after the test, so files of one test cannot be found
// by another.
class PictureDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("er-picture-disk-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted run may have left; the tests count files and expect early loads
    // to miss.
    fs::remove_all(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // A w x h picture whose pixels differ with `seed`, with `pad` bytes after each row.
  static std::vector<std::uint8_t> Picture(int w, int h, int seed, int pad = 0) {
    // The padding is filled with the same pattern as the pixels, so padding that slipped into a
    // saved picture would show up as wrong bytes.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>((w * 4 + pad) * h));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // Steps of 7 make neighbouring bytes differ, and the values repeat only after 256 bytes.
      // Seed 1 gives 1, 8, 15 and so on.
      bytes[i] = static_cast<std::uint8_t>(i * 7 + static_cast<std::size_t>(seed));
    }
    return bytes;
  }
  // The order is whatever the file system gives. A missing folder makes the iterator throw, so
  // call this only after a cache has saved something.
  std::vector<fs::path> Files() const {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder)) {
      files.push_back(e.path());
    }
    return files;
  }

  fs::path folder;
};

TEST_F(PictureDiskTest, PixelsComeBackAsWrittenOnlyForTheirContentAndSize) {
  PictureDiskCache disk(folder);
  const std::uint64_t content = PictureDiskCache::Hash("<svg>one</svg>");
  EXPECT_NE(content, PictureDiskCache::Hash("<svg>two</svg>"));
  EXPECT_FALSE(disk.Load(content, 3, 2));  // nothing kept yet
  // Rows with padding after them come back packed.
  const auto padded = Picture(3, 2, 1, 8);
  // The last argument is the distance in bytes from one row to the next: 12 of pixels and 8 of
  // padding make 20.
  disk.Save(content, 3, 2, 0x16362004U, padded.data(), 3 * 4 + 8);

  PictureDiskCache later(folder);  // another launch
  const auto kept = later.Load(content, 3, 2);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->format, 0x16362004U);
  ASSERT_EQ(kept->bytes.size(), 24U);
  // Row 1 is at bytes 12 to 23 of the packed copy but at 20 to 31 of the source.
  for (std::size_t y = 0; y < 2; ++y) {
    EXPECT_TRUE(std::equal(kept->bytes.begin() + static_cast<std::ptrdiff_t>(y * 12),
                           kept->bytes.begin() + static_cast<std::ptrdiff_t>(y * 12 + 12),
                           padded.begin() + static_cast<std::ptrdiff_t>(y * 20)));
  }
  // 2 x 3 needs the same 24 bytes as 3 x 2, so comparing byte counts alone would not tell them
  // apart.
  EXPECT_FALSE(later.Load(content, 2, 3));
  EXPECT_FALSE(later.Load(PictureDiskCache::Hash("<svg>two</svg>"), 3, 2));
}

TEST_F(PictureDiskTest, ADamagedFileIsNotServedAndIsRemovedSoThePictureIsRasterisedAgain) {
  struct Damage {
    const char* name;
    void (*apply)(const fs::path&);
  };
  const Damage damages[] = {
      {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 5); }},
      {"a pixel changed",
       [](const fs::path& f) {
         // Opening for both reading and writing keeps the rest of the file; writing alone would
         // empty it.
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         // In the picture's file this is pixel byte 61 of 64, which holds 61 * 7 + 2 = 429, stored
         // as 173. Writing 0x5a (90) therefore really changes it.
         io.seekp(static_cast<std::streamoff>(fs::file_size(f)) - 3);
         io.put('\x5a');
       }},
      {"its header changed",
       [](const fs::path& f) {
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(2);
         io.put('?');
       }},
      {"bytes added", [](const fs::path& f) { std::ofstream(f, std::ios::app | std::ios::binary) << "more"; }},
      {"empty", [](const fs::path& f) { std::ofstream(f, std::ios::trunc); }},
  };
  const std::uint64_t content = PictureDiskCache::Hash("<svg/>");
  const auto pixels = Picture(4, 4, 2);
  for (const Damage& d : damages) {
    PictureDiskCache disk(folder);
    disk.Save(content, 4, 4, 1, pixels.data(), 16);
    disk.SaveLook(content, {.opaque = true});
    // Damages both files, the picture's and the look's; Load and LookOf must then refuse them and
    // leave the folder empty between them.
    for (const fs::path& f : Files()) {
      d.apply(f);
    }
    EXPECT_FALSE(disk.Load(content, 4, 4)) << d.name;
    EXPECT_FALSE(disk.LookOf(content)) << d.name;
    EXPECT_TRUE(Files().empty()) << d.name;
    // Rebuilt, it serves again.
    disk.Save(content, 4, 4, 1, pixels.data(), 16);
    EXPECT_TRUE(disk.Load(content, 4, 4)) << d.name;
    // The rebuilt picture must not be there when the next kind of damage is tried.
    fs::remove_all(folder);
  }
}

TEST_F(PictureDiskTest, AChangeToAnyOneByteOrTheOrderOfThePixelsIsFound) {
  // 5 x 3 pixels: 60 bytes, a whole round of the checksum's lanes and a tail.
  const std::uint64_t content = PictureDiskCache::Hash("<svg>five</svg>");
  const auto pixels = Picture(5, 3, 5);
  const std::size_t size = pixels.size();
  // Starts over with a single intact file, since a refused load removes the damaged one. The
  // pixels end the file, so its size less 60 is the header's length, which turns a pixel offset
  // into a file offset.
  auto saved = [&] {
    fs::remove_all(folder);
    PictureDiskCache(folder).Save(content, 5, 3, 1, pixels.data(), 20);
    const fs::path file = Files().at(0);
    return std::make_pair(file, static_cast<std::streamoff>(fs::file_size(file) - size));
  };
  // Both ranges are read before either is written, so they must not overlap. The seeks also let
  // the one stream change from reading to writing.
  auto swap = [](const fs::path& f, std::streamoff a, std::streamoff b, std::streamsize n) {
    std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
    std::string x(static_cast<std::size_t>(n), '\0');
    std::string y = x;
    io.seekg(a).read(x.data(), n);
    io.seekg(b).read(y.data(), n);
    io.seekp(a).write(y.data(), n);
    io.seekp(b).write(x.data(), n);
  };
  for (std::size_t i = 0; i < size; ++i) {
    const auto [file, header] = saved();
    {
      // The inner block closes the stream, so the changed byte reaches the file before Load reads
      // it.
      std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
      io.seekp(header + static_cast<std::streamoff>(i));
      // Flipping one bit guarantees a different value, whatever the byte was.
      io.put(static_cast<char>(pixels[i] ^ 0x10U));
    }
    EXPECT_FALSE(PictureDiskCache(folder).Load(content, 5, 3)) << "byte " << i;
  }
  // Two pixels of one row swapped; two rows swapped; a word moved from one lane to the next.
  const std::tuple<const char*, std::streamoff, std::streamoff, std::streamsize> moves[] = {
      {"two pixels", 0, 4, 4}, {"two rows", 0, 20, 20}, {"two words", 0, 8, 8}, {"into the tail", 24, 40, 8}};
  // Swapping keeps the same set of bytes, so a plain sum would miss it. The ranges do differ:
  // bytes 4 apart differ by 28, 8 apart by 56, 16 apart by 112 and 20 apart by 140, modulo 256.
  for (const auto& [what, a, b, n] : moves) {
    const auto [file, header] = saved();
    swap(file, header + a, header + b, n);
    EXPECT_FALSE(PictureDiskCache(folder).Load(content, 5, 3)) << what;
  }
  // An untouched file still loads, so the refusals above come from the changes and not from how
  // the file was made.
  const auto [file, header] = saved();
  EXPECT_TRUE(PictureDiskCache(folder).Load(content, 5, 3));
}

TEST_F(PictureDiskTest, AFileOfAnEarlierFormatIsRemovedAndRasterisedAgain) {
  // What a launch of an earlier version left: the same names, the format's number one less.
  const std::uint64_t content = PictureDiskCache::Hash("<svg>old</svg>");
  const auto pixels = Picture(4, 2, 6);
  PictureDiskCache disk(folder);
  disk.Save(content, 4, 2, 1, pixels.data(), 16);
  disk.SaveLook(content, {.opaque = true});
  // One file holds the picture and the other its look.
  ASSERT_EQ(Files().size(), 2U);
  for (const fs::path& f : Files()) {
    std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
    // Overwrites two header bytes in place: the length and the pixels stay as they were, so only
    // the header can give the file away.
    io.seekp(5);
    io.write("01", 2);
  }
  EXPECT_FALSE(disk.Load(content, 4, 2));
  EXPECT_FALSE(disk.LookOf(content));
  EXPECT_TRUE(Files().empty());
  disk.Save(content, 4, 2, 1, pixels.data(), 16);
  EXPECT_TRUE(disk.Load(content, 4, 2));
}

TEST_F(PictureDiskTest, HowAPictureLooksIsKeptByItsContent) {
  using Look = PictureDiskCache::Look;
  PictureDiskCache disk(folder);
  const std::uint64_t white = PictureDiskCache::Hash("<svg>white</svg>");
  const std::uint64_t wall = PictureDiskCache::Hash("<svg>wall</svg>");
  const std::uint64_t glass = PictureDiskCache::Hash("<svg>glass</svg>");
  EXPECT_FALSE(disk.LookOf(white));
  const Look plain{.opaque = true, .plain = true, .pixel = 0xffffffffU, .format = 0x16762004U};
  disk.SaveLook(white, plain);
  disk.SaveLook(wall, {.opaque = true});
  disk.SaveLook(glass, {.opaque = false});
  // A second cache on the same folder has to find the looks in the files.
  PictureDiskCache later(folder);
  EXPECT_EQ(later.LookOf(white), plain);
  EXPECT_EQ(later.LookOf(wall), Look{.opaque = true});
  // A look equal to the default one is still a kept look. An empty result would not compare equal
  // to it, so "not opaque" stays distinct from "not known".
  EXPECT_EQ(later.LookOf(glass), Look{});
}

TEST_F(PictureDiskTest, OverItsCapTheFilesUnusedLongestGoFirst) {
  // Each 8 x 8 picture takes 256 bytes of pixels and a header: three fit.
  PictureDiskCache disk(folder, std::uintmax_t{3} * 320);
  const auto pixels = Picture(8, 8, 3);
  const auto now = fs::file_time_type::clock::now();
  for (int i = 0; i < 3; ++i) {
    disk.Save(static_cast<std::uint64_t>(i), 8, 8, 1, pixels.data(), 32);
  }
  // Written in the order 0, 1, 2, but picture 0 was used last.
  int age = 3;
  // Everything is dated ten hours back before picture 0 is loaded, so only that load can make it
  // recent. If loading left the time alone, picture 0 would be the oldest and go first.
  for (const fs::path& f : Files()) {
    fs::last_write_time(f, now - std::chrono::hours(10));
  }
  ASSERT_TRUE(disk.Load(0, 8, 8));
  for (int i : {1, 2}) {
    for (const fs::path& f : Files()) {
      // File names begin with the content's number as 16 digits; this prefix works for single
      // digits only. Picture 1 is dated three hours back and picture 2 two.
      if (f.filename().string().starts_with("000000000000000" + std::to_string(i))) {
        fs::last_write_time(f, now - std::chrono::hours(age--));
      }
    }
  }
  // Picture 1 is now the one unused longest, so it makes room for picture 3.
  disk.Save(3, 8, 8, 1, pixels.data(), 32);
  EXPECT_EQ(Files().size(), 3U);
  EXPECT_TRUE(disk.Load(0, 8, 8));
  EXPECT_FALSE(disk.Load(1, 8, 8));
  EXPECT_TRUE(disk.Load(2, 8, 8));
  EXPECT_TRUE(disk.Load(3, 8, 8));
}

TEST_F(PictureDiskTest, WithNoFolderNothingIsKeptOrRead) {
  // Without a folder, saving does nothing and loading misses as for unknown content, so callers
  // need no case of their own for it.
  PictureDiskCache disk({});
  const auto pixels = Picture(2, 2, 4);
  disk.Save(1, 2, 2, 1, pixels.data(), 8);
  disk.SaveLook(1, {.opaque = true});
  EXPECT_FALSE(disk.Load(1, 2, 2));
  EXPECT_FALSE(disk.LookOf(1));
}

}  // namespace
}  // namespace er
