#pragma once
// Memory for large buffers that are filled at once (the joined script text): taken straight
// from the system, in huge pages where the system offers them, so that filling tens of
// megabytes costs a few page faults instead of thousands. The memory reads as zero until written.
#include <cstddef>

// Buffers at least this large come from here; smaller ones are not worth a mapping of their own.
constexpr size_t kLargeBufferMinBytes = size_t{4} << 20;

// Null when the system refuses the memory.
void* AllocateLargeBuffer(size_t bytes);
// `bytes` is the size given to AllocateLargeBuffer.
void FreeLargeBuffer(void* buffer, size_t bytes);
