// WebRequest: one HTTP(S) or file:// request and, once done, its outcome. It is configured, then
// handed to a WebClient, which runs it and fills the outcome on the main thread inside
// `WebClient::Pump`; nothing in it changes between two pumps. Main thread only.
//
// Outcome rules:
// - Success: the transfer finished and the final HTTP status is below 400 (after redirects,
//   at most 10, which are followed for http and https only, never into file://).
// - ProtocolError: the final status is 400 or more (the status, headers and body are kept, and
//   the error is the status line, e.g. "HTTP/1.1 404 Not Found"), or too many redirects.
// - ConnectionError: no complete response: DNS, refused, time-out, TLS and certificate failures,
//   a missing file, a bad URL, or "aborted". The body is empty.
// - DataProcessingError: the body could not be taken, e.g. "body too large". The body is empty.
// - file:// URLs are read from disk; success has response code 0, as no HTTP exchange happened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/web/web_form.h"

namespace engine {

enum class WebResult {
  InProgress,           ///< Not done yet (not sent, or in flight).
  Success,              ///< A complete response with a status below 400 (or a file read).
  ConnectionError,      ///< No complete response: see the outcome rules above.
  ProtocolError,        ///< The server answered with an error status (400 or more).
  DataProcessingError,  ///< The response arrived but could not be taken (too large).
};

/// "InProgress", "Success", "ConnectionError", "ProtocolError", "DataProcessingError".
std::string_view WebResultName(WebResult result);

class WebClient;

class WebRequest {
 public:
  using Header = std::pair<std::string, std::string>;
  using Callback = std::function<void(WebRequest&)>;

  /// A request with any method ("GET", "POST", "PUT", "DELETE", "HEAD", ...) and no body.
  static std::shared_ptr<WebRequest> Create(std::string method, std::string url);
  static std::shared_ptr<WebRequest> Get(std::string url);
  /// POST of the form's fields, url-encoded.
  static std::shared_ptr<WebRequest> Post(std::string url, const WebForm& form);
  /// POST of a raw body; an empty content type sends none.
  static std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                          std::string contentType);
  static std::shared_ptr<WebRequest> Put(std::string url, std::string body,
                                         std::string contentType);
  static std::shared_ptr<WebRequest> Delete(std::string url);

  WebRequest(std::string method, std::string url);
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Configuration: only before the request is sent; later changes are refused with an error
  // line, so what runs is always what was configured.

  /// Sets or replaces (by case-insensitive name) a request header. Refused (false, error line)
  /// after sending, or when the name is empty or has ':' or white space, or either part has a
  /// line break: a header never smuggles in another.
  bool SetRequestHeader(std::string name, std::string value);
  /// A body sent with any method; an empty content type sends none.
  bool SetBody(std::string body, std::string contentType);
  /// Whole-request limit in seconds, connecting included; 0 (the default) means none.
  bool SetTimeout(int seconds);
  /// Largest body accepted, in bytes; 0 (the default) means no limit. A larger body ends the
  /// request as DataProcessingError "body too large" as soon as the limit is passed.
  bool SetMaxBodySize(std::size_t bytes);

  const std::string& Method() const { return method_; }
  const std::string& Url() const { return url_; }
  const std::vector<Header>& RequestHeaders() const { return requestHeaders_; }
  /// The value of a request header by case-insensitive name.
  std::optional<std::string> GetRequestHeader(std::string_view name) const;
  const std::string& Body() const { return body_; }
  bool HasBody() const { return hasBody_; }
  const std::string& ContentType() const { return contentType_; }
  int Timeout() const { return timeoutSeconds_; }
  std::size_t MaxBodySize() const { return maxBodySize_; }

  /// Adds a completion callback, run once on the main thread inside `WebClient::Pump` when the
  /// request completes, in the order added. Added to a request that is already done, it runs at
  /// once. An exception from a callback is logged and does not stop the others.
  void OnDone(Callback callback);

  /// Ends the request as ConnectionError "aborted". In flight, this takes effect at the next
  /// `WebClient::Pump`, which runs the callbacks; a request never sent completes at once (and
  /// runs its callbacks at once). Nothing happens once done.
  void Abort();

  bool IsSent() const { return sent_; }
  bool IsDone() const { return result_ != WebResult::InProgress; }
  WebResult Result() const { return result_; }
  /// The final HTTP status; 0 for file:// and when no response arrived.
  long ResponseCode() const { return responseCode_; }
  /// Empty on success; otherwise says what went wrong (see the outcome rules).
  const std::string& Error() const { return error_; }
  /// The response body as text (UTF-8 is not checked) and as bytes.
  const std::string& Text() const { return text_; }
  std::span<const std::uint8_t> Data() const;
  /// Headers of the final response in the order received.
  const std::vector<Header>& ResponseHeaders() const { return responseHeaders_; }
  /// A response header by case-insensitive name; a repeated header's values joined by ", ".
  std::optional<std::string> GetResponseHeader(std::string_view name) const;

 private:
  friend class WebClient;

  /// Refuses a change after sending, with an error line naming `what`.
  bool CheckConfigurable(std::string_view what) const;
  /// Fills the outcome; callbacks run separately, from `RunCallbacks`.
  void Complete(WebResult result, long responseCode, std::string error, std::string text,
                std::vector<Header> headers);
  void RunCallbacks();
  void RunCallback(const Callback& callback);

  std::string method_;
  std::string url_;
  std::vector<Header> requestHeaders_;
  std::string body_;
  std::string contentType_;
  bool hasBody_ = false;
  int timeoutSeconds_ = 0;
  std::size_t maxBodySize_ = 0;

  bool sent_ = false;
  bool abortRequested_ = false;
  WebResult result_ = WebResult::InProgress;
  long responseCode_ = 0;
  std::string error_;
  std::string text_;
  std::vector<Header> responseHeaders_;
  std::vector<Callback> callbacks_;
};

}  // namespace engine
