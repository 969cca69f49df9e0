/*
 * Sorts errno values into the few kinds callers act on, and builds failure results from them.
 */
#include "engine/io/file_error.h"

#include <cerrno>
#include <system_error>

namespace engine {

std::string_view FileErrorKindName(FileErrorKind kind) {
  switch (kind) {
    case FileErrorKind::None:
      return "None";
    case FileErrorKind::NoSpace:
      return "NoSpace";
    case FileErrorKind::Permission:
      return "Permission";
    case FileErrorKind::Other:
      return "Other";
  }
  // Reached only by a value outside the enumerators; with no default label, compilers can warn
  // about an unhandled one.
  return "Other";
}

FileErrorKind FileErrorKindFromErrno(int errorNumber) {
  switch (errorNumber) {
    case 0:
      return FileErrorKind::None;
    case ENOSPC:
    case EDQUOT:
      return FileErrorKind::NoSpace;
    case EACCES:
    case EPERM:
    case EROFS:
      return FileErrorKind::Permission;
    default:
      return FileErrorKind::Other;
  }
}

FileResult FileResult::FromErrno(int errorNumber, std::string_view what) {
  FileResult result;
  result.kind = FileErrorKindFromErrno(errorNumber);
  // An errno of 0 here would claim success for a failure.
  if (result.kind == FileErrorKind::None) result.kind = FileErrorKind::Other;
  // Kept as given, even when 0, so success must be judged by Ok() and not by this number.
  result.errorNumber = errorNumber;
  // ENOSPC with "write /d/a" gives kind NoSpace and "write /d/a: " followed by the system's text.
  result.message = std::string(what) + ": " + std::generic_category().message(errorNumber);
  return result;
}

}  // namespace engine
