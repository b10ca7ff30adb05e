#include "tools/kviface/ControlIdCheck.h"

#include <gtest/gtest.h>

namespace {

const char kScreen[] =
    "animation Screen.anm\n"
    "button push 500 0 0 10 10 seq=1\n"
    "text 502 0 0 10 10 max=4 : 501\n"
    "button user 505 0 0 10 10\n";

TEST(ControlIdCheck, TakesTheButtonsAndTextControlsOfASource) {
  EXPECT_EQ(kviface::controlIds(kScreen), (std::set<uint32_t>{500, 502, 505}));
}

// Each line of code: what the check says of it (empty when it passes).
TEST(ControlIdCheck, NamesAnIdWithinTheScreensRangeThatItDoesNotHave) {
  const std::vector<kviface::Interface> faces = {{"Screen.txt", kviface::controlIds(kScreen)}};
  const struct {
    const char* code;
    const char* said;
  } cases[] = {
      {"constexpr uint32_t kOk = 500, kName = 502;", ""},
      {"constexpr uint32_t kGone = 503;", "c.h:1: 503 is not a control of Screen.txt"},
      {"Show(504u);", "c.h:1: 504 is not a control of Screen.txt"},
      {"int outside = 499 + 506 + 5040;", ""},  // outside the screen's ids
      {"float f = 503.5; int k503 = 0x1F7;", ""},
      {"// 503 in a comment", ""},
      {"const char* s = \"503\"; /* 503 */", ""},
      {"{500, 503},  // a range's end, not a control", ""},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> strays = kviface::strayControlIds(faces, "c.h", c.code);
    EXPECT_EQ(strays.empty() ? std::string() : strays.front(), c.said) << c.code;
  }
}

TEST(ControlIdCheck, ABlockCommentSpansLines) {
  const std::vector<kviface::Interface> faces = {{"Screen.txt", kviface::controlIds(kScreen)}};
  EXPECT_TRUE(kviface::strayControlIds(faces, "c.h", "/* 503\n 504 */ int a = 500;").empty());
  EXPECT_EQ(kviface::strayControlIds(faces, "c.h", "/* x */\nint a = 503;").front(),
            "c.h:2: 503 is not a control of Screen.txt");
}

}  // namespace
