/*
 * Counts heap allocations by replacing the global operator new and delete, and can group them by
 * call stack. Each form of new here goes through counted(), which bumps the atomic counter and,
 * while tracing is on, has recordSite() look up the stack in a fixed table. Callers read the
 * counter before and after a stretch of work and take the difference; printAllocationSites() ranks
 * the table afterwards.
 */
#include "AllocCounter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
std::atomic<long> gAllocations{0};

constexpr int kDepth = 10;
constexpr int kSites = 2048;
struct Site {
  void* frames[kDepth];
  int depth;
  long count;
};
Site gSites[kSites];
int gSiteCount = 0;
bool gTracing = false;
bool gInTrace = false;

void recordSite() {
  // An operator new call made while a stack is being recorded would come back here without end; it
  // is still counted, but not recorded.
  if (gInTrace) return;
  gInTrace = true;
  void* frames[kDepth + 2];
  // The first two frames are this function and the counting operator new.
  const int n = backtrace(frames, kDepth + 2) - 2;
  if (n > 0) {
    int i = 0;
    // Stacks match when depth and return addresses are equal. If none does, i ends at gSiteCount,
    // the next free slot; once the table is full, new stacks are dropped while known ones keep
    // counting.
    while (i < gSiteCount && !(gSites[i].depth == n && std::memcmp(gSites[i].frames, frames + 2, sizeof(void*) * n) == 0))
      ++i;
    if (i < gSiteCount) {
      ++gSites[i].count;
    } else if (gSiteCount < kSites) {
      std::memcpy(gSites[i].frames, frames + 2, sizeof(void*) * n);
      gSites[i].depth = n;
      gSites[i].count = 1;
      ++gSiteCount;
    }
  }
  gInTrace = false;
}

void* counted(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (gTracing) recordSite();
  // malloc(0) may return null, which operator new would take for a failure, so zero bytes become
  // one.
  return std::malloc(n ? n : 1);
}
}  // namespace

long heapAllocations() { return gAllocations.load(std::memory_order_relaxed); }

void traceAllocationSites(bool on) {
  if (on) {
    void* warm[1];
    backtrace(warm, 1);  // its first call loads the unwinder, which allocates
  }
  // Set after the warm-up call, so that call is not recorded. The table is not cleared, so counts
  // add up over several traced stretches.
  gTracing = on;
}

void printAllocationSites(std::FILE* out, int top) {
  Site* order[kSites];
  for (int i = 0; i < gSiteCount; ++i) order[i] = &gSites[i];
  std::sort(order, order + gSiteCount, [](const Site* a, const Site* b) { return a->count > b->count; });
  for (int i = 0; i < std::min(top, gSiteCount); ++i) {
    std::fprintf(out, "%8ld ", order[i]->count);
    for (int f = 0; f < order[i]->depth; ++f) {
      Dl_info info;
      // The offset is the address minus the binary's load base: 0x7f0000001234 in a binary loaded
      // at 0x7f0000000000 prints as +0x1234. A frame that dladdr cannot place prints as a raw
      // address.
      if (dladdr(order[i]->frames[f], &info) && info.dli_fname)
        std::fprintf(out, " %s+%#lx", std::strrchr(info.dli_fname, '/') ? std::strrchr(info.dli_fname, '/') + 1 : info.dli_fname,
                     static_cast<unsigned long>(static_cast<char*>(order[i]->frames[f]) - static_cast<char*>(info.dli_fbase)));
      else
        std::fprintf(out, " %p", order[i]->frames[f]);
    }
    std::fprintf(out, "\n");
  }
}

// Counting replacements of the global allocation functions (malloc and free pair correctly here;
// the compiler cannot see that the replacements belong together). The array and nothrow forms are
// replaced too, so that no allocation slips past the count.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  if (void* p = counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
