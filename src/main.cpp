// fingerly: argument handling and the choice of backend; nothing else.
#include "shell/program.h"

int main(int argc, char** argv) { return shell::RunProgram(argc, argv); }
