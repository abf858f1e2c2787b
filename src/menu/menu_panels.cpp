/*
 * Builds the main menu's modal panels under one root and gives the VelMainMenuController pointers
 * to the parts it works with. BuildMenuPanels runs the steps of a short-lived PanelBuilder; the
 * buttons it leaves behind call the controller, and some then close their panel. OpenPanel and
 * ClosePanel find a panel by name from the controller's own node, so the root has to be within
 * their reach. The private match panel differs: it stays active and is moved on and off the screen
 * by the states that AddPrivateMatchStates gives to an animator.
 */
#include "menu/menu_panels.h"

#include <functional>
#include <string>

#include "art/avatars.h"
#include "art/menu_art.h"
#include "art/table_art.h"
#include "engine/ui/accessible.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text_input.h"
#include "menu/main_menu_controller.h"
#include "menu/menu_kit.h"
#include "menu/menu_views.h"
#include "menu/theme_data.h"
#include "menu/theme_view.h"
#include "model/number_format.h"
#include "model/player_preferences.h"
#include "services/store_product.h"
#include "table/scene/pace_switch.h"

namespace menu {

using engine::Color;
using engine::Node;
using engine::Vec2;
using VelController::VelMainMenuController;
using namespace VelScene;

namespace {

// Brings a switch's caption up to date each time its panel opens: the record may have changed
// meanwhile (a sign-in merges another), and the system's wishes are known once the platform runs.
class CaptionOnShow : public engine::Component {
 public:
  // Assigned only after the component has been added, so it may still be empty when the component
  // is first enabled; OnEnabled tests for that.
  std::function<void()> Refresh;

 protected:
  void OnEnabled() override {
    if (Refresh) Refresh();
  }
};

// Positive y points down, so the hidden place lies 960 units below the shown one. PrivateMatch
// starts the panel at the hidden place and the slides run between the two, so changing them here
// keeps both in step.
constexpr Vec2 kPMShown{0, 0};
constexpr Vec2 kPMHidden{0, 960};

// Makes a rounded box called name + "Box" with the text field inside it. The field is smaller and
// moved 6 to the right: in a box of 380 by 52 it is 352 by 44, leaving 20 units free on the left
// and 8 on the right.
engine::TextInput& Input(Node& parent, const std::string& name, Vec2 centre, Vec2 size,
                         const std::string& placeholder) {
  Node& box = Picture(parent, name + "Box", "", centre, size, Color::Rgb(250, 244, 228));
  box.GetComponent<engine::ImageView>()->SetCornerRadius(10);
  Node& field = Place(box, name, {6, 0}, size - Vec2{28, 8});
  auto& input = field.AddComponent<engine::TextInput>();
  // The letters follow the height of the box: 52 gives a size of about 24.
  input.SetFontSize(size.y * 0.46f);
  input.SetColor(Color::Rgb(28, 24, 20));
  input.SetPlaceholder(placeholder);
  // A common limit for the fields made here; PlayerSeedField replaces it with the seed's own.
  input.SetMaxLength(16);
  return input;
}

// Holds two references and nothing of its own, and exists only while BuildMenuPanels runs. What
// must last is kept in the nodes and the controller.
struct PanelBuilder {
  Node& root;
  VelMainMenuController& menu;

  void Login() {
    Node& layer = ModalPanel(root, "LoginPanel", {480, 470}, "WELCOME");
    Node& panel = PanelOf(layer);
    Label(panel, "Text",
          "Sign in to keep your chips and level\non every device, or play as a guest.", {0, -120},
          {420, 56}, 17, MenuColors::Cream);
    // The commands outlive this builder, so they capture m, which refers to the controller itself.
    // Naming the member menu inside them would capture the builder's this pointer, which dangles
    // once BuildMenuPanels returns. The other steps do the same.
    VelMainMenuController& m = menu;
    MakeButton(panel, "ButtonFacebook", "CONTINUE WITH FACEBOOK", {0, -30}, {380, 66},
               MenuColors::Social, [&m] { m.FacebookLogin(); });
    MakeButton(panel, "ButtonApple", "SIGN IN WITH APPLE", {0, 56}, {380, 66}, MenuColors::Apple,
               [&m] { m.SignInWithApple(); });
    MakeButton(panel, "ButtonGuest", "PLAY AS GUEST", {0, 150}, {380, 66}, MenuColors::Gold,
               [&m] { m.PlayAsGuest(); });
    // Light, smaller letters on the two dark sign-in buttons.
    for (const char* name : {"ButtonFacebook", "ButtonApple"})
      if (Node* button = panel.Find(name))
        if (auto* label = button->Find("Label")->GetComponent<engine::TextView>()) {
          label->SetColor(MenuColors::Cream);
          label->SetFontSize(21);
        }
    menu.LoginPanel = &layer;
  }

