#include "table/scene/table_scene.h"

#include <string>

#include "art/felts.h"
#include "config/event_manager.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/mask.h"
#include "engine/ui/sound_player.h"
#include "model/number_format.h"
#include "online/player_view.h"
#include "services/banner_ad.h"
#include "table/chips/bet_controller.h"
#include "table/chips/coin.h"
#include "table/chips/coin_placement.h"
#include "table/chips/stake_stacks.h"
#include "table/hand/dealer_controller.h"
#include "table/hand/game_controller.h"
#include "table/hand/hand_journal.h"
#include "table/hand/hand_ledger.h"
#include "table/hand/player_controller.h"
#include "table/scene/best_play_hint.h"
#include "table/scene/control_rules.h"
#include "table/scene/pace_switch.h"
#include "table/scene/placement.h"
#include "table/scene/scene_looks.h"
#include "table/scene/table_announcer.h"
#include "table/scene/table_badges.h"
#include "table/scene/table_header.h"
#include "table/scene/table_panels.h"
#include "table/scene/table_shortcuts.h"
#include "table/scene/table_templates.h"
#include "table/top_up/game_over_controller.h"
#include "widgets/help_panel.h"
#include "widgets/history_panel.h"
#include "widgets/scene_kit.h"

namespace table {

using engine::Color;
using engine::Node;
using engine::Ref;
using engine::Vec2;
using VelController::VelBetController;
using VelController::VelDealerController;
using VelController::VelGameController;
using VelController::VelPlayerController;
using namespace VelScene;

namespace {

// Where things sit on the 540 x 960 felt (screen coordinates of centres).
constexpr Vec2 kDealerCards{270, 168};
constexpr Vec2 kPlayerCards{270, 458};
constexpr Vec2 kShoe{482, 126};
constexpr Vec2 kBetSpot{270, 760};
constexpr Vec2 kBetBubble{368, 714};
constexpr Vec2 kTray{270, 898};
constexpr float kButtonRowY = 668;
constexpr Vec2 kCardOffset{34, 46};  // x: each later card, y: the second card
constexpr float kSeatX = -23;        // centres the opening pair

// Builds the table's parts under a full-screen root, placing them by design-screen points.
struct TableBuilder {
  Node& root;
  VelGameController& game;

  Vec2 At(Vec2 screenPoint) const { return screenPoint - root.Layout().size * 0.5f; }

  void Felt() {
    // Past the felt's own margins (the widest windows) its edge's tone goes on to the screen's.
    Node& edge = Place(root, "FeltEdge", {0, 0}, root.Layout().size);
    edge.SetSpan(engine::Span::Screen);
    auto& edgeLook = edge.AddComponent<FeltEdge>();
    edgeLook.Edge = &edge.AddComponent<engine::ImageView>();
    // The controller repaints it with the current theme's felt when it wakes; it reaches past
    // the layout area on every side, so the table is felt on screens of any shape.
    Node& felt =
        Picture(root, "Table", "Tables/Green", {0, 0},
                root.Layout().size + Vec2{2.0f * art::kFeltMarginX, 2.0f * art::kFeltMarginY});
    game.Tables.emplace_back(felt.GetComponent<engine::ImageView>());
    edgeLook.Felt = felt.GetComponent<engine::ImageView>();
    Label(root, "Payout", "BLACKJACK PAYS 3 TO 2", At({270, 294}), {440, 24}, 22, TableColors::Gold,
          true);
    // The dealer's rule as it is played: it stops once ahead of every live hand of the player,
    // and otherwise draws to hard 16 and on soft totals.
    Label(root, "DealerRule", "DEALER DRAWS UNTIL AHEAD OF YOU,\nTO HARD 16 AND ON SOFT HANDS",
          At({270, 326}), {500, 40}, 17,
          Color{TableColors::Gold.r, TableColors::Gold.g, TableColors::Gold.b, 0.75f})
        .SetFit(engine::TextFit::Shrink);
  }

