#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "toolbox/draw/TBBuffer.h"
#include "toolbox/draw/TBDirty.h"
#include "toolbox/palette/TBPalette.h"

namespace {

TEST(TBBuffer, RowsArePaddedToFourBytes) {
  struct Case {
    int width, bits, stride;
  } cases[] = {{10, 8, 12}, {3, 16, 8}, {4, 8, 4}, {1, 16, 4}, {800, 16, 1600}};
  for (const Case& c : cases) {
    TBBuffer buffer(c.width, 2, c.bits, true);
    EXPECT_EQ(buffer.stride(), c.stride) << c.width << "x" << c.bits;
    EXPECT_NE(buffer.pixels(), nullptr);
    EXPECT_EQ(buffer.palette() != nullptr, c.bits == 8);
    EXPECT_EQ(buffer.GetFlags(), kTBTransparent);
  }
}

TEST(TBBuffer, TheFirstBufferIsCurrentAndItsDeathLeavesTheFallback) {
  auto first = std::make_unique<TBBuffer>(4, 4, 8, true);
  TBBuffer second(4, 4, 8, true);
  EXPECT_EQ(TBBuffer::Current(), first.get());
  EXPECT_EQ(first->next(), &second);
  EXPECT_EQ(second.next(), first.get());
  first.reset();
  EXPECT_EQ(TBBuffer::Current(), &TBFallbackBuffer);
  EXPECT_EQ(second.next(), &second) << "the ring closes round the survivor";
  TBBuffer& fallback = *TBBuffer::Current();
  EXPECT_EQ(fallback.SetColor(5), 0u);
  EXPECT_EQ(fallback.SetFlags(kTBFill), 0u);
  EXPECT_EQ(fallback.GetFlags(), 0u);
  fallback.DrawRect({0, 0, 1, 1});
  fallback.DrawLine({0, 0, 5, 5});
  EXPECT_EQ(fallback.pixels(), nullptr);
  TBBuffer third(2, 2, 8, true);
  EXPECT_EQ(TBBuffer::Current(), &TBFallbackBuffer) << "only the first buffer becomes current";
  EXPECT_EQ(second.next(), &third);
}

TEST(TBBuffer, SetColorConvertsBetweenIndexesAndRGB555) {
  TBGlobalPalette.entries[5] = {255, 8, 16, 0};
  TBBuffer deep(2, 2, 16, true);
  deep.SetColor(5);
  EXPECT_EQ(deep.GetColor(), kTBRGBColour | 0x7C00u | 1u << 5 | 2u);
  EXPECT_EQ(deep.SetColor(kTBRGBColour | 0x1234), kTBRGBColour | 0x7C00u | 1u << 5 | 2u);
  EXPECT_EQ(deep.GetColor(), kTBRGBColour | 0x1234);

  TBBuffer indexed(2, 2, 8, true);
  for (int i = 0; i < 256; ++i) indexed.palette()->entries[i] = {uint8_t(i / 2), 0, 0, 0};
  indexed.palette()->entries[77] = {250, 250, 250, 0};
  indexed.SetColor(kTBRGBColour | 0x7FFF);
  EXPECT_EQ(indexed.GetColor(), 77u) << "the entry nearest white";
  indexed.SetColor(200);
  EXPECT_EQ(indexed.GetColor(), 200u);
}

TEST(TBBuffer, SetFlagsReturnsTheRequestedBitsAlreadySetAndMakesTheDirtyList) {
  TBBuffer buffer(4, 4, 8, true);
  EXPECT_EQ(buffer.dirty(), nullptr);
  EXPECT_EQ(buffer.SetFlags(kTBFill | kTBRecordDirty), 0u);
  ASSERT_NE(buffer.dirty(), nullptr);
  EXPECT_EQ(buffer.dirty()->flags(), kTBDirtyDefault);
  EXPECT_EQ(buffer.SetFlags(kTBFill | kTBStipple), kTBFill);
  EXPECT_EQ(buffer.ClearFlags(kTBFill | kTBUnder), kTBFill);
  EXPECT_EQ(buffer.ClearFlags(5000), buffer.GetFlags()) << "a value above 4095 only reads";
  EXPECT_EQ(buffer.GetFlags(), kTBTransparent | kTBRecordDirty | kTBStipple);
}

TEST(TBBuffer, ClipRectanglesAreClampedToTheBuffer) {
  TBBuffer buffer(20, 10, 8, true);
  struct Case {
    TBRect in, clip;
  } cases[] = {
      {{2, 3, 5, 4}, {2, 3, 5, 4}},
      {{-4, 0, 10, 10}, {0, 0, 6, 10}},
      {{15, 8, 10, 10}, {15, 8, 5, 2}},
      {{-30, 0, 5, 5}, {15, 8, 5, 2}},  // refused: unchanged
  };
  for (const Case& c : cases) {
    TBRect rect = c.in;
    buffer.SetClipRect(&rect);
    int32_t x, y, w, h;
    buffer.GetClipRect(&x, &y, &w, &h);
    EXPECT_EQ((std::vector<int32_t>{x, y, w, h}),
              (std::vector<int32_t>{c.clip.x, c.clip.y, c.clip.width, c.clip.height}))
        << c.in.x << "," << c.in.y;
  }
  int32_t l = -2, t = 1, r = 40, b = 5;
  buffer.SetClipRectLTRB(&l, &t, &r, &b);
  EXPECT_EQ((std::vector<int32_t>{l, t, r, b}), (std::vector<int32_t>{0, 1, 20, 5}));
  int32_t bl = 0, bt = 0, br = 0, bb = 0;
  buffer.GetClipBounds(&bl, &bt, &br, &bb);
  EXPECT_EQ((std::vector<int32_t>{bl, bt, br, bb}), (std::vector<int32_t>{0, 1, 20, 5}));
}

TEST(TBBuffer, CopyToKeepsTheDestinationsFlagsAndClipAndScalesUnequalRectangles) {
  TBBuffer source(4, 2, 8, true), destination(8, 4, 8, true);
  const uint8_t rows[2][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  for (int y = 0; y < 2; ++y) std::memcpy(source.pixels() + y * 4, rows[y], 4);
  std::memset(destination.pixels(), 0, 32);
  destination.SetFlags(kTBStipple | kTBExclusiveOr);
  destination.SetClipRectXYWH(1, 1, 3, 3);
  source.CopyTo({1, 0, 2, 2}, &destination, {5, 1, 2, 2});
  EXPECT_EQ(destination.pixels()[1 * 8 + 5], 2);
  EXPECT_EQ(destination.pixels()[2 * 8 + 6], 7);
  EXPECT_EQ(destination.pixels()[1 * 8 + 4], 0) << "only the rectangle";
  EXPECT_EQ(destination.GetFlags(), kTBTransparent | kTBStipple | kTBExclusiveOr);
  int32_t x, y, w, h;
  destination.GetClipRect(&x, &y, &w, &h);
  EXPECT_EQ((std::vector<int32_t>{x, y, w, h}), (std::vector<int32_t>{1, 1, 3, 3}));

  std::memset(destination.pixels(), 0, 32);
  source.CopyTo({0, 0, 4, 2}, &destination, {0, 0, 8, 4});
  for (int yy = 0; yy < 4; ++yy)
    for (int xx = 0; xx < 8; ++xx)
      EXPECT_EQ(destination.pixels()[yy * 8 + xx], rows[yy / 2][xx / 2]) << xx << "," << yy;
}

TEST(TBBuffer, UpdatePresentsIntoTheParentAtMinusTheOriginOrStretched) {
  TBBuffer parent(8, 8, 16, true), child(2, 2, 16, true);
  std::memset(parent.pixels(), 0, size_t(parent.stride()) * 8);
  auto* words = reinterpret_cast<uint16_t*>(child.pixels());
  words[0] = 1, words[1] = 2, words[2] = 3, words[3] = 4;  // stride 4 bytes: 2 words a row
  child.Update({0, 0, 2, 2});                              // no parent: nothing
  child.SetParent(&parent);
  child.SetOrigin(-3, -1);
  child.Update({0, 0, 2, 2});
  auto at = [&](int x, int y) { return reinterpret_cast<uint16_t*>(parent.pixels())[y * 8 + x]; };
  EXPECT_EQ(at(3, 1), 1);
  EXPECT_EQ(at(4, 2), 4);
  child.SetOrigin(0, 0);
  child.SetFlags(kTBScaleOnPresent);
  child.Update({0, 0, 2, 2});
  EXPECT_EQ(at(0, 0), 1);
  EXPECT_EQ(at(3, 3), 1);
  EXPECT_EQ(at(7, 7), 4);
  EXPECT_EQ(at(4, 0), 2);
}

TEST(TBBuffer, ClearFillsTheWholeBufferAndRestoresColourAndFill) {
  TBBuffer buffer(5, 3, 8, true);
  buffer.SetColor(9);
  buffer.Clear(4);
  for (int y = 0; y < 3; ++y)
    EXPECT_EQ(std::vector<uint8_t>(buffer.pixels() + y * 8, buffer.pixels() + y * 8 + 5),
              std::vector<uint8_t>(5, 4));
  buffer.SetClipRectXYWH(1, 1, 2, 1);
  buffer.Clear(6);
  EXPECT_EQ(buffer.pixels()[0], 4) << "the clip limits the fill";
  EXPECT_EQ(buffer.pixels()[8 + 1], 6);
  EXPECT_EQ(buffer.GetColor(), 9u);
  EXPECT_EQ(buffer.GetFlags() & kTBFill, 0u);
}

}  // namespace
