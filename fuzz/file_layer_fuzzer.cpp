/*
 * Runs each libFuzzer input as one file-layer script; failures abort.
 */
#include "fuzz/file_layer_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FileLayer(data, size);
    return 0;
}
