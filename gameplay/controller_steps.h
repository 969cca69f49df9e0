// ControllerSteps: the controllers that the game scene's start-up initialises after the
// buildings are loaded, one per frame, each announced by the log line "Initializing <name>".
// They run by rank, the place of each controller in the start-up:
//    1 BoostsController        5 SyncTime            9 AdsWrapper             13 AudioController
//    2 GameplayCamera          6 IncomeController   10 ShopController
//    3 ObscureController       7 FXManager          11 NotificationsController
//    4 EnvironmentController   8 UIController       12 VibrationController
// A gameplay controller is one line of the table in controller_steps.cpp, which lies at the top
// of the layer so that it may name the controllers of every gameplay folder; a controller of a
// layer above the gameplay adds itself with one static ControllerSteps::Registrar line (Add
// during a run adds to the running engine's steps only).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Gameplay {

class GameplayController;

struct ControllerStep {
  int32_t rank = 0;
  std::string name;
  std::function<void(GameplayController&)> init;
};

class ControllerSteps {
 public:
  ControllerSteps() = delete;

  /// Every step, table and registered ones, by rank (equal ranks in the order added).
  static std::vector<ControllerStep> All();
  static void Add(ControllerStep step);

  struct Registrar {
    explicit Registrar(ControllerStep step) { Add(std::move(step)); }
  };

 private:
  static std::vector<ControllerStep>& Registered();
};

}  // namespace Gameplay
