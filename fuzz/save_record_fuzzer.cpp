/*
 * The libFuzzer entry point that sends each input through the save record's round trip.
 */
#include "fuzz/save_record_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SaveRecord(data, size);
    return 0;
}
