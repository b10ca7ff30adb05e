// pvol: creates, lists and changes resource volumes.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Core/code/VolumeRStream.h"
#include "Core/code/VolumeRWStream.h"
#include "platform/File.h"

namespace {

const char kUsage[] =
    "usage: pvol create VOL\n"
    "       pvol add VOL FILE [--name NAME | --id N] [--compress none|rle|lzh]\n"
    "       pvol list VOL\n"
    "       pvol extract VOL NAME|#ID OUTFILE\n"
    "       pvol remove VOL NAME|#ID\n"
    "\n"
    "Resource volumes hold members by name or by id (#ID, decimal or 0x...),\n"
    "stored as they are, run-length coded (rle) or LZH-compressed (lzh).\n"
    "list prints one line per member: id, name (- for none), decoded size,\n"
    "stored size and compression code (0 none, 1 rle, 3 lzh).\n"
    "A volume is changed through a copy that replaces it only when all went well.\n";

int fail(const std::string& message) {
  std::fprintf(stderr, "pvol: %s\n", message.c_str());
  return 1;
}

bool parseNumber(const char* text, uint32_t* out) {
  if (*text == '\0' || *text == '-') {
    return false;
  }
  errno = 0;
  char* end = nullptr;
  unsigned long value = std::strtoul(text, &end, 0);
  if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFul) {
    return false;
  }
  *out = uint32_t(value);
  return true;
}

// NAME or #ID; an id of 0 means no id and is refused.
struct Key {
  std::string name;
  uint32_t id = 0;
  bool byId = false;
};

bool parseKey(const char* text, Key* key) {
  if (text[0] == '#') {
    key->byId = true;
    return parseNumber(text + 1, &key->id) && key->id != 0;
  }
  key->name = text;
  return !key->name.empty();
}

bool readFile(const std::string& path, std::vector<uint8_t>* bytes) {
  plat::File file;
  if (!file.open(path, plat::FileAccess::Read, plat::FileCreate::OpenExisting)) {
    return false;
  }
  int64_t size = file.size();
  if (size < 0 || size > int64_t(0x7FFFFFFF)) {
    return false;
  }
  bytes->resize(size_t(size));
  return file.read(bytes->data(), bytes->size()) == size;
}

// Runs `change` on a copy of the volume next to it, and puts the copy in
// place of the volume only when the change succeeded.
template <class Change>
int changeVolume(const std::string& path, bool mustExist, Change change) {
  namespace fs = std::filesystem;
  std::error_code error;
  bool exists = fs::exists(path, error);
  if (mustExist && !exists) {
    return fail(path + ": no such volume");
  }
  std::string temporary = path + ".pvol-new";
  fs::remove(temporary, error);
  if (exists && !fs::copy_file(path, temporary, fs::copy_options::overwrite_existing, error)) {
    return fail(path + ": cannot copy: " + error.message());
  }
  int result = change(temporary);
  if (result == 0) {
    fs::rename(temporary, path, error);
    if (error) {
      result = fail(path + ": cannot replace: " + error.message());
    }
  }
  if (result != 0) {
    fs::remove(temporary, error);
  }
  return result;
}

int openForChange(VolumeRWStream& volume, const std::string& path, const std::string& shownAs) {
  if (!volume.open(path.c_str())) {
    return fail(shownAs + ": not a volume");
  }
  return 0;
}

int commandCreate(const std::string& path) {
  return changeVolume(path, false, [&](const std::string& temporary) {
    VolumeRWStream volume;
    if (!volume.create(temporary.c_str()) || !volume.closeVolume()) {
      return fail(path + ": cannot write");
    }
    return 0;
  });
}

