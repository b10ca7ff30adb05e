// Clear, lines, points and rectangles of the software table, and the clipping routines.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>

#include "gfx/soft/Clip.h"
#include "tests/gfx/SurfaceTestPictures.h"

namespace {

using gfxtest::makeSurface;

struct Locked {
  GFXSurface* s;
  explicit Locked(GFXSurface* surface) : s(surface) { s->lock(); }
  ~Locked() { s->unlock(); }
};

TEST(LineClip, IntersectAndUnionOfRectangles) {
  RectI a(0, 0, 10, 10);
  RectI b(11, 0, 20, 10);
  EXPECT_FALSE(intersectRect(&a, &b));
  RectI c(0, 0, 10, 10), d(5, -3, 30, 7);
  EXPECT_TRUE(intersectRect(&c, &d));
  EXPECT_EQ(c, RectI(5, 0, 10, 7));
  RectI out;
  unionRect(&d, &b, &out);
  EXPECT_EQ(out, RectI(5, -3, 30, 10));
}

TEST(LineClip, ClipLineTable) {
  const RectI clip(0, 0, 9, 9);
  struct Case {
    Point2I p, q;
    bool kept;
    Point2I wantP, wantQ;
  };
  const Case cases[] = {
      {{-5, 2}, {-1, 8}, false, {}, {}},           // left of it
      {{10, 2}, {15, 8}, false, {}, {}},           // right
      {{2, -5}, {8, -1}, false, {}, {}},           // above
      {{2, 10}, {8, 20}, false, {}, {}},           // below
      {{-5, 4}, {20, 4}, true, {0, 4}, {9, 4}},    // horizontal through
      {{3, -5}, {3, 20}, true, {3, 0}, {3, 9}},    // vertical through
      {{20, 4}, {-5, 4}, true, {9, 4}, {0, 4}},    // the caller's order is kept
      {{-2, -2}, {12, 12}, true, {0, 0}, {9, 9}},  // across the corners
      {{2, 3}, {7, 8}, true, {2, 3}, {7, 8}},      // inside: unchanged
      {{-10, 5}, {5, -10}, false, {}, {}},         // passes the corner outside
  };
  for (const Case& c : cases) {
    Point2I p = c.p, q = c.q;
    bool kept = clipLine(&p, &q, &clip);
    EXPECT_EQ(kept, c.kept) << c.p.x << "," << c.p.y << " " << c.q.x << "," << c.q.y;
    if (kept && c.kept) {
      EXPECT_EQ(p, c.wantP);
      EXPECT_EQ(q, c.wantQ);
    }
  }
}

TEST(LineClip, ClippedEndPointsLieInsideAndNearTheSegment) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(-40, 60);
  const RectI clip(3, 5, 20, 17);
  for (int i = 0; i < 2000; ++i) {
    Point2I p(coordinate(random), coordinate(random)), q(coordinate(random), coordinate(random));
    Point2I cp = p, cq = q;
    if (!clipLine(&cp, &cq, &clip)) continue;
    for (const Point2I& e : {cp, cq}) {
      ASSERT_GE(e.x, clip.x0);
      ASSERT_LE(e.x, clip.x1);
      ASSERT_GE(e.y, clip.y0);
      ASSERT_LE(e.y, clip.y1);
      // Distance from the infinite line through p and q, at most about a pixel.
      double dx = q.x - p.x, dy = q.y - p.y;
      double len = std::sqrt(dx * dx + dy * dy);
      if (len > 0) {
        ASSERT_LE(std::fabs((e.x - p.x) * dy - (e.y - p.y) * dx) / len, 1.5);
      }
    }
  }
}

TEST(LineClip, ClearFillsEveryRowButNotThePadding) {
  auto surface = makeSurface(642, 3);  // stride 644
  GFXBitmap* bitmap = surface->getBitmap();
  ASSERT_EQ(bitmap->stride, 644);
  for (int y = 0; y < 3; ++y) bitmap->row(y)[642] = bitmap->row(y)[643] = 0xEE;
  {
    Locked l(surface.get());
    surface->clear(7);
  }
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(bitmap->row(y)[0], 7);
    EXPECT_EQ(bitmap->row(y)[641], 7);
    EXPECT_EQ(bitmap->row(y)[642], 0xEE);
    EXPECT_EQ(bitmap->row(y)[643], 0xEE);
  }
  EXPECT_EQ(bitmap->pixels[-1], 0);  // the spare rows stay
  EXPECT_EQ(bitmap->row(3)[0], 0);
}

