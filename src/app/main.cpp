// leanway: the program. Everything but main() lives in the leanway_app library, so tests
// can run it without a process (see cli.h).
#include <iostream>

#include "app/cli.h"

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds: the window's system libraries (D-Bus, the GL driver) keep a few
// allocations until exit that the leak checker cannot tell from ours. The test programs
// check leaks; the game binary they start does not.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif

int main(int argc, char** argv) { return lw::app::Main(argc, argv, std::cout, std::cerr); }
