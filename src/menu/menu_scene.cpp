/*
 * Builds the whole main menu as one tree of nodes and wires it to the controller that sits on the
 * tree's root. RegisterMainMenuScene keeps the table list in a closure, and a load of the scene
 * runs BuildMainMenuScene with it. That function makes the controller first, then a MenuBuilder
 * whose steps add the nodes, store the texts and pictures that change later in the controller's
 * fields, and send taps back to its methods. Later steps lie over earlier ones, and the animator
 * comes after the panels it moves. The engine gets the tree only once it is complete.
 */
#include "menu/menu_scene.h"

#include <string>

#include "art/lounge_music.h"
#include "art/menu_art.h"
#include "art/table_art.h"
#include "config/event_manager.h"
#include "engine/ui/accessible.h"
#include "engine/ui/animator.h"
#include "engine/ui/image_view.h"
#include "engine/ui/mask.h"
#include "engine/ui/music_player.h"
#include "engine/ui/sound_player.h"
#include "menu/bet_view.h"
#include "menu/main_menu_controller.h"
#include "menu/menu_kit.h"
#include "menu/menu_lobby.h"
#include "menu/menu_panels.h"
#include "menu/menu_views.h"
#include "model/number_format.h"
#include "table/chips/coin.h"
#include "widgets/help_panel.h"
#include "widgets/history_panel.h"

namespace menu {

using engine::Color;
using engine::Node;
using engine::Vec2;
using VelController::VelMainMenuController;
using namespace VelScene;

namespace {

constexpr Vec2 kChoiceSize{280, 380};
// The music sits well under the effects (played at 0.6 to 0.8).
constexpr float kMusicVolume = 0.35f;
// What a card holds is placed from its centre, so with a height of 420 it must stay within 210
// above and below. The lowest text, the note at 168 with a height of 22, ends at 179.
constexpr Vec2 kTableCardSize{290, 420};
// The table cards panel hangs from under the header (its top 120 below the stage's top) and
// reaches this far below the layout area, over the bottom bar of a taller stage.
constexpr float kBetsReach = 400;
// With the reach of 400 the sheet is 1240 high. Its shown centre is then 120 + 620 = 740 below the
// stage's top, so it spans 120 to 1360, which is 400 past a layout 960 high.
constexpr Vec2 kBetsSize{540, 840 + kBetsReach};
// Where it rests while hidden: beside the screen, to the right.
constexpr Vec2 kBetsShown{0, 120 + kBetsSize.y / 2};
// The sheet is 540 wide and centred, so moving it by its full width puts its left edge exactly on
// the layout's right edge. Only x differs from the shown place, which makes the slide purely
// horizontal.
constexpr Vec2 kBetsHidden{540, kBetsShown.y};

// A finger may start a swipe anywhere on the row, also between two cards.
void CatchSwipes(Node& row) {
  row.AddComponent<engine::ImageView>(std::string(), Color{0, 0, 0, 0}).SetBlocksTouches(true);
}

// Lives only on the stack of BuildMainMenuScene, while the tap handlers it creates run long after.
// A handler must therefore never capture this; it captures the controller or a panel instead.
struct MenuBuilder {
  Node& root;
  VelMainMenuController& menu;

  // Turns a point measured from the layout's top left corner into an offset from the root's
  // centre, which is how children are placed. In a 540 by 960 root, {270, 150} becomes {0, -330}.
  // The root's size must be set before the first call.
  Vec2 At(Vec2 screenPoint) const { return screenPoint - root.Layout().size * 0.5f; }

  void Background() {
    Picture(root, "Background", art::kMenuBackground, {0, 0}, root.Layout().size)
        .SetSpan(engine::Span::Screen);
    Label(root, "Logo", "ORVANTA", At({270, 150}), {400, 56}, 46, MenuColors::Gold, true);
    Label(root, "LogoLine", "B L A C K J A C K", At({270, 188}), {400, 24}, 17, MenuColors::Cream);
  }

