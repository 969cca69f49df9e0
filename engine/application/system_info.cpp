#include "engine/application/system_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/application/invariant_number.h"
#include "engine/application/system_info_private.h"

namespace engine {
namespace system_info {
namespace {

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

/// Calls `line(key, value)` for every "key: value" (or "key=value") line.
template <class F>
void ForEachField(std::string_view text, char separator, F&& line) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view row = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const size_t split = row.find(separator);
    if (split == std::string_view::npos) continue;
    line(Trim(row.substr(0, split)), Trim(row.substr(split + 1)));
  }
}

std::optional<int64_t> Integer(std::string_view text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) return std::nullopt;
  return value;
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int32_t MemoryMb(std::string_view meminfo) {
  int32_t mb = 0;
  ForEachField(meminfo, ':', [&](std::string_view key, std::string_view value) {
    if (key != "MemTotal") return;
    if (auto kb = Integer(value); kb && *kb > 0)
      mb = static_cast<int32_t>(std::min<int64_t>(*kb / 1024, INT32_MAX));
  });
  return mb;
}

int32_t CpuInfoMhz(std::string_view cpuinfo) {
  double highest = 0;
  ForEachField(cpuinfo, ':', [&](std::string_view key, std::string_view value) {
    if (key != "cpu MHz") return;
    if (auto mhz = ParseDoubleInvariant(value); mhz && std::isfinite(*mhz))
      highest = std::max(highest, *mhz);
  });
  return static_cast<int32_t>(std::lround(std::min(highest, 1e9)));
}

int32_t MaxFrequencyMhz(std::string_view khz) {
  const auto value = Integer(Trim(khz));
  if (!value || *value <= 0) return 0;
  return static_cast<int32_t>(std::min<int64_t>((*value + 500) / 1000, INT32_MAX));
}

std::string OsReleaseName(std::string_view osRelease) {
  std::string pretty, name;
  ForEachField(osRelease, '=', [&](std::string_view key, std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    if (key == "PRETTY_NAME") pretty = value;
    if (key == "NAME") name = value;
  });
  return pretty.empty() ? name : pretty;
}

std::string OperatingSystemText(std::string_view sysname, std::string_view release,
                                std::string_view distribution, std::string_view machine) {
  std::string text(sysname.empty() ? "Linux" : sysname);
  if (!release.empty()) text += " " + std::string(release);
  if (!distribution.empty()) text += " " + std::string(distribution);
  const bool wide = machine.find("64") != std::string_view::npos;
  text += wide ? " 64bit" : " 32bit";
  return text;
}

std::optional<std::string> ReadFirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  if (!in || !std::getline(in, line)) return std::nullopt;
  return std::string(Trim(line));
}

}  // namespace system_info

namespace {

struct State {
  std::once_flag read;
  std::mutex mutex;
  SystemInfoValues values;
};

State& TheState() {
  static State state;
  return state;
}

SystemInfoValues ReadSystem() {
  namespace si = system_info;
  SystemInfoValues values;
  values.systemMemorySize = si::MemoryMb(si::ReadText("/proc/meminfo"));
  const std::string cpuinfo = si::ReadText("/proc/cpuinfo");
  // The highest frequency a core may run at; a core's present one when cpufreq says nothing.
  values.processorFrequency = si::MaxFrequencyMhz(
      si::ReadFirstLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq").value_or(""));
  if (values.processorFrequency == 0) values.processorFrequency = si::CpuInfoMhz(cpuinfo);
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  values.processorCount = online > 0 ? static_cast<int32_t>(online)
                                     : static_cast<int32_t>(std::thread::hardware_concurrency());
  struct utsname names {};
  if (::uname(&names) == 0) {
    std::string distribution = si::OsReleaseName(si::ReadText("/etc/os-release"));
    if (distribution.empty()) distribution = si::OsReleaseName(si::ReadText("/usr/lib/os-release"));
    values.operatingSystem =
        si::OperatingSystemText(names.sysname, names.release, distribution, names.machine);
    values.deviceName = names.nodename;
    values.deviceModel = names.machine;
  }
  const std::string vendor =
      si::ReadFirstLine("/sys/devices/virtual/dmi/id/sys_vendor").value_or("");
  const std::string product =
      si::ReadFirstLine("/sys/devices/virtual/dmi/id/product_name").value_or("");
  if (!product.empty()) values.deviceModel = vendor.empty() ? product : vendor + " " + product;
  return values;
}

const SystemInfoValues& Read(State& state) {
  std::call_once(state.read, [&] {
    SystemInfoValues values = ReadSystem();
    std::lock_guard lock(state.mutex);
    // A renderer may have reported before the first read.
    values.graphicsDeviceName = std::move(state.values.graphicsDeviceName);
    values.graphicsMemorySize = state.values.graphicsMemorySize;
    state.values = std::move(values);
  });
  return state.values;
}

}  // namespace

SystemInfoValues SystemInfo::Values() {
  State& state = TheState();
  Read(state);
  std::lock_guard lock(state.mutex);
  return state.values;
}

int32_t SystemInfo::graphicsMemorySize() {
  return Values().graphicsMemorySize;
}
int32_t SystemInfo::processorFrequency() {
  return Values().processorFrequency;
}
int32_t SystemInfo::systemMemorySize() {
  return Values().systemMemorySize;
}
int32_t SystemInfo::processorCount() {
  return Values().processorCount;
}
std::string SystemInfo::operatingSystem() {
  return Values().operatingSystem;
}
std::string SystemInfo::deviceModel() {
  return Values().deviceModel;
}
std::string SystemInfo::deviceName() {
  return Values().deviceName;
}
std::string SystemInfo::graphicsDeviceName() {
  return Values().graphicsDeviceName;
}

void SystemInfo::SetGraphicsDevice(std::string name, int32_t memoryMb) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.values.graphicsDeviceName = std::move(name);
  state.values.graphicsMemorySize = std::max(0, memoryMb);
}

}  // namespace engine
