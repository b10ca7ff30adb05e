#include "platform/File.h"
#include "platform/MappedFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <string>

namespace {

using plat::File;
using plat::FileAccess;
using plat::FileCreate;
using plat::SeekFrom;
using testsupport::TempFolder;

TEST(File, WriteThenReadBackThroughAnotherSpelling) {
  TempFolder temp;
  temp.write("Data/keep", "");
  File out;
  ASSERT_TRUE(out.open(temp.file("DATA\\Save.bin"), FileAccess::Write, FileCreate::CreateAlways));
  EXPECT_EQ(out.write("hello world", 11), 11);
  out.close();
  EXPECT_EQ(temp.read("Data/Save.bin"), "hello world");

  File in;
  ASSERT_TRUE(in.open(temp.file("data\\SAVE.BIN"), FileAccess::Read, FileCreate::OpenExisting));
  EXPECT_EQ(in.size(), 11);
  char buffer[32] = {};
  EXPECT_EQ(in.read(buffer, 5), 5);
  EXPECT_EQ(std::string(buffer, 5), "hello");
  EXPECT_EQ(in.tell(), 5);
  EXPECT_EQ(in.read(buffer, sizeof buffer), 6);  // short at the end
  EXPECT_EQ(in.read(buffer, sizeof buffer), 0);
}

TEST(File, SeekTellAndTruncate) {
  TempFolder temp;
  temp.write("f", "0123456789");
  File f;
  ASSERT_TRUE(f.open(temp.file("f"), FileAccess::ReadWrite, FileCreate::OpenExisting));
  char c = 0;
  EXPECT_TRUE(f.seek(-3, SeekFrom::End));
  EXPECT_EQ(f.read(&c, 1), 1);
  EXPECT_EQ(c, '7');
  EXPECT_TRUE(f.seek(-2, SeekFrom::Current));
  EXPECT_EQ(f.tell(), 6);
  EXPECT_TRUE(f.seek(2, SeekFrom::Begin));
  EXPECT_EQ(f.write("ab", 2), 2);
  EXPECT_FALSE(f.seek(-1, SeekFrom::Begin));
  EXPECT_EQ(f.lastError(), EINVAL);
  EXPECT_EQ(f.tell(), 4);  // a failed seek leaves the position

  EXPECT_TRUE(f.truncate(5));
  EXPECT_EQ(f.size(), 5);
  EXPECT_EQ(f.tell(), 4);
  EXPECT_FALSE(f.truncate(-1));
  EXPECT_TRUE(f.flush());
  f.close();
  EXPECT_EQ(temp.read("f"), "01ab4");
}

TEST(File, CreateModes) {
  TempFolder temp;
  temp.write("old", "old contents");
  File f;
  EXPECT_FALSE(f.open(temp.file("missing"), FileAccess::Read, FileCreate::OpenExisting));
  EXPECT_EQ(f.lastError(), ENOENT);
  EXPECT_FALSE(f.isOpen());

  ASSERT_TRUE(f.open(temp.file("OLD"), FileAccess::ReadWrite, FileCreate::OpenAlways));
  EXPECT_EQ(f.size(), 12);  // kept
  ASSERT_TRUE(f.open(temp.file("new"), FileAccess::ReadWrite, FileCreate::OpenAlways));
  EXPECT_EQ(f.size(), 0);
  ASSERT_TRUE(f.open(temp.file("Old"), FileAccess::Write, FileCreate::CreateAlways));
  EXPECT_EQ(f.size(), 0);  // cut
  f.close();
  EXPECT_TRUE(std::filesystem::exists(temp.file("new")));
  EXPECT_FALSE(std::filesystem::exists(temp.file("Old")));  // the existing spelling was used
}

TEST(File, FailuresGiveErrorCodesNotCrashes) {
  TempFolder temp;
  temp.write("ro", "x");
  File f;
  char buffer[4];
  EXPECT_EQ(f.read(buffer, 4), -1);
  EXPECT_EQ(f.lastError(), EBADF);
  EXPECT_EQ(f.write(buffer, 4), -1);
  EXPECT_EQ(f.size(), -1);
  EXPECT_EQ(f.tell(), -1);
  EXPECT_FALSE(f.seek(0, SeekFrom::Begin));
  EXPECT_FALSE(f.truncate(0));

  EXPECT_FALSE(f.open("", FileAccess::Read, FileCreate::OpenExisting));
  EXPECT_FALSE(f.open(temp.path(), FileAccess::Read, FileCreate::OpenExisting));
  EXPECT_EQ(f.lastError(), EISDIR);
  EXPECT_FALSE(f.open(temp.file("no/such/folder/x"), FileAccess::Write, FileCreate::CreateAlways));
  EXPECT_EQ(f.lastError(), ENOENT);

  ASSERT_TRUE(f.open(temp.file("ro"), FileAccess::Read, FileCreate::OpenExisting));
  EXPECT_EQ(f.write("y", 1), -1);
  EXPECT_EQ(f.lastError(), EBADF);
  EXPECT_EQ(f.read(nullptr, 1), -1);
}

TEST(File, AFifoOrADeviceInAFilesPlaceIsRefusedWithoutWaiting) {
  TempFolder temp;
  const std::string fifo = temp.file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  File f;
  for (FileAccess access : {FileAccess::Read, FileAccess::ReadWrite}) {
    EXPECT_FALSE(f.open(fifo, access, FileCreate::OpenExisting));
    EXPECT_EQ(f.lastError(), EINVAL);
  }
  EXPECT_FALSE(f.open(fifo, FileAccess::Write, FileCreate::CreateAlways));
  EXPECT_FALSE(f.open("/dev/zero", FileAccess::Read, FileCreate::OpenExisting));
  EXPECT_EQ(f.lastError(), EINVAL);
  plat::MappedFile mapped;
  EXPECT_FALSE(mapped.open(fifo, false));
  // A regular file reads as before, waiting on nothing.
  temp.write("plain", "abc");
  ASSERT_TRUE(f.open(temp.file("plain"), FileAccess::Read, FileCreate::OpenExisting));
  char buffer[4] = {};
  EXPECT_EQ(f.read(buffer, 3), 3);
  EXPECT_STREQ(buffer, "abc");
}

TEST(File, MoveHandsOverTheHandle) {
  TempFolder temp;
  temp.write("f", "abc");
  File a;
  ASSERT_TRUE(a.open(temp.file("f"), FileAccess::Read, FileCreate::OpenExisting));
  File b(std::move(a));
  EXPECT_FALSE(a.isOpen());
  EXPECT_TRUE(b.isOpen());
  File c;
  c = std::move(b);
  EXPECT_EQ(c.size(), 3);
}

TEST(ReplaceFileAtomically, ReplacesAndKeepsPermissions) {
  TempFolder temp;
  temp.write("Pilot.dat", "old");
  chmod(temp.file("Pilot.dat").c_str(), 0600);
  ASSERT_TRUE(plat::replaceFileAtomically(temp.file("PILOT.DAT"), "new data", 8));
  EXPECT_EQ(temp.read("Pilot.dat"), "new data");
  struct stat info;
  ASSERT_EQ(stat(temp.file("Pilot.dat").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  ASSERT_TRUE(plat::replaceFileAtomically(temp.file("fresh"), "", 0));
  EXPECT_EQ(temp.read("fresh"), "");
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()),
                          std::filesystem::directory_iterator()),
            2);
}