  // HOW TO PLAY, beside the logo: the round button opens the rules and the credits (the layer
  // comes to the front when it opens).
  void HowToPlay() {
    // The panel is built before its button because the handler needs a reference to it. The Ref is
    // tested at the tap, so a panel that is gone by then is simply not opened.
    VelHelpController& help = BuildHelpPanel(root);
    VelButton& button = MakeButton(root, "ButtonHowToPlay", "?", At({488, 156}), {50, 50},
                                   MenuColors::Navy, [ref = engine::Ref<VelHelpController>(&help)] {
                                     if (ref) OpenHelp(*ref);
                                   });
    // Restyles what MakeButton built: this relies on the button's node having an image and a child
    // named "Label". If that name changes there, it must change here and in History too.
    button.GetNode().GetComponent<engine::ImageView>()->SetPicture(art::kMenuRound);
    if (auto* mark = button.GetNode().Find("Label")->GetComponent<engine::TextView>()) {
      mark->SetColor(MenuColors::Gold);
      mark->SetFontSize(30);
    }
    button.GetNode().AddComponent<engine::AccessibleName>(std::string("How to play"));
    // Wider than the button and kept off the screen's right edge (the button sits 52 from it).
    Label(button.GetNode(), "Caption", "HOW TO PLAY", {-18, 40}, {132, 20}, 17, MenuColors::Cream,
          true)
        .SetFit(engine::TextFit::Shrink);
  }

  // HISTORY, under HOW TO PLAY: the kept hands; REPLAY opens the hand's own table and
  // deals it again there.
  void History() {
    VelHistoryPanel& history = BuildHistoryPanel(root);
    // The panel knows nothing of the menu: it calls Replay with the chosen record, and this
    // closure passes it to the controller. The Ref makes the call do nothing once the controller
    // is gone.
    history.Replay = [m = engine::Ref<VelMainMenuController>(&menu)](
                         const VelModel::VelHandHistoryRecord& record) {
      if (m) m->ReplayAtItsTable(record);
    };
    VelButton& button =
        MakeButton(root, "ButtonHistory", "\u21ba", At({488, 232}), {50, 50}, MenuColors::Navy,
                   [ref = engine::Ref<VelHistoryPanel>(&history)] {
                     if (ref) ref->Open();
                   });
    button.GetNode().GetComponent<engine::ImageView>()->SetPicture(art::kMenuRound);
    if (auto* mark = button.GetNode().Find("Label")->GetComponent<engine::TextView>()) {
      mark->SetColor(MenuColors::Gold);
      mark->SetFontSize(30);
    }
    button.GetNode().AddComponent<engine::AccessibleName>(std::string("History"));
    Label(button.GetNode(), "Caption", "HISTORY", {0, 40}, {100, 20}, 17, MenuColors::Cream, true)
        .SetFit(engine::TextFit::Shrink);
  }

