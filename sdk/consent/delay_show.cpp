#include "sdk/consent/delay_show.h"

namespace Tolvenex {

void DelayShow::OnEnable() {
  for (auto& shown : delayShown)
    if (auto* object = shown.Get()) object->SetActive(false);
  CancelInvoke(&DelayShow::Show);
  Invoke(&DelayShow::Show, Delay);
}

void DelayShow::Show() {
  for (auto& shown : delayShown)
    if (auto* object = shown.Get()) object->SetActive(true);
}

}  // namespace Tolvenex

ENGINE_REGISTER_TYPE(Tolvenex::DelayShow, "Tolvenex.DelayShow")
