// The data tools' line readers: what a line hands on, and which line a
// fault names.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tools/common/SourceLines.h"

namespace {

// Reads "KEY NUMBER" lines; a key "bad" is refused with a reason.
bool readKeys(const std::string& text, std::string& keys, std::string& error) {
  return tools::parseSourceLines(
      text, error, [&keys](const std::string& key, std::istringstream& words, std::string& why) {
        if (key == "bad") {
          why = "a bad key";
          return false;
        }
        std::string value;
        words >> value;
        keys += key + "=" + value + ";";
        return true;
      });
}

TEST(SourceLines, KeyLinesSkipCommentsAndNameTheLineOfAFault) {
  struct Case {
    const char* text;
    bool ok;
    const char* keys;
    const char* error;
  };
  const Case cases[] = {
      {"a 1\n\n   \n# note\nb 2 # note\n", true, "a=1;b=2;", ""},
      {"name \"x#y\" # note\n", true, "name=\"x#y\";", ""},  // a '#' in quotes is no comment
      {"a 1\n# note\nbad 3\nc 4\n", false, "a=1;", "line 3: a bad key"},
      {"a 1\nb 2 3\n", false, "a=1;b=2;", "line 2: unexpected \"3\""},
  };
  for (const Case& c : cases) {
    std::string keys, error;
    EXPECT_EQ(readKeys(c.text, keys, error), c.ok) << c.text;
    EXPECT_EQ(keys, c.keys) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(SourceLines, TextLinesComeAsTheyStandUntilOneIsRefused) {
  std::string seen, error;
  const bool ok = tools::readTextLines("  one # kept\n\ntwo\nstop\nafter\n", error,
                                       [&seen](const std::string& line, std::string& why) {
                                         if (line == "stop") {
                                           why = "stopped";
                                           return false;
                                         }
                                         seen += "[" + line + "]";
                                         return true;
                                       });
  EXPECT_FALSE(ok);
  EXPECT_EQ(seen, "[  one # kept][][two]");
  EXPECT_EQ(error, "line 4: stopped");
}

}  // namespace
