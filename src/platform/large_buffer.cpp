#include "platform/large_buffer.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

constexpr size_t kHugePageBytes = size_t{2} << 20;

size_t RoundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

}  // namespace

void* AllocateLargeBuffer(size_t bytes) {
  // Mapped one huge page larger than needed, then trimmed to a huge-page-aligned start, so that
  // the advice below can give the whole buffer huge pages.
  const size_t length = RoundUp(bytes, kHugePageBytes);
  const size_t mapped = length + kHugePageBytes;
  void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = RoundUp(start, kHugePageBytes);
  if (aligned > start) munmap(raw, aligned - start);
  const uintptr_t end = start + mapped, used_end = aligned + length;
  if (end > used_end) munmap(reinterpret_cast<void*>(used_end), end - used_end);
  madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);  // only advice: ignored where unsupported
  return reinterpret_cast<void*>(aligned);
}

void FreeLargeBuffer(void* buffer, size_t bytes) {
  if (buffer) munmap(buffer, RoundUp(bytes, kHugePageBytes));
}
