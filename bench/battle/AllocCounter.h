// Heap allocations made through the global operator new since the program started. Only
// battle_bench replaces operator new (AllocCounter.cpp), so no other benchmark pays for the count.
#pragma once

#include <cstdio>

long heapAllocations();

// While on, every allocation also records its call stack (a fixed table, no allocation of its
// own). printAllocationSites lists the most frequent stacks as "count  binary+offset ..." lines;
// `addr2line -Cfpi -e <binary> <offsets>` names the functions.
void traceAllocationSites(bool on);
void printAllocationSites(std::FILE* out, int top);