  // Over the sign-in choices: a sign-in that failed says so.
  void SignInFailed() {
    VelMainMenuController& m = menu;
    menu.SignInFailedPanel = &Message(
        "SignInFailedPanel", "SIGN-IN FAILED",
        "Signing in did not work.\nCheck the connection and try again.", "TRY AGAIN",
        [&m] { m.RetrySignIn(); }, "CLOSE", [&m] { ClosePanel(m, "SignInFailedPanel"); });
  }

  void Profile() {
    Node& layer = ModalPanel(root, "ProfilePanel", {500, 700}, "PROFILE");
    Node& panel = PanelOf(layer);
    VelMainMenuController& m = menu;
    // The controller is told while the panel is still active, and only then is the panel hidden.
    // SAVE takes another way out, through SaveProfile.
    CloseButton(layer, [&m] {
      m.WillHideProfile();
      ClosePanel(m, "ProfilePanel");
    });
    Node& frame = Picture(panel, "Preview", art::kAvatarPicture, {0, -210}, {104, 104});
    Node& chosen = Picture(frame, "Chosen", "", {0, 0}, {98, 98});
    // The preview gets the controller, the picture and the person drawn for want of one; the
    // picture has no image name yet.
    auto& preview = frame.AddComponent<AvatarChoicePreview>();
    preview.Menu = &m;
    preview.Picture = chosen.GetComponent<engine::ImageView>();
    preview.Placeholder = &Picture(frame, "Person", art::MenuIconName(art::MenuIcon::Person),
                                   {0, 2}, {56, 56}, Color::Rgb(120, 130, 150));
    Label(panel, "ChooseCaption", "CHOOSE AN AVATAR", {0, -134}, {400, 22}, 17, MenuColors::Muted,
          true);
    // The built-in avatars and, first, "none" (the photo of the signed-in account, if any).
    const int count = static_cast<int>(art::AvatarStyles().size());
    // Starts at -1, the choice of no avatar, and shifts by one to get a slot in the grid, so the
    // avatars keep their own numbers in names and commands.
    for (int i = -1; i < count; ++i) {
      const int slot = i + 1;
      // Four to a row: avatar 4 is slot 5 and lands at (-50, 20). Rows stand at -72, 20 and 112,
      // which gives room for eleven avatars besides "none"; a fourth row would fall at 204, on the
      // name field.
      const Vec2 at{-150.0f + 100.0f * static_cast<float>(slot % 4),
                    -72.0f + 92.0f * static_cast<float>(slot / 4)};
      // The mark is a sibling built before the tile, so the tile covers its middle and 9 units of
      // the gold ring show all round: 98 against 80.
      Node& mark = Place(panel, "AvatarMark" + std::to_string(i), at, {98, 98});
      Picture(mark, "Ring", art::kMenuRound, {0, 0}, {98, 98}, MenuColors::Gold);
      auto& choice = mark.AddComponent<AvatarChoiceMark>();
      choice.Menu = &m;
      choice.Index = i;
      Node& tile = Picture(panel, "Avatar" + std::to_string(i),
                           i < 0 ? art::kAvatarPicture : art::AvatarPictureName(i), at, {80, 80});
      if (i < 0)
        Picture(tile, "Person", art::MenuIconName(art::MenuIcon::Person), {0, 2}, {44, 44},
                Color::Rgb(120, 130, 150));
      // The index is copied because the loop variable is gone by the time of a tap; -1 reaches
      // SelectAvatar as the choice of none.
      MakeTappable(tile, [&m, i] { m.SelectAvatar(i); });
    }
    Label(panel, "NameCaption", "YOUR NAME", {0, 168}, {400, 22}, 17, MenuColors::Muted, true);
    menu.NameInput = &Input(panel, "NameInput", {0, 204}, {380, 52}, "Your name");
    MakeButton(panel, "ButtonSave", "SAVE", {0, 274}, {240, 64}, MenuColors::Gold, [&m] {
      m.SaveProfile();
      ClosePanel(m, "ProfilePanel");
    });
  }

