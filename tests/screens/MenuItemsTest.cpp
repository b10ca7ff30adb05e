// The screens' pull-down menus as their art names them: no menu shows two
// items of the same name.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

TEST(MenuItems, NoMenuNamesTwoItemsAlike) {
  const std::filesystem::path art = std::filesystem::path(ULMARA_SOURCE_DIR) / "data" / "shell";
  int menus = 0;
  for (const auto& entry : std::filesystem::directory_iterator(art)) {
    const std::string name = entry.path().filename().string();
    if (name.size() < 9 || name.substr(name.size() - 9) != ".anim.txt") continue;
    std::ifstream in(entry.path());
    std::map<std::string, std::string> seen;  // text -> item
    bool any = false;
    for (std::string line; std::getline(in, line);) {
      // "label N xx_itemK.tbb font colour Text": item K of the screen's menu.
      std::istringstream words(line);
      std::string kind, number, file, font, colour, text;
      if (!(words >> kind >> number >> file >> font >> colour) || kind != "label") continue;
      const size_t at = file.find("_item");
      if (at == std::string::npos || file.substr(file.size() - 4) != ".tbb") continue;
      std::getline(words >> std::ws, text);
      any = true;
      const std::string which = file.substr(at + 5, file.size() - 4 - at - 5);
      const auto [first, fresh] = seen.emplace(text, which);
      EXPECT_TRUE(fresh) << name << ": items " << first->second << " and " << which
                         << " are both \"" << text << "\"";
    }
    menus += any ? 1 : 0;
  }
  EXPECT_GE(menus, 3);
}

}  // namespace
