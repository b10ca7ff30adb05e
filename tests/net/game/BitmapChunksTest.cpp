// A player's picture sent in run-length coded chunks and rebuilt from them:
// the round trip over the session, and chunks that cannot be a picture's.

#include "gfx/GFXBitmap.h"
#include "net/messages/BitmapChunks.h"
#include "net/messages/NetMsg.h"
#include "tests/net/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace NetMsg;

// Each row a run of one colour and 8 bytes of a pattern; `noisy`, the
// pattern alone, which the code cannot shorten.
std::unique_ptr<GFXBitmap> picture(int32_t width, int32_t height, int32_t bitDepth = 8,
                                   bool noisy = false) {
  std::unique_ptr<GFXBitmap> bitmap(GFXBitmap::create(width, height, bitDepth));
  if (!bitmap) return bitmap;
  const int32_t run = noisy ? 0 : width - 8;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width * bitDepth / 8; ++x)
      bitmap->row(y)[x] = uint8_t(x < run ? y & 0xF : (x * 7 + y * 3) & 0xFF);
  }
  return bitmap;
}

bool samePixels(const GFXBitmap& a, const GFXBitmap& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int32_t y = 0; y < a.height; ++y) {
    if (std::memcmp(a.row(y), b.row(y), size_t(a.width)) != 0) return false;
  }
  return true;
}

class PlayerPictures : public gametest::NetGameTest {
 protected:
  // Everything sent: a large picture takes the transport more than one pump.
  std::vector<std::vector<uint8_t>> allSent() {
    std::vector<std::vector<uint8_t>> all;
    for (auto more = sentMessages(); !more.empty(); more = sentMessages())
      all.insert(all.end(), more.begin(), more.end());
    return all;
  }
};

TEST_F(PlayerPictures, APictureSentInChunksComesBackWhole) {
  struct Case {
    int32_t width, height;
  };
  for (const Case& c : {Case{1, 1}, Case{32, 32}, Case{255, 255}, Case{200, 3}}) {
    const std::unique_ptr<GFXBitmap> sent = picture(c.width, c.height);
    ASSERT_TRUE(sent);
    ASSERT_TRUE(BitmapAttached::sendIt(6, sent.get())) << c.width << "x" << c.height;
    const auto messages = allSent();
    const size_t code = encodeBitmapPixels(*sent).size();
    ASSERT_EQ(messages.size(), (code + 110) / 111);
    BitmapChunks chunks;
    // The chunks may come in any order: the last is taken first.
    std::vector<BitmapChunks::Result> results;
    results.push_back(chunks.take(messages.back().data(), int(messages.back().size())));
    for (size_t i = 0; i + 1 < messages.size(); ++i)
      results.push_back(chunks.take(messages[i].data(), int(messages[i].size())));
    EXPECT_EQ(results.back(), BitmapChunks::kComplete);
    for (size_t i = 0; i + 1 < results.size(); ++i) EXPECT_EQ(results[i], BitmapChunks::kWaiting);
    EXPECT_EQ(chunks.playerId(), 6);
    const std::unique_ptr<GFXBitmap> received = chunks.takeBitmap();
    ASSERT_TRUE(received);
    EXPECT_TRUE(samePixels(*sent, *received)) << c.width << "x" << c.height;
  }
}

TEST_F(PlayerPictures, OnlyEightBitPicturesThatTheChunksCanCarryAreSent) {
  EXPECT_FALSE(BitmapAttached::sendIt(1, nullptr));
  EXPECT_FALSE(BitmapAttached::sendIt(1, picture(256, 4).get()));
  EXPECT_FALSE(BitmapAttached::sendIt(1, picture(4, 256).get()));
  EXPECT_FALSE(BitmapAttached::sendIt(1, picture(4, 4, 24).get()));
  // Its code would need more chunks than a byte can count.
  EXPECT_FALSE(BitmapAttached::sendIt(1, picture(255, 255, 8, true).get()));
  EXPECT_TRUE(allSent().empty());
}

// A chunk of a 10 x 10 picture in one chunk, then changed by `change`.
std::vector<uint8_t> chunk(void (*change)(std::vector<uint8_t>&)) {
  std::vector<uint8_t> payload(kPayloadSize, 0);
  const uint8_t code[] = {0xE4, 0x05};  // a hundred bytes of 5
  payload.resize(size_t(BitmapAttached::build(payload.data(), 0, 1, 10, 10, 3, code, 2)));
  change(payload);
  return payload;
}

TEST_F(PlayerPictures, ChunksThatCannotBeAPicturesAreRefused) {
  struct Case {
    const char* what;
    void (*change)(std::vector<uint8_t>&);
  };
  const Case cases[] = {
      {"as it was built", [](std::vector<uint8_t>&) {}},
      {"short", [](std::vector<uint8_t>& p) { p.resize(119); }},
      {"no chunks", [](std::vector<uint8_t>& p) { p[5] = 0; }},
      {"an index past the count", [](std::vector<uint8_t>& p) { p[4] = 1; }},
      {"no width", [](std::vector<uint8_t>& p) { p[6] = 0; }},
      {"a code short of the pixels", [](std::vector<uint8_t>& p) { p[9] = 0xE3; }},
      {"a literal past the code's end",
       [](std::vector<uint8_t>& p) {
         p[7] = 12;  // 120 pixels, of which the literal has 110
         p[9] = 0x7F;
       }},
      {"another message", [](std::vector<uint8_t>& p) { p[0] = 39; }},
  };
  for (const Case& c : cases) {
    BitmapChunks chunks;
    const std::vector<uint8_t> payload = chunk(c.change);
    const BitmapChunks::Result result = chunks.take(payload.data(), int(payload.size()));
    const bool sound = &c == &cases[0];
    EXPECT_EQ(result, sound ? BitmapChunks::kComplete : BitmapChunks::kRefused) << c.what;
    EXPECT_EQ(chunks.takeBitmap() != nullptr, sound) << c.what;
  }
}

// A chunk whose header differs from those before it belongs to no picture
// being collected: the collection starts over, and a complete set after it
// still decodes.
TEST_F(PlayerPictures, AChunkOfAnotherPictureStartsTheCollectionOver) {
  const std::unique_ptr<GFXBitmap> sent = picture(40, 40);
  ASSERT_TRUE(BitmapAttached::sendIt(2, sent.get()));
  const auto messages = allSent();
  ASSERT_GE(messages.size(), 2u);
  BitmapChunks chunks;
  EXPECT_EQ(chunks.take(messages[0].data(), int(messages[0].size())), BitmapChunks::kWaiting);
  std::vector<uint8_t> other = messages[1];
  other[8] = 9;  // another player's
  EXPECT_EQ(chunks.take(other.data(), int(other.size())), BitmapChunks::kRefused);
  BitmapChunks::Result last = BitmapChunks::kRefused;
  for (const auto& message : messages) last = chunks.take(message.data(), int(message.size()));
  EXPECT_EQ(last, BitmapChunks::kComplete);
  const std::unique_ptr<GFXBitmap> received = chunks.takeBitmap();
  ASSERT_TRUE(received);
  EXPECT_TRUE(samePixels(*sent, *received));
}

}  // namespace
