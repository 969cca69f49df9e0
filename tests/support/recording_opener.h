// A URL opener for tests: a shell script that records the argument count and each argument in a
// file of its own, byte for byte, then renames its folder to "done" so a test sees it finished.
// Started as {"sh", script, outDir}, so PATH lookup is used and a noexec folder does not matter.
#pragma once

namespace testing_support {

inline constexpr const char* kRecordingOpener = R"(#!/bin/sh
out=$1
shift
mkdir "$out/writing" || exit 1
printf '%s' "$#" > "$out/writing/count"
i=0
for argument in "$@"; do
  i=$((i + 1))
  printf '%s' "$argument" > "$out/writing/arg$i"
done
mv "$out/writing" "$out/done"
)";

}  // namespace testing_support
