// Durable file storage: whole-file atomic writes and reads. A reader of the target sees either
// the old bytes or the new ones, never a mix, also after a crash or a power cut, because the
// data goes to a temporary file beside the target ("<name>.tmp-<pid>-<n>"), is synced, renamed
// over the target, and the directory is synced. On any failure before the rename the temporary
// file is removed and the target is untouched. Safe from any thread (distinct targets).
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/file_error.h"

namespace engine {

/// Replaces (or creates) `path` with `bytes`. The file gets exactly `mode`, whatever the umask:
/// the temporary file is created with it and fchmod'ed before the rename, so a 0600 file is
/// never readable by others, not even for a moment. The directory must exist. A failure after
/// the rename (syncing the directory) is reported although the target already holds the bytes.
FileResult WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                           mode_t mode = 0644);

/// The errorNumber of a read refused because the path is not a regular file (a FIFO, a device,
/// a directory): such a file is never opened for blocking nor read.
inline constexpr int kNotRegularFile = EINVAL;

struct ReadFileResult {
  FileResult status;  ///< A missing file fails with errorNumber ENOENT.
  std::string bytes;  ///< The whole file; empty on failure.
};

/// Reads only a regular file: anything else (a FIFO, a device, a directory) fails with
/// errorNumber kNotRegularFile without blocking and without reading a byte.
ReadFileResult ReadFile(const std::filesystem::path& path);
/// As ReadFile, but a file longer than `maxBytes` is not read: it fails with errorNumber EFBIG
/// (kind Other), and only its size is looked at.
ReadFileResult ReadFile(const std::filesystem::path& path, std::size_t maxBytes);

/// Removes temporary files that writes of `targetName` in `directory` left behind when their
/// process died before the rename. Those of this process are kept, as a write may be under way.
/// Returns how many were removed.
std::size_t RemoveStaleTemporaryFiles(const std::filesystem::path& directory,
                                      std::string_view targetName);

/// Renames a file that cannot be used to "<name>.<reason>-<unix seconds>" beside it (with ".1",
/// ".2", ... when that name is taken, so no earlier one is replaced), so that it is kept for a
/// human and no longer read. Returns the new path, or nothing when it failed.
std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& path,
                                                  std::string_view reason);

/// After a read of `path` that failed with `readStatus`: a file that can never be read as it
/// stands (not a regular file, or larger than the limit) would fail again at every start, so it
/// is set aside as SetFileAside does ("unreadable"). Returns where it went; nothing for other
/// failures, or when it could not be moved.
std::optional<std::filesystem::path> SetAsideIfUnusable(const std::filesystem::path& path,
                                                        const FileResult& readStatus);

/// Keeps the bytes `path` holds now under "<name>.<reason>-<unix seconds>" (named as
/// SetFileAside does) while `path` stays where it is: a hard link, which a later atomic write of
/// `path` leaves alone, or a durable copy where links are not supported. A missing file fails
/// with errorNumber ENOENT. `kept` receives the new path on success.
FileResult KeepFileCopy(const std::filesystem::path& path, std::string_view reason,
                        std::filesystem::path* kept = nullptr);

}  // namespace engine