  // The avatar (tap: profile editor), name, level star with the experience bar, and chips.
  void Header() {
    // Placed first in layout coordinates: a centre at 58 with a height of 116 puts the bar's top
    // at 0. Reanchoring then ties it to the stage's top, so it stays on that edge when the stage
    // is taller than the layout.
    Node& bar = PlaceOnScreen(root, "Header", {270, 58}, {540, 116});
    bar.Layout().Reanchor({0.5f, 0}, root.Layout().size);  // on the stage's top edge
    bar.AddComponent<engine::ImageView>(std::string(), Color{0.02f, 0.03f, 0.07f, 0.78f});
    Picture(bar, "Rule", "", {0, 57}, {540, 2},
            Color{MenuColors::Gold.r, MenuColors::Gold.g, MenuColors::Gold.b, 0.7f});
    // Lets the header's parts be written in layout coordinates although they are children of the
    // bar: it subtracts the bar's centre, {270, 58}. The avatar at (58, 58) thus lands at {-212,
    // 0}. Moving the bar means changing these two numbers as well.
    auto x = [](float screenX, float y) { return Vec2{screenX - 270, y - 58}; };

    Node& frame = Picture(bar, "Avatar", art::kAvatarPicture, x(58, 58), {84, 84});
    // The mask and the inner picture both start switched off, so at first the frame shows its own
    // avatar art, uncut. The controller receives both, and needs both to put another picture
    // inside the frame.
    auto& mask = frame.AddComponent<engine::Mask>();
    mask.SetEnabled(false);
    menu.ProfilePictureMask = &mask;
    Node& picture = Picture(frame, "ProfilePicture", "", {0, 0}, {78, 78});
    picture.SetActive(false);
    menu.ProfilePicture = picture.GetComponent<engine::ImageView>();
    // A member cannot be captured by reference without capturing this, hence the local. Capturing
    // the reference m refers to the controller itself and not to this function's variable, so the
    // handlers stay valid after Header returns. The other steps use m the same way.
    VelMainMenuController& m = menu;
    MakeTappable(frame, [&m] { OpenProfile(m); });
    frame.AddComponent<engine::AccessibleName>(std::string("Profile"));

    // Every text of the header keeps to its own box: long names end in "…", figures shrink.
    auto& name = Label(bar, "Name", "", x(214, 34), {196, 28}, 22, MenuColors::Cream, true);
    name.SetAlign(engine::TextAlign::Left);
    name.SetFit(engine::TextFit::Ellipsis);
    menu.Name = &name;

    Node& star = Picture(bar, "LevelStar", art::kMenuStar, x(126, 80), {36, 36});
    menu.PlayerLevel = &Label(star, "Level", "1", {0, 2}, {32, 20}, 17, MenuColors::Ink, true);
    // The fill is 4 smaller than the track in both directions, leaving a rim of 2 all round, and
    // each corner radius is half its own height. ExperienceBar changes only the fill amount, never
    // the size, so the rim stays even.
    Node& track = Picture(bar, "XPTrack", "", x(234, 80), {168, 18}, Color{0, 0, 0, 0.6f});
    track.GetComponent<engine::ImageView>()->SetCornerRadius(9);
    Node& fill = Picture(track, "XPFill", "", {0, 0}, {164, 14}, MenuColors::Gold);
    auto& fillImage = *fill.GetComponent<engine::ImageView>();
    fillImage.SetCornerRadius(7);
    track.AddComponent<ExperienceBar>().Fill = &fillImage;
    menu.PlayerXP = &Label(track, "XP", "", {0, 0}, {160, 18}, 16.5f, MenuColors::Cream, true);
    menu.PlayerXP->SetFit(engine::TextFit::Shrink);

    // The pill spans 330 to 526 in layout x. The chip icon ends at 364 and the plus button starts
    // at 488, so the number's box of 368 to 486 just fits between them; widening one part means
    // moving the others.
    Picture(bar, "ChipsPill", art::kMenuPill, x(428, 42), {196, 46});
    Picture(bar, "ChipIcon", "Chips/Chips_1K", x(346, 42), {36, 36});
    menu.AvailableCoins =
        &NumberLabel(bar, "AvailableCoins", x(427, 42), {118, 30}, 22);  // 368 .. 486
    IconButton(bar, "ButtonStore", art::MenuIcon::Plus, "", x(506, 42), 36, MenuColors::Green,
               [&m] { OpenPanel(m, "StorePanel"); })
        .GetNode()
        .AddComponent<engine::AccessibleName>(std::string("Buy chips"));
  }

  // Makes a label whose number is set through a VelNumberView on the same node. The view needs its
  // Text before it can show anything, so it is set here, and the caller stores the returned view
  // in the controller. Shrink keeps large amounts inside the box.
  VelNumberView& NumberLabel(Node& parent, const std::string& name, Vec2 centre, Vec2 size,
                             float font) {
    auto& text = Label(parent, name, "0", centre, size, font, MenuColors::Gold, true);
    text.SetFit(engine::TextFit::Shrink);
    auto& number = text.GetNode().AddComponent<VelNumberView>();
    number.Text = &text;
    number.FormatProvider = "N0";
    return number;
  }