  // The hand's commitment under the dealer's rule and, between hands, the last hand's revealed
  // secret under it: above the player's cards and clear of every control.
  void FairnessLines() {
    auto& fair = root.AddComponent<VelController::VelFairDeal>();
    const Color soft{TableColors::Cream.r, TableColors::Cream.g, TableColors::Cream.b, 0.8f};
    // Rows of 22 from under the dealer's rule to the top of the player's cards (393), in letters
    // readable on a phone 360 points wide.
    fair.CommitmentText = &Label(root, "Commitment", "", At({270, 358}), {500, 20}, 17, soft);
    fair.CommitmentText->SetFit(engine::TextFit::Shrink);
    fair.RevealedText = &Label(root, "RevealedSeed", "", At({270, 380}), {500, 20}, 17, soft);
    fair.RevealedText->SetFit(engine::TextFit::Shrink);
    game.FairDeal = &fair;
  }

  // HOW TO PLAY (brought to the front when it opens), from the button under the sound switch and from the dealer's rule line
  // on the felt, which is too short to explain itself.
  void HowToPlay() {
    VelHelpController& help = BuildHelpPanel(root);
    auto open = [ref = engine::Ref<VelHelpController>(&help)] {
      if (ref) OpenHelp(*ref);
    };
    VelButton& button = MakeButton(root, "ButtonHowToPlay", "RULES", At({50, 172}), kSwitchSize,
                                   TableColors::Slate, open);
    if (Node* caption = button.GetNode().Find("Label"))
      caption->GetComponent<engine::TextView>()->SetFontSize(kSwitchFont);
    if (Node* rule = FindNamed(root, "DealerRule"))
      rule->AddComponent<engine::Button>().AddClickAction(open);
    History();
    // The pace switch beside it, from the hints switch's left edge to short of the dealer's
    // cards: a wider one reached into the dealer's first card.
    MakePaceSwitch(root, At({146, 172}),
                   {.size = kSwitchSize + Vec2{4, 0}, .color = TableColors::Slate});
  }

  // HISTORY under the shoe, clear of the band that says progress cannot be saved: the kept hands, any of them dealt again here on the table.
  void History() {
    VelHistoryPanel& history = BuildHistoryPanel(root);
    history.Replay =
        [table = Ref<VelGameController>(&game)](const VelModel::VelHandHistoryRecord& record) {
          if (table) table->ReplayHand(record);
        };
    VelButton& button = MakeButton(root, "ButtonHistory", "HISTORY", At({486, 206}), {100, 40},
                                   TableColors::Slate, [panel = Ref<VelHistoryPanel>(&history)] {
                                     if (panel) panel->Open();
                                   });
    // As large as the switches' letters, across the button's whole width.
    if (Node* caption = button.GetNode().Find("Label")) {
      caption->GetComponent<engine::TextView>()->SetFontSize(kSwitchFont);
      caption->Layout().size.x = 94;
    }
    // Which kept hand is on the felt, where DEAL stands: the bet's buttons are away meanwhile.
    engine::TextView& replay = Label(root, "ReplayCaption", "", At({270, kButtonRowY}), {440, 30},
                                     22, TableColors::Gold, true);
    replay.SetFit(engine::TextFit::Shrink);
    replay.GetNode().SetActive(false);
    game.ReplayCaption = &replay;
  }

  // The shoe; answers where new cards appear.
  Node& Shoe() {
    Node& shoe = Picture(root, "Shoe", "UI/Shoe", At(kShoe), {96, 117});
    return Place(shoe, "CardOrigin", {-24, 6}, kCardSize * 0.6f);
  }

  void Dealer(Node& origin) {
    Node& seatNode = Place(root, "DealerSeat", At({270 + kSeatX, kDealerCards.y}), {0, 0});
    seatNode.AddComponent<engine::SoundPlayer>(std::string("Sounds/Deal"), 0.8f);
    auto& dealer = seatNode.AddComponent<VelDealerController>();
    Node& cards = Place(root, "DealerCards", At(kDealerCards), {540, 150});
    dealer.HandObject = &cards;
    dealer.CardOrigin = &origin;
    dealer.CardPrefab = CardTemplate();
    dealer.CardOffset = kCardOffset;
    dealer.BubbleText = &MakeTotalsBadge(cards, "DealerTotal", {0.5f, 0.5f}, {66, 34}, 20);
    game.DealerController = &dealer;
  }

