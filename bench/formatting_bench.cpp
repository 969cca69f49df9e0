// Amounts and durations as the HUD writes them, against snprintf("%.2f") of the same values.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/application/culture.h"
#include "engine/core/engine.h"
#include "engine/io/storage.h"
#include "engine/time/clock.h"
#include "foundation/extensions.h"
#include "foundation/localisation/localizator.h"

namespace {

// One benchmark iteration covers all of these, so the reported time is for a million values, while
// the item rate counts single ones.
constexpr int kValues = 1'000'000;

// Amounts spread over every magnitude the game shows, durations up to a month.
struct Values {
  std::vector<double> amounts;
  std::vector<double> durations;
  Values() {
    // A fixed seed gives every run the same values, so results can be compared.
    std::mt19937_64 random(42);
    // The exponent is uniform, not the amount: values run from 0.001 to 10^90 with each magnitude
    // equally likely. Uniform amounts would nearly all have the longest form.
    std::uniform_real_distribution<double> exponent(-3, 90);
    // 30 days of 86,400 seconds.
    std::uniform_real_distribution<double> seconds(0, 2592000);
    for (int i = 0; i < kValues; ++i) {
      amounts.push_back(std::pow(10.0, exponent(random)));
      durations.push_back(seconds(random));
    }
  }
};

// Built on the first call and then shared. The benchmarks call it ahead of their timed loops, so
// building the values is not measured.
const Values& TheValues() {
  static const Values values;
  return values;
}

// A headless engine whose content holds the unit words, so ToTime translates as in the game.
class BenchEngine {
 public:
  BenchEngine() {
    // The process id keeps parallel runs apart. Benchmarks within one process use the same
    // directory in turn, as each destructor removes it.
    root_ =
        std::filesystem::temp_directory_path() / ("formatting_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "content" / "resources");
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before the engine starts on it.
    std::ofstream(root_ / "content" / "resources" / "translations.txt")
        << "Key\tEnglish\tRussian\nSecond\ts\tс\nMinute\tm\tм\nHour\th\tч\nDay\td\tд\n"
           "Month\tmo\tмес\nForever\tForever\tНавсегда\n";
    engine::Engine::Options options;
    options.contentRoot = root_ / "content";
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>(), options);
    engine::Storage::SetDataDirectory(*engine_, root_ / "data");
    engine::Culture::SetCurrent(engine::SystemLanguage::English);
    Tolvenex::Localizator::Reset();
  }
  ~BenchEngine() {
    // The engine goes first, since its content and data lie in the directory removed next.
    engine_.reset();
    std::filesystem::remove_all(root_);
  }

 private:
  std::filesystem::path root_;
  std::unique_ptr<engine::Engine> engine_;
};

void BM_SnprintfFixed2(benchmark::State& state) {
  const Values& values = TheValues();
  // 10^90 has 91 digits; the point, two decimals and the terminator make it 95 characters.
  char text[128];
  for (auto _ : state) {
    for (double value : values.amounts) {
      std::snprintf(text, sizeof text, "%.2f", value);
      benchmark::DoNotOptimize(text);
    }
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_SnprintfFixed2Durations(benchmark::State& state) {
  const Values& values = TheValues();
  char text[64];
  for (auto _ : state) {
    for (double value : values.durations) {
      std::snprintf(text, sizeof text, "%.2f", value);
      benchmark::DoNotOptimize(text);
    }
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}

// The benchmark's argument, 0 or 1, becomes the formatter's second parameter, so both forms are
// timed.
void BM_ToPostfixNotation(benchmark::State& state) {
  BenchEngine engine;
  const Values& values = TheValues();
  for (auto _ : state) {
    for (double value : values.amounts)
      benchmark::DoNotOptimize(Common::Extensions::ToPostfixNotation(value, state.range(0) != 0));
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_ToTime(benchmark::State& state) {
  BenchEngine engine;
  const Values& values = TheValues();
  for (auto _ : state) {
    for (double value : values.durations)
      benchmark::DoNotOptimize(Common::Extensions::ToTime(value, false));
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}

}  // namespace

// Each snprintf baseline is registered just before the formatter that handles the same values, so
// the pairs stand together in the output.
BENCHMARK(BM_SnprintfFixed2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToPostfixNotation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnprintfFixed2Durations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToTime)->Unit(benchmark::kMillisecond);
