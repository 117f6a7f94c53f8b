// Prints a preset's encoder arguments for one source and destination, one a line, for benchmark
// scripts that run variations of the very command a conversion runs.
//
//   preset_arguments PRESET SOURCE DESTINATION

#include <cstdio>
#include <string>

#include "engine/presets.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: preset_arguments PRESET SOURCE DESTINATION\n");
    return 2;
  }
  for (const std::string& argument :
       tb::BuildPresetArgumentList(std::stoi(argv[1]), argv[2], argv[3])) {
    std::printf("%s\n", argument.c_str());
  }
  return 0;
}
