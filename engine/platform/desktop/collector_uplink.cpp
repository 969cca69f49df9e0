#include "engine/platform/desktop/collector_uplink.h"

#include <curl/curl.h>

#include <chrono>
#include <vector>

namespace engine {

namespace {

size_t Discard(char*, size_t size, size_t count, void*) {
  return size * count;
}

}  // namespace

CollectorUplink::CollectorUplink(std::string url, std::string client, size_t maxQueued)
    : url_(std::move(url)), client_(std::move(client)), maxQueued_(maxQueued) {
  worker_ = std::thread([this] { Run(); });
}

CollectorUplink::~CollectorUplink() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void CollectorUplink::Enqueue(nlohmann::json entry) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(entry));
    while (queue_.size() > maxQueued_) {
      queue_.pop_front();
      ++dropped_;
    }
  }
  wake_.notify_all();
}

size_t CollectorUplink::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + inFlight_;
}

bool CollectorUplink::WaitUntilDelivered(double seconds) const {
  std::unique_lock lock(mutex_);
  return wake_.wait_for(lock, std::chrono::duration<double>(seconds),
                        [this] { return queue_.empty() && inFlight_ == 0; });
}

long CollectorUplink::Post(const std::string& body) const {
  CURL* curl = curl_easy_init();
  if (!curl) return 0;
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
  long status = 0;
  if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return status;
}

void CollectorUplink::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    std::vector<nlohmann::json> batch;
    while (!queue_.empty() && batch.size() < kBatchSize) {
      batch.push_back(std::move(queue_.front()));
      queue_.pop_front();
    }
    inFlight_ = batch.size();
    lock.unlock();
    const std::string body = nlohmann::json{{"client", client_}, {"entries", batch}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
    const long status = Post(body);
    lock.lock();
    inFlight_ = 0;
    if (status >= 200 && status < 300) {
      delivered_ += batch.size();
    } else if (status >= 400 && status < 500) {
      dropped_ += batch.size();  // refused as it is: sending it again cannot help
    } else {
      // Unreachable or failing: the batch waits at the front, within the bound.
      for (auto it = batch.rbegin(); it != batch.rend(); ++it)
        queue_.push_front(std::move(*it));
      while (queue_.size() > maxQueued_) {
        queue_.pop_front();
        ++dropped_;
      }
      wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; });
    }
    wake_.notify_all();
  }
}

}  // namespace engine
