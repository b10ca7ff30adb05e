#include "Core/code/ResourceCache.h"
#include "services/frame/MainLoop.h"
#include "services/frame/RoomManager.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

uint32_t fakeNow = 1000;
uint32_t fakeTick() { return fakeNow; }

int destroyed = 0;
void countDestroyed(void*) { ++destroyed; }

// The idle pass drops what the cache released with a delay, once the delay is over.
TEST(MainLoopIdle, PurgesExpiredCacheEntries) {
  RMRoomBase intro, start, shell, sim, quit;
  rmSetRoomTable({&intro, &start, &shell, &sim, &quit});
  plat::setTickSource(fakeTick);
  ResourceCache::setLoader(ResourceCache::Bitmap, nullptr, countDestroyed);
  int object = 0;
  ASSERT_TRUE(ResourceCache::add(ResourceCache::Bitmap, "idle.bmp", &object));
  ResourceCache::releaseDeferred("idle.bmp");

  fakeNow += ResourceCache::kDeferMs - 1;
  syIdle();
  EXPECT_EQ(destroyed, 0);
  EXPECT_NE(ResourceCache::find("idle.bmp"), nullptr);

  fakeNow += 2;
  syIdle();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(ResourceCache::find("idle.bmp"), nullptr);

  rmShutdown();
  plat::setTickSource(nullptr);
}

}  // namespace
