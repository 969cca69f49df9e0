/*
 * Builds the save distribution for a progress object, creating the remote mediator only when a
 * UserController instance exists and otherwise passing a null one on to CreateDefault.
 */
#include "data/user/save_destinations.h"

#include "data/progress/distributor.h"
#include "data/user/remote_mediator.h"
#include "data/user/user_controller.h"

namespace User {

std::unique_ptr<Data::Progress::Distributor> CreateSaveDistribution(Data::Progress& progress) {
  std::shared_ptr<Data::progress::Mediator> remote;
  if (UserController* user = UserController::Instance())
    remote = std::make_shared<Data::progress::RemoteMediator>(*user, progress);
  return Data::Progress::Distributor::CreateDefault(progress, std::move(remote));
}

}  // namespace User
