/*
 * Builds the panels for a player short of chips and wires their buttons to the table controller
 * and one shared animator. BuildTopUpPanels puts a dimming layer, the no-chips popup and the store
 * under one node; AddPopupStates then moves the two popups by node name, so node names, states and
 * triggers have to agree. While building, the panels hand the controller the labels and buttons it
 * may change later, such as the prices. GameOverScreen stands outside that animator: it is a
 * separate node, built switched off, with a component of its own for its figures.
 */
#include "table/top_up/top_up_panels.h"

#include <string>

#include "config/remote_settings.h"
#include "engine/ui/animator.h"
#include "engine/ui/image_view.h"
#include "engine/ui/sound_player.h"
#include "model/number_format.h"
#include "services/banner_ad.h"
#include "services/store_product.h"
#include "table/chips/bet_controller.h"
#include "table/hand/game_controller.h"
#include "table/scene/scene_looks.h"
#include "table/top_up/game_over_controller.h"
#include "table/top_up/pack_ribbon.h"
#include "widgets/scene_kit.h"

namespace table {

using engine::Color;
using engine::Node;
using engine::Ref;
using engine::Vec2;
using VelController::VelGameController;
using namespace VelScene;

namespace {

// Resting height of a hidden popup. The y axis grows downwards, so this is below the centre;
// panels are built here and the animator's hidden state holds them at the same place.
constexpr float kOffScreen = 1200;
constexpr Color kCard = Color::Rgb(26, 36, 52);
constexpr Color kMuted = Color::Rgb(170, 176, 190);

// Shows the dimmed layer behind the popups while one of them is on screen, so that taps never
// reach the table beneath an open popup, and only then.
class PopupBackdrop : public engine::Component {
 public:
  Ref<engine::Animator> Popups;
  Ref<Node> Scrim;

