// The local save pass: LocalMediator::SaveNow over the global slot and 30 dirty building slots
// (serialise, then an atomic durable write of each file), against the same bytes written with
// the same POSIX sequence by hand, and loading the files back into a State. The save pass
// should stay within 1.5x of the hand-written one; both are dominated by fsync, so the slots
// live on a real disk ($TMPDIR, else the system's temporary directory), never on tmpfs. A disk
// shared with other work is noisy: compare medians, or run with
// --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/content/elements.h"
#include "data/progress/local_mediator.h"
#include "data/progress/progress.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/time/clock.h"

namespace progress_save_bench {

namespace fs = std::filesystem;
using Data::Progress;
using Data::progress::LocalMediator;

constexpr int kBuildings = 30;
const char* const kElements[] = {"Stone", "Wood", "Glass", "Metal",
                                 "Brick", "Tile", "Roof",  "Moss"};
constexpr int kElementCount = sizeof(kElements) / sizeof(kElements[0]);

std::string BuildingName(int i) {
  return "Building" + std::to_string(100 + i).substr(1);
}

// A fresh directory on the disk the benchmark should measure; removed with its files.
class ScratchDir {
 public:
  ScratchDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        ((tmp != nullptr && *tmp != '\0') ? fs::path(tmp) : fs::temp_directory_path()) /
        "progress_save_bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::perror("mkdtemp");
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::string FileSystemName(const fs::path& path) {
  struct statfs info {};
  if (::statfs(path.c_str(), &info) != 0) return "unknown";
  switch (info.f_type) {
    case 0xEF53:
      return "ext4";
    case 0x01021994:
      return "tmpfs";
    case 0x58465342:
      return "xfs";
    case 0x9123683E:
      return "btrfs";
    case 0x794C7630:
      return "overlayfs";
    default: {
      char hex[32];
      std::snprintf(hex, sizeof hex, "0x%lx", static_cast<unsigned long>(info.f_type));
      return hex;
    }
  }
}

/// An engine on a manual clock over a content tree of 30 buildings of 4 or 5 elements each, a
/// current state with every slot played, and the local mediator on its own slots directory.
class World {
 public:
  World() {
    // Asset start-up lines would bury the table; warnings and errors still show.
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    WriteContent();
    engine_.emplace(std::make_unique<engine::ManualClock>(),
                    engine::Engine::Options{content_.Path()});
    progress_ = Progress::Instance();
    progress_->SetCurrentState(std::make_shared<Progress::State>(Progress::StateSource::Local,
                                                                 Progress::State::TimePoint{}));
    Play(*progress_->CurrentState());
    mediator_.emplace(slots_.Path(), *progress_);
    // Every measured pass replaces existing files, as a running game's saves do.
    SetAllDirty();
    mediator_->SaveNow(State());
  }
  ~World() {
    mediator_.reset();
    engine_.reset();
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  const std::shared_ptr<Progress::State>& State() const { return progress_->CurrentStateShared(); }
  LocalMediator& Mediator() { return *mediator_; }
  const fs::path& SlotsPath() const { return slots_.Path(); }
  Progress& Facade() { return *progress_; }

  void SetAllDirty() const {
    for (const auto& [name, slot] : *State())
      slot->SetDirty();
  }

  /// What the mediator writes for each slot: its path and its bytes.
  std::vector<std::pair<fs::path, std::string>> SlotBytes() const {
    std::vector<std::pair<fs::path, std::string>> files;
    for (const auto& [name, slot] : *State()) {
      std::string bytes(LocalMediator::ByteOrderMark);
      bytes += slot->ToJson(!progress_->obfuscate);
      files.emplace_back(mediator_->SlotNameToPath(name), std::move(bytes));
    }
    return files;
  }

 private:
  void Write(const std::string& path, const std::string& json) const {
    const fs::path file = content_.Path() / "resources" / (path + ".json");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << json;
  }

  void WriteContent() const {
    Write("Data/Elements", R"({"type": "Data.Elements"})");
    for (const char* element : kElements)
      Write(std::string("Data/Elements/") + element, R"({"type": "Data.Element"})");
    std::string buildings = R"({"type": "Data.Buildings", "buildings": [)";
    for (int i = 0; i < kBuildings; ++i) {
      if (i != 0) buildings += ",";
      buildings += R"({"scene": ")" + BuildingName(i) + R"(", "elements": [)";
      const int count = 4 + i % 2;
      for (int e = 0; e < count; ++e) {
        if (e != 0) buildings += ",";
        buildings += R"({"element": {"asset": "Data/Elements/)" +
                     std::string(kElements[(i + e) % kElementCount]) + R"("}, "stepsCount": )" +
                     std::to_string(3 + (i + e) % 7) + "}";
      }
      buildings += "]}";
    }
    buildings += "]}";
    Write("Data/Buildings", buildings);
    Write("Data/Balance", R"({"type": "Data.Balance", "fetchBehaviour": 0})");
    Write("Data/Progress", R"({"type": "Data.Progress", "version": 6})");
  }

