// The readers behind SystemInfo, each on the text of one system file, so that tests give them
// the forms real machines write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::system_info {

/// "MemTotal:  16318480 kB" of /proc/meminfo, in MB.
int32_t MemoryMb(std::string_view meminfo);
/// The highest "cpu MHz" of /proc/cpuinfo, rounded.
int32_t CpuInfoMhz(std::string_view cpuinfo);
/// cpufreq's "cpuinfo_max_freq" (kHz) in MHz; 0 when it is not a number.
int32_t MaxFrequencyMhz(std::string_view khz);
/// PRETTY_NAME of /etc/os-release, unquoted; else NAME; else empty.
std::string OsReleaseName(std::string_view osRelease);
/// "Linux 6.1.0 Debian GNU/Linux 12 (bookworm) 64bit" from uname's parts and the release name.
std::string OperatingSystemText(std::string_view sysname, std::string_view release,
                                std::string_view distribution, std::string_view machine);
/// The first line of a small system file, trimmed; none when it cannot be read.
std::optional<std::string> ReadFirstLine(const std::filesystem::path& file);

}  // namespace engine::system_info