  // The player seat and the split seat share one place; the split seat's cards are drawn last.
  VelPlayerController& PlayerSeat(const std::string& name, Node& origin) {
    Node& seatNode = Place(root, name + "Seat", At({270 + kSeatX, kPlayerCards.y}), {0, 0});
    seatNode.AddComponent<engine::SoundPlayer>(std::string("Sounds/Deal"), 0.8f);
    auto& seat = seatNode.AddComponent<VelPlayerController>();
    Node& cards = Place(root, name + "Cards", At(kPlayerCards), {540, 150});
    seat.HandObject = &cards;
    seat.CardOrigin = &origin;
    seat.CardPrefab = CardTemplate();
    seat.CardOffset = kCardOffset;
    seat.BubbleText = &MakeTotalsBadge(cards, name + "Total", {0, 0}, {66, 34}, 20);
    seat.BubbleText->GetNode().Parent()->AddComponent<TotalsBadgeSide>().Seat = &seat;
    ResultBubble(cards, name, seat);
    return seat;
  }

  // The seat's result word stays in its text for the hand's logic; what shows is the word in
  // the result's colour with what the hand paid.
  void ResultBubble(Node& cards, const std::string& name, VelPlayerController& seat) {
    engine::TextView& word =
        MakeBubble(cards, name + "Result", {0.5f, 0.5f}, {124, 32}, 17, GoldPlate());
    word.SetColor({0, 0, 0, 0});
    seat.ResultText = &word;
    Node& bubble = *word.GetNode().Parent();
    auto& look = bubble.AddComponent<ResultBubbleLook>();
    look.Word = &word;
    look.Shown = &Label(bubble, "Shown", "", {0, 1}, {118, 30}, 17, TableColors::Cream, true);
    look.Shown->SetFit(engine::TextFit::Shrink);
    look.Plate = bubble.GetComponent<engine::ImageView>();
    look.Game = &game;
    look.Seat = &seat;
  }

  // Beside the bet spot between hands: the last hand's stake again.
  void Rebet(VelBetController& bets) {
    VelButton& button = MakeButton(root, "ButtonRebet", "REBET", At({136, kBetSpot.y + 4}),
                                   {112, 42}, TableColors::Blue, nullptr);
    auto& offer = root.AddComponent<RebetOffer>();
    offer.Ledger = root.GetComponent<HandLedger>();
    offer.Bets = &bets;
    offer.Button = &button.GetNode();
    if (Node* caption = button.GetNode().Find("Label")) {
      offer.Caption = caption->GetComponent<engine::TextView>();
      offer.Caption->SetFontSize(17);
      offer.Caption->SetFit(engine::TextFit::Shrink);
    }
    if (auto* clicks = button.GetNode().GetComponent<engine::Button>())
      clicks->AddClickAction([ref = Ref<RebetOffer>(&offer)] {
        if (ref) ref->Rebet();
      });
    button.GetNode().SetActive(false);
  }

  // The gold arrow over the split hand being played.
  void SplitMarker() {
    Node& marker = Place(root, "SplitHandMarker", {0, 0}, {40, 26});
    Label(marker, "Arrow", "\xE2\x96\xBC", {0, 0}, {40, 26}, 24, TableColors::Gold, true);
    marker.AddComponent<SplitHandMarker>().Game = &game;
    marker.SetAlpha(0);
  }