  // A row's switch between two settings: it says the one in force (also each time the panel
  // opens: a sign-in may have brought another record), a tap moves to the other, and it is read
  // with the row's word drawn beside it ("Deck 4 colours").
  void TwoWaySwitch(Node& panel, const std::string& name, const char* rowWord, Vec2 at,
                    const char* (*caption)(), void (*flip)()) {
    // The button is made without a command, since the command needs the label that exists only
    // afterwards. The caption function is already called here, so it must work while the menu is
    // being built.
    VelButton& button =
        MakeButton(panel, name, caption(), at, {170, 48}, MenuColors::Navy, nullptr);
    // Given as a function and not as a fixed string, because the words change with each flip of
    // the switch.
    button.GetNode().AddComponent<engine::AccessibleName>(
        [rowWord, caption] { return engine::SpokenCase(std::string(rowWord) + " " + caption()); });
    engine::TextView* text = button.GetNode().Find("Label")->GetComponent<engine::TextView>();
    text->SetFontSize(20);
    // One action serves both the tap and the opening of the panel. It holds a Ref and tests it, as
    // it is kept well beyond this call.
    const auto show = [text = engine::Ref<engine::TextView>(text), caption] {
      if (text) text->SetText(caption());
    };
    // Flip first, then show: the other way round the caption would name the setting just left.
    button.GetNode().GetComponent<engine::Button>()->AddClickAction([flip, show] {
      flip();
      show();
    });
    button.GetNode().AddComponent<CaptionOnShow>().Refresh = show;
  }

  // The deck the table deals: the classic two colours, or four with large corner indices.
  void DeckSwitch(Node& panel, Vec2 at) {
    using VelModel::VelPlayerPreferences;
    // The two lambdas capture nothing, which lets them turn into the plain function pointers
    // TwoWaySwitch takes; the setting itself lives in the preferences.
    TwoWaySwitch(
        panel, "ButtonDeck", "DECK", at,
        [] { return VelPlayerPreferences::FourColourDeck() ? "4 COLOURS" : "2 COLOURS"; },
        [] { VelPlayerPreferences::SetFourColourDeck(!VelPlayerPreferences::FourColourDeck()); });
  }

  // Motion: FULL (cards and chips fly, things pop and slide) or REDUCED (they fade in where they
  // land, nothing loops). Until the player chooses, it follows the system's reduced-motion wish.
  void MotionSwitch(Node& panel, Vec2 at) {
    using VelModel::VelPlayerPreferences;
    // A tap stores the opposite of what is in force, whoever decided it: if the system asks for
    // reduced motion, the switch reads REDUCED and the first tap stores full motion as the
    // player's choice.
    TwoWaySwitch(
        panel, "ButtonMotion", "MOTION", at,
        [] { return VelPlayerPreferences::ReduceMotion() ? "REDUCED" : "FULL"; },
        [] { VelPlayerPreferences::SetReduceMotion(!VelPlayerPreferences::ReduceMotion()); });
  }

  // The player's own seed, a part of every hand's shuffle: shown as it is kept and changed by
  // typing; a text that cannot be a seed (an empty one) puts the kept seed back.
  void PlayerSeedField(Node& panel, Vec2 at) {
    using VelModel::VelPlayerPreferences;
    engine::TextInput& input = Input(panel, "PlayerSeedInput", at, {230, 44}, "Your seed");
    input.SetMaxLength(VelPlayerPreferences::kPlayerSeedMaxLength);
    const engine::Ref<engine::TextInput> field(&input);
    input.onEndEdit = [field](const std::string& text) {
      // SetPlayerSeed stands first in the condition so that the typed text is offered for keeping
      // even if the field is gone. Only a refusal rewrites the field.
      if (!VelPlayerPreferences::SetPlayerSeed(text) && field)
        field->SetText(VelPlayerPreferences::PlayerSeed());
    };
    // Leaves the field alone while it has the focus, or a refresh would wipe out what the player
    // is typing.
    input.GetNode().AddComponent<CaptionOnShow>().Refresh = [field] {
      if (field && !field->Focused()) field->SetText(VelPlayerPreferences::PlayerSeed());
    };
  }

