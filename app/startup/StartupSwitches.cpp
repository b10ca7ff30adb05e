#include "app/startup/StartupSwitches.h"

#include <cctype>

namespace {
CommandSwitches current;
}

std::string upperCaseCommandLine(std::string_view commandLine) {
  std::string upper(commandLine);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

CommandSwitches parseCommandSwitches(std::string_view commandLine) {
  std::string upper = upperCaseCommandLine(commandLine);
  auto has = [&upper](const char* name) { return upper.find(name) != std::string::npos; };
  CommandSwitches s;
  s.window = has("-WINDOW");
  s.glide = has("-GLIDE");
  s.opengl = has("-OPENGL");
  s.demo = has("-DEMO");
  s.res800 = has("-800");
  return s;
}

const CommandSwitches& commandSwitches() { return current; }
void setCommandSwitches(const CommandSwitches& switches) { current = switches; }
