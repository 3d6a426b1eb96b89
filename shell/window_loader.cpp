#include "shell/window_loader.h"

#include "shell/window_main.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace nirb::shell {

namespace {

const char* lastLoadError() {
    const char* error = ::dlerror();
    return error ? error : "unknown reason";
}

} // namespace

int runWindowPart(int argc, char* argv[], std::ostream& err) {
    // Never closed: the window part runs until the program ends, and its objects end with the process.
    // Looked for by full path beside the program and where it is installed: a sanitizer's runtime stands
    // between us and dlopen, and the search path it would use is its own, not the program's.
    void* library = nullptr;
    std::error_code error;
    const std::filesystem::path programFolder =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    if (!error) {
        for (const std::filesystem::path& candidate :
             {programFolder / "libnirb-window.so",
              programFolder / ".." / "lib" / "nirb" / "libnirb-window.so"}) {
            library = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (library)
                break;
        }
    }
    if (!library)
        library = ::dlopen("libnirb-window.so", RTLD_NOW | RTLD_LOCAL);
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
