#include "engine/web/web_client.h"

#include <curl/curl.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engine/log/log.h"

namespace engine {
namespace {

constexpr long kMaxRedirects = 10;
// Like browsers: bounds the sockets one host sees; further requests queue and reuse them.
constexpr long kMaxConnectionsPerHost = 6;
// The connections kept open for reuse between requests (libcurl's default shrinks with the
// requests in flight, so an idle client would close them).
constexpr long kMaxIdleConnections = 4 * kMaxConnectionsPerHost;
// How long the worker sleeps when nothing happens; new requests and stopping wake it at once.
constexpr int kIdlePollMs = 1000;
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

// One request's libcurl side, owned by the worker once handed over. It holds its own copy of
// what was configured, so that the request itself is only ever touched on the main thread.
// Members that libcurl points into (buffers, header list) are declared before the easy handle,
// so that the handle is cleaned up first.
struct WebClient::Transfer {
  std::uint64_t id = 0;
  std::string method;
  std::string url;
  std::vector<WebRequest::Header> requestHeaders;
  std::string requestBody;
  bool hasBody = false;
  std::string contentType;
  int timeoutSeconds = 0;
  std::size_t maxBodySize = 0;
  std::string caFile;

  char errorBuffer[CURL_ERROR_SIZE] = {};
  std::unique_ptr<curl_slist, SlistDeleter> headerList;
  std::string body;
  std::string statusLine;
  std::vector<WebRequest::Header> headers;
  bool bodyTooLarge = false;
  std::unique_ptr<CURL, EasyDeleter> easy;

  CURLcode Start();
  bool AddHeader(const std::string& line);
  /// What the request completes with, once libcurl is done with `code`.
  Finished Outcome(CURLcode code);

  static size_t OnBody(char* data, size_t size, size_t count, void* user);
  static size_t OnHeader(char* data, size_t size, size_t count, void* user);
};

/// A finished transfer's outcome, handed from the worker to the main thread.
struct WebClient::Finished {
  std::uint64_t id = 0;
  WebResult result = WebResult::ConnectionError;
  long responseCode = 0;
  std::string error;
  std::string body;
  std::vector<WebRequest::Header> headers;
};

// The thread that owns the multi handle and every transfer in it. The main thread only hands
// transfers over, names those to drop, and takes the finished outcomes.
class WebClient::Worker {
 public:
  Worker();
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void Add(std::unique_ptr<Transfer> transfer);
  /// Drops the transfer unfinished; nothing is reported for it.
  void Cancel(std::uint64_t id);
  std::vector<Finished> TakeFinished();
  /// Until an outcome is waiting or `milliseconds` pass.
  void WaitForFinished(int milliseconds);

 private:
  void Run();
  void Begin(std::unique_ptr<Transfer> transfer);
  void End(Transfer& transfer, CURLcode code);
  void Report(Finished finished);

  CURLM* multi_ = nullptr;
  std::mutex mutex_;
  std::condition_variable finishedChanged_;
  std::vector<std::unique_ptr<Transfer>> incoming_;
  std::vector<std::uint64_t> cancelled_;
  std::vector<Finished> finished_;
  bool stop_ = false;
  std::vector<std::unique_ptr<Transfer>> active_;  // the worker's own
  std::thread thread_;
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

namespace {

// libcurl rebuilds the certificate store for every connection while a certificate folder is
// set, and Debian's build names one by default. The bundle alone (on Debian it holds the same
// roots as the folder) lets the multi handle keep the store it built.
const char* SystemCaBundle(CURL* easy) {
  static const std::string bundle = [easy] {
    char* path = nullptr;
#if LIBCURL_VERSION_NUM >= 0x075400
    curl_easy_getinfo(easy, CURLINFO_CAINFO, &path);
#endif
    std::error_code ec;
    return path != nullptr && std::filesystem::is_regular_file(path, ec) ? std::string(path)
                                                                         : std::string();
  }();
  return bundle.empty() ? nullptr : bundle.c_str();
}

}  // namespace

CURLcode WebClient::Transfer::Start() {
  easy.reset(curl_easy_init());
  if (!easy) return CURLE_OUT_OF_MEMORY;
  CURL* e = easy.get();
  CURLcode code = CURLE_OK;
  auto set = [&](CURLoption option, auto value) {
    if (code == CURLE_OK) code = curl_easy_setopt(e, option, value);
  };

  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_PRIVATE, static_cast<void*>(this));
  set(CURLOPT_ERRORBUFFER, errorBuffer);
  set(CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(this));
  set(CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  set(CURLOPT_HEADERDATA, static_cast<void*>(this));
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  // Either way the folder goes: libcurl's built-in one would add the system's roots back to a
  // private file, and would defeat the kept store for the system's bundle.
  if (!caFile.empty()) {
    set(CURLOPT_CAINFO, caFile.c_str());
    set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
  } else if (const char* bundle = SystemCaBundle(e)) {
    set(CURLOPT_CAINFO, bundle);
    set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
  }
  // file:// may be asked for directly, but a server must not redirect us onto the disk.
  set(CURLOPT_PROTOCOLS_STR, "http,https,file");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, kMaxRedirects);
  if (timeoutSeconds > 0) set(CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds));
  // Refuses a declared length over the limit before any byte; OnBody enforces it otherwise.
  if (maxBodySize > 0) set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodySize));

  if (method == "HEAD") {
    set(CURLOPT_NOBODY, 1L);
  } else if (hasBody) {
    // POSTFIELDS points into this transfer's own copy, unchanged while libcurl runs.
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody.size()));
    set(CURLOPT_POSTFIELDS, requestBody.c_str());
    if (method != "POST") set(CURLOPT_CUSTOMREQUEST, method.c_str());
  } else if (method == "POST") {
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
    set(CURLOPT_POSTFIELDS, "");
  } else if (method != "GET") {
    set(CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  if (code != CURLE_OK) return code;

  bool listed = true;
  for (const auto& header : requestHeaders)
    listed = listed && AddHeader(header.first + ": " + header.second);
  const bool ownContentType =
      std::any_of(requestHeaders.begin(), requestHeaders.end(),
                  [](const WebRequest::Header& h) { return IsHeader(h, "Content-Type"); });
  if (hasBody && !ownContentType) {
    // "Content-Type:" with no value stops libcurl from sending its form default.
    listed = listed && AddHeader(contentType.empty() ? std::string("Content-Type:")
                                                     : "Content-Type: " + contentType);
  }
  // Without this libcurl waits for "100 Continue" before large bodies, which many servers
  // never send.
  const bool ownExpect =
      std::any_of(requestHeaders.begin(), requestHeaders.end(),
                  [](const WebRequest::Header& h) { return IsHeader(h, "Expect"); });
  if (!ownExpect) listed = listed && AddHeader("Expect:");
  if (!listed) return CURLE_OUT_OF_MEMORY;
  return curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerList.get());
}