  void Settings() {
    Node& layer = ModalPanel(root, "SettingsPanel", {500, 880}, "SETTINGS");
    Node& panel = PanelOf(layer);
    VelMainMenuController& m = menu;
    CloseButton(layer, [&m] { ClosePanel(m, "SettingsPanel"); });
    Label(panel, "SoundCaption", "SOUND", {-120, -320}, {180, 26}, 20, MenuColors::Cream, true);
    // The two sound buttons share one place and each shows the state in force, not the one a tap
    // leads to: the ON button therefore calls DisableSound and the OFF button EnableSound. Only
    // one of them should be active at a time.
    menu.ButtonSoundOn = &IconButton(panel, "ButtonSoundOn", art::MenuIcon::SoundOn, "ON",
                                     {120, -324}, 56, MenuColors::Green, [&m] { m.DisableSound(); })
                              .GetNode();
    menu.ButtonSoundOff = &IconButton(panel, "ButtonSoundOff", art::MenuIcon::SoundOff, "OFF",
                                      {120, -324}, 56, MenuColors::Red, [&m] { m.EnableSound(); })
                               .GetNode();
    // The captions say just ON and OFF, so the spoken names add what is being switched.
    menu.ButtonSoundOn->AddComponent<engine::AccessibleName>(std::string("Sound on"));
    menu.ButtonSoundOff->AddComponent<engine::AccessibleName>(std::string("Sound off"));
    Label(panel, "PaceCaption", "PACE", {-120, -252}, {180, 26}, 20, MenuColors::Cream, true);
    VelScene::MakePaceSwitch(
        panel, {100, -252},
        {.size = {170, 48}, .color = MenuColors::Navy, .fontSize = 20, .named = false});
    Label(panel, "DeckCaption", "DECK", {-120, -186}, {180, 26}, 20, MenuColors::Cream, true);
    DeckSwitch(panel, {100, -186});
    Label(panel, "MotionCaption", "MOTION", {-120, -120}, {180, 26}, 20, MenuColors::Cream, true);
    MotionSwitch(panel, {100, -120});
    Label(panel, "SeedCaption", "YOUR SEED", {-120, -54}, {180, 26}, 20, MenuColors::Cream, true);
    PlayerSeedField(panel, {100, -54});
    Label(panel, "FeltCaption", "TABLE FELT", {0, -10}, {400, 24}, 18, MenuColors::Cream, true);
    Node& big = Picture(panel, "ThemePreview", art::MenuFeltName(0), {0, 70}, {176, 104});
    menu.SettingsThemePreview = big.GetComponent<engine::ImageView>();
    // Three to a row: felt 4 lands at (0, 230). The same number picks the picture, the entry of
    // kAllThemes, the place in ThemePreviews and the argument of SelectTheme, so the order must
    // agree in all four.
    for (int i = 0; i < 6; ++i) {
      const Vec2 at{-116.0f + 116.0f * static_cast<float>(i % 3),
                    160.0f + 70.0f * static_cast<float>(i / 3)};
      Node& button =
          Picture(panel, "Theme" + std::to_string(i), art::MenuFeltName(i), at, {96, 60});
      // A clear holder for the sign of selection, switched as a whole. Its gold bar is centred 33
      // below the middle of a tile 60 high, so it runs from 31 to 35, just under the tile's edge.
      Node& mark = Picture(button, "Selected", "", {0, 0}, {104, 68}, Color{1, 1, 1, 0});
      Picture(mark, "Ring", "", {0, 33}, {64, 4}, MenuColors::Gold);
      button.AddComponent<engine::AccessibleName>(
          "Felt " + std::string(VelModel::VelThemeIndexName(
                        VelModel::kAllThemes[static_cast<std::size_t>(i)])));
      auto& view = button.AddComponent<VelModel::VelThemeView>();
      view.IconSprite = art::MenuFeltName(i);
      view.SelectionView = &mark;
      view.Index = i;
      mark.SetActive(false);
      menu.ThemePreviews.emplace_back(&view);
      MakeTappable(button, [&m, i] { m.SelectTheme(i); });
    }
    // Makes either of two buttons that share one place and one command. The one for logging out
    // starts hidden, so that they do not lie on top of each other.
    auto facebook = [&](const char* name, const char* label) {
      VelButton& button = MakeButton(panel, name, label, {0, 298}, {340, 52}, MenuColors::Social,
                                     [&m] { m.ToggleFacebook(); });
      button.GetNode().Find("Label")->GetComponent<engine::TextView>()->SetColor(MenuColors::Cream);
      return &button.GetNode();
    };
    menu.ButtonFacebookLogin = facebook("ButtonFacebookLogin", "CONNECT FACEBOOK");
    menu.ButtonFacebookLogout = facebook("ButtonFacebookLogout", "LOG OUT OF FACEBOOK");
    menu.ButtonFacebookLogout->SetActive(false);
    MakeButton(panel, "ButtonContact", "CONTACT US", {0, 356}, {280, 46}, MenuColors::Blue,
               [&m] { m.ContactUs(); });
  }

