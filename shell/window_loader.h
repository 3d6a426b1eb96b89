#pragma once

#include <ostream>

namespace nirb::shell {

// Loads the window part of the program (libnirb-window.so, found through the program's own search path:
// beside it in the build folder, in ../lib/nirb once installed) and runs it with the command line. When
// it cannot be loaded, says why on err and returns 2.
int runWindowPart(int argc, char* argv[], std::ostream& err);

} // namespace nirb::shell
