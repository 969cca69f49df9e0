#include "engine/platform/desktop/desktop_ad_mediation_client.h"

#include <curl/curl.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/graphics/sprite.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

size_t Append(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

ui::Text* TextAt(GameObject& window, std::string_view path) {
  GameObject* part = window.FindChild(path);
  return part ? part->GetComponent<ui::Text>() : nullptr;
}

ui::Image* ImageAt(GameObject& window, std::string_view path) {
  GameObject* part = window.FindChild(path);
  return part ? part->GetComponent<ui::Image>() : nullptr;
}

// The close button turns from grey to green once a rewarded advert has been watched.
const Color kRewardEarned{0.3f, 0.69f, 0.31f, 1.0f};

AdImpressionData Impression(const nlohmann::json& j) {
  AdImpressionData data;
  data.adUnitId = j.value("adunit_id", std::string());
  data.adUnitFormat = j.value("adunit_format", std::string());
  data.networkName = j.value("network_name", std::string());
  data.currency = j.value("currency", std::string());
  if (auto r = j.find("publisher_revenue"); r != j.end() && r->is_number())
    data.publisherRevenue = r->get<double>();
  data.fullJson = j.dump();
  return data;
}

}  // namespace

DesktopAdMediationClient::DesktopAdMediationClient(std::string server)
    : server_(std::move(server)) {
  worker_ = std::thread([this] { Run(); });
}

DesktopAdMediationClient::~DesktopAdMediationClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
  if (showing_ && showing_->hook)
    if (Engine* running = Engine::Current()) running->RemoveFrameHook(showing_->hook);
}

void DesktopAdMediationClient::OnWorker(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_all();
}

void DesktopAdMediationClient::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    wake_.wait_for(lock, std::chrono::milliseconds(250),
                   [this] { return stopping_ || !tasks_.empty(); });
    while (!tasks_.empty() && !stopping_) {
      auto task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task();
      lock.lock();
    }
    lock.unlock();
    CheckExpiry();
    lock.lock();
  }
}

