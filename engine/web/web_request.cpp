/*
 * Holds a request's configuration until it is sent and its outcome once it is over. The setters
 * first ask CheckConfigurable, which refuses them once sent_ is set, then validate, and only then
 * store, so a refused call changes nothing. Complete stores the outcome and thereby makes IsDone
 * true; RunCallbacks is a separate second step, so callbacks see a finished request. Abort takes
 * both steps itself for a request that was never sent, and otherwise only leaves a flag for the
 * client.
 */
#include "engine/web/web_request.h"

#include <exception>

#include "engine/log/log.h"

namespace engine {
namespace {

// ASCII only and independent of the locale: bytes from 0x80 up pass unchanged and compare exactly.
char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

// In HTTP a line break ends a header, so the text after it would be read as a header of its own.
bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != text.npos;
}

bool IsValidHeaderName(std::string_view name) {
  return !name.empty() && name.find_first_of(": \t\r\n") == name.npos;
}

}  // namespace

// The views point at string literals, so they stay valid for the whole run.
std::string_view WebResultName(WebResult result) {
  switch (result) {
    case WebResult::InProgress:
      return "InProgress";
    case WebResult::Success:
      return "Success";
    case WebResult::ConnectionError:
      return "ConnectionError";
    case WebResult::ProtocolError:
      return "ProtocolError";
    case WebResult::DataProcessingError:
      return "DataProcessingError";
  }
  // Reached only by a value that is none of the enumerators, such as a cast integer.
  return "InProgress";
}

std::shared_ptr<WebRequest> WebRequest::Create(std::string method, std::string url) {
  return std::make_shared<WebRequest>(std::move(method), std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return Create("GET", std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form) {
  return Post(std::move(url), form.Encode(), WebForm::kContentType);
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body,
                                             std::string contentType) {
  auto request = Create("POST", std::move(url));
  request->SetBody(std::move(body), std::move(contentType));
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Put(std::string url, std::string body,
                                            std::string contentType) {
  auto request = Create("PUT", std::move(url));
  request->SetBody(std::move(body), std::move(contentType));
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Delete(std::string url) {
  return Create("DELETE", std::move(url));
}

WebRequest::WebRequest(std::string method, std::string url)
    : method_(std::move(method)), url_(std::move(url)) {}

bool WebRequest::CheckConfigurable(std::string_view what) const {
  if (!sent_) return true;
  Log::Error("WebRequest: " + std::string(what) + " of " + url_ +
             " ignored: the request was already sent; configure it before WebClient::Send");
  return false;
}

bool WebRequest::SetRequestHeader(std::string name, std::string value) {
  if (!CheckConfigurable("header " + name)) return false;
  if (!IsValidHeaderName(name) || HasLineBreak(value)) {
    Log::Error("WebRequest: header '" + name + "' of " + url_ +
               " refused: names are non-empty tokens without ':' or spaces, and values have no "
               "line breaks");
    return false;
  }
  // A replaced header keeps its place and the spelling it was first given: setting "accept" after
  // "Accept" changes only the value.
  for (auto& header : requestHeaders_) {
    if (EqualsIgnoreCase(header.first, name)) {
      header.second = std::move(value);
      return true;
    }
  }
  requestHeaders_.emplace_back(std::move(name), std::move(value));
  return true;
}

bool WebRequest::SetBody(std::string body, std::string contentType) {
  if (!CheckConfigurable("body")) return false;
  if (HasLineBreak(contentType)) {
    Log::Error("WebRequest: content type of " + url_ + " refused: it has a line break");
    return false;
  }
  // Stored only after the check, so a refused content type leaves an earlier body in place.
  body_ = std::move(body);
  contentType_ = std::move(contentType);
  // Kept apart from body_ because an empty string is a valid body: SetBody("", "") still makes
  // HasBody true.
  hasBody_ = true;
  return true;
}

bool WebRequest::SetTimeout(int seconds) {
  if (!CheckConfigurable("time-out")) return false;
  if (seconds < 0) {
    Log::Error("WebRequest: time-out of " + url_ + " refused: use 0 for none, not a negative");
    return false;
  }
  timeoutSeconds_ = seconds;
  return true;
}

bool WebRequest::SetMaxBodySize(std::size_t bytes) {
  if (!CheckConfigurable("maximum body size")) return false;
  maxBodySize_ = bytes;
  return true;
}

// Returns a copy; nullopt means the header was not set, which differs from a header set to an
// empty value.
std::optional<std::string> WebRequest::GetRequestHeader(std::string_view name) const {
  for (const auto& header : requestHeaders_)
    if (EqualsIgnoreCase(header.first, name)) return header.second;
  return std::nullopt;
}

void WebRequest::OnDone(Callback callback) {
  // Calling an empty std::function would throw std::bad_function_call, so it is dropped here.
  if (!callback) return;
  // RunCallbacks has already emptied the list or is working on its own copy, so a callback stored
  // now would never run.
  if (IsDone()) {
    RunCallback(callback);
    return;
  }
  callbacks_.push_back(std::move(callback));
}

void WebRequest::Abort() {
  if (IsDone()) return;
  if (sent_) {
    // The client owns the transfer; it ends it at its next pump, outside libcurl's calls.
    abortRequested_ = true;
    return;
  }
  // Without a transfer there is nothing to wait for, so the outcome and the callbacks follow
  // within this call.
  Complete(WebResult::ConnectionError, 0, "aborted", {}, {});
  RunCallbacks();
}

// A view into text_, not a copy: it is valid only while the request lives and its text is not
// replaced.
std::span<const std::uint8_t> WebRequest::Data() const {
  return {reinterpret_cast<const std::uint8_t*>(text_.data()), text_.size()};
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
  std::optional<std::string> joined;
  for (const auto& header : responseHeaders_) {
    if (!EqualsIgnoreCase(header.first, name)) continue;
    // Tests the optional, not the string, so an empty first value still counts: "" and "b" give ",
    // b".
    if (joined) {
      *joined += ", ";
      *joined += header.second;
    } else {
      joined = header.second;
    }
  }
  return joined;
}

// Takes the strings and headers by value and moves them in, so a large body passed as a temporary
// is not copied.
void WebRequest::Complete(WebResult result, long responseCode, std::string error, std::string text,
                          std::vector<Header> headers) {
  result_ = result;
  responseCode_ = responseCode;
  error_ = std::move(error);
  text_ = std::move(text);
  responseHeaders_ = std::move(headers);
}

void WebRequest::RunCallbacks() {
  // Taken out first: a callback may add another (which then runs at once, the request being
  // done) or drop the last outside reference to this request.
  std::vector<Callback> callbacks = std::move(callbacks_);
  // Leaves nothing behind that a second call could run again.
  callbacks_.clear();
  for (const auto& callback : callbacks)
    RunCallback(callback);
}

// Catches everything, so one failing callback neither skips the later ones nor unwinds into the
// caller. The handlers read method_ and url_ after the callback has thrown, so the request must
// stay alive until this returns.
void WebRequest::RunCallback(const Callback& callback) {
  try {
    callback(*this);
  } catch (const std::exception& e) {
    Log::Exception("WebRequest: completion callback of " + method_ + " " + url_ +
                   " threw: " + e.what());
  } catch (...) {
    Log::Exception("WebRequest: completion callback of " + method_ + " " + url_ +
                   " threw a non-standard exception");
  }
}

}  // namespace engine
