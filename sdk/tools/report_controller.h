// ReportController: the player's message to the maker's support as an e-mail draft, opened with
// the system's mail handler through a "mailto:" link; nothing is sent by the game itself. The
// draft holds the application's identity, the message, the caller's data (in Base64) and the
// device's details (in Base64), between marker lines. Subject and body are URL-escaped whole,
// so no character of the message or the data can cut or change the link.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Tolvenex {

class ReportController {
 public:
  static constexpr std::string_view kMarker =
      ">>> System information for debugging purposes, please do not delete <<<\n";
  static constexpr std::string_view kFeedbackSubject = "What can we improve?  \u2014 ";
  static constexpr std::string_view kSupportSubject = "Support \u2014 ";

  /// "ShortInfo: \nApp: <product> \nPlatform: <platform> \nVersion: <version>\n\n".
  static std::string ShortInfo();

  /// A feedback draft; the data is taken as ASCII (other characters become '?'). Each returns
  /// whether the draft was handed to the mail handler (false: no opener could be started, as
  /// logged).
  static bool SendFeedback(std::string_view message, std::string_view additionalData);
  static bool SendFeedback(std::string_view message, std::span<const uint8_t> additionalData);
  /// A support draft; the data is taken as ASCII.
  static bool ContactSupport(std::string_view message, std::string_view additionalData);

  /// The links the operations above open.
  static std::string FeedbackLink(std::string_view message,
                                  std::span<const uint8_t> additionalData);
  static std::string SupportLink(std::string_view message, std::string_view additionalData);

  /// The block of data and device details that ends each draft's body.
  static std::string CreateReportMessage(std::span<const uint8_t> bytes);
  /// The device details before their Base64: "\ngraphicsMemorySize: ..." to the product
  /// analytics' device identifier.
  static std::string DeviceText();
  /// The text's ASCII bytes: every character outside ASCII becomes one '?'.
  static std::string AsciiBytes(std::string_view text);
};

}  // namespace Tolvenex
