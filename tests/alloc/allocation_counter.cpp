// SPDX-License-Identifier: GPL-3.0-or-later
// Counts every heap allocation of the process, the loaded plug-in's included:
// the executable's malloc and operator new take the place of the C library's.
#include "tests/alloc/allocation_counter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

extern "C" {
// The functions below replace the allocator's entry points and pass each request on to glibc under
// its __libc_ names, since a plain malloc here would call itself. Two independent switches act on
// the way: one tallies the requests, the other makes the throwing operator new fail once. Both are
// process-wide atomics, so requests from other threads count too.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* ptr, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* ptr);
}

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
std::atomic<bool> failing{false};
std::atomic<long> allowed{0};

void Note() {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

namespace alloc_test {
void StartCounting() {
    allocations = 0;
    counting = true;
}
long StopCounting() {
    counting = false;
    return allocations.load();
}
void FailAllocationAfter(long count) {
    allowed = count;
    failing = true;
}
void StopFailing() { failing = false; }
}  // namespace alloc_test

extern "C" {
void* malloc(size_t size) {
    Note();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    Note();
    return __libc_calloc(count, size);
}
void* realloc(void* ptr, size_t size) {
    // Counts one for each call, even where the block shrinks or stays in place.
    Note();
    return __libc_realloc(ptr, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    Note();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    Note();
    *out = __libc_memalign(alignment, size);
    return *out ? 0 : ENOMEM;
}
void free(void* ptr) { __libc_free(ptr); }
}

void* operator new(size_t size) {
    Note();
    // fetch_sub answers the value before the subtraction: with 2 allowed, two calls see 2 and 1
    // and pass, and the third sees 0 and throws. Later calls see negative values and pass again.
    if (failing.load(std::memory_order_relaxed) && allowed.fetch_sub(1, std::memory_order_relaxed) == 0) {
        throw std::bad_alloc();
    }
    // A request for zero bytes asks for one, because new must answer a non-null pointer and null
    // has to mean failure here.
    if (void* p = __libc_malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    Note();
    return __libc_malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* ptr) noexcept { __libc_free(ptr); }
void operator delete[](void* ptr) noexcept { __libc_free(ptr); }
void operator delete(void* ptr, size_t) noexcept { __libc_free(ptr); }
void operator delete[](void* ptr, size_t) noexcept { __libc_free(ptr); }