void DesktopAdMediationClient::CheckExpiry() {
  std::vector<Advert> expired;
  {
    std::lock_guard lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    for (auto it = loaded_.begin(); it != loaded_.end();) {
      if (it->second.expiresAt <= now) {
        expired.push_back(it->second);
        it = loaded_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (const Advert& advert : expired)
    Notify([&](AdMediationListener& l) {
      if (advert.format == "rewarded")
        l.OnRewardedExpired(advert.unit);
      else
        l.OnInterstitialExpired(advert.unit);
    });
}

bool DesktopAdMediationClient::IsSdkInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

void DesktopAdMediationClient::InitializeSdk(const AdMediationConfiguration& configuration) {
  OnWorker([this, unit = configuration.adUnitId] {
    {
      std::lock_guard lock(mutex_);
      initialized_ = true;
    }
    Notify([&](AdMediationListener& l) { l.OnSdkInitialized(unit); });
  });
}

std::pair<long, std::string> DesktopAdMediationClient::Get(const std::string& url) const {
  CURL* curl = curl_easy_init();
  if (!curl) return {0, {}};
  std::string body;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 15L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Append);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  long status = 0;
  if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  return {status, body};
}

void DesktopAdMediationClient::Request(const std::string& unit, const std::string& format) {
  OnWorker([this, unit, format] {
    std::string url = server_ + "/ads/request?format=" + format + "&unit=";
    if (CURL* curl = curl_easy_init()) {
      char* escaped = curl_easy_escape(curl, unit.c_str(), static_cast<int>(unit.size()));
      url += escaped ? escaped : "";
      curl_free(escaped);
      curl_easy_cleanup(curl);
    }
    const auto [status, body] = Get(url);
    std::string error;
    Advert advert;
    if (status == 200) {
      const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
      if (reply.is_object() && reply.value("id", std::string()).size() > 0) {
        advert.id = reply.value("id", std::string());
        advert.unit = unit;
        advert.format = format;
        advert.title = reply.value("title", std::string("Advert"));
        advert.durationSeconds = std::clamp(reply.value("durationSeconds", 5.0), 0.0, 60.0);
        const double expiry = std::clamp(reply.value("expiresInSeconds", 3600.0), 0.0, 86400.0);
        advert.expiresAt = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(static_cast<int64_t>(expiry * 1000));
        advert.impression = reply.value("impression", nlohmann::json::object());
      } else {
        error = "malformed advert";
      }
    } else {
      error = status == 204 ? "no fill"
              : status == 0 ? "advert server unreachable"
                            : "HTTP " + std::to_string(status);
    }
    if (error.empty()) {
      std::lock_guard lock(mutex_);
      loaded_[unit] = advert;
    }
    Notify([&](AdMediationListener& l) {
      const bool rewarded = format == "rewarded";
      if (error.empty())
        rewarded ? l.OnRewardedLoaded(unit) : l.OnInterstitialLoaded(unit);
      else
        rewarded ? l.OnRewardedFailed(unit, error) : l.OnInterstitialFailed(unit, error);
    });
  });
}

void DesktopAdMediationClient::Show(const std::string& unit) {
  Engine* running = Engine::Current();
  if (!running || showing_) return;
  std::optional<Advert> advert;
  {
    std::lock_guard lock(mutex_);
    if (auto it = loaded_.find(unit); it != loaded_.end()) {
      advert = it->second;
      loaded_.erase(it);
    }
  }
  if (!advert) return;
  Showing showing;
  showing.advert = *advert;
  showing.remaining = advert->durationSeconds;
  if (auto* source = running->resources().Load<Template>(kWindowTemplate)) {
    GameObject* window = Instantiate(*source);
    showing.window = Ref<GameObject>(window);
    // A scene without UI input still lets the player close the advert.
    if (!ui::EventSystem::current()) window->AddComponent<ui::EventSystem>();
    if (ui::Text* title = TextAt(*window, "Panel/Title")) title->SetText(advert->title);
    // The template shows the rewarded advert's art; the interstitial's game has its own.
    if (ui::Image* icon = ImageAt(*window, "Panel/Icon"); icon && advert->format != "rewarded")
      if (auto* sprite = running->resources().Load<Sprite>("Sprites/UI/Icons/Rainbow"))
        icon->SetSprite(sprite);
    if (ui::Text* badge = TextAt(*window, "Panel/Badge"))
      badge->SetText(advert->format == "rewarded" ? "Watch to the end for your reward"
                                                  : "Advertisement");
    if (GameObject* close = window->FindChild("Panel/CloseButton"))
      if (auto* button = close->GetComponent<ui::Button>())
        button->onClick().AddListener(*window, [this] { CloseWindow(); });
  } else {
    Log::Error(std::string("The advert window template ") + kWindowTemplate + " is missing");
  }
  showing.hook = running->AddFrameHook([this] { Tick(); });
  showing_ = std::move(showing);
  Tick();
  OnWorker([this, a = *advert] {
    Notify(
        [&](AdMediationListener& l) { l.OnImpressionTracked(a.unit, Impression(a.impression)); });
  });
}

void DesktopAdMediationClient::Tick() {
  if (!showing_) return;
  showing_->remaining =
      std::max(0.0, showing_->remaining - static_cast<double>(Time::unscaledDeltaTime()));
  if (GameObject* window = showing_->window.Get())
    if (ui::Text* countdown = TextAt(*window, "Panel/Countdown")) {
      const int seconds = static_cast<int>(std::ceil(showing_->remaining));
      countdown->SetText(seconds > 0                             ? std::to_string(seconds)
                         : showing_->advert.format == "rewarded" ? "Reward earned!"
                                                                 : "");
    }
  if (showing_->remaining <= 0 && showing_->advert.format == "rewarded")
    if (GameObject* window = showing_->window.Get())
      if (ui::Image* close = ImageAt(*window, "Panel/CloseButton"))
        if (close->color() != kRewardEarned) close->SetColor(kRewardEarned);
}

GameObject* DesktopAdMediationClient::Window() const {
  return showing_ ? showing_->window.Get() : nullptr;
}

void DesktopAdMediationClient::CloseWindow() {
  if (!showing_) return;
  const Advert advert = showing_->advert;
  const bool watched = showing_->remaining <= 0;
  if (GameObject* window = showing_->window.Get()) Object::Destroy(window);
  if (Engine* running = Engine::Current()) running->RemoveFrameHook(showing_->hook);
  showing_.reset();
  OnWorker([this, advert, watched] {
    Notify([&](AdMediationListener& l) {
      if (advert.format != "rewarded") {
        l.OnInterstitialDismissed(advert.unit);
        return;
      }
      if (watched) l.OnRewardedReceivedReward(advert.unit, "reward", 1);
      l.OnRewardedClosed(advert.unit);
    });
  });
}

}  // namespace engine