size_t WebClient::Transfer::OnBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  const size_t limit = transfer.maxBodySize;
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

WebClient::Finished WebClient::Transfer::Outcome(CURLcode code) {
  Finished finished;
  finished.id = id;
  if (easy) curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &finished.responseCode);
  auto detail = [&] {
    return errorBuffer[0] != '\0' ? std::string(errorBuffer) : curl_easy_strerror(code);
  };
  WebResult& result = finished.result;
  std::string& error = finished.error;
  if (bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    result = WebResult::DataProcessingError;
    error = kBodyTooLarge;
  } else if (code == CURLE_OK && finished.responseCode >= 400) {
    result = WebResult::ProtocolError;
    error = statusLine.empty() ? "HTTP error " + std::to_string(finished.responseCode) : statusLine;
  } else if (code == CURLE_OK) {
    result = WebResult::Success;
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
  // Partial bodies of failed transfers are dropped; an error status keeps the server's text.
  if (result == WebResult::Success || result == WebResult::ProtocolError)
    finished.body = std::move(body);
  finished.headers = std::move(headers);
  return finished;
}

WebClient::Worker::Worker() {
  multi_ = curl_multi_init();
  if (!multi_) {
    Log::Error("WebClient: curl_multi_init failed; every request will fail");
    return;
  }
  curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, kMaxConnectionsPerHost);
  curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, kMaxIdleConnections);
  thread_ = std::thread([this] { Run(); });
}

WebClient::Worker::~Worker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  if (!multi_) return;
  curl_multi_wakeup(multi_);
  thread_.join();
  curl_multi_cleanup(multi_);
}

void WebClient::Worker::Add(std::unique_ptr<Transfer> transfer) {
  if (!multi_) {
    Report(transfer->Outcome(CURLE_FAILED_INIT));
    return;
  }
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(transfer));
  }
  curl_multi_wakeup(multi_);
}

void WebClient::Worker::Cancel(std::uint64_t id) {
  if (!multi_) return;
  {
    std::lock_guard lock(mutex_);
    cancelled_.push_back(id);
  }
  curl_multi_wakeup(multi_);
}

std::vector<WebClient::Finished> WebClient::Worker::TakeFinished() {
  std::lock_guard lock(mutex_);
  return std::exchange(finished_, {});
}

void WebClient::Worker::WaitForFinished(int milliseconds) {
  std::unique_lock lock(mutex_);
  finishedChanged_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                            [&] { return !finished_.empty(); });
}

void WebClient::Worker::Report(Finished finished) {
  {
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(finished));
  }
  finishedChanged_.notify_all();
}