TEST(LineClip, ClearOfAnUnlockedSurfaceDoesNothing) {
  auto surface = makeSurface(4, 2);
  surface->clear(3);
  EXPECT_PICTURE(surface.get(), {"....", "...."});
}

TEST(LineClip, HorizontalLinesBothWaysAndASinglePoint) {
  auto surface = makeSurface(24, 7);
  Locked l(surface.get());
  Point2I a(10, 5), b(20, 5), p(3, 1);
  surface->drawLine(&a, &b, 1);
  surface->drawLine(&p, &p, 2);
  EXPECT_EQ(surface->lastRect, RectI(3, 1, 3, 1));
  auto other = makeSurface(24, 7);
  Locked l2(other.get());
  other->drawLine(&b, &a, 1);
  other->drawLine(&p, &p, 2);
  EXPECT_EQ(gfxtest::pictureOf(surface.get()), gfxtest::pictureOf(other.get()));
  EXPECT_EQ(gfxtest::pictureOf(surface.get())[5], "..........11111111111...");
  EXPECT_EQ(gfxtest::pictureOf(surface.get())[1], "...2....................");
}

TEST(LineClip, SteepAndFlatLines) {
  auto steep = makeSurface(5, 10);
  {
    Locked l(steep.get());
    Point2I a(0, 0), b(3, 9);
    steep->drawLine(&a, &b, 1);
  }
  EXPECT_PICTURE(steep.get(), {"1....", "1....", ".1...", ".1...", ".1...", "..1..", "..1..",
                               "...1.", "...1.", "...1."});
  auto flat = makeSurface(10, 4);
  {
    Locked l(flat.get());
    Point2I a(0, 0), b(9, 3);
    flat->drawLine(&a, &b, 1);
    EXPECT_EQ(flat->lastRect, RectI(0, 0, 9, 3));
  }
  EXPECT_PICTURE(flat.get(), {"111.......", "...11.....", ".....111..", "........11"});
}

// Every line, drawn either way: one contiguous run per row, the runs of
// neighbouring rows touch, both end points are lit, nothing outside the
// bounding box of the end points, and the same pixels both ways.
TEST(LineClip, RandomLinesAreConnectedAndSymmetric) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> coordinate(0, 39);
  for (int i = 0; i < 400; ++i) {
    Point2I a(coordinate(random), coordinate(random)), b(coordinate(random), coordinate(random));
    auto one = makeSurface(40, 40), two = makeSurface(40, 40);
    {
      Locked l1(one.get()), l2(two.get());
      one->drawLine(&a, &b, 1);
      two->drawLine(&b, &a, 1);
    }
    auto picture = gfxtest::pictureOf(one.get());
    ASSERT_EQ(picture, gfxtest::pictureOf(two.get()))
        << a.x << "," << a.y << " " << b.x << "," << b.y;
    ASSERT_EQ(picture[a.y][a.x], '1');
    ASSERT_EQ(picture[b.y][b.x], '1');
    int previousLeft = -1, previousRight = -1;
    for (int y = 0; y < 40; ++y) {
      size_t left = picture[y].find('1'), right = picture[y].rfind('1');
      bool inside = y >= std::min(a.y, b.y) && y <= std::max(a.y, b.y);
      if (!inside) {
        ASSERT_EQ(left, std::string::npos);
        continue;
      }
      ASSERT_NE(left, std::string::npos) << "row " << y;
      ASSERT_EQ(picture[y].substr(left, right - left + 1), std::string(right - left + 1, '1'));
      ASSERT_GE(int(left), std::min(a.x, b.x));
      ASSERT_LE(int(right), std::max(a.x, b.x));
      if (previousLeft >= 0) {
        ASSERT_TRUE(int(left) <= previousRight + 1 && int(right) >= previousLeft - 1);
      }
      previousLeft = int(left);
      previousRight = int(right);
    }
  }
}

TEST(LineClip, LinesClipAtEveryEdge) {
  auto surface = makeSurface(8, 6);
  Locked l(surface.get());
  RectI clip(1, 1, 6, 4);
  surface->setClipRect(&clip);
  const RectI before = surface->lastRect;
  Point2I outsideA(-5, 0), outsideB(0, 5);  // entirely left of the clip rectangle
  surface->drawLine(&outsideA, &outsideB, 9);
  EXPECT_EQ(surface->lastRect, before);
  Point2I h0(-10, 2), h1(20, 2), v0(5, -10), v1(5, 20);
  surface->drawLine(&h0, &h1, 1);
  EXPECT_EQ(surface->lastRect, RectI(1, 2, 6, 2));
  surface->drawLine(&v0, &v1, 2);
  EXPECT_EQ(surface->lastRect, RectI(5, 1, 5, 4));
  EXPECT_PICTURE(surface.get(),
                 {"........", ".....2..", ".111121.", ".....2..", ".....2..", "........"});
}

