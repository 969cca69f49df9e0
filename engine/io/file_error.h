// FileResult: the outcome of a file operation, with the kind of failure kept so that callers can
// tell the player "no space left" or "no permission" apart from everything else.
#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class FileErrorKind {
  None,        ///< The operation succeeded.
  NoSpace,     ///< The disk or the user's quota is full (ENOSPC, EDQUOT).
  Permission,  ///< Not allowed, or a read-only file system (EACCES, EPERM, EROFS).
  Other,       ///< Any other failure; `errorNumber` says which.
};

/// "None", "NoSpace", "Permission", "Other".
std::string_view FileErrorKindName(FileErrorKind kind);

/// The kind an errno value belongs to (0 gives None).
FileErrorKind FileErrorKindFromErrno(int errorNumber);

struct FileResult {
  FileErrorKind kind = FileErrorKind::None;
  int errorNumber = 0;  ///< errno of the call that failed; 0 on success.
  std::string
      message;  ///< "<what>: <system text>", e.g. "open /d/prefs.json: ..."; empty on success.

  bool Ok() const { return kind == FileErrorKind::None; }

  /// A failure of `what` (an operation and a path) with this errno.
  static FileResult FromErrno(int errorNumber, std::string_view what);
};

}  // namespace engine