void WebClient::Worker::Run() {
  pthread_setname_np(pthread_self(), "web");
  for (;;) {
    std::vector<std::unique_ptr<Transfer>> added;
    std::vector<std::uint64_t> cancelled;
    {
      std::lock_guard lock(mutex_);
      if (stop_) break;
      added.swap(incoming_);
      cancelled.swap(cancelled_);
    }
    // Added first: a request may be sent and aborted between two turns.
    for (auto& transfer : added)
      Begin(std::move(transfer));
    for (const std::uint64_t id : cancelled) {
      const auto it =
          std::find_if(active_.begin(), active_.end(), [&](const auto& t) { return t->id == id; });
      if (it == active_.end()) continue;  // finished first; the main thread ignores that outcome
      curl_multi_remove_handle(multi_, (*it)->easy.get());
      active_.erase(it);
    }

    if (!active_.empty()) {
      int running = 0;
      const CURLMcode performed = curl_multi_perform(multi_, &running);
      if (performed != CURLM_OK)
        Log::Error(std::string("WebClient: curl_multi_perform failed: ") +
                   curl_multi_strerror(performed));
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        void* data = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &data);
        End(*static_cast<Transfer*>(data), message->data.result);
      }
    }
    // Also returns when libcurl's own timers are due, and at once on a wake-up.
    curl_multi_poll(multi_, nullptr, 0, kIdlePollMs, nullptr);
  }
  for (const auto& transfer : active_)
    curl_multi_remove_handle(multi_, transfer->easy.get());
  active_.clear();
}

void WebClient::Worker::Begin(std::unique_ptr<Transfer> transfer) {
  CURLcode code = transfer->Start();
  if (code == CURLE_OK && curl_multi_add_handle(multi_, transfer->easy.get()) != CURLM_OK)
    code = CURLE_FAILED_INIT;
  if (code != CURLE_OK) {
    Report(transfer->Outcome(code));
    return;
  }
  active_.push_back(std::move(transfer));
}

void WebClient::Worker::End(Transfer& transfer, CURLcode code) {
  Finished finished = transfer.Outcome(code);
  curl_multi_remove_handle(multi_, transfer.easy.get());
  const auto it = std::find_if(active_.begin(), active_.end(),
                               [&](const auto& t) { return t.get() == &transfer; });
  if (it != active_.end()) active_.erase(it);  // frees the transfer and its easy handle
  Report(std::move(finished));
}

WebClient::WebClient() {
  InitCurlOnce();
  worker_ = std::make_unique<Worker>();
}

WebClient::~WebClient() {
  closing_ = true;
  worker_.reset();  // joins the worker, dropping every transfer unfinished
  std::vector<Sent> aborted = std::move(inFlight_);
  inFlight_.clear();
  for (const Sent& sent : aborted)
    sent.request->Complete(WebResult::ConnectionError, 0, kAborted, {}, {});
  for (const Sent& sent : aborted)
    sent.request->RunCallbacks();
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
  request->sent_ = true;
  if (closing_) {
    request->Complete(WebResult::ConnectionError, 0, kAborted, {}, {});
    request->RunCallbacks();
    return true;
  }

  auto transfer = std::make_unique<Transfer>();
  const WebRequest& r = *request;
  transfer->id = nextId_++;
  transfer->method = r.Method();
  transfer->url = r.Url();
  transfer->requestHeaders = r.RequestHeaders();
  transfer->requestBody = r.Body();
  transfer->hasBody = r.HasBody();
  transfer->contentType = r.ContentType();
  transfer->timeoutSeconds = r.Timeout();
  transfer->maxBodySize = r.MaxBodySize();
  transfer->caFile = caFile_.string();
  inFlight_.push_back({transfer->id, std::move(request)});
  worker_->Add(std::move(transfer));
  return true;
}

void WebClient::Pump() {
  if (pumping_) {
    Log::Error("WebClient: Pump called from a completion callback ignored; it runs every frame");
    return;
  }
  pumping_ = true;
  std::vector<std::shared_ptr<WebRequest>> completed;

  // Aborted requests end here, whatever the worker has got of them meanwhile.
  for (size_t i = 0; i < inFlight_.size();) {
    if (!inFlight_[i].request->abortRequested_) {
      ++i;
      continue;
    }
    inFlight_[i].request->Complete(WebResult::ConnectionError, 0, kAborted, {}, {});
    worker_->Cancel(inFlight_[i].id);
    completed.push_back(std::move(inFlight_[i].request));
    inFlight_.erase(inFlight_.begin() + static_cast<std::ptrdiff_t>(i));
  }

  for (Finished& finished : worker_->TakeFinished()) {
    const auto it = std::find_if(inFlight_.begin(), inFlight_.end(),
                                 [&](const Sent& sent) { return sent.id == finished.id; });
    if (it == inFlight_.end()) continue;  // aborted above or before
    it->request->Complete(finished.result, finished.responseCode, std::move(finished.error),
                          std::move(finished.body), std::move(finished.headers));
    completed.push_back(std::move(it->request));
    inFlight_.erase(it);
  }

  for (const auto& request : completed)
    request->RunCallbacks();
  pumping_ = false;
}

void WebClient::Wait(int milliseconds) {
  const bool aborted = std::any_of(inFlight_.begin(), inFlight_.end(),
                                   [](const Sent& sent) { return sent.request->abortRequested_; });
  if (aborted || milliseconds <= 0) return;
  worker_->WaitForFinished(milliseconds);
}

}  // namespace engine
