// DescribeException: the text a log line gives a caught failure: its what(), or "an unknown
// exception" for something that is not a std::exception.
#pragma once

#include <exception>
#include <string>

namespace engine {

std::string DescribeException(const std::exception_ptr& error);

}  // namespace engine
