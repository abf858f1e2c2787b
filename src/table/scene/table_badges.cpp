/*
 * Derives what the table's badges show from the game state, the seat and the bets, and leaves the
 * texts that the hand's logic writes as they are. The totals view swaps its text while drawing;
 * the other looks are components that poll on each frame, so nothing has to notify them of a
 * change. They mostly compare before writing, so an unchanged label, pivot, position or opacity is
 * not set again.
 */
#include "table/scene/table_badges.h"

#include "model/number_format.h"
#include "table/chips/bet_controller.h"
#include "table/hand/game_controller.h"
#include "table/hand/player_controller.h"
#include "table/scene/placement.h"
#include "widgets/scene_kit.h"

namespace VelScene {

using engine::Color;
using engine::Node;
using VelModel::VelGameState;

// Text without the dashes comes back unchanged. In "18\n----\n8" the cut is at 2 and the separator
// is 6 long, so the part from 8 on, "8", goes before "18".
std::string TotalsTextView::Shown(const std::string& text, bool handOver) {
  const std::string dashes = "\n----\n";
  const std::size_t cut = text.find(dashes);
  if (cut == std::string::npos) return text;
  // Hard total first, the way players say it: "8 or 18"; a soft 21 is simply 21, and once the
  // hand is over only the total it counts with is left.
  const std::string soft = text.substr(0, cut);
  if (soft == "21" || handOver) return soft;
  return text.substr(cut + dashes.size()) + "/" + soft;
}

// A state not listed here counts as still in play, so a soft hand keeps both totals in it.
bool TotalsTextView::HandOver(VelGameState state) {
  switch (state) {
    case VelGameState::EvaluateCards:
    case VelGameState::PlayerHasBlackjack:
    case VelGameState::PlayerBust:
    case VelGameState::PlayerWon:
    case VelGameState::PlayerLost:
    case VelGameState::DealerPush:
    case VelGameState::SplitResult:
    case VelGameState::GameOver: return true;
    default: return false;
  }
}

// The base class appends the raw text first. Only entries from the old size on are rewritten,
// since earlier ones belong to whatever was drawn before.
void TotalsTextView::Draw(engine::DrawList& out, const engine::DrawContext& ctx) const {
  const std::size_t before = out.size();
  engine::TextView::Draw(out, ctx);
  const bool over = HandOver(VelController::VelGameController::GameState());
  for (std::size_t i = before; i < out.size(); ++i) out.SetText(i, Shown(Text(), over));
}

namespace {

// Matches the word as the seat writes it, so it must be passed before Upper. "Lost" and an empty
// word both fall through to slate.
Color ResultColor(const std::string& word) {
  if (word == "Won") return TableColors::Green;
  if (word == "Push") return TableColors::Blue;
  if (word == "Bust") return TableColors::Red;
  return TableColors::Slate;
}

std::string Upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// What the hand brought, net of its stake, as the result banner says it.
std::string ResultBubbleLook::Label(const std::string& word, int stake, bool settled) {
  // A stake of 0 means there is no amount to tell, so the bare word is shown, as it is before
  // settlement.
  if (!settled || stake <= 0) return Upper(word);
  if (word == "Won") return "WON " + VelModel::FormatSignedN0(stake);
  if (word == "Push") return "PUSH " + VelModel::FormatSignedN0(0);
  // Lost and bust hands both cost the whole stake: 50 is passed on as -50.
  return Upper(word) + " " + VelModel::FormatSignedN0(-static_cast<long long>(stake));
}

void ResultBubbleLook::OnFrame(float /*dt*/) {
  if (!Word || !Shown) return;
  const std::string& word = Word->Text();
  const bool settled = VelController::VelGameController::GameState() == VelGameState::SplitResult ||
                       VelController::VelGameController::GameState() == VelGameState::GameOver;
  // Without a game or seat the stake is 0, and the label falls back to the bare word.
  const int stake = Game && Seat ? Game->SplitHandStake(Seat.Get()) : 0;
  std::string label = Label(word, stake, settled);
  if (Shown->Text() != label) Shown->SetText(std::move(label));
  if (Plate) Plate->SetColor(ResultColor(word));
}

void TotalsBadgeSide::OnFrame(float /*dt*/) {
  // The pivot lies outside the badge and so sets the gap. On a 66 by 34 badge, kBeside puts the
  // left edge about 4 right of the anchor point; kBelow puts the right edge on it and the top
  // about 70 under it.
  const engine::Vec2 pivot = Seat && Seat->Hand().IsSplit() ? kBelow : kBeside;
  if (GetNode().Layout().pivot != pivot) GetNode().Layout().pivot = pivot;
}

engine::TextView& MakeTotalsBadge(Node& parent, const std::string& name, engine::Vec2 anchor,
                                  engine::Vec2 size, float fontSize) {
  const BubbleStyle style;
  Node& bubble = MakeBubbleShell(parent, name, anchor, size, style);
  bubble.Layout().pivot = TotalsBadgeSide::kBeside;
  auto& totals =
      Place(bubble, "Text", {0, 1}, size).AddComponent<TotalsTextView>("", fontSize, style.text);
  totals.SetBold(true);
  totals.SetFit(engine::TextFit::Shrink);
  return totals;
}

void InsuranceCaption::OnFrame(float /*dt*/) {
  // Insurance smaller than the city's smallest chip (2 on a bet of 5) has no stack: the caption
  // alone says that it was bought, once it is on the table.
  const int insurance = Bets && Bets->Game ? Bets->Game->InsuranceAmount() : 0;
  const bool placed = insurance > 0 &&
                      VelController::VelGameController::GameState() != VelGameState::OfferInsurance;
  // Chips on the stack are enough to show the caption; with an amount of 0 it then reads just
  // "INSURANCE".
  const bool shown = Bets && (!Bets->InsuranceCoins().empty() || placed);
  const float alpha = shown ? 1.0f : 0.0f;
  if (GetNode().Alpha() != alpha) GetNode().SetAlpha(alpha);
  if (!shown || !Text) return;
  std::string text = insurance > 0 ? "INSURANCE " + VelModel::FormatN0(insurance) : "INSURANCE";
  if (Text->Text() != text) Text->SetText(std::move(text));
}

void SplitHandMarker::OnFrame(float /*dt*/) {
  Node& marker = GetNode();
  const VelController::VelPlayerController* seat = Game ? Game->CurrentPlayer() : nullptr;
  // The list is checked for being empty before its first card is read, and that card's reference
  // may itself be unset.
  const bool playing =
      seat && seat->Hand().IsSplit() &&
      VelController::VelGameController::GameState() == VelGameState::WaitForPlayerInput &&
      !seat->Cards().empty() && seat->Cards().front();
  const float alpha = playing ? 1.0f : 0.0f;
  if (marker.Alpha() != alpha) marker.SetAlpha(alpha);
  if (!playing) return;
  const Node& first = *seat->Cards().front();
  // Screen y grows downwards, so this is 22 above the card's top edge: a card 120 high gives 82
  // above its centre.
  const engine::Vec2 top = ScreenPoint(first) - engine::Vec2{0, first.Layout().size.y * 0.5f + 22};
  const engine::Vec2 at = AnchoredPositionFor(marker, top);
  if (marker.Layout().position != at) marker.Layout().position = at;
}

}  // namespace VelScene