  // Mid-game: half the buildings owned, every building part built, boosts running.
  static void Play(Progress::State& state) {
    Progress::GlobalSlot& global = state.Global();
    global.CreateLists();
    global.offlineIncomeStartTime = 1'798'765'432.125;
    global.money = {12'345'678.901234, 417};
    global.bankLevel = 7;
    global.moneySoftIncrementLevel = 23;
    for (int i = 1; i < kBuildings / 2; ++i)
      global.ownedBuildings.push_back(BuildingName(i));
    global.vacantBuildings = {BuildingName(15), BuildingName(16)};
    using Data::Boosts::BoostType;
    global.temporalBoosts = {
        {BoostType::IncomeRate, "Boosts/Income", 1'798'765'000.5, 1'798'768'600.5},
        {BoostType::OfflineIncome, "Boosts/Offline", 1'798'765'100.25, 1'798'772'300.25},
        {BoostType::RemoveAds, "Boosts/NoAds", 1'798'700'000.0,
         std::numeric_limits<double>::infinity()}};
    global.boostTokens = {3, 0, 1, 2, 0, 5, 1};

    const Data::Elements& catalogue = *Data::Elements::Instance();
    for (int i = 0; i < kBuildings; ++i) {
      Progress::BuildingSlot* slot = nullptr;
      state.TryGetBuilding(BuildingName(i), slot);
      slot->decorBits = (i * 37) & 0xFF;
      const int count = 4 + i % 2;
      for (int e = 0; e < count; ++e) {
        Progress::BuildingSlot::ElementData& data =
            slot->GetOrAdd(catalogue[kElements[(i + e) % kElementCount]]);
        data.step = 1 + (i + e) % 6;
        data.level = (i * e) % 4;
        data.isRewarded = (i + e) % 3 == 0;
      }
    }
  }

  ScratchDir content_;
  ScratchDir slots_;
  std::optional<engine::Engine> engine_;
  Progress* progress_ = nullptr;
  std::optional<LocalMediator> mediator_;
};

// Names the file system in the output; on tmpfs fsync costs nothing and the numbers mean nothing.
void Label(benchmark::State& state, const World& world) {
  const std::string fileSystem = FileSystemName(world.SlotsPath());
  if (fileSystem == "tmpfs") state.SkipWithError("slots on tmpfs; set TMPDIR to a disk");
  state.SetLabel(fileSystem + " " + world.SlotsPath().parent_path().string());
}

void BM_SavePass(benchmark::State& state) {
  World world;
  const int64_t slots = static_cast<int64_t>(world.State()->AllSlots().size());
  for (auto _ : state) {
    world.SetAllDirty();
    world.Mediator().SaveNow(world.State());
  }
  // A failed write leaves its slot dirty.
  for (const auto& [name, slot] : *world.State())
    if (slot->IsDirty(0)) state.SkipWithError(("slot " + name + " was not saved").c_str());
  state.SetItemsProcessed(state.iterations() * slots);
  Label(state, world);
}

// WriteFileAtomic's sequence with nothing around it: create the temporary file exclusively,
// fix its mode, write, fsync, close, rename over the target, fsync the directory.
bool WriteDirect(const fs::path& target, std::string_view bytes, uint64_t serial) {
  const fs::path temporary =
      target.string() + ".tmp-" + std::to_string(::getpid()) + "-d" + std::to_string(serial);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, 0644) == 0;
  std::size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  ok = ::fsync(dir) == 0;
  return ::close(dir) == 0 && ok;
}

