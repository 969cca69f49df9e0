/*
 * Runs requests through libcurl's multi interface on the thread that calls Pump. Send wraps a
 * request in a Transfer, configures its easy handle and queues it; Pump lets libcurl move data,
 * which arrives through OnBody and OnHeader, and passes ended transfers to Complete. Complete
 * turns the outcome into the request's result and destroys the transfer, while the callbacks wait
 * until the loops over the transfers are over. libcurl holds each Transfer's address, so transfers
 * are kept behind unique pointers and do not move when the list grows.
 */
#include "engine/web/web_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/log/log.h"

namespace engine {
namespace {

constexpr long kMaxRedirects = 10;
// Like browsers: bounds the sockets one host sees; further requests queue and reuse them.
constexpr long kMaxConnectionsPerHost = 6;
constexpr const char* kAborted = "aborted";
constexpr const char* kBodyTooLarge = "body too large";

void InitCurlOnce() {
  // curl_global_init is not thread-safe, and curl_global_cleanup is never called: handles may
  // live until exit.
  static std::once_flag once;
  // The lambda returns normally even when curl fails, so a failure is logged once and not tried
  // again.
  std::call_once(once, [] {
    const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK)
      Log::Error(std::string("WebClient: curl_global_init failed: ") + curl_easy_strerror(code));
  });
}

// The result is a view into `text` and lives no longer than it; text of whitespace alone gives an
// empty view.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == text.npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Header names compare without regard to ASCII case, independent of the locale. The size test
// comes first because this form of std::equal takes no end for its second range.
bool IsHeader(const WebRequest::Header& header, std::string_view name) {
  if (header.first.size() != name.size()) return false;
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::equal(name.begin(), name.end(), header.first.begin(),
                    [&](char a, char b) { return lower(a) == lower(b); });
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

// One request's libcurl side. Members that libcurl points into (buffers, header list) are
// declared before the easy handle, so that the handle is cleaned up first.
struct WebClient::Transfer {
  // Shared ownership keeps the URL and body that libcurl reads in place until the transfer is
  // gone, even if the caller drops the request.
  std::shared_ptr<WebRequest> request;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  std::unique_ptr<curl_slist, SlistDeleter> headerList;
  std::string caFile;
  std::string body;
  std::string statusLine;
  std::vector<WebRequest::Header> headers;
  bool bodyTooLarge = false;
  // Tells Complete whether the easy handle has to be taken out of the multi handle; a transfer
  // that failed to start was never added.
  bool inMulti = false;
  // Set when finished: libcurl's result, or a failure to start.
  bool finished = false;
  CURLcode code = CURLE_OK;
  std::unique_ptr<CURL, EasyDeleter> easy;

  CURLcode Start();
  bool AddHeader(const std::string& line);
  void Outcome(WebResult& result, long& responseCode, std::string& error) const;

  static size_t OnBody(char* data, size_t size, size_t count, void* user);
  static size_t OnHeader(char* data, size_t size, size_t count, void* user);
};

// curl_slist_append returns the list's head, which is the same pointer once the list has an entry.
// Ownership is released before the reset, or the reset would free the list just grown. On failure
// the old list stays owned and intact.
bool WebClient::Transfer::AddHeader(const std::string& line) {
  curl_slist* grown = curl_slist_append(headerList.get(), line.c_str());
  if (!grown) return false;
  headerList.release();
  headerList.reset(grown);
  return true;
}

// Configures the easy handle without any network traffic; Send adds it to the multi handle
// afterwards. The first option that fails stops the rest and its code is returned.
CURLcode WebClient::Transfer::Start() {
  easy.reset(curl_easy_init());
  if (!easy) return CURLE_OUT_OF_MEMORY;
  CURL* e = easy.get();
  const WebRequest& r = *request;
  CURLcode code = CURLE_OK;
  auto set = [&](CURLoption option, auto value) {
    if (code == CURLE_OK) code = curl_easy_setopt(e, option, value);
  };

  set(CURLOPT_URL, r.Url().c_str());
  set(CURLOPT_PRIVATE, static_cast<void*>(this));
  set(CURLOPT_ERRORBUFFER, errorBuffer);
  set(CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(this));
  set(CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  set(CURLOPT_HEADERDATA, static_cast<void*>(this));
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile.empty()) {
    // The file alone: libcurl's built-in certificate folder would add the system's roots back.
    set(CURLOPT_CAINFO, caFile.c_str());
    set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
  }
  // file:// may be asked for directly, but a server must not redirect us onto the disk.
  set(CURLOPT_PROTOCOLS_STR, "http,https,file");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, kMaxRedirects);
  // In seconds, for the whole transfer; without a positive value libcurl sets no overall limit.
  if (r.Timeout() > 0) set(CURLOPT_TIMEOUT, static_cast<long>(r.Timeout()));
  // Refuses a declared length over the limit before any byte; OnBody enforces it otherwise.
  if (r.MaxBodySize() > 0) set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.MaxBodySize()));

  const std::string& method = r.Method();
  // HEAD needs NOBODY: with just a custom method name, libcurl would wait for a body that does not
  // come.
  if (method == "HEAD") {
    set(CURLOPT_NOBODY, 1L);
  } else if (r.HasBody()) {
    // POSTFIELDS points into the request, which this transfer keeps alive and unchanged.
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.Body().size()));
    set(CURLOPT_POSTFIELDS, r.Body().c_str());
    // POSTFIELDS makes libcurl send a POST, so another method with a body replaces the name alone:
    // a PUT goes out as a POST would, with PUT in the request line.
    if (method != "POST") set(CURLOPT_CUSTOMREQUEST, method.c_str());
  } else if (method == "POST") {
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
    set(CURLOPT_POSTFIELDS, "");
  } else if (method != "GET") {
    set(CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  if (code != CURLE_OK) return code;

  // Once an append fails this stays false, and the && skips all later appends.
  bool listed = true;
  for (const auto& header : r.RequestHeaders())
    listed = listed && AddHeader(header.first + ": " + header.second);
  const bool ownContentType =
      std::any_of(r.RequestHeaders().begin(), r.RequestHeaders().end(),
                  [](const WebRequest::Header& h) { return IsHeader(h, "Content-Type"); });
  if (r.HasBody() && !ownContentType) {
    // "Content-Type:" with no value stops libcurl from sending its form default.
    listed = listed && AddHeader(r.ContentType().empty() ? std::string("Content-Type:")
                                                         : "Content-Type: " + r.ContentType());
  }
  // Without this libcurl waits for "100 Continue" before large bodies, which many servers
  // never send.
  const bool ownExpect =
      std::any_of(r.RequestHeaders().begin(), r.RequestHeaders().end(),
                  [](const WebRequest::Header& h) { return IsHeader(h, "Expect"); });
  if (!ownExpect) listed = listed && AddHeader("Expect:");
  if (!listed) return CURLE_OUT_OF_MEMORY;
  // libcurl keeps the pointer and does not copy the list, so headerList must stay unchanged until
  // the easy handle is cleaned up.
  return curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerList.get());
}