  // One card of the menu row: illustration, title, a line under it and its button.
  Node& Choice(Node& row, const std::string& name, const char* picture, const std::string& title,
               const std::string& line, Color tint, std::function<void()> command) {
    // Each card is made at the row's centre, on top of the others; spreading them out is left to
    // the Carousel that gets them as its Elements.
    Node& card = Picture(row, name, art::kMenuCard, {0, 0}, kChoiceSize, tint);
    Picture(card, "Art", picture, {0, -76}, {250, 180});
    Label(card, "Title", title, {0, 44}, {250, 36}, 28, MenuColors::Cream, true)
        .SetFit(engine::TextFit::Shrink);
    Label(card, "Line", line, {0, 88}, {250, 42}, 17, MenuColors::Cream);
    // PLAY is only a picture with a label and has no handler of its own: the tap belongs to the
    // whole card, so touching the art or the title does the same.
    Node& play = Picture(card, "Play", art::kButtonPicture, {0, 146}, {170, 52}, MenuColors::Gold);
    Label(play, "Label", "PLAY", {0, -2}, {170, 40}, 22, MenuColors::Ink, true);
    MakeTappable(card, std::move(command));
    return card;
  }

  void ChoiceRow() {
    Node& rowNode = PlaceOnScreen(root, "CarouselMenu", {270, 420}, {540, 400});
    CatchSwipes(rowNode);
    auto& row = rowNode.AddComponent<Carousel>();
    VelMainMenuController& m = menu;
    // The order here is the order of the row, and DefaultSelection below counts in it from 0: 1 is
    // TABLES, the middle card. Inserting a card before it means changing that number too.
    row.Elements = {
        &Choice(rowNode, "QuickPlay", art::kChoiceQuickPlay, "QUICK PLAY",
                "Straight to a table,\nno choosing needed", Color::Rgb(214, 150, 48),
                [&m] { m.StartOfflineGame(); }),
        &Choice(rowNode, "Tables", art::kChoiceTables, "TABLES",
                "Six cities, from 5 chips\nto high stakes", MenuColors::Felt,
                [&m] { m.StartMultiplayerGame(); }),
        &Choice(rowNode, "PrivateMatch", art::kChoicePrivate, "PRIVATE MATCH",
                "Play a table with a\ncode of your own", MenuColors::Plum,
                [&m] { m.DisplayPrivateMatchPanel(); }),
    };
    row.DefaultSelection = 1;
    menu.CarouselMenu = &row;
  }

