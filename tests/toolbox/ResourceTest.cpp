#include <gtest/gtest.h>

#include <string>

#include "toolbox/resources/TBResource.h"
#include "toolbox/strings/TBStringTable.h"

namespace {

constexpr uint32_t kTestKind = 77;

struct TestResource : TBResource {
  TestResource() : TBResource(kTestKind) {}
  bool Release() override { return Remove(this); }
};

TEST(TBResource, NamesAreSharedByReferenceAndFoundByFullPath) {
  TestResource a, b;
  ASSERT_TRUE(TBResource::SetName(&a, "/art/one.tbb"));
  ASSERT_TRUE(TBResource::SetName(&b, "/art/two.tbb"));
  EXPECT_EQ(TBResource::Find("/art/one.tbb"), &a);
  EXPECT_EQ(TBResource::Find("/art/two.tbb"), &b);
  EXPECT_EQ(TBResource::Find("/art/three.tbb"), nullptr);
  EXPECT_STREQ(TBResource::GetFileName(&a), "/art/one.tbb");
  EXPECT_EQ(TBStringTable::GetNumber(TBStringTable::kResourceFolders, "/art/") != 0, true);

  // Named twice: two references; the first release keeps it.
  EXPECT_TRUE(TBResource::SetName(&a, "/art/one.tbb"));
  EXPECT_EQ(a.references(), 2);
  EXPECT_FALSE(a.Release());
  EXPECT_TRUE(TBResource::IsValid(&a));
  EXPECT_TRUE(a.Release());
  EXPECT_FALSE(TBResource::IsValid(&a));
  EXPECT_EQ(TBResource::GetFileName(&a), nullptr);
  EXPECT_EQ(TBResource::Find("/art/one.tbb"), nullptr);
  // The folder string stays for the other resource of the folder.
  EXPECT_NE(TBStringTable::GetNumber(TBStringTable::kResourceFolders, "/art/"), 0u);
  EXPECT_EQ(TBStringTable::GetNumber(TBStringTable::kResourceFiles, "one.tbb"), 0u);
  EXPECT_TRUE(b.Release());
  EXPECT_EQ(TBStringTable::GetNumber(TBStringTable::kResourceFolders, "/art/"), 0u);
}

TEST(TBResource, CountsNeverGoBelowZeroAndUnknownPointersAreRefused) {
  TestResource r;
  EXPECT_EQ(TBResource::AddRef(&r, -5), 0);
  EXPECT_EQ(TBResource::AddRef(&r, 3), 3);
  EXPECT_FALSE(TBResource::Remove(&r)) << "not listed";
  EXPECT_EQ(r.references(), 3);
  EXPECT_FALSE(TBResource::IsValid(nullptr));
}

}  // namespace
