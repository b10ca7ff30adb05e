#pragma once
// The pictures and sounds a pilot may choose: the stock photos and nose arts
// of the volumes and the game folder, the user's own files in the "Custom"
// folders, and the aircraft whose paint can be shown.

#include <cstdint>
#include <string>
#include <vector>

namespace roster {
struct PlayerRecord;
}

namespace shell {

inline constexpr int32_t kMostPictures = 100;
inline constexpr int32_t kStockPhotos = 400, kStockNoseArts = 100;
inline constexpr uint32_t kNoPlane = 47;
inline constexpr uint32_t kPaintTypes[] = {3, 17, 28};
inline constexpr int32_t kNoEntry = -1;

struct PictureEntry {
  std::string file;  // a stock name, or a custom file's bare name
  bool custom = false;
};

// Stock photos, then Custom\Photos' "*.bmp", at most kMostPictures; `chosen`
// is the record's photo among them, or kNoEntry.
std::vector<PictureEntry> ListPhotos(const roster::PlayerRecord& record, int32_t* chosen);
// Stock nose arts, then Custom\Paint's "*.bmp".
std::vector<PictureEntry> ListNoseArts(const roster::PlayerRecord& record, int32_t* chosen);
// Custom\Sounds' "*.wav".
std::vector<std::string> ListCustomSounds();
// The "*.EXT" files of a custom folder (by the shell text naming it), sorted.
std::vector<std::string> ListCustomFolder(int32_t folderTextId, const char* pattern);

// The file a control loads for an entry: the stock name, or the custom path.
std::string PhotoFile(const PictureEntry& entry);
std::string NoseArtFile(const PictureEntry& entry);
std::string PlanePaintFile(uint32_t type);
// The number of a stock photo's file ("PLT1230.bmp" is 123); -1 for another name.
int32_t StockPhotoNumber(const std::string& file);

// How the picker names an entry.
std::string PhotoEntryName(const PictureEntry& entry);
std::string NoseArtEntryName(const PictureEntry& entry);
// A file name without its extension.
std::string WithoutExtension(const std::string& file);

}  // namespace shell
