#include "tests/support/virtual_display.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "tests/support/file_text.h"

extern char** environ;

namespace testing_support {

VirtualDisplay::VirtualDisplay(const std::filesystem::path& dir, int width, int height)
    : dir_(dir) {
  const auto numberFile = dir / "display";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 3, numberFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> argv = {
      "Xvfb",    "-displayfd", "3",
      "-screen", "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
      "-fbdir",  dir.string(), "-nolisten",
      "tcp"};
  std::vector<char*> cargs;
  for (auto& a : argv)
    cargs.push_back(a.data());
  cargs.push_back(nullptr);
  if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, cargs.data(), environ) != 0) pid_ = 0;
  posix_spawn_file_actions_destroy(&actions);
  for (int i = 0; pid_ && i < 100; ++i) {
    const std::string text = ReadFileText(numberFile);
    if (!text.empty() && text.back() == '\n') {
      display_ = ":" + text.substr(0, text.size() - 1);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

VirtualDisplay::~VirtualDisplay() {
  if (!pid_) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

void VirtualDisplay::Kill() {
  if (!pid_) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = 0;
}

engine::Image VirtualDisplay::Screen() const {
  const std::string file = ReadFileText(dir_ / "Xvfb_screen0");
  const auto word = [&](size_t i) {
    const auto* b = reinterpret_cast<const unsigned char*>(file.data()) + i * 4;
    return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
  };
  if (file.size() < 100 || word(11) != 32) return {};
  const uint32_t headerSize = word(0), lsbFirst = word(7) == 0, bytesPerLine = word(12);
  const uint32_t width = word(4), height = word(5), colours = word(19);
  const size_t pixels = size_t{headerSize} + size_t{colours} * 12;
  if (file.size() < pixels + size_t{bytesPerLine} * height) return {};
  engine::Image image(static_cast<int>(width), static_cast<int>(height));
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const auto* b =
          reinterpret_cast<const unsigned char*>(file.data()) + pixels + y * bytesPerLine + x * 4;
      const uint32_t v =
          lsbFirst ? (uint32_t{b[3]} << 24 | uint32_t{b[2]} << 16 | uint32_t{b[1]} << 8 | b[0])
                   : (uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3]);
      // Xvfb's 24-bit TrueColor: red, green, blue from the top byte down, below the pad.
      image.At(static_cast<int>(x), static_cast<int>(y)) = {static_cast<uint8_t>(v >> 16),
                                                            static_cast<uint8_t>(v >> 8),
                                                            static_cast<uint8_t>(v), 255};
    }
  return image;
}

}  // namespace testing_support