void BM_DirectWrites(benchmark::State& state) {
  World world;
  const auto files = world.SlotBytes();
  uint64_t serial = 0;
  for (auto _ : state) {
    for (const auto& [path, bytes] : files) {
      if (!WriteDirect(path, bytes, serial++)) {
        state.SkipWithError(("direct write of " + path.string() + " failed").c_str());
        break;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
  int64_t total = 0;
  for (const auto& file : files)
    total += static_cast<int64_t>(file.second.size());
  state.counters["bytes_per_pass"] = static_cast<double>(total);
  Label(state, world);
}

// Load() without the hop to a worker: scan the files, then build the state from their texts.
void BM_LoadSlots(benchmark::State& state) {
  World world;
  std::shared_ptr<Progress::State> loaded;
  for (auto _ : state) {
    LocalMediator::Scan scan = LocalMediator::ScanSlotFiles(world.SlotsPath());
    std::vector<Progress::State::SlotText> texts;
    texts.reserve(scan.files.size());
    std::optional<fs::file_time_type> latest;
    for (LocalMediator::SlotFile& file : scan.files) {
      if (!latest || file.writeTime > *latest) latest = file.writeTime;
      texts.emplace_back(std::move(file.slotName), std::move(file.text));
    }
    const auto changeTime =
        latest ? std::chrono::time_point_cast<Progress::State::TimePoint::duration>(
                     std::chrono::file_clock::to_sys(*latest))
               : std::chrono::system_clock::now();
    loaded = std::make_shared<Progress::State>(Progress::StateSource::Local, changeTime, texts);
    loaded->SetFreshInstall(texts.empty());
    benchmark::DoNotOptimize(loaded.get());
  }
  // A load that dropped or altered anything would be measuring less work.
  const auto& saved = world.State()->AllSlots();
  const auto& read = loaded->AllSlots();
  bool same = saved.size() == read.size();
  for (size_t i = 0; same && i < saved.size(); ++i)
    same = saved[i].first == read[i].first &&
           saved[i].second->ToJson(true) == read[i].second->ToJson(true);
  if (!same) state.SkipWithError("the loaded state differs from the saved one");
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(read.size()));
  Label(state, world);
}

/// An engine whose element catalogue holds `count` elements, and a building slot holding a
/// record of each of them, in catalogue order.
class ElementWorld {
 public:
  explicit ElementWorld(int count) {
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    const fs::path folder = content_.Path() / "resources" / "Data";
    fs::create_directories(folder / "Elements");
    std::ofstream(folder / "Elements.json") << R"({"type": "Data.Elements"})";
    for (int i = 0; i < count; ++i)
      std::ofstream(folder / "Elements" / ("Element" + std::to_string(i) + ".json"))
          << R"({"type": "Data.Element"})";
    engine_.emplace(std::make_unique<engine::ManualClock>(),
                    engine::Engine::Options{content_.Path()});
    const Data::Elements& catalogue = *Data::Elements::Instance();
    for (int i = 0; i < count; ++i) {
      Progress::BuildingSlot::ElementData& data =
          slot_.GetOrAdd(catalogue[std::string("Element") + std::to_string(i)]);
      data.step = 1 + i % 6;
      data.isRewarded = i % 3 == 0;
    }
  }
  ~ElementWorld() { engine_.reset(); }
  ElementWorld(const ElementWorld&) = delete;
  ElementWorld& operator=(const ElementWorld&) = delete;

  Progress::BuildingSlot& Slot() { return slot_; }

 private:
  ScratchDir content_;
  std::optional<engine::Engine> engine_;
  Progress::BuildingSlot slot_;
};

// Serialising one building slot of N elements, the yardstick of the load below.
void BM_SlotSerialise(benchmark::State& state) {
  ElementWorld world(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = world.Slot().ToJson(false);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["bytes"] = static_cast<double>(bytes);
}

// Loading the same slot back from its text: parse, read, resolve each element by name and
// refuse repeats. Should stay within 3x of serialising at every size; `x_serialise` says how
// far it is, measured alongside.
void BM_SlotLoad(benchmark::State& state) {
  ElementWorld world(static_cast<int>(state.range(0)));
  const std::string text = world.Slot().ToJson(false);
  std::string error;
  bool same = true;
  for (auto _ : state) {
    Progress::BuildingSlot loaded;
    if (!loaded.FromJson(text, error) || loaded.DroppedOnLoad()) same = false;
    benchmark::DoNotOptimize(loaded.elements.data());
  }
  if (!same) state.SkipWithError(("the slot did not load whole: " + error).c_str());

  using clock = std::chrono::steady_clock;
  auto timeOf = [](auto&& pass) {
    constexpr int kPasses = 20;
    const auto start = clock::now();
    for (int i = 0; i < kPasses; ++i)
      pass();
    return std::chrono::duration<double>(clock::now() - start).count() / kPasses;
  };
  const double serialise = timeOf([&] { benchmark::DoNotOptimize(world.Slot().ToJson(false)); });
  const double load = timeOf([&] {
    Progress::BuildingSlot loaded;
    loaded.FromJson(text, error);
    benchmark::DoNotOptimize(loaded.elements.data());
  });
  state.counters["x_serialise"] = load / serialise;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_SlotSerialise)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SlotLoad)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_SavePass)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Repetitions(5);
BENCHMARK(BM_DirectWrites)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Repetitions(5);
BENCHMARK(BM_LoadSlots)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace progress_save_bench
