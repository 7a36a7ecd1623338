#pragma once
// The pixel memory of a picture. A new picture's bytes come from calloc, which hands large blocks
// over as fresh pages that the system zeroes when they are first touched, so a screen-sized
// picture costs nothing until it is drawn: making the engine's screen pictures at start-up
// neither writes nor faults in their megabytes. Elements created without a value are therefore
// left as the allocation gave them (zero); the only way to grow the memory is a new allocation,
// so `resize` without a value is not offered (it would reuse capacity that holds old pixels).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

template <class T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <class U>
  ZeroedAllocator(const ZeroedAllocator<U>&) {}
  T* allocate(size_t n) {
    void* p = std::calloc(n, sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t) { std::free(p); }
  template <class U>
  void construct(U*) noexcept {}  // value-initialised: the fresh allocation is already zero
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <class U>
  bool operator==(const ZeroedAllocator<U>&) const { return true; }
};

struct PixelBytes : std::vector<uint8_t, ZeroedAllocator<uint8_t>> {
  using std::vector<uint8_t, ZeroedAllocator<uint8_t>>::vector;
  void resize(size_type) = delete;
  void resize(size_type n, uint8_t value) { std::vector<uint8_t, ZeroedAllocator<uint8_t>>::resize(n, value); }
};

// Pixels compare with plain byte vectors by their contents (pictures read from files, expected rows).
inline bool operator==(const PixelBytes& a, const std::vector<uint8_t>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}
