// SavePass: what pass N of the crash child changes through the progress facade, and how a test
// tells from the slot files which pass wrote each one. Every field a pass touches holds a value
// made from N, so a slot that mixed two passes decodes to nothing. "global", Keep, Mill and
// Well change on every pass; Shed only on even passes and on a run's first, so that some passes
// leave a slot file alone and it must keep what it had.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/progress/progress.h"
#include "data/progress/state.h"

namespace testing_support {

class SavePass {
 public:
  /// Every slot of the content, "global" first.
  static const std::vector<std::string>& SlotNames();
  /// The content tree the passes run on (elements, four buildings, balance, progress).
  static void WriteContent(const std::filesystem::path& root);

  /// Makes pass `n` of a run whose first pass is `first`: sets the fields of every slot the pass
  /// changes, which marks them dirty.
  static void Apply(Data::Progress& progress, int32_t n, int32_t first);
  /// The pass `slot` holds once pass `n` of a run whose first pass is `first` is saved.
  static int32_t Expected(std::string_view slot, int32_t n, int32_t first);
  /// The pass whose content `slot` of `state` holds; nothing when its fields disagree.
  static std::optional<int32_t> Decode(const Data::progress::State& state, std::string_view slot);
};

}  // namespace testing_support
