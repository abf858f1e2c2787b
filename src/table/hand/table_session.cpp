#include "table/hand/table_session.h"

namespace VelController {

namespace {
std::weak_ptr<VelTableSession>& Current() {
  static std::weak_ptr<VelTableSession> current;
  return current;
}
VelTableSession& StandIn() {
  static VelTableSession session;
  return session;
}
}  // namespace

VelTableSession& CurrentTableSession() {
  // The registration that opened the session holds it while its engine lives.
  if (const std::shared_ptr<VelTableSession> session = Current().lock()) return *session;
  return StandIn();
}

std::shared_ptr<VelTableSession> OpenTableSession() {
  auto session = std::make_shared<VelTableSession>(CurrentTableSession());
  Current() = session;
  return session;
}

}  // namespace VelController
