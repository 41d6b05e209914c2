#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/store/key_value_store.h"

namespace {

// What a frame pays for a save: the disk write itself happens on the store's own thread.
void BM_KeyValueStoreSetString3KB(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("lapidary_store_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string text(3 * 1024, 'x');
    {
        host::KeyValueStore store(dir);
        for (auto _ : state) {
            store.SetString("saveKey", text);
        }
        store.Flush();
        state.counters["disk_writes"] = static_cast<double>(store.WriteCount());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_KeyValueStoreSetString3KB)->Unit(benchmark::kMicrosecond)->UseRealTime();

// For contrast: the same save waited on until it is on disk (temp file, fsync, rename).
void BM_KeyValueStoreSetStringAndFlush3KB(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("lapidary_store_bench_flush_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string text(3 * 1024, 'x');
    {
        host::KeyValueStore store(dir);
        for (auto _ : state) {
            store.SetString("saveKey", text);
            store.Flush();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_KeyValueStoreSetStringAndFlush3KB)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
