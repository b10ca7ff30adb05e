#include "tools/tbiface/InterfaceSource.h"

#include <cstdlib>
#include <sstream>

#include "shell/controls/ControlOptions.h"
#include "toolbox/buttons/TBIEditButton.h"

namespace {

struct TypeName {
  const char* name;
  long type;
};
const TypeName kTypeNames[] = {
    {"user", 0},       {"push", 1},     {"animating", 2}, {"toggle", 3},  {"edit", 4},
    {"autorepeat", 5}, {"rollover", 6}, {"list", 8},      {"switch", 11}, {"radio", 12},
    {"repeat", 13},    {"thumb", 14},   {"picture", 15},  {"slider", 16}, {"soundrollover", 17}};

bool number(const std::string& text, long* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  *out = std::strtol(text.c_str(), &end, 0);
  return *end == '\0';
}

bool typeOf(const std::string& word, long* type) {
  for (const TypeName& t : kTypeNames) {
    if (word == t.name) {
      *type = t.type;
      return true;
    }
  }
  return number(word, type) && *type >= 0 && *type <= 0xFFFF;
}

bool setOption(TBIButton& b, const std::string& key, const std::string& value) {
  long v = 0;
  if (key == "offset") {
    size_t comma = value.find(',');
    long ox = 0, oy = 0;
    if (comma == std::string::npos || !number(value.substr(0, comma), &ox) ||
        !number(value.substr(comma + 1), &oy))
      return false;
    b.offsetX = int32_t(ox);
    b.offsetY = int32_t(oy);
    return true;
  }
  // The shell's controls name their own fields.
  if (KVSetControlOption(b, key, value)) return true;
  if (!number(value, &v)) return false;
  auto* edit = dynamic_cast<TBIEditButton*>(&b);
  if (key == "seq") {
    b.sequenceId = uint16_t(v);
  } else if (key == "flags") {
    b.flags = uint32_t(v);
  } else if (key == "cursor") {
    b.cursor = int32_t(v);
  } else if (key == "tab") {
    b.tabGroup = uint32_t(v);
  } else if (edit != nullptr && key == "style") {
    edit->style = uint32_t(v);
  } else if (edit != nullptr && key == "text") {
    edit->textColour = uint32_t(v);
  } else if (edit != nullptr && key == "back") {
    edit->backgroundColour = uint32_t(v);
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool parseInterfaceSource(const std::string& text, TBInterface& maker, InterfaceSource& out,
                          std::string& error) {
  std::istringstream lines(text);
  std::string line;
  for (int lineNumber = 1; std::getline(lines, line); ++lineNumber) {
    if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string keyword;
    if (!(words >> keyword)) continue;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNumber) + ": " + why;
      return false;
    };
    if (keyword == "animation") {
      if (!(words >> out.animation)) return fail("animation needs a file name");
      continue;
    }
    if (keyword != "button") return fail("unknown keyword " + keyword);
    std::string typeWord;
    long type = 0;
    if (!(words >> typeWord) || !typeOf(typeWord, &type)) return fail("bad button type");
    long field[5] = {};
    for (long& f : field) {
      std::string w;
      if (!(words >> w) || !number(w, &f)) return fail("button needs ID X Y WIDTH HEIGHT");
    }
    std::unique_ptr<TBIButton> button(maker.CreateButton(uint16_t(type), nullptr));
    if (!button) return fail("unsupported button type " + typeWord);
    button->id = uint32_t(field[0]);
    button->x = int32_t(field[1]);
    button->y = int32_t(field[2]);
    button->width = int32_t(field[3]);
    button->height = int32_t(field[4]);
    std::string option;
    while (words >> option) {
      if (option == "reverse") {
        button->reverse = true;
        continue;
      }
      size_t eq = option.find('=');
      if (eq == std::string::npos ||
          !setOption(*button, option.substr(0, eq), option.substr(eq + 1)))
        return fail("bad option " + option);
    }
    out.buttons.push_back(std::move(button));
  }
  if (out.animation.empty()) {
    error = "no animation line";
    return false;
  }
  return true;
}
