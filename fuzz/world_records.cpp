// The stored world records (WorldJson).
#include "fuzz/RecordTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::recordTarget<game::AllWorldsClassForJson>(data, size);
}
