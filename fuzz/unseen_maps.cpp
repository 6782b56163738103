// The stored unseen-maps record (UnseenMaps).
#include "fuzz/RecordTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::recordTarget<game::AllUnseenMapsData>(data, size);
}
