// LocalMediator: the save destination on this device, one file per slot in the data directory
// ("<slot>.slot": UTF-8 with a byte-order mark; read with or without it). Writes are atomic
// and durable and run on a worker: a slot file holds its previous text or its new one, never a
// mix, whatever happens to the process. A file that exists but cannot be read or parsed is set
// aside ("<slot>.slot.unreadable-<unix seconds>") before anything can overwrite it; the file of
// a slot whose values were repaired at load is kept as it was ("<slot>.slot.repaired-<unix
// seconds>", a hard link or a copy) before its first rewrite. Files are read and parsed on a
// worker; one above MaxSlotFileBytes is not read but set aside as an unreadable one. Every
// failed write raises the facade's OnError once (DiskFull for no space, Unknown for other I/O
// failures; a refused access is only logged, but a pass in which every write was refused
// raises Unknown once, until a write succeeds again) and leaves the slot dirty for the next
// period.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/progress/mediator.h"
#include "engine/core/ref.h"
#include "engine/io/file_error.h"

namespace Data {
class Progress;
}

namespace Data::progress {

class LocalMediator final : public Mediator {
 public:
  static constexpr std::string_view SlotFilePostfix = ".slot";
  static constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
  /// Far above any real save, low enough that a hostile file cannot stall or exhaust the game.
  static constexpr std::size_t MaxSlotFileBytes = 4 * 1024 * 1024;

  /// Creates `slotsPath` when it does not exist (a failure is logged; the mediator still
  /// works, its writes fail). `progress` receives the errors and tells the text format.
  LocalMediator(std::filesystem::path slotsPath, Progress& progress);

  StateSource Source() const override { return StateSource::Local; }
  int32_t SavePeriodMs() const override { return 1000; }
  int32_t DirtyBitIndex() const override { return 0; }
  engine::Task<std::shared_ptr<State>> Load() override;
  engine::Task<void> Save(std::shared_ptr<State> state) override;
  engine::Task<void> Delete() override;
  /// Waits for a write under way, then writes every dirty slot on this thread.
  void SaveNow(const std::shared_ptr<State>& state) override;

  const std::filesystem::path& SlotsPath() const { return slotsPath_; }
  /// True from the start of a worker pass until its outcome is applied.
  bool IsWriting() const { return inFlight_ != nullptr; }
  std::filesystem::path SlotNameToPath(std::string_view slotName) const;

  /// One slot file as read from disk.
  struct SlotFile {
    std::string slotName;
    std::string text;  ///< Without the byte-order mark.
    std::filesystem::file_time_type writeTime;
  };
  /// The slot files found in `slotsPath`, and the ones that could not be read (or are above
  /// MaxSlotFileBytes). Removes the temporary files a killed writer left. Blocking; safe on a
  /// worker.
  struct Scan {
    std::vector<SlotFile> files;
    std::vector<std::string> unreadable;  ///< Slot names.
  };
  static Scan ScanSlotFiles(const std::filesystem::path& slotsPath);

 private:
  struct Write {
    std::string slotName;
    Slot* slot = nullptr;
    std::filesystem::path path;
    std::string bytes;
    /// The file holds the text loaded before repairs: keep it aside before writing.
    bool keepOriginal = false;
    std::filesystem::path kept;  ///< Where it was kept, or empty.
    engine::FileResult result;
  };
  /// The writes of one pass. The state is held so that its slots outlive a worker write.
  struct Pass {
    std::shared_ptr<State> state;
    std::vector<Write> writes;
    bool written = false;  ///< Under the io lock: the worker has written the pass.
    bool skipped = false;  ///< Under the io lock: SaveNow came first and took the slots over.
    bool applied = false;  ///< Main thread: the outcome was applied.
  };

  /// Takes the texts of the slots dirty for this destination and clears their bit.
  std::shared_ptr<Pass> Collect(const std::shared_ptr<State>& state);
  static void WriteAll(Pass& pass, std::mutex& io);
  /// Marks the failed slots dirty again and reports them, once per pass.
  void Apply(Pass& pass);
  void SetAside(std::string_view slotName) const;

  std::filesystem::path slotsPath_;
  engine::Ref<Progress> progress_;
  // Held by a worker for the whole of a pass, so that SaveNow never races a write.
  std::shared_ptr<std::mutex> io_ = std::make_shared<std::mutex>();
  std::shared_ptr<Pass> inFlight_;
  /// A pass that wrote nothing was reported; cleared by the next successful write.
  bool failureReported_ = false;
  /// Slots repaired at load whose file still holds the text as loaded.
  std::set<std::string, std::less<>> repairedOriginals_;
};

}  // namespace Data::progress
