// Registers the game with the platform's push-notification service once per run and logs what
// the service reports; the game shows no notification content itself.
#pragma once

#include "engine/core/component.h"

namespace VelUtilities {

// Lives on its own object, "Notifications", which survives scene changes.
class VelNotifications : public engine::Component {
 public:
  // Creates the object when there is none; safe to call again. Main thread, with an engine.
  static void Initialise();
  // The component, created through Initialise when missing (nullptr without an engine).
  static VelNotifications* Instance();

 protected:
  void OnStart() override;
  void OnDestroyed() override;

 private:
  inline static VelNotifications* instance = nullptr;
};

}  // namespace VelUtilities
