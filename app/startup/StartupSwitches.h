#pragma once
// The command line's switches: "-WINDOW", "-GLIDE", "-OPENGL", "-DEMO" and
// "-800", each found as a text anywhere in the upper-cased command line
// (so "-window" counts, and so does a switch inside a longer word). Only
// the first three have an effect, through the preferences.

#include <string>
#include <string_view>

struct CommandSwitches {
  bool window = false;
  bool glide = false;
  bool opengl = false;
  bool demo = false;
  bool res800 = false;
};

std::string upperCaseCommandLine(std::string_view commandLine);
CommandSwitches parseCommandSwitches(std::string_view commandLine);

// The switches of this run, as start-up found them.
const CommandSwitches& commandSwitches();
void setCommandSwitches(const CommandSwitches& switches);