  VelBetController& Bets(VelPlayerController& seat) {
    Node& area = Place(root, "BetArea", At(kBetSpot), {116, 100});
    area.AddComponent<engine::SoundPlayer>(std::string("Sounds/Chip"), 0.8f);
    auto& bets = area.AddComponent<VelBetController>();
    bets.PlayerController = &seat;
    bets.Game = &game;
    bets.CoinPrefab = ChipTemplate(kBetChipSize);
    Node& holder = Place(root, "BetBubbleHolder", At(kBetBubble), {0, 0});
    bets.BubbleText = &MakeBubble(holder, "BetBubble", {0.5f, 0.5f}, {84, 34}, 20);
    game.BetController = &bets;
    // The insurance stack's caption, under it while there is one.
    auto& tag =
        Label(root, "InsuranceTag", "INSURANCE", At(kBetSpot + kInsuranceSpot + Vec2{0, 40}),
              {130, 22}, 17, TableColors::Gold, true);
    auto& caption = tag.GetNode().AddComponent<InsuranceCaption>();
    caption.Text = &tag;
    caption.Bets = &bets;
    tag.GetNode().SetAlpha(0);
    return bets;
  }

  VelCoinPlacement& Tray(VelBetController& bets) {
    Node& node = Place(root, "CoinTray", At(kTray), {540, 110});
    node.AddComponent<engine::ImageView>(std::string(), Color{0, 0, 0, 0.22f});
    auto& tray = node.AddComponent<VelCoinPlacement>();
    tray.CoinPrefab = WithChipRule(ChipTemplate(kTrayChipSize), *bets.PlayerController);
    tray.BetController = &bets;
    tray.CoinDefaultPosition = {0, 0};
    for (int i = 0; i < 4; ++i)
      tray.CoinPlaceholders.emplace_back(&Place(node, "Slot" + std::to_string(i),
                                                {-198.0f + 132.0f * static_cast<float>(i), 0},
                                                kTrayChipSize));
    game.CoinPlacement = &tray;
    bets.ChipNote = &PopNote(root, "ChipNote", At({270, kTray.y - 78}), {380, 34});
    return tray;
  }

