#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_paths.h"
#include "host/scene/data_file.h"
#include "host/scene/parsed_file_cache.h"

namespace parsed_file_cache_bench {

enum Read : std::int64_t { kParsed, kFromCache };

// The level's largest file (the workshop's template) as a start gets its tree: parsed from its
// text, or read back from the binary form the cache keeps, checksum included.
void BM_WorkshopTree(benchmark::State& state) {
    const std::filesystem::path file = bench_support::kAssets / "templates" / "Workshop.json";
    const std::string text = host::DataFile::Read(file, "template");
    const std::string tree =
        host::ParsedFileCache::Encode(host::DataFile::Parse(text, file.string()));
    const bool cached = state.range(0) == kFromCache;
    for (auto _ : state) {
        if (cached) {
            benchmark::DoNotOptimize(host::ParsedFileCache::Hash(tree));
            benchmark::DoNotOptimize(host::ParsedFileCache::Decode(tree));
        } else {
            benchmark::DoNotOptimize(host::DataFile::Parse(text, file.string()));
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_WorkshopTree)->Arg(kParsed)->Arg(kFromCache)->Unit(benchmark::kMicrosecond);

}  // namespace parsed_file_cache_bench
