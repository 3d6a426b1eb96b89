#include "faults/allocation_failure.h"

#include <cstdlib>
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
thread_local bool t_failed = false;

} // namespace

bool replaceable() {
    return NIRB_REPLACE_NEW == 1;
}

void arm(long failAt) {
    t_count = 0;
    t_failAt = failAt;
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

// Whether this allocation is the one to fail.
bool failsNow() noexcept {
    if (!t_armed)
        return false;
    ++t_count;
    if (t_count != t_failAt)
        return false;
    t_failed = true;
    return true;
}

} // namespace nirb::test::allocations

#if NIRB_REPLACE_NEW

namespace {

void* allocate(std::size_t size) {
    if (nirb::test::allocations::failsNow())
        throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    if (nirb::test::allocations::failsNow())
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
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

#endif