  // The bet buttons and the play buttons share one row; they are never shown together.
  void Buttons(VelBetController& bets) {
    VelGameController& g = game;
    auto row = [&](float x) { return At({x, kButtonRowY}); };
    game.ButtonClearBet = &MakeButton(root, "ButtonClearBet", "CLEAR", row(86), {128, 52},
                                      TableColors::Red, [&bets] { bets.RemoveBet(); });
    game.ButtonDeal = &MakeButton(root, "ButtonDeal", "DEAL", row(270), {176, 60},
                                  TableColors::Gold, [&g] { g.DealCards(); });
    game.ButtonDoubleBet = &MakeButton(root, "ButtonDoubleBet", "x2 BET", row(454), {128, 52},
                                       TableColors::Blue, [&bets] { bets.PlaceDoubleBet(); });
    game.ButtonHit = &MakeButton(root, "ButtonHit", "HIT", row(75), {116, 54}, TableColors::Green,
                                 [&g] { g.PlayerDidHit(); });
    game.ButtonStand = &MakeButton(root, "ButtonStand", "STAND", row(205), {116, 54},
                                   TableColors::Red, [&g] { g.PlayerDidStand(); });
    game.ButtonDoubleDown = &MakeButton(root, "ButtonDoubleDown", "DOUBLE", row(335), {116, 54},
                                        TableColors::Amber, [&g] { g.PlayerDidDoubleDown(); });
    game.ButtonSplit = &MakeButton(root, "ButtonSplit", "SPLIT", row(465), {116, 54},
                                   TableColors::Blue, [&g] { g.PlayerDidSplit(); });
    bets.ButtonDoubleBet = game.ButtonDoubleBet;
    bets.ButtonClearBet = game.ButtonClearBet;
  }
};

}  // namespace

void UseTableSettings(const TableSettings& settings) {
  VelGameController::MinimumBet = settings.minimumBet;
  VelGameController::MaximumBet = settings.maximumBet;
  VelGameController::DeckCount = settings.decks;
  VelGameController::CurrentCity = settings.city;
}

void BuildGamePlayScene(engine::Engine& engine, const TableSettings& settings) {
  UseTableSettings(settings);
  BuildGamePlayScene(engine);
}

void RegisterGamePlayScene(engine::Engine& engine) {
  // The scene owns the table's session for as long as the engine keeps the scene.
  engine.RegisterScene(kGamePlayScene, [session = VelController::OpenTableSession()](
                                           engine::Engine& e) { BuildGamePlayScene(e); });
}

void BuildGamePlayScene(engine::Engine& engine) {
  VelModel::VelCoin::LoadSprites();
  // A hand an earlier run left dealt is finished at its own table.
  VelController::VelHandJournal::TakePendingTable();

  // Built off the tree and put live at the end, so that every reference is set by the time
  // the components wake.
  auto owned = std::make_unique<Node>("GamePlay");
  Node& root = *owned;
  root.Layout().size = engine::ScreenMapping::kLayout;
  root.SetSpan(engine::Span::Stage);
  root.AddComponent<EventManager>();
  // The banner would cover the chip tray; it stays hidden at the table while no panel asks for it.
  root.AddComponent<VelUtilities::VelBannerAd>().Visibility =
      VelUtilities::VelBannerAdState::Hidden;
  auto& game = root.AddComponent<VelGameController>();
  root.AddComponent<engine::SoundPlayer>();
  game.BlackjackClip = "Sounds/Blackjack";
  game.WinClip = "Sounds/Win";
  game.LoseClip = "Sounds/Lose";
  auto& shortcuts = root.AddComponent<TableShortcuts>();

  TableBuilder table{root, game};
  table.Felt();
  table.FairnessLines();
  Node& origin = table.Shoe();
  table.Dealer(origin);
  VelPlayerController& player = table.PlayerSeat("Player", origin);
  game.PlayerController = &player;
  auto& journal = root.AddComponent<VelController::VelHandJournal>();
  game.Journal = &journal;
  player.Journal = &journal;
  game.SplitPlayerController = &table.PlayerSeat("Split", origin);
  VelBetController& bets = table.Bets(player);
  VelCoinPlacement& tray = table.Tray(bets);
  table.Buttons(bets);
  BuildTableHeader(root, game, bets);
  BuildBestPlayHint(root, game);
  BuildTableAnnouncer(root, game);
  table.HowToPlay();
  table.SplitMarker();
  root.AddComponent<HandLedger>().Game = &game;
  table.Rebet(bets);
  BuildTablePanels(root, game, player, bets);
  InstallControlRules(game);

  auto clicker = [&](const char* name) {
    return FindNamed(root, name)->GetComponent<engine::Button>();
  };
  shortcuts.Bindings = {
      {'d', clicker("ButtonDeal")},
      {'b', clicker("ButtonDoubleBet")},
      {'c', clicker("ButtonClearBet")},
      {'h', clicker("ButtonHit")},
      {'s', clicker("ButtonStand")},
      {'x', clicker("ButtonDoubleDown")},
      {'p', clicker("ButtonSplit")},
      {'y', clicker("ButtonBuyInsurance")},
      {'n', clicker("ButtonIgnoreInsurance")},
      {0, clicker("ButtonMenu")},
  };
  shortcuts.Question = game.LeavePanel;

  // On a stage taller than the layout area the bar and the switches under it keep to its top,
  // the chip tray to its bottom. HISTORY stays with the shoe it sits under.
  for (const char* name :
       {"TopBar", "ButtonSound", "ButtonHints", "ButtonHowToPlay", "ButtonPace", "LevelUpNote"})
    if (Node* node = FindNamed(root, name)) node->Layout().Reanchor({0.5f, 0}, root.Layout().size);
  if (Node* node = FindNamed(root, "CoinTray"))
    node->Layout().Reanchor({0.5f, 1}, root.Layout().size);

  engine.AddRoot(std::move(owned));

  // The tray's chips exist once the scene is live; their keys follow the tray's order.
  for (std::size_t i = 0; i < tray.Coins().size() && i < 9; ++i)
    if (Node* chip = tray.Coins()[i].Get())
      shortcuts.Bindings.push_back(
          {static_cast<char>('1' + i), chip->GetComponent<engine::Button>()});
}

}  // namespace table