  void Store() {
    Node& layer = ModalPanel(root, "StorePanel", {500, 680}, "CHIP STORE");
    Node& panel = PanelOf(layer);
    VelMainMenuController& m = menu;
    CloseButton(layer, [&m] { ClosePanel(m, "StorePanel"); });
    const auto& products = VelModel::VelProductTable();
    // The row number is also the product's value in VelStoreProduct, its place in ProductInfo and
    // the index sent to BuyProduct, so the product table must keep the order of the enum.
    for (std::size_t i = 0; i < products.size(); ++i) {
      const VelModel::VelProduct& product = products[i];
      // Rows are 88 apart and there is room for six, the last at 236; a seventh would fall at 324,
      // on the restore button.
      const float y = -204.0f + 88.0f * static_cast<float>(i);
      Node& row = Picture(panel, "Product" + std::to_string(i), "", {0, y}, {440, 78},
                          Color{1, 1, 1, 0.07f});
      row.GetComponent<engine::ImageView>()->SetCornerRadius(14);
      // This flag decides the whole look of a row: a consumable product is shown as a pack of
      // chips, any other as the removal of advertisements, whose button also goes into
      // ButtonNoAds.
      const bool chips = product.Consumable;
      Picture(row, "Icon", chips ? "Chips/Chips_10K" : art::MenuIconName(art::MenuIcon::Video),
              {-184, 0}, {52, 52}, chips ? Color{} : MenuColors::Red);
      VelMainMenuController::VelProductInfo info;
      info.Name = VelModel::VelStoreProductName(static_cast<VelModel::VelStoreProduct>(i));
      auto& name =
          Label(row, "Name", chips ? VelModel::FormatN0(product.Value) + " CHIPS" : "NO ADS",
                {-36, -12}, {220, 28}, 21, MenuColors::Gold, true);
      name.SetAlign(engine::TextAlign::Left);
      // Replaced by the store's own description once the store has sent it.
      auto& note = Label(row, "Note", chips ? "Chips for every table" : "No more advertisements",
                         {-20, 16}, {252, 22}, 17, MenuColors::Muted);
      note.SetAlign(engine::TextAlign::Left);
      note.SetFit(engine::TextFit::Shrink);
      info.PriceDescription = &note;
      const int index = static_cast<int>(i);
      VelButton& buy = MakeButton(row, "ButtonBuy", "BUY", {164, 0}, {100, 52}, MenuColors::Green,
                                  [&m, index] { m.BuyProduct(index); });
      // The price has no label of its own: it uses the buy button's, which reads BUY until a price
      // is written there.
      info.Price = buy.GetNode().Find("Label")->GetComponent<engine::TextView>();
      if (!chips) menu.ButtonNoAds.emplace_back(buy.GetNode().GetComponent<engine::Button>());
      // The entry is copied into the list, so its fields have to be set before this line.
      menu.ProductInfo.push_back(info);
    }
    auto& notice = Label(panel, "StoreNotice", "", {0, 284}, {440, 24}, 17, MenuColors::Gold);
    notice.SetFit(engine::TextFit::Shrink);
    menu.StoreNotice = &notice;
    menu.RestoreButton = &MakeButton(panel, "ButtonRestore", "RESTORE PURCHASES", {0, 316},
                                     {300, 40}, MenuColors::Navy, [&m] { m.RestorePurchase(); })
                              .GetNode();
  }

