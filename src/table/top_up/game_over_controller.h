// The out-of-chips screen of the table: the player's record, the two ways back to the table (the
// free chips that come after a wait, and a rewarded video), the player's chips, and sharing a
// picture of the table with a boast.
//
// The free chips count down for real from the stored reward time, so the wait survives leaving
// the table or the game; once it reaches zero the chips can be collected. The screen plays no
// sound of its own that would need stopping before an action.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/ui/sound_player.h"
#include "engine/ui/text_view.h"
#include "model/date_time.h"
#include "widgets/button.h"
#include "widgets/number_view.h"

namespace VelController {

class VelGameController;

class VelGameOverController : public engine::Component {
 public:
  // --- set by the scene (any of them may be missing) ---
  engine::Ref<engine::TextView> BiggestWin;
  engine::Ref<engine::TextView> TotalWinnings;
  engine::Ref<engine::TextView> DelayReward;
  engine::Ref<engine::TextView> VideoReward;
  engine::Ref<engine::TextView> TimeRemaining;
  engine::Ref<engine::Node> AdUnavailablePanel;
  engine::Ref<VelScene::VelNumberView> AvailableCoins;
  engine::Ref<engine::SoundPlayer> CollectAudio;
  engine::Ref<VelGameController> GameController;
  // What the free-chips control says and whether it can be pressed; the share's outcome.
  engine::Ref<engine::TextView> TimeCaption;
  engine::Ref<VelScene::VelButton> ButtonCollect;
  engine::Ref<engine::TextView> ShareStatus;

  // Refreshes every figure shown.
  void UpdateStatistics();
  void WatchVideo();
  void ShareContent();
  // Collects the free chips once their wait is over.
  void CollectReward();

  float SecondsToWait() const { return secondsToWait; }

 protected:
  void OnWake() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame(float dt) override;

 private:
  void RewardChips(int amount);
  void RewardVideoAdDidClose();
  // Seconds until the stored reward time; 0 once it has passed or when no reward is due.
  float SecondsLeft() const;
  void ShowTimer();
  static engine::Sequence Share(engine::Ref<VelGameOverController> self);

  float secondsToWait = 0;
  VelModel::VelDateTime rewardTime;
};

// The text shared with the picture of the table.
std::string ShareText(int totalCashWon);

}  // namespace VelController
