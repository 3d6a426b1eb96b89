#include "faults/allocation_failure.h"

#include <link.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

// AddressSanitizer brings its own operator new, and checks that what malloc gave is never handed to its
// operator delete: under it nothing is replaced.
#if defined(__SANITIZE_ADDRESS__)
#define NIRB_REPLACE_NEW 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NIRB_REPLACE_NEW 0
#else
#define NIRB_REPLACE_NEW 1
#endif
#else
#define NIRB_REPLACE_NEW 1
#endif

namespace nirb::test::allocations {
namespace {

thread_local bool t_armed = false;
thread_local long t_count = 0;
thread_local long t_failAt = 0;
thread_local Failing t_failing = Failing::Once;
thread_local bool t_failed = false;

// The code of Qt's libraries, as address ranges, found once when the counting is first armed. Kept in a
// fixed array: finding them must not allocate, nor count.
struct CodeRange {
    std::uintptr_t begin;
    std::uintptr_t end;
};
CodeRange g_qtCode[64];
int g_qtCodeRanges = -1; // -1: not looked for yet

int addQtCode(dl_phdr_info* info, std::size_t, void*) {
    if (info->dlpi_name == nullptr || std::strstr(info->dlpi_name, "/libQt6") == nullptr)
        return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0 ||
            g_qtCodeRanges == int(std::size(g_qtCode)))
            continue;
        const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        g_qtCode[g_qtCodeRanges++] = {begin, begin + segment.p_memsz};
    }
    return 0;
}

bool inQtCode(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (int i = 0; i < g_qtCodeRanges; ++i) {
        if (at >= g_qtCode[i].begin && at < g_qtCode[i].end)
            return true;
    }
    return false;
}

} // namespace

bool replaceable() {
    return NIRB_REPLACE_NEW == 1;
}

void arm(long failAt, Failing failing) {
    if (g_qtCodeRanges < 0) {
        g_qtCodeRanges = 0;
        dl_iterate_phdr(addQtCode, nullptr);
    }
    t_count = 0;
    t_failAt = failAt;
    t_failing = failing;
    t_failed = false;
    t_armed = true;
}

long disarm() {
    t_armed = false;
    return t_count;
}

bool failed() {
    return t_failed;
}

// Whether this allocation, asked for by the code at caller, is the one to fail.
bool failsNow(const void* caller) noexcept {
    if (!t_armed || inQtCode(caller))
        return false;
    ++t_count;
    if (t_failAt == 0 || t_count < t_failAt || (t_count > t_failAt && t_failing == Failing::Once))
        return false;
    if (t_failed)
        return true; // memory gone for good: the failure was looked at when it came
    t_failed = true;
    // A look at where it fails, while the failure is being worked on: gdb stops the program, shows the
    // stack and lets it go on.
    if (std::getenv("NIRB_NTH_GDB") != nullptr) {
        char command[128];
        std::snprintf(command, sizeof command, "gdb -p %d -batch -ex bt 1>&2", int(getpid()));
        if (std::system(command) != 0)
            std::fputs("gdb could not be run\n", stderr);
    }
    return true;
}

} // namespace nirb::test::allocations

#if NIRB_REPLACE_NEW

namespace {

void* allocate(std::size_t size, const void* caller) {
    if (nirb::test::allocations::failsNow(caller))
        throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment, const void* caller) {
    if (nirb::test::allocations::failsNow(caller))
        throw std::bad_alloc();
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded))
        return memory;
    throw std::bad_alloc();
}

} // namespace

// The library's operator delete gives back to free(), which is where these take from.
void* operator new(std::size_t size) {
    return allocate(size, __builtin_return_address(0));
}
void* operator new[](std::size_t size) {
    return allocate(size, __builtin_return_address(0));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size, __builtin_return_address(0));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size, __builtin_return_address(0));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment, __builtin_return_address(0));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment, __builtin_return_address(0));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(size, alignment, __builtin_return_address(0));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(size, alignment, __builtin_return_address(0));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

#endif
