#include <benchmark/benchmark.h>

#include <vector>

#include "host/sound/sound_catalog.h"
#include "host/sound/sounds.h"

namespace {

// What the audio device costs the start-up: every effect and the loop made at its rate.
void BM_SynthesiseEverySound(benchmark::State& state) {
    constexpr int rate = 44100;
    for (auto _ : state) {
        const host::SoundCatalog& catalog = host::SoundCatalog::Instance();
        for (int i = 0; i < catalog.Count(); ++i) {
            benchmark::DoNotOptimize(catalog.Make(static_cast<host::SoundId>(i), rate));
        }
        benchmark::DoNotOptimize(catalog.MakeMusic(rate));
    }
}
BENCHMARK(BM_SynthesiseEverySound)->Unit(benchmark::kMillisecond);

// A second of play at 60 frames, twenty requests a frame, most of them merged: the price of
// asking on the game thread.
void BM_RequestsForASecond(benchmark::State& state) {
    const int kinds = host::SoundCatalog::Instance().Count();
    for (auto _ : state) {
        double now = 0;
        host::Sounds sounds([&now] { return now; });
        for (int frame = 0; frame < 60; ++frame) {
            now += 1.0 / 60;
            for (int i = 0; i < 20; ++i) {
                sounds.Play(static_cast<host::SoundId>(i % kinds));
            }
        }
        benchmark::DoNotOptimize(sounds.Requests().data());
    }
}
BENCHMARK(BM_RequestsForASecond);

}  // namespace