 protected:
  // Any state but "Hidden" counts, so the layer also stays up while a popup slides out. A new
  // resting state under another name would leave the table blocked.
  void OnFrame(float) override {
    if (Popups && Scrim) Scrim->SetActive(Popups->CurrentState() != "Hidden");
  }
};

engine::TextView& Wrapped(Node& parent, const std::string& name, const std::string& text,
                          Vec2 centre, Vec2 size, float fontSize,
                          Color color = TableColors::Cream) {
  return Place(parent, name, centre, size).AddComponent<TaggedTextView>(text, fontSize, color);
}

engine::TextView& LeftLabel(Node& parent, const std::string& name, const std::string& text,
                            Vec2 centre, Vec2 size, float fontSize, Color color,
                            bool bold = false) {
  // centre is still the middle of the box, not where the text begins: a store title at x -10 with
  // width 200 starts at -110, clear of the icon that ends at -145.
  auto& label = Label(parent, name, text, centre, size, fontSize, color, bold);
  label.SetAlign(engine::TextAlign::Left);
  return label;
}

Node& CardPlate(Node& parent, const std::string& name, Vec2 centre, Vec2 size) {
  Node& card = Place(parent, name, centre, size);
  card.AddComponent<engine::ImageView>(std::string(), kCard).SetCornerRadius(16);
  // A faint line just inside the top edge: on a card 90 high it sits at -45 + 2 = -43. It stops 12
  // short of either side because of the rounded corners.
  Node& shine = Place(card, "Shine", {0, -size.y * 0.5f + 2}, {size.x - 24, 2});
  shine.AddComponent<engine::ImageView>(std::string(), Color{1, 1, 1, 0.08f});
  return card;
}

// --- the no-chips popup and the store, one animator for both ---------------------------------

Node& NoChipsPopup(Node& popups, VelGameController& game, engine::Animator& animator) {
  // The animator states find this panel by its node name, so a new name has to be changed in
  // AddPopupStates too.
  Node& panel = MakePanel(popups, "NoChipsPopup", {0, kOffScreen}, {460, 440}, "OUT OF CHIPS");
  Picture(panel, "Chips", "Store/Chips", {0, -96}, {104, 104});
  Wrapped(panel, "Text",
          "You need at least " + VelModel::FormatN0(VelGameController::MinimumBet) +
              " chips to play at this table. Get more and play on!",
          {0, -8}, {380, 60}, 19);
  // This handler holds a plain reference, so the controller must outlive the button. The handlers
  // that use the animator hold a Ref and test it before use.
  MakeButton(panel, "ButtonVideo", "FREE CHIPS", {-104, 72}, {188, 58}, TableColors::Green,
             [&game] { game.WatchVideo(); });
  Label(panel, "VideoHint",
        "+" + VelModel::FormatN0(VelModel::VelRemoteSettings::VideoAdReward()) + " for a video",
        {-104, 112}, {188, 22}, 17, kMuted);
  // No "HideNoCoins" is needed first: the "Store" state slides this popup out while the store
  // comes in.
  MakeButton(panel, "ButtonStore", "BUY CHIPS", {104, 72}, {188, 58}, TableColors::Gold,
             [ref = Ref<engine::Animator>(&animator)] {
               if (ref) ref->SetTrigger("ShowStore");
             });
  Label(panel, "StoreHint", "packs from the store", {104, 112}, {188, 22}, 17, kMuted);
  // The popup is sent away before the record opens, or it would stay up along with it.
  // MenuAnimator is looked up at the press, as it is not yet assigned while this popup is being
  // built.
  MakeButton(panel, "ButtonRecord", "MY RECORD", {-84, 168}, {160, 46}, TableColors::Blue, [&game] {
    if (game.MenuAnimator) game.MenuAnimator->SetTrigger("HideNoCoins");
    game.DisplayGameOverScreen();
  });
  MakeButton(panel, "ButtonClose", "NOT NOW", {84, 168}, {160, 46}, TableColors::Slate,
             [ref = Ref<engine::Animator>(&animator)] {
               if (ref) ref->SetTrigger("HideNoCoins");
             });
  return panel;
}

struct PackLook {
  VelModel::VelStoreProduct product;
  const char* description;
  const char* note;  // a ribbon over the pack, or ""
};
// The order here is the order of the rows from top to bottom, and also that of the entries added
// to the controller's ProductInfo.
constexpr PackLook kPacks[] = {
    {VelModel::VelStoreProduct::Chips10K, "Back in the game", ""},
    {VelModel::VelStoreProduct::Chips25K, "For long nights", "POPULAR"},
    {VelModel::VelStoreProduct::Chips75K, "High roller's stack", ""},
    {VelModel::VelStoreProduct::Chips150K, "Play the big tables", ""},
    {VelModel::VelStoreProduct::Chips500K, "A vault of chips", ""},
    {VelModel::VelStoreProduct::RemoveAllAds, "Play on, ad-free", ""},
};

Node& StorePopup(Node& popups, VelGameController& game, engine::Animator& animator) {
  Node& panel = MakePanel(popups, "StorePopup", {0, kOffScreen}, {490, 760}, "CHIP STORE");
  // Centre of the first row. Rows are 90 high and 100 apart, so the six stand at -262 to 238 and
  // the last ends at 283, just above the notice, which starts at 290. A seventh row would cover
  // the notice.
  float y = -262;
  for (const PackLook& pack : kPacks) {
    // The product's enum value is its index in the table, and the same number goes to BuyProduct
    // below, so enum and table must keep one order.
    const VelModel::VelProduct& product =
        VelModel::VelProductTable()[static_cast<std::size_t>(pack.product)];
    // Every product that is not consumable is shown as the removal of ads; another lasting product
    // would need a test of its own.
    const bool noAds = !product.Consumable;
    Node& row = CardPlate(panel, product.Identifier, {0, y}, {440, 90});
    Picture(row, "Icon", noAds ? "Store/NoAds" : "Store/Chips", {-180, 0}, {70, 70});
    LeftLabel(row, "Title", noAds ? "REMOVE ADS" : VelModel::FormatN0(product.Value) + " CHIPS",
              {-10, -14}, {200, 28}, 21, TableColors::Gold, true);
    VelModel::VelProductInfo info;
    info.Name = product.Identifier;
    info.PriceDescription =
        &LeftLabel(row, "PriceDescription", pack.description, {-10, 14}, {200, 22}, 17, kMuted);
    const int index = static_cast<int>(pack.product);
    VelButton& buy = MakeButton(row, "ButtonBuy", "", {150, 0}, {112, 50},
                                noAds ? TableColors::Blue : TableColors::Green,
                                [&game, index] { game.BuyProduct(index); });
    // The button is made without a caption, and its own text view serves as the price label, with
    // dots until a price is set.
    info.Price = buy.GetNode().FindInSubtree<engine::TextView>();
    if (info.Price) info.Price->SetText("...");
    if (!noAds) {
      // Its own note until the store's prices name the best value (pack_ribbon.h).
      Node& ribbon = Picture(row, "Ribbon", "", {150, -44}, {128, 24}, TableColors::Red);
      auto& plate = *ribbon.GetComponent<engine::ImageView>();
      plate.SetCornerRadius(12);
      auto& marker = ribbon.AddComponent<PackRibbon>();
      marker.Product = pack.product;
      marker.Note = pack.note;
      marker.Plate = &plate;
      marker.Text =
          &Label(ribbon, "PriceNote", pack.note, {0, 0}, {124, 24}, 17, TableColors::Cream, true);
      // Called last because it needs Text and Plate: it sets the pack's own note and switches the
      // plate off where that note is empty.
      marker.ShowBestValue(std::nullopt);
    }
    if (noAds) game.ButtonNoAds = &buy;
    // Entries are appended, so building the panels twice for one controller would list each
    // product twice.
    game.ProductInfo.push_back(info);
    y += 100;
  }
  game.StoreNotice = &Label(panel, "StoreNotice", "", {0, 302}, {440, 24}, 17, TableColors::Gold);
  game.StoreNotice->SetFit(engine::TextFit::Shrink);
  MakeButton(panel, "ButtonClose", "CLOSE", {0, 346}, {180, 44}, TableColors::Slate,
             [ref = Ref<engine::Animator>(&animator)] {
               if (ref) ref->SetTrigger("HideStore");
             });
  return panel;
}

// Slides either popup in from below and out again: states "Hidden", "Shown", "Store" and the
// two on their way out; triggers "ShowNoCoins", "HideNoCoins", "ShowStore", "HideStore".
void AddPopupStates(engine::Animator& animator) {
  using engine::Ease;
  using engine::PositionTween;
  // A popup enters from 700 but leaves to 1200, so the way in is shorter than the way out. OutQuad
  // slows it down on arrival; InQuad speeds it up as it leaves.
  const Vec2 in{0, 0}, below{0, 700}, out{0, kOffScreen};
  auto at = [](Vec2 from, Vec2 to, const char* target, Ease ease = Ease::OutQuad) {
    return PositionTween(from, to, ease, target);
  };
  animator.AddState(engine::TweenState("Hidden", 0.0f,
                                       {at(out, out, "NoChipsPopup"), at(out, out, "StorePopup")}));
  // The store is pinned off screen here because this state can interrupt "LeavingStore", which
  // would otherwise leave the store halfway out.
  animator.AddState(engine::TweenState(
      "Shown", 0.3f, {at(below, in, "NoChipsPopup"), at(out, out, "StorePopup")}));
  animator.AddState(engine::TweenState(
      "Store", 0.3f, {at(below, in, "StorePopup"), at(in, out, "NoChipsPopup", Ease::InQuad)}));
  // Moves only the popup that was open, then names "Hidden" as the state to follow. PopupBackdrop
  // depends on that step to take the dimming away.
  animator.AddState(
      engine::TweenState("Leaving", 0.25f, {at(in, out, "NoChipsPopup", Ease::InQuad)}, "Hidden"));
  animator.AddState(engine::TweenState("LeavingStore", 0.25f,
                                       {at(in, out, "StorePopup", Ease::InQuad)}, "Hidden"));
  animator.SetDefaultState("Hidden");
  // The arguments are trigger, new state, then the state it is accepted in. Both leaving states
  // are listed so that a request during a slide out is not lost; "Store" is not, so the popup does
  // not replace an open store.
  animator.AddTrigger("ShowNoCoins", "Shown", "Hidden");
  animator.AddTrigger("ShowNoCoins", "Shown", "Leaving");
  animator.AddTrigger("ShowNoCoins", "Shown", "LeavingStore");
  animator.AddTrigger("HideNoCoins", "Leaving", "Shown");
  animator.AddTrigger("ShowStore", "Store");
  animator.AddTrigger("HideStore", "LeavingStore", "Store");
}

// --- the out-of-chips screen -----------------------------------------------------------------

void GameOverScreen(Node& root, VelGameController& game) {
  Node& screen = Place(root, "GameOverScreen", {0, 0}, root.Layout().size);
  screen.SetSpan(engine::Span::Screen);
  // The dimming image also takes the touches, so the table under the screen cannot be played
  // through it.
  screen.AddComponent<engine::ImageView>(std::string(), Color{0, 0, 0, 0.6f})
      .SetBlocksTouches(true);
  screen.SetActive(false);
  // The banner may show while the screen is up: the chip tray it would cover is not in use.
  screen.AddComponent<VelUtilities::VelBannerAd>().Visibility =
      VelUtilities::VelBannerAdState::Visible;
  Node& panel = MakePanel(screen, "Panel", {0, -20}, {490, 680}, "OUT OF CHIPS");
  auto& over = screen.AddComponent<VelController::VelGameOverController>();
  over.GameController = &game;
  over.CollectAudio = &screen.AddComponent<engine::SoundPlayer>(std::string("Sounds/Chip"));

  // The record.
  Label(panel, "RecordCaption", "YOUR RECORD", {0, -250}, {300, 22}, 17, kMuted, true);
  // Returns the value label, which the controller fills later, not the card. At x -114 and 114
  // with width 212 the two tiles leave a gap of 16 and end at 220, in line with the cards of width
  // 440 below.
  auto tile = [&](const char* name, const char* caption, float x) -> engine::TextView& {
    Node& card = CardPlate(panel, std::string(name) + "Tile", {x, -198}, {212, 78});
    Label(card, "Caption", caption, {0, -18}, {200, 22}, 17, TableColors::Gold, true);
    return Label(card, name, "0", {0, 12}, {200, 34}, 28, TableColors::Cream, true);
  };
  over.BiggestWin = &tile("BiggestWin", "BIGGEST WIN", -114);
  over.TotalWinnings = &tile("TotalWinnings", "TOTAL WON", 114);

  // The ways back.
  Label(panel, "WaysCaption", "GET BACK IN THE GAME", {0, -134}, {300, 22}, 17, kMuted, true);
  Node& free = CardPlate(panel, "FreeChips", {0, -76}, {440, 96});
  Picture(free, "Icon", "Store/Chips", {-180, 0}, {66, 66});
  LeftLabel(free, "Caption", "FREE CHIPS", {-48, -16}, {130, 22}, 17, TableColors::Gold, true);
  over.DelayReward =
      &LeftLabel(free, "DelayReward", "0", {-48, 14}, {130, 34}, 28, TableColors::Cream, true);
  over.TimeRemaining =
      &Label(free, "TimeRemaining", "0", {48, -10}, {100, 34}, 28, TableColors::Cream, true);
  over.TimeCaption = &Label(free, "TimeCaption", "", {32, 20}, {152, 20}, 17, kMuted);
  // The label starts at "0" and the button is enabled or disabled by ShowTimer, so both are right
  // only after the first UpdateStatistics.
  over.ButtonCollect =
      &MakeButton(free, "ButtonCollect", "COLLECT", {156, 0}, {120, 50}, TableColors::Gold,
                  [ref = Ref<VelController::VelGameOverController>(&over)] {
                    if (ref) ref->CollectReward();
                  });

  Node& video = CardPlate(panel, "Video", {0, 30}, {440, 96});
  Node& play = Picture(video, "Icon", "", {-180, 0}, {62, 62}, TableColors::Green);
  // Half of the side of 62, which rounds the square into a disc.
  play.GetComponent<engine::ImageView>()->SetCornerRadius(31);
  Label(play, "Mark", "\xE2\x96\xB6", {3, 1}, {62, 62}, 28, TableColors::Cream, true);
  LeftLabel(video, "Caption", "WATCH A VIDEO", {-48, -16}, {180, 22}, 17, TableColors::Gold, true);
  over.VideoReward =
      &LeftLabel(video, "VideoReward", "0", {-48, 14}, {130, 34}, 28, TableColors::Cream, true);
  MakeButton(video, "ButtonVideo", "WATCH", {156, 0}, {120, 50}, TableColors::Green,
             [ref = Ref<VelController::VelGameOverController>(&over)] {
               if (ref) ref->WatchVideo();
             });

  // The chips in hand.
  Node& cash = CardPlate(panel, "Cash", {0, 126}, {440, 64});
  Picture(cash, "Chip", "Chips/Chips_1K", {-180, 0}, {40, 40});
  LeftLabel(cash, "Caption", "YOUR CHIPS", {-72, 0}, {150, 22}, 17, TableColors::Gold, true);
  auto& coins = cash.CreateChild("AvailableCoins").AddComponent<VelNumberView>();
  auto& coinsText =
      Label(coins.GetNode(), "Text", "0", {0, 0}, {180, 34}, 28, TableColors::Cream, true);
  // This child is made without Place, so its layout is set by hand. Its right edge is 110 + 90 =
  // 200, which keeps the right-aligned number 20 inside the card's edge at 220.
  coins.GetNode().Layout().position = {110, 0};
  coins.GetNode().Layout().size = {180, 34};
  coinsText.SetAlign(engine::TextAlign::Right);
  coinsText.SetFit(engine::TextFit::Shrink);
  coins.Text = &coinsText;
  coins.FormatProvider = "N0";
  over.AvailableCoins = &coins;

  MakeButton(panel, "ButtonShare", "SHARE", {-106, 210}, {196, 56}, TableColors::Blue,
             [ref = Ref<VelController::VelGameOverController>(&over)] {
               if (ref) ref->ShareContent();
             });
  MakeButton(panel, "ButtonBack", "BACK", {106, 210}, {196, 56}, TableColors::Slate,
             [&game] { game.HideGameOverScreen(); });
  over.ShareStatus = &Wrapped(panel, "ShareStatus", "", {0, 272}, {430, 54}, 14, kMuted);

  // Copied now, so the controller's panel must be set before these panels are built; without one,
  // WatchVideo has no notice to show.
  over.AdUnavailablePanel = game.AdUnavailablePanel;
  // Controller and screen now refer to each other: one opens and hides the screen, the other pays
  // the reward through it.
  game.GameOverController = &over;
}

}  // namespace

void BuildTopUpPanels(Node& root, VelGameController& game, VelController::VelBetController& bets) {
  Node& popups = Place(root, "Popups", {0, 0}, root.Layout().size);
  // Added before the popups so that it lies beneath them and does not take the taps meant for
  // their buttons.
  Node& scrim = Place(popups, "Scrim", {0, 0}, root.Layout().size);
  scrim.SetSpan(engine::Span::Screen);
  scrim.AddComponent<engine::ImageView>(std::string(), Color{0, 0, 0, 0.55f})
      .SetBlocksTouches(true);
  scrim.SetActive(false);
  auto& animator = popups.AddComponent<engine::Animator>();
  NoChipsPopup(popups, game, animator);
  StorePopup(popups, game, animator);
  AddPopupStates(animator);
  auto& backdrop = popups.AddComponent<PopupBackdrop>();
  backdrop.Popups = &animator;
  backdrop.Scrim = &scrim;
  // The controller and the bets share this one animator, so a trigger from either acts on the same
  // popup state.
  game.MenuAnimator = &animator;
  bets.MenuAnimator = &animator;

  GameOverScreen(root, game);
  // The "no video" notice opens over either of them.
  if (game.AdUnavailablePanel) game.AdUnavailablePanel->BringToFront();
}

}  // namespace table
