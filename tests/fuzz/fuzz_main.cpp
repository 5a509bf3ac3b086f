// libFuzzer driver; ZEN_FUZZ_TARGET names the target function.
#include "support/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ZEN_FUZZ_TARGET(data, size);
  return 0;
}
