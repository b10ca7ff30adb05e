// tbvol: the shell's packed volumes (".tbv").
//
//   tbvol create VOLUME FILE...     a new volume of the files
//   tbvol add VOLUME FILE...        adds files (a member of the same name is replaced)
//   tbvol list VOLUME               the members, their sizes and hashes
//   tbvol extract VOLUME FOLDER [MEMBER...]
//
// Members are stored under the files' own names; the volume is written as
// version 2000, with weights and key positions under which no two names
// hash alike, and refused when no such choice exists.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/Path.h"
#include "toolbox/base/TBString.h"
#include "toolbox/files/TBVolumeWriter.h"

namespace {

void usage(FILE* out) {
  std::fputs(
      "usage: tbvol create VOLUME FILE...\n"
      "       tbvol add VOLUME FILE...\n"
      "       tbvol list VOLUME\n"
      "       tbvol extract VOLUME FOLDER [MEMBER...]\n"
      "Packs files into the shell's volumes (version 2000, names of up to 24\n"
      "characters, compared without regard to case) and unpacks them.\n",
      out);
}

int fail(const std::string& why) {
  std::fprintf(stderr, "tbvol: %s\n", why.c_str());
  return 1;
}

bool readFile(const std::string& path, std::vector<uint8_t>* data) {
  plat::File file;
  if (!file.open(path, plat::FileAccess::Read, plat::FileCreate::OpenExisting)) return false;
  const int64_t size = file.size();
  if (size < 0) return false;
  data->resize(size_t(size));
  return file.read(data->data(), data->size()) == size;
}

std::string lastComponent(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool addFiles(TBVolumeContents& volume, char** files, int count, bool replace) {
  for (int i = 0; i < count; ++i) {
    TBVolumeMember member{lastComponent(files[i]), {}};
    if (!readFile(files[i], &member.data)) {
      fail(std::string("cannot read ") + files[i]);
      return false;
    }
    bool replaced = false;
    for (TBVolumeMember& old : volume.members) {
      if (replace && TBStrICmp(old.name.c_str(), member.name.c_str()) == 0) {
        old = std::move(member);
        replaced = true;
        break;
      }
    }
    if (!replaced) volume.members.push_back(std::move(member));
  }
  return true;
}

int create(const std::string& path, char** files, int count, bool extend) {
  TBVolumeContents volume;
  std::string error;
  if (extend && plat::fileExists(path) && !TBReadVolume(path, &volume, &error)) return fail(error);
  if (!addFiles(volume, files, count, extend)) return 1;
  if (!TBWriteVolume(path, volume.members, kTBVolumeNewestVersion, &error)) return fail(error);
  return 0;
}

int list(const std::string& path) {
  TBVolumeContents volume;
  std::string error;
  if (!TBReadVolume(path, &volume, &error)) return fail(error);
  std::printf("version %d, %zu members\n", volume.version, volume.members.size());
  for (const TBVolumeMember& member : volume.members) {
    std::printf("%-24s %10zu  %08x\n", member.name.c_str(), member.data.size(),
                TBVolumeHashName(member.name.c_str(), volume.keys, nullptr));
  }
  return 0;
}

int extract(const std::string& path, const std::string& folder, char** names, int count) {
  TBVolumeContents volume;
  std::string error;
  if (!TBReadVolume(path, &volume, &error)) return fail(error);
  if (!plat::makeFolder(folder)) return fail("cannot make the folder " + folder);
  int written = 0;
  for (const TBVolumeMember& member : volume.members) {
    bool wanted = count == 0;
    for (int i = 0; i < count && !wanted; ++i)
      wanted = TBStrICmp(names[i], member.name.c_str()) == 0;
    if (!wanted) continue;
    // A stored name is one component; anything else could leave the folder.
    if (member.name.empty() || member.name == "." || member.name == ".." ||
        member.name.find_first_of("/\\") != std::string::npos)
      return fail("the member name \"" + member.name + "\" is not a plain file name");
    const std::string out = folder + "/" + member.name;
    if (!plat::replaceFileAtomically(out, member.data.data(), member.data.size()))
      return fail("cannot write " + out);
    ++written;
  }
  if (count > 0 && written < count) return fail("a member asked for is not in the volume");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    usage(stdout);
    return 0;
  }
  if (argc < 3) {
    usage(stderr);
    return 2;
  }
  const std::string command = argv[1];
  if (command == "create" && argc >= 3) return create(argv[2], argv + 3, argc - 3, false);
  if (command == "add" && argc >= 4) return create(argv[2], argv + 3, argc - 3, true);
  if (command == "list" && argc == 3) return list(argv[2]);
  if (command == "extract" && argc >= 4) return extract(argv[2], argv[3], argv + 4, argc - 4);
  usage(stderr);
  return 2;
}