size_t WebClient::Transfer::OnBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  // libcurl may deliver a body in many pieces. With a limit of 1000 and 900 bytes held, a piece of
  // 200 exceeds the 100 left and is refused whole. A limit of 0 means none.
  const size_t bytes = size * count;
  const size_t limit = transfer.request->MaxBodySize();
  // body.size() never passes the limit, so the subtraction cannot wrap.
  if (limit > 0 && bytes > limit - transfer.body.size()) {
    transfer.bodyTooLarge = true;
    return 0;  // anything but `bytes` ends the transfer
  }
  transfer.body.append(data, bytes);
  return bytes;
}

size_t WebClient::Transfer::OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // libcurl passes one complete header line per call, not null-terminated. The blank line that
  // ends the headers trims to nothing and matches neither branch. Repeated headers stay separate
  // entries in order of arrival.
  const std::string_view line = Trim(std::string_view(data, bytes));
  if (line.starts_with("HTTP/")) {
    // A new response (after a redirect or "100 Continue"): only the last one's headers count.
    transfer.statusLine = line;
    transfer.headers.clear();
  } else if (const auto colon = line.find(':'); colon != line.npos && colon > 0) {
    transfer.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                  std::string(Trim(line.substr(colon + 1))));
  }
  return bytes;
}

// The order of the tests matters. An abort outranks whatever libcurl reported, and bodyTooLarge is
// tested before the code because OnBody's refusal reaches libcurl as a write error, which would
// otherwise end as a ConnectionError. A 404 that arrives in full has CURLE_OK and becomes a
// ProtocolError with the status line as its text.
void WebClient::Transfer::Outcome(WebResult& result, long& responseCode, std::string& error) const {
  responseCode = 0;
  // Stays 0 when no response arrived or the easy handle could not be created.
  if (easy) curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &responseCode);
  // The error buffer holds the more specific message when libcurl wrote one; the code's general
  // text is the fallback.
  auto detail = [&] {
    return errorBuffer[0] != '\0' ? std::string(errorBuffer) : curl_easy_strerror(code);
  };
  if (request->abortRequested_) {
    result = WebResult::ConnectionError;
    error = kAborted;
  } else if (bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    result = WebResult::DataProcessingError;
    error = kBodyTooLarge;
  } else if (code == CURLE_OK && responseCode >= 400) {
    result = WebResult::ProtocolError;
    error = statusLine.empty() ? "HTTP error " + std::to_string(responseCode) : statusLine;
  } else if (code == CURLE_OK) {
    result = WebResult::Success;
    error.clear();
  } else if (code == CURLE_TOO_MANY_REDIRECTS) {
    result = WebResult::ProtocolError;
    error = detail();
  } else if (code == CURLE_BAD_CONTENT_ENCODING) {
    result = WebResult::DataProcessingError;
    error = detail();
  } else {
    result = WebResult::ConnectionError;
    error = detail();
  }
}

