/*
 * Rethrows the stored exception so that ordinary catch clauses can sort out its type.
 */
#include "engine/log/describe_exception.h"

namespace engine {

std::string DescribeException(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an unknown exception";
  }
}

}  // namespace engine