  // A panel with a message and up to two buttons.
  Node& Message(const std::string& name, const std::string& title, const std::string& text,
                const std::string& yes, std::function<void()> onYes, const std::string& no,
                std::function<void()> onNo) {
    Node& layer = ModalPanel(root, name, {470, 380}, title);
    Node& panel = PanelOf(layer);
    Label(panel, "Text", text, {0, -30}, {420, 90}, 19, MenuColors::Cream);
    // An empty second caption means a single button, centred, and onNo is then ignored. With two,
    // buttons of 180 at -96 and 96 leave a gap of 12 between them.
    const bool two = !no.empty();
    MakeButton(panel, "ButtonYes", yes, {two ? -96.0f : 0.0f, 110}, {180, 62}, MenuColors::Gold,
               std::move(onYes));
    if (two)
      MakeButton(panel, "ButtonNo", no, {96, 110}, {180, 62}, MenuColors::Navy, std::move(onNo));
    return layer;
  }

  void Messages() {
    VelMainMenuController& m = menu;
    // Both answers go to the controller first and close the panel afterwards.
    menu.RateUsPanel = &Message(
        "RateUsPanel", "ENJOYING ORVANTA?",
        "Tell other players what you think:\na rating helps us a lot.", "RATE NOW",
        [&m] {
          m.RateUsAcceptRating();
          ClosePanel(m, "RateUsPanel");
        },
        "LATER",
        [&m] {
          m.RateUsRemindLater();
          ClosePanel(m, "RateUsPanel");
        });
    // One button and no closing command: a tap runs UpdateGame and does not itself take the panel
    // away.
    menu.UpdateAvailablePanel = &Message(
        "UpdateAvailablePanel", "NEW VERSION",
        "A new version of the game\nis waiting in the store.", "UPDATE", [&m] { m.UpdateGame(); },
        "", nullptr);
    menu.QuitPanel = &Message(
        "QuitPanel", "LEAVE THE GAME?", "Your chips and level are saved.", "QUIT",
        [&m] { m.QuitApplication(); }, "STAY", [&m] { ClosePanel(m, "QuitPanel"); });
    menu.AdUnavailablePanel = &Message(
        "AdUnavailablePanel", "NO VIDEO YET",
        "There is no video to watch\nright now. Try again soon.", "OK",
        [&m] { ClosePanel(m, "AdUnavailablePanel"); }, "", nullptr);

    // Borrows the frame and button of a message. The reward replaces the text, and the labels for
    // level, amount and caption start empty, with the controller holding pointers to them.
    Node& level = Message(
        "LevelProgressPanel", "LEVEL UP!", "", "COLLECT", [&m] { m.CollectLevelProgressReward(); },
        "", nullptr);
    Node& panel = PanelOf(level);
    // The unused text label lies where the star and the reward go, so it is switched off.
    panel.Find("Text")->SetActive(false);
    Node& star = Picture(panel, "Star", art::kMenuStar, {-110, -30}, {96, 96});
    menu.LevelProgressPanelLevel =
        &Label(star, "Level", "", {0, 4}, {60, 36}, 30, MenuColors::Ink, true);
    Label(panel, "RewardCaption", "REWARD", {60, -58}, {220, 22}, 17, MenuColors::Muted, true);
    Picture(panel, "Chip", "Chips/Chips_1K", {-26, -18}, {40, 40});
    auto& reward = Label(panel, "Reward", "", {94, -18}, {172, 38}, 30, MenuColors::Gold, true);
    reward.SetAlign(engine::TextAlign::Left);
    menu.LevelProgressPanelReward = &reward;
    menu.LevelProgressPanelCaption =
        &Label(panel, "RewardLevels", "", {60, 20}, {240, 22}, 17, MenuColors::Muted, true);
    menu.LevelProgressPanel = &level;
  }