void WebClient::MultiDeleter::operator()(void* multi) const {
  curl_multi_cleanup(static_cast<CURLM*>(multi));
}

WebClient::WebClient() {
  InitCurlOnce();
  multi_.reset(curl_multi_init());
  if (!multi_) {
    Log::Error("WebClient: curl_multi_init failed; every request will fail");
    return;
  }
  curl_multi_setopt(multi_.get(), CURLMOPT_MAX_HOST_CONNECTIONS, kMaxConnectionsPerHost);
}

WebClient::~WebClient() {
  // Set before any callback runs, so that a request sent from one is completed as aborted at once
  // and not added to a client that is going away.
  closing_ = true;
  std::vector<std::shared_ptr<WebRequest>> aborted;
  while (!transfers_.empty()) {
    Transfer& transfer = *transfers_.front();
    transfer.request->abortRequested_ = true;
    // Complete erases the transfer from the list, which is what ends this loop. The returned
    // pointer keeps the request alive for its callbacks.
    aborted.push_back(Complete(transfer));
  }
  for (const auto& request : aborted)
    request->RunCallbacks();
}

bool WebClient::Send(std::shared_ptr<WebRequest> request) {
  if (!request) {
    Log::Error("WebClient: Send of a null request ignored");
    return false;
  }
  if (request->IsSent() || request->IsDone()) {
    Log::Error("WebClient: " + request->Method() + " " + request->Url() +
               " was sent before; create a new request to send it again");
    return false;
  }
  // Marked before anything can fail, so a request that could not start still counts as sent and
  // cannot be sent twice.
  request->sent_ = true;
  if (closing_) {
    request->Complete(WebResult::ConnectionError, 0, kAborted, {}, {});
    request->RunCallbacks();
    return true;
  }

  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::move(request);
  transfer->caFile = caFile_.string();
  // A failure here does not make Send return false: the request was accepted, and its error
  // arrives as its result.
  CURLcode code = transfer->Start();
  if (code == CURLE_OK && !multi_) code = CURLE_FAILED_INIT;
  if (code == CURLE_OK) {
    if (curl_multi_add_handle(multi_.get(), transfer->easy.get()) == CURLM_OK)
      transfer->inMulti = true;
    else
      code = CURLE_FAILED_INIT;
  }
  if (code != CURLE_OK) {
    // Completed at the next pump like any other failure, so callbacks always run from there.
    transfer->finished = true;
    transfer->code = code;
  }
  transfers_.push_back(std::move(transfer));
  return true;
}