TEST(ReplaceFileAtomically, AFailedWriteLeavesTheOldFile) {
  TempFolder temp;
  temp.write("Folder/Keep.dat", "precious");
  if (geteuid() != 0) {
    // Without write access to the folder, no temporary file can be made.
    chmod(temp.file("Folder").c_str(), 0500);
    EXPECT_FALSE(plat::replaceFileAtomically(temp.file("Folder/Keep.dat"), "x", 1));
    chmod(temp.file("Folder").c_str(), 0700);
    EXPECT_EQ(temp.read("Folder/Keep.dat"), "precious");
  }
  // A folder where the file should be: the rename fails, nothing else changes.
  temp.write("Folder/Dir/inside", "i");
  EXPECT_FALSE(plat::replaceFileAtomically(temp.file("Folder/Dir"), "x", 1));
  EXPECT_EQ(temp.read("Folder/Dir/inside"), "i");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.file("Folder")),
                          std::filesystem::directory_iterator()),
            2);
  EXPECT_FALSE(plat::replaceFileAtomically(temp.file("no/such/x"), "x", 1));
  EXPECT_FALSE(plat::replaceFileAtomically("", "x", 1));
}

TEST(CopyFile, CopiesAndReplacesAnOldCopy) {
  TempFolder temp;
  std::string big(200000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  temp.write("Data/Debrief.Dat", big);
  temp.write("Data/Debftmp.Dat", "old copy");
  ASSERT_TRUE(plat::copyFile(temp.file("data\\DEBRIEF.DAT"), temp.file("data\\debftmp.dat")));
  EXPECT_EQ(temp.read("Data/Debftmp.Dat"), big);
  ASSERT_TRUE(plat::copyFile(temp.file("Data/Debftmp.Dat"), temp.file("Data/Debftmp.Dat")));
  EXPECT_EQ(temp.read("Data/Debftmp.Dat"), big);
}

TEST(CopyFile, AMissingSourceLeavesTheTarget) {
  TempFolder temp;
  temp.write("target", "keep");
  EXPECT_FALSE(plat::copyFile(temp.file("missing"), temp.file("target")));
  EXPECT_FALSE(plat::copyFile(temp.path(), temp.file("target")));
  EXPECT_FALSE(plat::copyFile(temp.file("target"), temp.file("no/such/folder/x")));
  EXPECT_FALSE(plat::copyFile("", temp.file("target")));
  EXPECT_EQ(temp.read("target"), "keep");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
