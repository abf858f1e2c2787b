// HISTORY: the hands the player's record keeps, newest first a page at a time; a tap on one
// shows the hand whole (every card, each result and net, the seeds and whether it verifies),
// from where it can be dealt again on the table (REPLAY) or shared as text (SHARE). The same
// panel opens over the menu and over the table.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/ui/text_view.h"
#include "model/hand_history.h"
#include "widgets/button.h"

namespace VelScene {

class VelHistoryPanel : public engine::Component {
 public:
  static constexpr int kRowsPerPage = 7;

  // Given by the scene: deals a kept hand again on a table's own animations. The panel closes
  // first. Unset: no REPLAY.
  std::function<void(const VelModel::VelHandHistoryRecord&)> Replay;

  // Reads the history and shows its newest page.
  void Open();
  void Close();
  bool IsOpen() const;
  void ShowPage(int page);
  // The hand at this place of the list (0 the newest).
  void ShowHand(int index);
  void BackToList();
  void ShareHand();
  void ReplayHand();

  // --- what it shows, for the scene's tests ---
  int Page() const { return page_; }
  int PageCount() const;
  int ShownHand() const { return shown_; }
  std::string RowText(int row) const;
  std::string HandText() const;
  std::string Notice() const;

  // --- set by BuildHistoryPanel ---
  engine::Ref<engine::Node> List, Detail;
  std::vector<engine::Ref<VelButton>> Rows;
  engine::Ref<engine::TextView> PageText, EmptyText, HandTitle, HandLines, ShareNotice;
  engine::Ref<VelButton> Newer, Older, ReplayButton;

 private:
  std::vector<VelModel::VelHandHistory::Entry> entries_;
  int page_ = 0;
  int shown_ = -1;
};

// Builds the layer under the root (hidden until opened): the dimming, the list and the hand.
VelHistoryPanel& BuildHistoryPanel(engine::Node& root);

}  // namespace VelScene
