#include "shell/program.h"

#include <cstdio>
#include <cstring>

namespace shell {

int runProgram(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("fingerly 3.21\n");
      return 0;
    }
  }
  std::printf("usage: fingerly [STUDENTS/ COURSES/ PROGRAM/]\n");
  return 0;
}

}  // namespace shell