  // A table card: the felt, the city, the stakes, the decks and the city's chips.
  Node& TableCard(Node& row, Carousel& carousel, int index, const VelModel::VelTableOffer& table) {
    Node& card = Picture(row, "Table" + std::to_string(index), art::kMenuCard, {0, 0},
                         kTableCardSize, Color::Rgb(54, 66, 104));
    // The card carries its own offer: TableCardNote looks for this view on the same node, and the
    // tap selects through it. Index must equal the card's place in the carousel's Elements, which
    // TableCards ensures by filling them in list order.
    auto& bet = card.AddComponent<VelModel::VelBetView>();
    bet.Carousel = &carousel;
    bet.Index = index;
    bet.minimumBet = table.minimumBet;
    bet.maximumBet = table.maximumBet;
    bet.deckCount = table.deckCount;
    bet.themeIndex = table.theme;
    bet.city = table.city;
    Picture(card, "Felt", art::MenuFeltName(static_cast<int>(table.theme)), {0, -112}, {250, 158});
    Label(card, "City", VelModel::VelCityTitle(table.city), {0, -112}, {240, 34}, 26,
          MenuColors::Cream, true);
    Label(card, "StakesCaption", "MIN - MAX BET", {0, 2}, {240, 20}, 17, MenuColors::Muted, true);
    Label(card, "Stakes",
          VelModel::FormatN0(table.minimumBet) + " - " + VelModel::FormatN0(table.maximumBet),
          {0, 30}, {266, 30}, 25, MenuColors::Gold, true)
        .SetFit(engine::TextFit::Shrink);  // Monte Carlo's "100,000 - 10,000,000"
    Label(card, "Decks",
          std::to_string(table.deckCount) + (table.deckCount == 1 ? " DECK" : " DECKS"), {0, 64},
          {240, 22}, 17, MenuColors::Cream, true);
    const auto chips = VelModel::VelCoin::CoinValuesForCity(table.city);
    // Centres the row of chips whatever their number: five chips start at -56 * 4 / 2 = -112 and
    // end at 112, which with half a chip's width reaches 136 of the card's 145. The count is made
    // a float before 1 is taken off, so an empty list cannot wrap round.
    const float spacing = 56;
    float cx = -spacing * (static_cast<float>(chips.size()) - 1) / 2;
    for (VelModel::VelCoinValue chip : chips) {
      Picture(card, "Chip" + std::to_string(static_cast<int>(chip)),
              "Chips/Chips_" + VelModel::VelCoinLabel(chip), {cx, 118}, {48, 48});
      cx += spacing;
    }
    auto& note = Label(card, "Note", "NEEDS " + VelModel::FormatN0(table.minimumBet) + " CHIPS",
                       {0, 168}, {250, 22}, 15, Color::Rgb(255, 120, 110), true);
    card.AddComponent<TableCardNote>().Note = &note;
    // The raw pointer is enough because the view sits on the very node that takes the tap, so both
    // go together.
    VelModel::VelBetView* view = &bet;
    MakeTappable(card, [view] { view->Select(); });
    return card;
  }

  void TableCards(const std::vector<VelModel::VelTableOffer>& tables) {
    // Starts at the hidden place, and the anchor at the stage's top centre is the one both resting
    // places are measured from. The name "BetsPanel" is also how the tweens in Animations find the
    // sheet.
    Node& sheet = Place(root, "BetsPanel", kBetsHidden, kBetsSize);
    sheet.Layout().anchor = {0.5f, 0};
    auto& plate =
        sheet.AddComponent<engine::ImageView>(std::string(), Color{0.03f, 0.05f, 0.12f, 0.97f});
    plate.SetBlocksTouches(true);
    // While it waits beside the screen, none of its cards may reach in.
    sheet.AddComponent<engine::Mask>();
    // The lobby's own backdrop, darkened: nothing of the menu shows through.
    Picture(sheet, "Backdrop", art::kMenuBackground, {0, 0}, kBetsSize, Color::Rgb(110, 110, 140));
    // The sheet's centre lies 200 lower than that of its visible part because of the added reach.
    // Shifting the content up by half the reach makes it span 120 to 960 of the layout when shown,
    // leaving the extra 400 below it empty.
    Node& panel = Place(sheet, "Content", {0, -kBetsReach / 2}, {540, 840});
    VelMainMenuController& m = menu;
    IconButton(panel, "ButtonBack", art::MenuIcon::Back, "", {-224, -372}, 52, MenuColors::Navy,
               [&m] {
                 // The animator is looked up at the tap, not captured: this step runs before
                 // Animations, when MenuAnimator is not yet set.
                 if (m.MenuAnimator) m.MenuAnimator->SetTrigger("HideBets");
               });
    Label(panel, "Title", "CHOOSE YOUR TABLE", {24, -372}, {380, 34}, 26, MenuColors::Gold, true);
    Picture(panel, "ChipsPill", art::kMenuPill, {-70, -314}, {196, 44});
    Picture(panel, "ChipIcon", "Chips/Chips_1K", {-150, -314}, {34, 34});
    menu.BetCoins = &NumberLabel(panel, "BetCoins", {-62, -314}, {124, 28}, 21);
    Picture(panel, "XPPill", art::kMenuPill, {140, -314}, {196, 44});
    Picture(panel, "XPStar", art::kMenuStar, {62, -314}, {32, 32});
    menu.BetXP = &Label(panel, "BetXP", "", {154, -314}, {146, 26}, 17, MenuColors::Cream, true);
    menu.BetXP->SetFit(engine::TextFit::Shrink);

    Node& rowNode = Place(panel, "TableCards", {0, -34}, {540, 460});
    CatchSwipes(rowNode);
    auto& row = rowNode.AddComponent<Carousel>();
    for (std::size_t i = 0; i < tables.size(); ++i)
      row.Elements.emplace_back(&TableCard(rowNode, row, static_cast<int>(i), tables[i]));
    // Returns to the table last started when there is one; a negative LastStarted means none, and
    // the default card is chosen. Both are positions in the row just filled.
    row.DefaultSelection = VelModel::VelBetView::LastStarted >= 0
                               ? VelModel::VelBetView::LastStarted
                               : VelModel::VelBetView::DefaultSelection;

    MakeButton(panel, "ButtonPlay", "PLAY", {0, 268}, {250, 76}, MenuColors::Gold,
               [&m] { m.StartGame(); });
    menu.TableHint = &Label(panel, "Hint", VelMainMenuController::kTableHint, {0, 214}, {440, 22},
                            17, MenuColors::Muted);
    menu.TableHint->SetFit(engine::TextFit::Shrink);
  }

