#include "shell/window_loader.h"

#include "shell/window_main.h"

#include <dlfcn.h>

namespace nirb::shell {

namespace {

const char* lastLoadError() {
    const char* error = ::dlerror();
    return error ? error : "unknown reason";
}

} // namespace

int runWindowPart(int argc, char* argv[], std::ostream& err) {
    // Never closed: the window part runs until the program ends, and its objects end with the process.
    void* library = ::dlopen("libnirb-window.so", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        err << "nirb: cannot load the window part of the program: " << lastLoadError() << "\n";
        return 2;
    }
    void* entry = ::dlsym(library, NIRB_WINDOW_ENTRY);
    if (!entry) {
        err << "nirb: the window part of the program has no entry " NIRB_WINDOW_ENTRY ": " << lastLoadError()
            << "\n";
        return 2;
    }
    return reinterpret_cast<decltype(&nirbWindowMain)>(entry)(argc, argv);
}

} // namespace nirb::shell
