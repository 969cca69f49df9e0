// RecordingJava: the Java side of an Android device of a settable API level, with a vibrator
// service and an audio manager that answer as configured and record every call with its
// arguments ("hasVibrator", "createOneShot 20 255", "vibrate [0 150 50 300] -1", ...). A
// method that did not exist at the device's API level throws, as on a phone.
#pragma once

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/android_java.h"

namespace services_test {

class RecordingJava final : public engine::AndroidJava {
 public:
  int32_t apiLevel = 26;
  bool hasVibrator = true;
  bool hasAmplitudeControl = false;
  int32_t streamVolume = 7, streamMinVolume = 1, streamMaxVolume = 15;
  std::vector<std::string> calls;

  int32_t GetStaticInt(std::string_view className, std::string_view field) override {
    return className == "android.os.Build$VERSION" && field == "SDK_INT" ? apiLevel : 0;
  }
  std::optional<engine::JavaHandle> GetSystemService(std::string_view name) override {
    if (name == "vibrator") return engine::JavaHandle{"android.os.Vibrator", 1};
    if (name == "audio") return engine::JavaHandle{"android.media.AudioManager", 2};
    return std::nullopt;
  }
  std::optional<engine::JavaHandle> FindClass(std::string_view className) override {
    if (className == "android.os.VibrationEffect" && apiLevel >= 26)
      return engine::JavaHandle{"android.os.VibrationEffect", 3};
    return std::nullopt;
  }
  engine::JavaResult Call(const engine::JavaHandle&, std::string_view method,
                          const std::vector<engine::JavaArgument>& args) override {
    std::ostringstream line;
    line << method;
    for (const engine::JavaArgument& arg : args)
      line << ' ' << Text(arg);
    calls.push_back(line.str());
    engine::JavaResult result;
    if (method == "hasVibrator") result.value = hasVibrator;
    if (method == "hasAmplitudeControl") {
      if (apiLevel < 26) result.threw = true;
      result.value = hasAmplitudeControl;
    }
    if (method == "createOneShot" || method == "createWaveform")
      result.value = engine::JavaHandle{"android.os.VibrationEffect", 100 + calls.size()};
    if (method == "getStreamVolume") result.value = streamVolume;
    if (method == "getStreamMaxVolume") result.value = streamMaxVolume;
    if (method == "getStreamMinVolume") {
      if (apiLevel < 28)
        result.threw = true;
      else
        result.value = streamMinVolume;
    }
    return result;
  }

 private:
  static std::string Text(const engine::JavaArgument& arg) {
    std::ostringstream out;
    if (auto* i = std::get_if<int32_t>(&arg)) out << *i;
    if (auto* l = std::get_if<int64_t>(&arg)) out << *l;
    auto list = [&out](const auto& values) {
      out << '[';
      for (size_t k = 0; k < values.size(); ++k)
        out << (k ? " " : "") << values[k];
      out << ']';
    };
    if (auto* p = std::get_if<std::vector<int64_t>>(&arg)) list(*p);
    if (auto* p = std::get_if<std::vector<int32_t>>(&arg)) list(*p);
    if (auto* h = std::get_if<engine::JavaHandle>(&arg)) out << "<" << h->className << ">";
    return out.str();
  }
};

}  // namespace services_test