  void BottomBar() {
    Node& bar = PlaceOnScreen(root, "BottomBar", {270, 908}, {540, 104});
    // The order matters: Reanchor changes what the position is measured from, and BarAboveBanner
    // takes that new value as its resting place. Read earlier, EdgeY would still be a layout
    // coordinate and the bar would be moved away from the edge.
    bar.Layout().Reanchor({0.5f, 1}, root.Layout().size);  // on the stage's bottom edge
    bar.AddComponent<BarAboveBanner>().EdgeY = bar.Layout().position.y;
    bar.AddComponent<engine::ImageView>(std::string(), Color{0.02f, 0.03f, 0.07f, 0.8f});
    Picture(bar, "Rule", "", {0, -51}, {540, 2},
            Color{MenuColors::Gold.r, MenuColors::Gold.g, MenuColors::Gold.b, 0.7f});
    VelMainMenuController& m = menu;
    // Five buttons stand 104 apart, from -208 to 208. The outer ones end at 236 of the bar's half
    // width of 270, and y lifts them by 12 to leave room for the captions below.
    const float y = -12, size = 56;
    IconButton(bar, "ButtonSettings", art::MenuIcon::Gear, "SETTINGS", {-208, y}, size,
               MenuColors::Navy, [&m] { OpenPanel(m, "SettingsPanel"); });
    IconButton(bar, "ButtonShop", art::MenuIcon::Cart, "STORE", {-104, y}, size, MenuColors::Green,
               [&m] { OpenPanel(m, "StorePanel"); });
    auto& video = IconButton(bar, "ButtonVideo", art::MenuIcon::Video, "FREE CHIPS", {0, y}, size,
                             Color::Rgb(214, 150, 48), [&m] { m.DisplayVideoAd(); });
    Node& badge = Picture(video.GetNode(), "RewardBadge", "", {24, -26}, {66, 24}, MenuColors::Red);
    badge.GetComponent<engine::ImageView>()->SetCornerRadius(11);
    menu.AdReward = &Label(badge, "AdReward", "", {0, 0}, {62, 22}, 17, MenuColors::Cream, true);
    IconButton(bar, "ButtonShare", art::MenuIcon::Share, "SHARE", {104, y}, size, MenuColors::Blue,
               [&m] { m.ShareApp(); });
    // The plate and its text on one node, which the share shows and hides: a text of its own
    // would show without the plate, and the plate's text never.
    Node& notice = Picture(root, "ShareNotice", "", At({270, 600}), {500, 44},
                           Color{0.02f, 0.03f, 0.07f, 0.92f});
    notice.GetComponent<engine::ImageView>()->SetCornerRadius(12);
    auto& noticeText = notice.AddComponent<engine::TextView>("", 14.0f, MenuColors::Cream);
    noticeText.SetFit(engine::TextFit::Shrink);
    menu.ShareNotice = &noticeText;
    notice.SetActive(false);
    IconButton(bar, "ButtonRate", art::MenuIcon::Star, "RATE US", {208, y}, size, MenuColors::Plum,
               [&m] { m.RateUs(); });
  }

