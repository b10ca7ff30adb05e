#include "toolbox/resources/TBResource.h"

#include <string>

#include "toolbox/base/TBError.h"
#include "toolbox/files/TBPath.h"
#include "toolbox/strings/TBStringTable.h"

namespace {

TBResource* gFirst = nullptr;

// The full path's folder (with its last separator) and file name.
bool splitFullPath(const char* fileName, std::string* folder, std::string* file) {
  if (fileName == nullptr || *fileName == 0) return false;
  const char* full = TBResolvePath(nullptr, fileName);
  if (full == nullptr) return false;
  std::string path = full;
  size_t cut = path.find_last_of("/\\");
  *folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  *file = cut == std::string::npos ? path : path.substr(cut + 1);
  return !folder->empty() && !file->empty();
}

uint32_t numberOf(uint32_t table, const std::string& text) {
  uint32_t number = TBStringTable::GetNumber(table, text.c_str());
  return number != 0 ? number : TBStringTable::Add(table, 0, text.c_str());
}

}  // namespace

TBResource* TBResource::Find(const char* fileName) {
  std::string folder, file;
  if (!splitFullPath(fileName, &folder, &file)) return nullptr;
  uint32_t folderNumber = TBStringTable::GetNumber(TBStringTable::kResourceFolders, folder.c_str());
  uint32_t fileNumber = TBStringTable::GetNumber(TBStringTable::kResourceFiles, file.c_str());
  if (folderNumber == 0 || fileNumber == 0) return nullptr;
  for (TBResource* r = gFirst; r != nullptr; r = r->next_)
    if (r->folder_ == folderNumber && r->file_ == fileNumber) return r;
  return nullptr;
}

bool TBResource::SetName(TBResource* resource, const char* fileName) {
  if (resource == nullptr) return false;
  AddRef(resource, 1);
  if (Find(fileName) == resource) return true;
  std::string folder, file;
  if (!splitFullPath(fileName, &folder, &file)) return false;
  uint32_t folderNumber = numberOf(TBStringTable::kResourceFolders, folder);
  uint32_t fileNumber = numberOf(TBStringTable::kResourceFiles, file);
  if (folderNumber == 0 || fileNumber == 0) return false;
  resource->folder_ = folderNumber;
  resource->file_ = fileNumber;
  if (!IsValid(resource)) {
    resource->next_ = gFirst;
    gFirst = resource;
  }
  return true;
}

int32_t TBResource::AddRef(TBResource* resource, int32_t n) {
  if (resource == nullptr) return 0;
  int64_t count = int64_t(resource->references_) + n;
  resource->references_ = count < 0 ? 0 : count > INT32_MAX ? INT32_MAX : int32_t(count);
  return resource->references_;
}

bool TBResource::Remove(TBResource* resource) {
  if (!IsValid(resource)) {
    TBDebugPrintf("TBResource::Remove()\nA invalid resource pointer is being used!");
    return false;
  }
  if (AddRef(resource, -1) > 0) return false;
  TBResource** link = &gFirst;
  while (*link != resource) link = &(*link)->next_;
  *link = resource->next_;
  bool folderShared = false, fileShared = false;
  for (TBResource* r = gFirst; r != nullptr; r = r->next_) {
    folderShared |= r->folder_ == resource->folder_;
    fileShared |= r->file_ == resource->file_;
  }
  if (!folderShared)
    TBStringTable::Remove(TBStringTable::kResourceFolders, resource->folder_, nullptr);
  if (!fileShared) TBStringTable::Remove(TBStringTable::kResourceFiles, resource->file_, nullptr);
  resource->next_ = nullptr;
  resource->folder_ = resource->file_ = 0;
  return true;
}

const char* TBResource::GetFileName(const TBResource* resource) {
  static std::string path;
  if (resource == nullptr || resource->folder_ == 0 || resource->file_ == 0) return nullptr;
  const char* folder = TBStringTable::GetText(TBStringTable::kResourceFolders, resource->folder_);
  const char* file = TBStringTable::GetText(TBStringTable::kResourceFiles, resource->file_);
  if (folder == nullptr || file == nullptr) return nullptr;
  path = std::string(folder) + file;
  return path.c_str();
}

bool TBResource::IsValid(const void* pointer) {
  if (pointer == nullptr) return false;
  for (TBResource* r = gFirst; r != nullptr; r = r->next_)
    if (r == pointer) return true;
  return false;
}