  // Create a table of one's own or join one by its code.
  void PrivateMatch() {
    // Shown all the time: it slides in from below the screen.
    Node& layer = ModalPanel(root, "PMPanel", {480, 560}, "PRIVATE MATCH");
    // ModalPanel hands the layer over hidden. It is moved below the screen before it is activated,
    // or it would stand open in the middle of the menu.
    layer.Layout().position = kPMHidden;
    layer.SetActive(true);
    Node& panel = PanelOf(layer);
    VelMainMenuController& m = menu;
    CloseButton(layer, [&m] { m.HidePrivateMatchPanel(); });
    Label(panel, "CreateText", "Open a table and give your friends its code.", {0, -160}, {420, 24},
          17, MenuColors::Cream);
    // The flag tells the two halves of the panel apart: true opens a new table, false joins one
    // with the code typed below.
    MakeButton(panel, "ButtonCreate", "CREATE A TABLE", {0, -100}, {300, 64}, MenuColors::Gold,
               [&m] { m.StartPrivateMatch(true); });
    Picture(panel, "Rule", "", {0, -30}, {380, 2}, Color{1, 1, 1, 0.2f});
    // Groups the code field with its texts and button under one node, so that the animator can
    // scale them together by the name "Join".
    Node& join = Place(panel, "Join", {0, 90}, {440, 220});
    Label(join, "JoinText", "Have a code? Type it here:", {0, -76}, {420, 24}, 17,
          MenuColors::Cream);
    menu.PMCodeInput = &Input(join, "PMCodeInput", {0, -20}, {300, 56}, "Match code");
    menu.PMCodeInput->SetKeyboard(engine::TextKeyboard::Digits);
    auto& notice =
        Label(join, "PMCodeNotice", "", {0, 22}, {420, 22}, 15, Color::Rgb(255, 130, 120), true);
    notice.SetFit(engine::TextFit::Shrink);
    menu.PMCodeNotice = &notice;
    MakeButton(join, "ButtonJoin", "JOIN", {0, 72}, {200, 62}, MenuColors::Green,
               [&m] { m.StartPrivateMatch(false); });
    // Rests in "Choose". The trigger swells the join group to 1.08 in 0.4 seconds, then "Joining"
    // follows by itself and brings it back in 0.2. The second starts at the scale where the first
    // ends, so there is no jump.
    auto& animator = panel.AddComponent<engine::Animator>();
    animator.AddState(engine::TweenState("Choose", 0.0f, {}));
    animator.AddState(engine::TweenState(
        "ShowJoinPanel", 0.4f,
        {engine::ScaleTween({1, 1}, {1.08f, 1.08f}, engine::Ease::OutBack, "Join")}, "Joining"));
    animator.AddState(engine::TweenState(
        "Joining", 0.2f,
        {engine::ScaleTween({1.08f, 1.08f}, {1, 1}, engine::Ease::OutQuad, "Join")}));
    animator.SetDefaultState("Choose");
    animator.AddTrigger("ShowJoinPanel", "ShowJoinPanel");
    menu.PMAnimator = &animator;
  }
};

}  // namespace

// The slides address the panel by the name "PMPanel", so the animator given here must belong to a
// node from which that name can be found.
void AddPrivateMatchStates(engine::Animator& animator) {
  using engine::Ease;
  using engine::PositionTween;
  animator.AddState(engine::TweenState(
      "ShowPMPanel", 0.3f, {PositionTween(kPMHidden, kPMShown, Ease::OutQuad, "PMPanel")}));
  animator.AddState(engine::TweenState(
      "HidePMPanel", 0.25f, {PositionTween(kPMShown, kPMHidden, Ease::InQuad, "PMPanel")}));
  animator.AddTrigger("ShowPMPanel", "ShowPMPanel");
  // Hiding is tied to the state "ShowPMPanel". Its slide starts from the shown place, so running
  // it on a panel already down would make it jump into view first.
  animator.AddTrigger("HidePMPanel", "HidePMPanel", "ShowPMPanel");
}

// Call this once per controller: themes, products and the no-ads buttons are appended to its
// lists, and a second call would double them.
void BuildMenuPanels(Node& root, VelMainMenuController& menu) {
  PanelBuilder panels{root, menu};
  panels.Settings();
  panels.Store();
  panels.Profile();
  panels.PrivateMatch();
  panels.Messages();
  panels.Login();
  // Comes after Login so that its panel lies over the sign-in choices.
  panels.SignInFailed();
}

// A name that is not found is passed over in silence, so a misspelt one shows up only as a panel
// that does not open.
void OpenPanel(VelMainMenuController& menu, const std::string& name) {
  if (Node* panel = menu.GetNode().Find(name)) panel->SetActive(true);
}

// Hides the whole layer, dimming included. It does not suit "PMPanel", which has to stay active
// for its slides.
void ClosePanel(VelMainMenuController& menu, const std::string& name) {
  if (Node* panel = menu.GetNode().Find(name)) panel->SetActive(false);
}

// The controller is told before the panel appears, the counterpart of WillHideProfile on closing.
// Opening "ProfilePanel" through OpenPanel alone would skip that step.
void OpenProfile(VelMainMenuController& menu) {
  menu.WillDisplayProfile();
  OpenPanel(menu, "ProfilePanel");
}

}  // namespace menu
