#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

using namespace lumo;

namespace {

bool gCounting = false;
uint64_t gAllocations = 0;

void* Allocate(std::size_t n) {
    if (gCounting)
        ++gAllocations;
    if (void* p = std::malloc(n != 0 ? n : 1))
        return p;
    throw std::bad_alloc();
}

// Aligned by hand, the block malloc gave kept just before it: std::aligned_alloc is missing from
// Windows' C library, and this works the same everywhere.
void* AllocateAligned(std::size_t n, std::align_val_t a) {
    if (gCounting)
        ++gAllocations;
    const auto align = std::max(static_cast<std::size_t>(a), sizeof(void*));
    void* block = std::malloc(n + align + sizeof(void*));
    if (block == nullptr)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(block) + sizeof(void*);
    auto* p = reinterpret_cast<void**>((start + align - 1) / align * align);
    p[-1] = block;
    return p;
}

void FreeAligned(void* p) {
    if (p != nullptr)
        std::free(static_cast<void**>(p)[-1]);
}

} // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return operator new(n, std::nothrow);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(n, a);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return operator new(n, a, std::nothrow);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    FreeAligned(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    FreeAligned(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    FreeAligned(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    FreeAligned(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    FreeAligned(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    FreeAligned(p);
}

TAllocationCount::TAllocationCount() {
    gAllocations = 0;
    gCounting = true;
}

TAllocationCount::~TAllocationCount() {
    gCounting = false;
}

uint64_t TAllocationCount::Stop() {
    gCounting = false;
    return gAllocations;
}
