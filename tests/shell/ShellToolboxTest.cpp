// The toolkit inside the shell library, as the program loads it (from the
// library's twin that exports the toolkit's names): a volume packed by tbvol
// is opened there and every member reads back through the library's own TBFile.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/DynamicLibrary.h"
#include "platform/ProgramFolder.h"
#include "tests/support/TempFolder.h"
#include "toolbox/files/TBFile.h"

namespace {

// The library's functions, by their linkage names; members take the object first.
using VolumeOpen = bool (*)(const char*, uint32_t);
using VolumeCloseAll = void (*)();
using FileConstruct = void (*)(void*);
using FileDestruct = void (*)(void*);
using FileOpen = bool (*)(void*, const char*, const char*);
using FileRead = uint32_t (*)(void*, void*, uint32_t);
using FileSeek = int32_t (*)(void*, int32_t, int);

template <typename Fn>
Fn symbol(plat::DynamicLibrary* lib, const char* name) {
  return reinterpret_cast<Fn>(plat::findDynamicSymbol(lib, name));
}

TEST(ShellToolbox, VolumePackedByTbvolReadsBackThroughTheLibrary) {
  testsupport::TempFolder dir;
  std::vector<std::pair<std::string, std::string>> members = {
      {"MainMenu.tbi", std::string("ITF:\x08\x00\x00\x80"
                                   "BTN:\x00\x00\x00\x00",
                                   16)},
      {"sx_3001.wav", std::string(70000, '\x5A') + "end"},
      {"Empty.dat", ""},
      {"abcdefghijklmnopqrstuvwx", std::string("\0\x01\x02\xFF", 4)}};
  std::string command = std::string(TBVOL_PROGRAM) + " create " + dir.file("KVDemoArt.tbv");
  for (const auto& [name, data] : members) {
    dir.write(name, data);
    command += " " + dir.file(name);
  }
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const auto& member : members) std::remove(dir.file(member.first).c_str());

  plat::DynamicLibrary* lib =
      plat::loadDynamicLibrary((plat::programFolder() + "/open/libKVShell.so").c_str());
  ASSERT_NE(lib, nullptr) << plat::dynamicLibraryError();
  auto open = symbol<VolumeOpen>(lib, "_ZN8TBVolume4OpenEPKcj");
  auto closeAll = symbol<VolumeCloseAll>(lib, "_ZN8TBVolume8CloseAllEv");
  auto construct = symbol<FileConstruct>(lib, "_ZN6TBFileC1Ev");
  auto destruct = symbol<FileDestruct>(lib, "_ZN6TBFileD1Ev");
  auto fileOpen = symbol<FileOpen>(lib, "_ZN6TBFile4OpenEPKcS1_");
  auto read = symbol<FileRead>(lib, "_ZN6TBFile4ReadEPvj");
  auto seek = symbol<FileSeek>(lib, "_ZN6TBFile4SeekEii");
  ASSERT_TRUE(open && closeAll && construct && destruct && fileOpen && read && seek);

  ASSERT_TRUE(open(dir.file("KVDemoArt.tbv").c_str(), 0));
  for (const auto& [name, data] : members) {
    alignas(TBFile) unsigned char file[sizeof(TBFile)];
    construct(file);
    // Asked for in another case and with a folder: only the file name counts.
    std::string asked = "Art\\" + name;
    for (char& c : asked) c = char(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_TRUE(fileOpen(file, asked.c_str(), "rb")) << name;
    EXPECT_EQ(seek(file, 0, 2), int32_t(data.size())) << name;
    seek(file, 0, 0);
    std::string got(data.size() + 16, '\0');
    got.resize(read(file, got.data(), uint32_t(got.size())));
    EXPECT_TRUE(got == data) << name << ": " << got.size() << " bytes of " << data.size();
    destruct(file);
  }
  closeAll();
  plat::freeDynamicLibrary(lib);
}

}  // namespace