void WebClient::Pump() {
  if (pumping_) {
    Log::Error("WebClient: Pump called from a completion callback ignored; it runs every frame");
    return;
  }
  // Stays set until the callbacks below have returned, so a Pump called from one of them is
  // refused.
  pumping_ = true;
  std::vector<std::shared_ptr<WebRequest>> completed;

  // Aborted transfers leave before libcurl runs, so they receive nothing more.
  for (size_t i = 0; i < transfers_.size();) {
    // Complete erases this entry and the next one slides into index i, so i advances just when the
    // transfer stays.
    Transfer& transfer = *transfers_[i];
    if (transfer.request->abortRequested_ || transfer.finished)
      completed.push_back(Complete(transfer));
    else
      ++i;
  }

  if (multi_ && !transfers_.empty()) {
    int running = 0;
    const CURLMcode performed = curl_multi_perform(multi_.get(), &running);
    if (performed != CURLM_OK)
      Log::Error(std::string("WebClient: curl_multi_perform failed: ") +
                 curl_multi_strerror(performed));
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_.get(), &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      void* data = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &data);
      auto* transfer = static_cast<Transfer*>(data);
      transfer->finished = true;
      // Copied out before Complete, which removes the handle from the multi handle and thereby
      // invalidates the message.
      transfer->code = message->data.result;
      completed.push_back(Complete(*transfer));
    }
  }

  // Callbacks run after both loops, so they may call Send, which changes transfers_. A request
  // sent from here first moves data at the next Pump.
  for (const auto& request : completed)
    request->RunCallbacks();
  pumping_ = false;
}

void WebClient::Wait(int milliseconds) {
  // A transfer that is finished or aborted needs a Pump but causes no socket activity, so polling
  // would sleep through it.
  const bool ready = std::any_of(transfers_.begin(), transfers_.end(), [](const auto& t) {
    return t->finished || t->request->abortRequested_;
  });
  if (ready || milliseconds <= 0 || !multi_) return;
  // Returns early when a socket becomes active or libcurl has a timer due; no data moves until the
  // next Pump.
  curl_multi_poll(multi_.get(), nullptr, 0, milliseconds, nullptr);
}

// Destroys `transfer`, so the caller must not touch it afterwards. Callbacks are left to the
// caller, who runs them once its own loop is done.
std::shared_ptr<WebRequest> WebClient::Complete(Transfer& transfer) {
  WebResult result = WebResult::ConnectionError;
  long responseCode = 0;
  std::string error;
  transfer.Outcome(result, responseCode, error);
  std::string body;
  // Partial bodies of failed transfers are dropped; an error status keeps the server's text.
  if (result == WebResult::Success || result == WebResult::ProtocolError)
    body = std::move(transfer.body);
  // A copy of the shared pointer, since the transfer's own goes away with the erase below.
  std::shared_ptr<WebRequest> request = transfer.request;
  request->Complete(result, responseCode, std::move(error), std::move(body),
                    std::move(transfer.headers));

  // libcurl wants an easy handle out of its multi handle before it is cleaned up, which the erase
  // does.
  if (transfer.inMulti) curl_multi_remove_handle(multi_.get(), transfer.easy.get());
  const auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [&](const auto& t) { return t.get() == &transfer; });
  if (it != transfers_.end()) transfers_.erase(it);  // frees the transfer and its easy handle
  return request;
}

}  // namespace engine
