#include "data/progress/local_mediator.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "data/progress/distributor.h"
#include "data/progress/progress.h"
#include "engine/io/data_directory.h"
#include "engine/io/file_write.h"
#include "engine/log/log.h"
#include "engine/tasks/run_on_worker.h"

namespace fs = std::filesystem;

namespace Data::progress {

namespace {

// Starts with the slot postfix, which ListSlotsDirectory relies on when it cuts a temporary name
// back to its target.
constexpr std::string_view kTemporaryMark = ".slot.tmp-";

/// What the slots directory holds, as far as it could be listed (a failure is logged).
struct Listing {
  std::vector<fs::path> slotFiles;  ///< Sorted.
  std::set<std::string> abandoned;  ///< Targets of temporary files a killed writer left.
  bool complete = true;
};

Listing ListSlotsDirectory(const fs::path& slotsPath) {
  Listing listing;
  std::error_code ec;
  // The error code form of increment does not throw: a failure part way ends the loop, and the
  // entries found so far are kept with complete set to false.
  for (fs::directory_iterator it(slotsPath, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // For "global.slot.tmp-7" the mark is at 6, and 6 + 5 characters give the target
    // "global.slot". Files set aside or kept as repaired match neither branch, as their names go
    // on after ".slot".
    const std::size_t mark = name.find(kTemporaryMark);
    if (mark != std::string::npos)
      listing.abandoned.insert(name.substr(0, mark + LocalMediator::SlotFilePostfix.size()));
    else if (name.ends_with(LocalMediator::SlotFilePostfix))
      listing.slotFiles.push_back(it->path());
  }
  if (ec) {
    engine::Log::Exception("Slots directory could not be listed: " + ec.message());
    listing.complete = false;
  }
  // Directory order is unspecified; sorting makes the order of loading and logging repeatable.
  std::sort(listing.slotFiles.begin(), listing.slotFiles.end());
  return listing;
}

std::string WithoutByteOrderMark(std::string text) {
  if (text.starts_with(LocalMediator::ByteOrderMark))
    text.erase(0, LocalMediator::ByteOrderMark.size());
  return text;
}

// File times may count from another epoch than the system clock, so they need a clock conversion,
// not just a cast.
State::TimePoint ToSystemTime(fs::file_time_type time) {
  return std::chrono::time_point_cast<State::TimePoint::duration>(
      std::chrono::file_clock::to_sys(time));
}

}  // namespace

LocalMediator::LocalMediator(fs::path slotsPath, Progress& progress)
    : slotsPath_(std::move(slotsPath)), progress_(progress) {
  const engine::FileResult created = engine::DataDirectory::Create(slotsPath_);
  if (!created.Ok()) engine::Log::Exception("Slots directory: " + created.message);
}

fs::path LocalMediator::SlotNameToPath(std::string_view slotName) const {
  return slotsPath_ / (std::string(slotName) + std::string(SlotFilePostfix));
}

LocalMediator::Scan LocalMediator::ScanSlotFiles(const fs::path& slotsPath) {
  Scan scan;
  const Listing listing = ListSlotsDirectory(slotsPath);
  for (const std::string& target : listing.abandoned)
    engine::RemoveStaleTemporaryFiles(slotsPath, target);

  for (const fs::path& path : listing.slotFiles) {
    const std::string file = path.filename().string();
    std::string slotName = file.substr(0, file.size() - SlotFilePostfix.size());
    engine::ReadFileResult read = engine::ReadFile(path, MaxSlotFileBytes);
    // Tested before the general failure below so that the log names the size limit. The slot still
    // joins the unreadable ones, which makes Load move its file away.
    if (read.status.errorNumber == EFBIG) {
      engine::Log::Error("Slot file " + file + " is larger than " +
                         std::to_string(MaxSlotFileBytes) + " bytes; not read");
      scan.unreadable.push_back(std::move(slotName));
      continue;
    }
    std::error_code timeEc;
    const fs::file_time_type writeTime = fs::last_write_time(path, timeEc);
    if (!read.status.Ok() || timeEc) {
      engine::Log::Exception("Slot file " + file + " could not be read: " +
                             (read.status.Ok() ? timeEc.message() : read.status.message));
      // A file that vanished is no loss; one that stays unreadable is set aside.
      if (read.status.errorNumber != ENOENT) scan.unreadable.push_back(std::move(slotName));
      continue;
    }
    scan.files.push_back(
        {std::move(slotName), WithoutByteOrderMark(std::move(read.bytes)), writeTime});
  }
  return scan;
}

engine::Task<std::shared_ptr<State>> LocalMediator::Load() {
  struct Loaded {
    std::vector<State::ParsedSlot> slots;
    std::optional<fs::file_time_type> latest;
    std::vector<std::string> unreadable;
  };
  const fs::path slotsPath = slotsPath_;
  // Reading and parsing take as long as the files are large: never on the frame thread. The
  // slots are filled here, as they resolve engine objects.
  auto readAndParse = [slotsPath] {
    Scan scan = ScanSlotFiles(slotsPath);
    Loaded loaded;
    loaded.unreadable = std::move(scan.unreadable);
    for (SlotFile& file : scan.files) {
      if (!loaded.latest || file.writeTime > *loaded.latest) loaded.latest = file.writeTime;
      State::ParsedSlot parsed = State::Parse(std::move(file.slotName), file.text);
      if (!parsed.Readable())
        engine::Log::Error("Slot file " + parsed.name + std::string(SlotFilePostfix) +
                           " is not JSON: " + parsed.error);
      loaded.slots.push_back(std::move(parsed));
      std::string().swap(file.text);
    }
    return loaded;
  };
  Loaded loaded = co_await engine::RunOnWorker(readAndParse);

  const State::TimePoint changeTime =
      loaded.latest ? ToSystemTime(*loaded.latest) : std::chrono::system_clock::now();
  std::shared_ptr<State> state = State::FromParsed(StateSource::Local, changeTime, loaded.slots);
  state->SetFreshInstall(loaded.slots.empty());
  loaded.slots.clear();
  for (const std::string& slotName : loaded.unreadable) {
    SetAside(slotName);
    state->MarkSetAside(slotName);
  }
  const std::vector<std::string> unparsed = state->UnreadableSlots();
  for (const std::string& slotName : unparsed) {
    SetAside(slotName);
    state->MarkSetAside(slotName);
  }
  repairedOriginals_.clear();
  repairedOriginals_.insert(state->RepairedSlots().begin(), state->RepairedSlots().end());
  co_return state;
}

void LocalMediator::SetAside(std::string_view slotName) const {
  const fs::path path = SlotNameToPath(slotName);
  const auto aside = engine::SetFileAside(path, "unreadable");
  if (aside)
    engine::Log::Error("Unreadable slot file set aside as " + aside->filename().string());
  else
    engine::Log::Error("Unreadable slot file " + path.filename().string() +
                       " could not be set aside");
}

// Snapshots the slots before any worker is involved: WriteAll uses only these bytes and paths, so
// the game may go on changing the slots during the write.
std::shared_ptr<LocalMediator::Pass> LocalMediator::Collect(const std::shared_ptr<State>& state) {
  auto pass = std::make_shared<Pass>();
  pass->state = state;
  const bool pretty = !(progress_ && progress_->obfuscate);
  const int32_t bit = DirtyBitIndex();
  for (const auto& [name, slot] : *state) {
    if (!slot->IsDirty(bit)) continue;
    std::string bytes(ByteOrderMark);
    bytes += slot->ToJson(pretty);
    // Cleared as soon as the text is taken, not after the write. A change made during the write
    // then sets the bit again and is saved by the next pass; clearing later would lose it.
    slot->UnsetDirty(bit);
    const bool keepOriginal = repairedOriginals_.count(name) != 0;
    pass->writes.push_back(
        {name, slot, SlotNameToPath(name), std::move(bytes), keepOriginal, {}, {}});
  }
  return pass;
}

void LocalMediator::WriteAll(Pass& pass, std::mutex& io) {
  const std::lock_guard lock(io);
  // SaveNow sets this flag under the same lock, so a pass that starts late sees it and leaves the
  // files alone.
  if (pass.skipped) return;
  for (Write& write : pass.writes) {
    if (write.keepOriginal) {
      // The repaired values must not replace the only copy of what the file held.
      write.result = engine::KeepFileCopy(write.path, "repaired", &write.kept);
      // ENOENT means there is no original to keep, so the write goes ahead. After another failure
      // the slot is skipped, and the failed result makes Apply mark it dirty again.
      if (!write.result.Ok() && write.result.errorNumber != ENOENT) continue;
    }
    write.result = engine::WriteFileAtomic(write.path, write.bytes);
  }
  // Says that the pass has run, not that it succeeded; each write carries its own result.
  pass.written = true;
}

void LocalMediator::Apply(Pass& pass) {
  // SaveNow may have applied this pass before the waiting Save resumes. Without this test its
  // failures would be reported twice.
  if (pass.applied) return;
  pass.applied = true;
  bool anyWritten = false;
  bool anyUnreported = false;
  for (const Write& write : pass.writes) {
    // Once a copy is kept, the name is dropped even if the write itself failed, so that the retry
    // does not keep a second one.
    if (write.keepOriginal && !write.kept.empty()) {
      engine::Log::Warning("Repaired slot file kept as " + write.kept.filename().string());
      repairedOriginals_.erase(write.slotName);
    }
    if (write.result.Ok()) {
      // A file that vanished holds no original any more.
      if (write.keepOriginal) repairedOriginals_.erase(write.slotName);
      anyWritten = true;
      continue;
    }
    // Collect cleared the bit, so without this the failed slot would not be written again until
    // its next change.
    write.slot->SetDirty(DirtyBitIndex());
    const std::string line = "Slot " + write.slotName + " was not saved: " + write.result.message;
    if (write.result.kind == engine::FileErrorKind::Permission) {
      engine::Log::Exception(line);
      anyUnreported = true;
      continue;
    }
    const Progress::ErrorType type = Distributor::GetErrorType(write.result);
    if (type == Progress::ErrorType::DiskFull)
      engine::Log::Warning(line);
    else
      engine::Log::Exception(line);
    if (progress_) progress_->OnError.Invoke(type);
  }
  // A refused access is not reported per slot, but a pass that saved nothing must not stay
  // silent: the player is told once, until a save succeeds again.
  if (anyWritten) {
    failureReported_ = false;
  } else if (anyUnreported && !failureReported_) {
    failureReported_ = true;
    if (progress_) progress_->OnError.Invoke(Progress::ErrorType::Unknown);
  }
}

engine::Task<void> LocalMediator::Save(std::shared_ptr<State> state) {
  if (!state) co_return;
  std::shared_ptr<Pass> pass = Collect(state);
  if (pass->writes.empty()) co_return;
  // Published before the worker starts, so that SaveNow can find the pass at any point of its
  // life.
  inFlight_ = pass;
  // The pass and the mutex are captured as shared pointers, so both outlive the mediator if it
  // goes while the worker runs.
  auto write = [pass, io = io_] { WriteAll(*pass, *io); };
  co_await engine::RunOnWorker(write);
  // Another save may have put its own pass here during the wait; only this one's entry is removed.
  if (inFlight_ == pass) inFlight_.reset();
  Apply(*pass);
}

void LocalMediator::SaveNow(const std::shared_ptr<State>& state) {
  if (!state) return;
  {
    // A worker pass either is complete once its lock is free (its failures become dirty
    // again), or has not begun and never will: its slots are taken over by this pass, so no
    // older text can land after a newer one.
    const std::lock_guard lock(*io_);
    if (inFlight_ && !inFlight_->applied) {
      if (inFlight_->written) {
        // Applied before Collect below, so that slots the worker failed to write are dirty again
        // and go into this pass.
        Apply(*inFlight_);
      } else {
        // Both flags are needed: skipped stops the worker from writing, and applied stops the
        // resumed Save from handling results that were never produced.
        inFlight_->skipped = true;
        inFlight_->applied = true;
        for (const Write& write : inFlight_->writes)
          write.slot->SetDirty(DirtyBitIndex());
      }
    }
  }
  // The lock has been released by now because WriteAll takes it again, and a std::mutex cannot be
  // locked twice by one thread.
  std::shared_ptr<Pass> pass = Collect(state);
  if (pass->writes.empty()) return;
  WriteAll(*pass, *io_);
  Apply(*pass);
}

// Does not take the io lock, so saving must have ended first, as Distributor::Delete ensures.
// Files that were set aside or kept as repaired stay.
engine::Task<void> LocalMediator::Delete() {
  const fs::path slotsPath = slotsPath_;
  auto remove = [slotsPath] {
    const Listing listing = ListSlotsDirectory(slotsPath);
    // A partial listing deletes nothing, as it would leave an arbitrary part of the save behind.
    if (!listing.complete) return;
    std::error_code ec;
    for (const fs::path& path : listing.slotFiles) {
      // remove also returns false for a file that is already gone, but without an error; only a
      // real error ends the deletion.
      if (!fs::remove(path, ec) && ec) {
        engine::Log::Exception("Slot file " + path.filename().string() +
                               " could not be deleted: " + ec.message());
        return;
      }
    }
  };
  co_await engine::RunOnWorker(remove);
}

}  // namespace Data::progress
