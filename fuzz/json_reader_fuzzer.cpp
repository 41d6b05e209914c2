/*
 * The libFuzzer entry point that compares the quick JSON reader with the library on each input.
 */
#include "fuzz/json_reader_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::JsonReader(data, size);
    return 0;
}
