// The system information: each reader on the forms real machines write, and the values of the
// machine the test runs on.
#include "engine/application/system_info.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/application/system_info_private.h"
#include "tests/support/temp_dir.h"

namespace {

namespace si = engine::system_info;
using ::testing::StartsWith;

TEST(SystemInfoReaders, Memory) {
  EXPECT_EQ(si::MemoryMb("MemTotal:       16318480 kB\nMemFree:         1234 kB\n"), 15936);
  EXPECT_EQ(si::MemoryMb("MemFree: 5 kB\n"), 0);
  EXPECT_EQ(si::MemoryMb("MemTotal: lots\n"), 0);
  EXPECT_EQ(si::MemoryMb(""), 0);
}

TEST(SystemInfoReaders, ProcessorFrequency) {
  const char* cpuinfo =
      "processor\t: 0\ncpu MHz\t\t: 2400.000\n\nprocessor\t: 1\ncpu MHz\t\t: 3899.6\n";
  EXPECT_EQ(si::CpuInfoMhz(cpuinfo), 3900);
  EXPECT_EQ(si::CpuInfoMhz("processor : 0\n"), 0);  // ARM boards write no frequency
  EXPECT_EQ(si::MaxFrequencyMhz("4700000\n"), 4700);
  EXPECT_EQ(si::MaxFrequencyMhz("2899999"), 2900);
  EXPECT_EQ(si::MaxFrequencyMhz(""), 0);
  EXPECT_EQ(si::MaxFrequencyMhz("-5"), 0);
}

TEST(SystemInfoReaders, OperatingSystem) {
  EXPECT_EQ(si::OsReleaseName("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 "
                              "(bookworm)\"\nID=debian\n"),
            "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(si::OsReleaseName("NAME='Alpine Linux'\n"), "Alpine Linux");
  EXPECT_EQ(si::OsReleaseName(""), "");
  EXPECT_EQ(si::OperatingSystemText("Linux", "6.1.0-18-amd64", "Debian GNU/Linux 12 (bookworm)",
                                    "x86_64"),
            "Linux 6.1.0-18-amd64 Debian GNU/Linux 12 (bookworm) 64bit");
  EXPECT_EQ(si::OperatingSystemText("Linux", "5.10", "", "armv7l"), "Linux 5.10 32bit");
}

TEST(SystemInfoReaders, FirstLineOfASystemFile) {
  testing_support::TempDir dir;
  std::ofstream(dir / "product_name") << "  ThinkPad X1 Carbon \nsecond line\n";
  EXPECT_EQ(si::ReadFirstLine(dir / "product_name"), "ThinkPad X1 Carbon");
  EXPECT_EQ(si::ReadFirstLine(dir / "missing"), std::nullopt);
}

TEST(SystemInfo, DescribesThisMachine) {
  EXPECT_EQ(engine::SystemInfo::processorCount(), ::sysconf(_SC_NPROCESSORS_ONLN));
  EXPECT_GT(engine::SystemInfo::systemMemorySize(), 0);
  EXPECT_THAT(engine::SystemInfo::operatingSystem(), StartsWith("Linux "));
  EXPECT_FALSE(engine::SystemInfo::deviceName().empty());
  EXPECT_FALSE(engine::SystemInfo::deviceModel().empty());
  EXPECT_GE(engine::SystemInfo::processorFrequency(), 0);
}

TEST(SystemInfo, TheRendererReportsItsDevice) {
  engine::SystemInfo::SetGraphicsDevice("llvmpipe (LLVM 15.0.6, 256 bits)", 0);
  EXPECT_EQ(engine::SystemInfo::graphicsDeviceName(), "llvmpipe (LLVM 15.0.6, 256 bits)");
  EXPECT_EQ(engine::SystemInfo::graphicsMemorySize(), 0);
  engine::SystemInfo::SetGraphicsDevice("Radeon", 8192);
  EXPECT_EQ(engine::SystemInfo::Values().graphicsMemorySize, 8192);
  engine::SystemInfo::SetGraphicsDevice({}, 0);
  EXPECT_EQ(engine::SystemInfo::graphicsDeviceName(), "");
}

}  // namespace
