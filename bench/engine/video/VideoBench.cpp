// Decoding one picture of the intro video into texture pixels.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/video/VideoDecoder.h"

namespace {

void BM_IntroFrameDecode(benchmark::State& state) {
    kyx::VideoDecoder decoder;
    if (!decoder.Open(std::string(KYX_SOURCE_DIR) + "/assets/video/intro.webm")) {
        state.SkipWithError("cannot open the intro video");
        return;
    }
    // Four bytes per pixel with no padding between rows, matching the width * 4 stride passed
    // below. The cast comes first so that the product is computed in size_t.
    std::vector<uint8_t> pixels(static_cast<size_t>(decoder.width()) * decoder.height() * 4);
    for (auto _ : state) {
        // A false return is taken as the end of the video: the rewind happens off the clock, then
        // the first picture is decoded on it.
        if (!decoder.DecodeNextFrame(pixels.data(), decoder.width() * 4)) {
            state.PauseTiming();
            decoder.Rewind();
            state.ResumeTiming();
            decoder.DecodeNextFrame(pixels.data(), decoder.width() * 4);
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["width"] = decoder.width();
    state.counters["height"] = decoder.height();
}
BENCHMARK(BM_IntroFrameDecode)->Unit(benchmark::kMillisecond);

}  // namespace