  void Animations() {
    auto& animator = root.AddComponent<engine::Animator>();
    using engine::Ease;
    using engine::PositionTween;
    // Holds the sheet at its hidden place from the first frame. The three states share two
    // constants, so each slide begins exactly where the one before it ended.
    animator.AddState(engine::TweenState(
        "Menu", 0.0f, {PositionTween(kBetsHidden, kBetsHidden, Ease::Linear, "BetsPanel")}));
    animator.AddState(engine::TweenState(
        "ShowBets", 0.3f, {PositionTween(kBetsHidden, kBetsShown, Ease::OutQuad, "BetsPanel")}));
    animator.AddState(engine::TweenState(
        "HideBets", 0.25f, {PositionTween(kBetsShown, kBetsHidden, Ease::InQuad, "BetsPanel")}));
    animator.SetDefaultState("Menu");
    // HideBets is tied to the ShowBets state because its tween starts from the shown place: played
    // while the sheet is already hidden, it would first jump onto the screen.
    animator.AddTrigger("ShowBets", "ShowBets");
    animator.AddTrigger("HideBets", "HideBets", "ShowBets");
    AddPrivateMatchStates(animator);
    menu.MenuAnimator = &animator;
  }
};

}  // namespace

void RegisterMainMenuScene(engine::Engine& engine, std::vector<VelModel::VelTableOffer> tables) {
  // The closure owns the list, since the caller's vector is gone by the time the scene is built.
  // It is only read during a build, so the scene can be built again from it.
  engine.RegisterScene(kMainMenuScene, [tables = std::move(tables)](engine::Engine& e) {
    BuildMainMenuScene(e, tables);
  });
}

void BuildMainMenuScene(engine::Engine& engine,
                        const std::vector<VelModel::VelTableOffer>& tables) {
  art::RegisterMenuArt();
  // Built off the tree and put live at the end, so that every reference is set by the time
  // the components wake.
  auto owned = std::make_unique<Node>(kMainMenuScene);
  Node& root = *owned;
  // Must come before the builder's steps: At, the backdrop and the reanchoring all compute with
  // this size.
  root.Layout().size = engine::ScreenMapping::kLayout;
  root.SetSpan(engine::Span::Stage);
  root.AddComponent<EventManager>();
  // The controller has to exist before the builder, which fills its fields and binds the handlers
  // to it.
  auto& menu = root.AddComponent<VelMainMenuController>();
  auto& click = root.AddComponent<engine::SoundPlayer>(std::string(art::kButtonSound), 0.6f);
  menu.ButtonClickAudio = &click;
  auto& collect = root.AddComponent<engine::SoundPlayer>(std::string(art::kWinSound), 0.8f);
  menu.CollectAudio = &collect;
  // Works as a factory: every call makes a new music node and hands its ownership to the caller.
  // Nothing plays from here until the controller asks for one.
  menu.BackgroundMusicPrefab = [] {
    auto music = std::make_unique<Node>("BackgroundMusic");
    music->AddComponent<engine::MusicPlayer>(std::string(art::kLoungeMusic), kMusicVolume);
    return music;
  };

  MenuBuilder builder{root, menu};
  builder.Background();
  builder.ChoiceRow();
  builder.Header();
  builder.HowToPlay();
  builder.History();
  BuildLobby(root, {270, 700});
  builder.BottomBar();
  builder.TableCards(tables);
  BuildPlayerDetails(root);
  BuildMenuPanels(root, menu);
  builder.Animations();

  // Only the owning pointer moves; the node stays where it is in memory, so the references
  // gathered in the controller and the handlers remain valid.
  engine.AddRoot(std::move(owned));
}

}  // namespace menu
