// Shared pieces of the parser harnesses in fuzz/: each harness is one LLVMFuzzerTestOneInput
// over one entry point that takes content or outside input. The same source builds as a libFuzzer
// target (the fuzz preset) or, in the test build, with ReplayMain.cpp, which feeds it every file of
// its seed and regression folders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Once per process: the log stays quiet on the console (lines are still made, so their texts are
// exercised; FUZZ_LOG=1 shows them) and the data folder is a fresh temporary one.
void initOnce();

inline std::string_view text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A finding the sanitizers cannot see (a round trip that changed a value): reported and aborted,
// so the fuzzer keeps the input.
[[noreturn]] void fail(const std::string& what);

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
