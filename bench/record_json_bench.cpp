// Record JSON against nlohmann/json used directly, on one record of 1,000 members (doubles,
// 32-bit integers and strings, interleaved). Ours should stay within 1.5x of nlohmann.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/json_utility.h"

namespace {

constexpr size_t kEach = 333;  // of each kind, plus one more double: 1,000 members

// Fields passes c_str() pointers into these strings, so they have to stay put for as long as any
// visitor may look at them.
struct Names {
  std::array<std::string, kEach + 1> doubles;
  std::array<std::string, kEach> ints;
  std::array<std::string, kEach> strings;
};

// The names are built on the first call, and later calls return the same object. A different
// prefix for each kind keeps names distinct: index 5 gives multiplier5, level5 and title5.
const Names& MemberNames() {
  static const Names names = [] {
    Names n;
    for (size_t i = 0; i <= kEach; ++i)
      n.doubles[i] = "multiplier" + std::to_string(i);
    for (size_t i = 0; i < kEach; ++i)
      n.ints[i] = "level" + std::to_string(i);
    for (size_t i = 0; i < kEach; ++i)
      n.strings[i] = "title" + std::to_string(i);
    return n;
  }();
  return names;
}

// A record whose Fields lists 1,000 distinct members, as a generated record would.
struct Wide {
  std::array<double, kEach + 1> doubles{};
  std::array<int32_t, kEach> ints{};
  std::array<std::string, kEach> strings{};

  // Gives the visitor each name with a reference to its value, so the same template can serve for
  // reading values out and for writing them in.
  template <class V>
  void Fields(V& v) {
    const Names& names = MemberNames();
    for (size_t i = 0; i < kEach; ++i) {
      v(names.doubles[i].c_str(), doubles[i]);
      v(names.ints[i].c_str(), ints[i]);
      v(names.strings[i].c_str(), strings[i]);
    }
    // The extra double has to stay outside the loop: ints and strings have no element at index
    // kEach.
    v(names.doubles[kEach].c_str(), doubles[kEach]);
  }
};

Wide MakeWide() {
  Wide w;
  for (size_t i = 0; i <= kEach; ++i)
    w.doubles[i] = std::sqrt(static_cast<double>(i) + 2) * 1e3;
  // The cast comes before the subtraction because i is unsigned and small products would wrap
  // below zero. Index 12 gives 95028 - 100000 = -4972, and index 332 gives 2529108, well within 32
  // bits.
  for (size_t i = 0; i < kEach; ++i)
    w.ints[i] = static_cast<int32_t>(i * 7919) - 100000;
  for (size_t i = 0; i < kEach; ++i)
    w.strings[i] = "Tower floor #" + std::to_string(i);
  return w;
}

// The default nlohmann object sorts its keys, so a dump lists members by name and not in the order
// inserted here.
nlohmann::json ToDom(const Wide& w) {
  const Names& names = MemberNames();
  nlohmann::json j = nlohmann::json::object();
  for (size_t i = 0; i < kEach; ++i) {
    j[names.doubles[i]] = w.doubles[i];
    j[names.ints[i]] = w.ints[i];
    j[names.strings[i]] = w.strings[i];
  }
  j[names.doubles[kEach]] = w.doubles[kEach];
  return j;
}

// at() throws when a member is absent, so a name that doesn't match ends the run instead of
// leaving an old value in w.
void FromDom(const nlohmann::json& j, Wide& w) {
  const Names& names = MemberNames();
  for (size_t i = 0; i < kEach; ++i) {
    w.doubles[i] = j.at(names.doubles[i]).get<double>();
    w.ints[i] = j.at(names.ints[i]).get<int32_t>();
    w.strings[i] = j.at(names.strings[i]).get<std::string>();
  }
  w.doubles[kEach] = j.at(names.doubles[kEach]).get<double>();
}

void BM_RecordJsonWrite(benchmark::State& state) {
  const Wide w = MakeWide();
  const bool pretty = state.range(0) != 0;
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = engine::JsonUtility::ToJson(w, pretty);
    bytes += text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_RecordJsonWrite)->Arg(0)->Arg(1);

void BM_NlohmannDump(benchmark::State& state) {
  const nlohmann::json j = ToDom(MakeWide());
  // An indent of -1 puts everything on one line; 0 would still break lines, so it can't stand for
  // compact.
  const int indent = state.range(0) != 0 ? 4 : -1;
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = j.dump(indent);
    bytes += text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_NlohmannDump)->Arg(0)->Arg(1);

// Starts from the struct, as the record writer does, so the cost of building the tree is timed
// here, while BM_NlohmannDump builds it before its loop.
void BM_NlohmannBuildAndDump(benchmark::State& state) {
  const Wide w = MakeWide();
  for (auto _ : state) {
    std::string text = ToDom(w).dump();
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_NlohmannBuildAndDump);

void BM_RecordJsonRead(benchmark::State& state) {
  const std::string text = engine::JsonUtility::ToJson(MakeWide());
  Wide w;
  for (auto _ : state) {
    const bool ok = engine::JsonUtility::FromJsonOverwrite(text, w);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(w);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RecordJsonRead);

void BM_NlohmannParseAndGet(benchmark::State& state) {
  const std::string text = engine::JsonUtility::ToJson(MakeWide());  // the same document
  Wide w;
  for (auto _ : state) {
    // The parsed tree is a temporary that dies at the end of this statement, so freeing it is part
    // of the measured time.
    FromDom(nlohmann::json::parse(text), w);
    benchmark::DoNotOptimize(w);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_NlohmannParseAndGet);

}  // namespace
