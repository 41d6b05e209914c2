/*
 * The libFuzzer entry point that feeds each input to the script parser.
 */
#include "fuzz/script_reader_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ScriptReader(data, size);
    return 0;
}
