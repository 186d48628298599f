// The browser's gate and the replay file, both free of SDL.
#include <gtest/gtest.h>

#include <sstream>

#include "front/replay.hpp"
#include "front/web_address.hpp"

namespace er {
namespace {

struct AddressCase {
  const char* url;
  bool opens;
};

const AddressCase kAddresses[] = {
    {"https://example.org", true},
    {"http://example.org/path?q=1#top", true},
    {"HTTPS://Example.ORG/", true},
    {"https://example.org:8443/x", true},
    {"http://[2001:db8::1]:80/", true},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"mailto:someone@example.org", false},
    {"ftp://example.org", false},
    {"https://", false},
    {"https:///path", false},
    {"httpsx://example.org", false},
    {" https://example.org", false},
    {"https://exa mple.org", false},
    {"https://example.org/\nrm -rf", false},
    {"https://user:secret@example.org", false},
    {"https://example.org:http", false},
    {"https://-example.org", false},
    {"https://example.org\\@evil.test", false},
    {"/usr/bin/xterm", false},
    {"", false},
};

class WebAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(WebAddressTest, OnlyWebPagesAreOpened) {
  EXPECT_EQ(front::IsWebAddress(GetParam().url), GetParam().opens) << '"' << GetParam().url << '"';
}

INSTANTIATE_TEST_SUITE_P(Addresses, WebAddressTest, testing::ValuesIn(kAddresses),
                         [](const testing::TestParamInfo<AddressCase>& info) {
                           return std::string(info.param.opens ? "Opens" : "Refused") + std::to_string(info.index);
                         });

TEST(ReplayTest, ReadsTapsInTimeOrderSkippingComments) {
  std::istringstream in(
      "# enter the room\n"
      "at 6.5 tapxy 0 -330\n"
      "\n"
      "at 2 touchxy 1080 0.5   # a finger\n"
      "at 6.5 touchxy -830 420\n");
  auto parsed = front::ParseReplay(in);
  ASSERT_TRUE(std::holds_alternative<std::vector<front::ReplayTap>>(parsed));
  const auto& taps = std::get<std::vector<front::ReplayTap>>(parsed);
  ASSERT_EQ(taps.size(), 3U);
  EXPECT_DOUBLE_EQ(taps[0].at, 2.0);
  EXPECT_EQ(taps[0].device, front::ReplayDevice::Finger);
  EXPECT_FLOAT_EQ(taps[0].where.x, 1080);
  EXPECT_FLOAT_EQ(taps[0].where.y, 0.5F);
  // Taps at the same moment keep the file's order.
  EXPECT_EQ(taps[1].device, front::ReplayDevice::Mouse);
  EXPECT_FLOAT_EQ(taps[1].where.y, -330);
  EXPECT_EQ(taps[2].device, front::ReplayDevice::Finger);
  EXPECT_FLOAT_EQ(taps[2].where.x, -830);
}

TEST(ReplayTest, AMarkIsKeptInTimeOrderWithItsWholeText) {
  std::istringstream in(
      "at 9 tapxy 0 0\n"
      "at 8  mark  resting on  the north wall # after entering\n");
  auto parsed = front::ParseReplay(in);
  ASSERT_TRUE(std::holds_alternative<std::vector<front::ReplayTap>>(parsed));
  const auto& taps = std::get<std::vector<front::ReplayTap>>(parsed);
  ASSERT_EQ(taps.size(), 2U);
  EXPECT_DOUBLE_EQ(taps[0].at, 8.0);
  EXPECT_EQ(taps[0].mark, "resting on the north wall");
  EXPECT_TRUE(taps[1].mark.empty());
}

TEST(ReplayTest, ABadLineIsNamedByItsNumber) {
  for (const char* bad : {"at soon tapxy 0 0", "at 1 tap 0 0", "at 1 tapxy 0", "at -1 tapxy 0 0", "tapxy 0 0",
                          "at 1 tapxy 0 0 0", "at 1 tapxy 0 1e", "at 1 mark", "at later mark here"}) {
    std::istringstream in(std::string("at 1 tapxy 0 0\n") + bad + "\n");
    auto parsed = front::ParseReplay(in);
    ASSERT_TRUE(std::holds_alternative<front::ReplayError>(parsed)) << bad;
    EXPECT_NE(std::get<front::ReplayError>(parsed).message.find("line 2"), std::string::npos) << bad;
  }
}

}  // namespace
}  // namespace er
