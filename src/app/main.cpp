// leanway: the program. Everything but main() lives in the leanway_app library, so tests
// can run it without a process (see cli.h).
#include <iostream>

#include "app/cli.h"

int main(int argc, char** argv) { return lw::app::Main(argc, argv, std::cout, std::cerr); }
