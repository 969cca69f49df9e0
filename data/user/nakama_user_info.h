// NakamaUserInfo: the user of a game-server session, as it was when asked.
#pragma once

#include <optional>
#include <string>

#include "data/user/i_user_info.h"
#include "engine/platform/game_session.h"

namespace User {

class NakamaUserInfo final : public IUserInfo {
 public:
  explicit NakamaUserInfo(std::optional<engine::GameSession> session)
      : session_(std::move(session)) {}

  std::optional<std::string> Id() const override {
    if (!session_) return std::nullopt;
    return session_->UserId();
  }

 private:
  std::optional<engine::GameSession> session_;
};

}  // namespace User
