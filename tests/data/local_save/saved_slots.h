// SavedSlots: the slot files of a directory as the local destination's own scan reads them,
// turned into the pass each one holds (tests/crash_child/save_pass.h). The scan is the one
// loading uses, so it also removes the temporary files a killed writer left.
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/progress/local_mediator.h"
#include "data/progress/state.h"
#include "tests/crash_child/save_pass.h"

namespace testing_support {

struct SavedSlots {
  std::vector<std::string> files;                        ///< Slot names of the files found, sorted.
  std::vector<std::string> unreadable;                   ///< Files the scan could not read.
  std::vector<std::string> unparsed;                     ///< Texts the state could not take.
  std::map<std::string, std::optional<int32_t>> passes;  ///< Per slot found; empty if mixed.

  static SavedSlots FromTexts(const std::vector<Data::progress::State::SlotText>& texts) {
    SavedSlots saved;
    const Data::progress::State state(Data::progress::StateSource::Local, {}, texts);
    saved.unparsed = state.UnreadableSlots();
    for (const auto& [slot, text] : texts) {
      saved.files.push_back(slot);
      saved.passes[slot] = SavePass::Decode(state, slot);
    }
    std::sort(saved.files.begin(), saved.files.end());
    return saved;
  }

  static SavedSlots Scan(const std::filesystem::path& dir) {
    Data::progress::LocalMediator::Scan scan = Data::progress::LocalMediator::ScanSlotFiles(dir);
    std::vector<Data::progress::State::SlotText> texts;
    for (auto& file : scan.files)
      texts.emplace_back(file.slotName, file.text);
    SavedSlots saved = FromTexts(texts);
    saved.unreadable = scan.unreadable;
    return saved;
  }

  /// Every slot of the content, sorted as `files` is.
  static std::vector<std::string> AllSlots() {
    std::vector<std::string> all = SavePass::SlotNames();
    std::sort(all.begin(), all.end());
    return all;
  }
};

}  // namespace testing_support