int commandAdd(int argc, char** argv) {
  if (argc < 4) {
    return fail("add needs VOL and FILE");
  }
  std::string path = argv[2];
  std::string file = argv[3];
  Key key;
  key.name = std::filesystem::path(file).filename().string();
  uint8_t compression = kVolumeStored;
  for (int i = 4; i < argc; ++i) {
    std::string option = argv[i];
    if (i + 1 >= argc) {
      return fail("missing value after " + option);
    }
    const char* value = argv[++i];
    if (option == "--name") {
      key = Key{};
      key.name = value;
      if (key.name.empty()) {
        return fail("empty name");
      }
    } else if (option == "--id") {
      key = Key{};
      key.byId = true;
      if (!parseNumber(value, &key.id) || key.id == 0) {
        return fail(std::string("bad id: ") + value);
      }
    } else if (option == "--compress") {
      std::string code = value;
      if (code == "none") {
        compression = kVolumeStored;
      } else if (code == "rle") {
        compression = kVolumeRunLength;
      } else if (code == "lzh") {
        compression = kVolumeLzh;
      } else {
        return fail("bad compression: " + code);
      }
    } else {
      return fail("unknown option: " + option);
    }
  }
  std::vector<uint8_t> bytes;
  if (!readFile(file, &bytes)) {
    return fail(file + ": cannot read");
  }
  return changeVolume(path, false, [&](const std::string& temporary) {
    VolumeRWStream volume;
    if (int result = openForChange(volume, temporary, path); result != 0) {
      return result;
    }
    // A stored member gets its exact size (same-size replacements are written
    // in place); a compressed one grows to the size of its code.
    uint32_t size = compression == kVolumeStored ? uint32_t(bytes.size()) : 0;
    bool created = key.byId ? volume.createItemId(key.id, compression, size)
                            : volume.createItemName(key.name.c_str(), compression, size);
    bool ok = created && volume.write(uint32_t(bytes.size()), bytes.data());
    ok = volume.closeItem() && ok;
    ok = volume.closeVolume() && ok;
    return ok ? 0 : fail(path + ": cannot add " + file);
  });
}

int commandList(const std::string& path) {
  VolumeRStream volume;
  if (!volume.open(path.c_str())) {
    return fail(path + ": not a volume");
  }
  for (std::ptrdiff_t i = 0; i < volume.getEntryCount(); ++i) {
    const VolumeEntry* entry = volume.getEntry(i);
    std::printf("%u\t%s\t%u\t%lld\t%u\n", entry->id, entry->name != nullptr ? entry->name : "-",
                entry->size, static_cast<long long>(volume.getStoredSize(*entry)),
                unsigned(entry->compression));
  }
  return 0;
}

bool openMember(VolumeRStream& volume, const Key& key) {
  return key.byId ? volume.openItemId(key.id) : volume.openItemName(key.name.c_str(), false);
}

int commandExtract(const std::string& path, const Key& key, const std::string& output) {
  VolumeRStream volume;
  if (!volume.open(path.c_str())) {
    return fail(path + ": not a volume");
  }
  const VolumeEntry* entry =
      key.byId ? volume.findById(key.id) : volume.findByName(key.name.c_str());
  if (entry == nullptr) {
    return fail(path + ": no member " + (key.byId ? "#" + std::to_string(key.id) : key.name));
  }
  std::vector<uint8_t> bytes(entry->size);
  if (!openMember(volume, key) || !volume.read(entry->size, bytes.data())) {
    return fail(path + ": member cannot be read");
  }
  if (!plat::replaceFileAtomically(output, bytes.data(), bytes.size())) {
    return fail(output + ": cannot write");
  }
  return 0;
}

int commandRemove(const std::string& path, const Key& key) {
  return changeVolume(path, true, [&](const std::string& temporary) {
    VolumeRWStream volume;
    if (int result = openForChange(volume, temporary, path); result != 0) {
      return result;
    }
    bool removed = key.byId ? volume.removeId(key.id) : volume.removeName(key.name.c_str());
    bool closed = volume.closeVolume();
    if (!removed) {
      return fail(path + ": no member " + (key.byId ? "#" + std::to_string(key.id) : key.name));
    }
    return closed ? 0 : fail(path + ": cannot write");
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  std::string command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "create" && argc == 3) {
    return commandCreate(argv[2]);
  }
  if (command == "add") {
    return commandAdd(argc, argv);
  }
  if (command == "list" && argc == 3) {
    return commandList(argv[2]);
  }
  Key key;
  if (command == "extract" && argc == 5) {
    if (!parseKey(argv[3], &key)) {
      return fail(std::string("bad member: ") + argv[3]);
    }
    return commandExtract(argv[2], key, argv[4]);
  }
  if (command == "remove" && argc == 4) {
    if (!parseKey(argv[3], &key)) {
      return fail(std::string("bad member: ") + argv[3]);
    }
    return commandRemove(argv[2], key);
  }
  return fail("bad arguments (pvol --help)");
}
