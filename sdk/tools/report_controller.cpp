#include "sdk/tools/report_controller.h"

#include "engine/application/application.h"
#include "engine/application/system_info.h"
#include "engine/platform/base64.h"
#include "engine/platform/product_analytics_client.h"
#include "engine/web/url_escape.h"
#include "sdk/tools/tolvenex_settings.h"

namespace Tolvenex {
namespace {

std::string_view AsText(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string Subject(std::string_view start) {
  const engine::Application& application = engine::Application::Instance();
  // The escaping writes a space as %20 and '+' as %2B, so no '+' is left to stand for a space.
  return engine::EscapeURL(std::string(start) + application.Identifier() + "  " +
                           application.PlatformName() + " \u2014 " + application.Version());
}

std::string Link(std::string_view subjectStart, std::string_view body) {
  return "mailto:" + TolvenexSettings::Instance().supportEmail +
         "?subject=" + Subject(subjectStart) + "&body=" + engine::EscapeURL(body);
}

bool Open(const std::string& link) {
  return engine::Application::Instance().OpenURL(link);
}

}  // namespace

std::string ReportController::ShortInfo() {
  const engine::Application& application = engine::Application::Instance();
  return "ShortInfo: \nApp: " + application.ProductName() +
         " \nPlatform: " + application.PlatformName() + " \nVersion: " + application.Version() +
         "\n\n";
}

std::string ReportController::AsciiBytes(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      bytes += static_cast<char>(c);
      continue;
    }
    bytes += '?';
    // The rest of this character's bytes.
    while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80)
      ++i;
  }
  return bytes;
}

std::string ReportController::DeviceText() {
  const engine::SystemInfoValues system = engine::SystemInfo::Values();
  const engine::ProductAnalyticsClient* analytics = engine::ProductAnalyticsClient::Current();
  return "\ngraphicsMemorySize: " + std::to_string(system.graphicsMemorySize) +
         "\nprocessorFrequency: " + std::to_string(system.processorFrequency) +
         "\nsystemMemorySize: " + std::to_string(system.systemMemorySize) +
         "\noperatingSystem: " + system.operatingSystem +
         "\nprocessorCount: " + std::to_string(system.processorCount) +
         "\ndeviceModel: " + system.deviceModel + "\ndeviceName: " + system.deviceName +
         "\nAmplitude device id " + (analytics ? analytics->DeviceId() : std::string());
}

std::string ReportController::CreateReportMessage(std::span<const uint8_t> bytes) {
  return "\n\n" + std::string(kMarker) + engine::Base64Encode(AsText(bytes)) + "\n\n" +
         engine::Base64Encode(DeviceText()) + "\n" + std::string(kMarker);
}

std::string ReportController::FeedbackLink(std::string_view message,
                                           std::span<const uint8_t> additionalData) {
  const std::string body =
      ShortInfo() + std::string(message) + " \n \n \n " + CreateReportMessage(additionalData);
  return Link(kFeedbackSubject, body);
}

std::string ReportController::SupportLink(std::string_view message,
                                          std::string_view additionalData) {
  const std::string ascii = AsciiBytes(additionalData);
  const std::string body = ShortInfo() + "\nMessage:\n" + std::string(message) + "\n" +
                           CreateReportMessage(AsBytes(ascii));
  return Link(kSupportSubject, body);
}

bool ReportController::SendFeedback(std::string_view message, std::string_view additionalData) {
  const std::string ascii = AsciiBytes(additionalData);
  return SendFeedback(message, AsBytes(ascii));
}

bool ReportController::SendFeedback(std::string_view message,
                                    std::span<const uint8_t> additionalData) {
  return Open(FeedbackLink(message, additionalData));
}

bool ReportController::ContactSupport(std::string_view message, std::string_view additionalData) {
  return Open(SupportLink(message, additionalData));
}

}  // namespace Tolvenex