TEST(LineClip, WithoutTheClipFlagTheSurfaceBoundsStillHold) {
  auto surface = makeSurface(6, 4);
  Locked l(surface.get());
  surface->clearFlag(GFXSurface::kClip);
  Point2I a(-100, -100), b(100, 100), c(-3000, 2), d(5000, 2);
  surface->drawLine(&a, &b, 1);
  surface->drawLine(&c, &d, 2);
  RectI big(-50, 3, 50, 90);
  surface->fillRect(&big, 3);
  Point2I far(6, 0);
  surface->drawPoint(&far, 4);
  EXPECT_PICTURE(surface.get(), {"1.....", ".1....", "222222", "333333"});
  EXPECT_EQ(surface->getBitmap()->row(4)[0], 0);  // the spare row after the picture
}

TEST(LineClip, RectanglesOutlinedAndFilledClipAtEachEdge) {
  struct Case {
    RectI rect;
    gfxtest::Picture outline, filled;
  };
  const Case cases[] = {
      {{2, 1, 4, 3},
       {"......", "..111.", "..1.1.", "..111.", "......"},
       {"......", "..111.", "..111.", "..111.", "......"}},
      {{-3, 1, 2, 3},
       {"......", ".11...", "..1...", ".11...", "......"},  // left edge
       {"......", ".11...", ".11...", ".11...", "......"}},
      {{3, -2, 9, 2},
       {"......", "...1..", "...111", "......", "......"},  // top and right
       {"......", "...111", "...111", "......", "......"}},
      {{0, 3, 3, 9},
       {"......", "......", "......", ".111..", "...1.."},  // bottom
       {"......", "......", "......", ".111..", ".111.."}},
      {{2, 2, 4, 2},
       {"......", "......", "..111.", "......", "......"},  // zero height: one line
       {"......", "......", "..111.", "......", "......"}},
      {{7, 0, 9, 4},
       {"......", "......", "......", "......", "......"},  // outside
       {"......", "......", "......", "......", "......"}},
  };
  for (const Case& c : cases) {
    auto outline = makeSurface(6, 5), filled = makeSurface(6, 5);
    RectI clip(1, 1, 5, 4);
    outline->setClipRect(&clip);
    filled->setClipRect(&clip);
    {
      Locked a(outline.get()), b(filled.get());
      outline->drawRect(&c.rect, 1);
      filled->fillRect(&c.rect, 1);
    }
    EXPECT_PICTURE(outline.get(), c.outline);
    EXPECT_PICTURE(filled.get(), c.filled);
  }
}

TEST(LineClip, PointsOutsideTheClipRectangleAreNotDrawn) {
  auto surface = makeSurface(4, 3);
  Locked l(surface.get());
  RectI clip(1, 0, 2, 2);
  surface->setClipRect(&clip);
  for (Point2I p : {Point2I(0, 0), Point2I(1, 1), Point2I(2, 2), Point2I(3, 1), Point2I(1, -1)})
    surface->drawPoint(&p, 5);
  EXPECT_PICTURE(surface.get(), {"....", ".5..", "..5."});
}

}  // namespace

namespace {

TEST(LineClip, LinesWithExtremeEndPointsStayInside) {
  auto surface = gfxtest::makeSurface(16, 12);
  Locked l(surface.get());
  const int32_t far = 2000000000;
  const Point2I ends[] = {{-far, -far}, {far, far}, {-far, far}, {far, -far},
                          {0, -far},    {5, far},   {-far, 6},   {far, 3}};
  for (const Point2I& a : ends)
    for (const Point2I& b : ends) surface->drawLine(&a, &b, 1);
  EXPECT_EQ(surface->getBitmap()->pixels[-1], 0);
  EXPECT_EQ(surface->getBitmap()->row(12)[0], 0);
  RectI huge(-far, -far, far, far);
  surface->fillRect(&huge, 2);
  surface->drawRect(&huge, 3);
  EXPECT_EQ(surface->getBitmap()->row(12)[0], 0);
}

}  // namespace
