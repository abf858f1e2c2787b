/*
 * Builds the help and credits layer as one node tree under the scene's root, and opens and closes
 * it. BuildHelpPanel makes the dimmed layer, puts the controller on it, adds the rules and then
 * the credits, and last has the slides installed and the layer hidden. The panels' buttons call
 * back into that controller. OpenHelp and CloseHelp share one named delayed call, which hides the
 * layer once the slide out has had its time, so a reopening has to cancel it. Positions passed to
 * the kit's calls are measured from the parent's centre, with y growing downwards.
 */
#include "widgets/help_panel.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/app_info.h"
#include "engine/ui/image_view.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_view.h"
#include "widgets/portfolio.h"
#include "widgets/scene_kit.h"
#include "widgets/studio_titles.h"
#include "widgets/text.h"

namespace VelScene {

using engine::Color;
using engine::Node;
using engine::Vec2;

namespace {

// In panel coordinates y runs from -440 at the top edge to 440 at the bottom. The heading and BACK
// follow this size; the viewport, the hint and the buttons at 390 are fixed numbers and have to be
// moved by hand.
constexpr Vec2 kHelpSize{500, 880};
// The credits cover the help whole, so that only BACK leads out of them.
constexpr Vec2 kCreditsSize = kHelpSize;
constexpr float kTextWidth = 436;
constexpr float kBodyFont = 16;
constexpr float kLine = kBodyFont * 1.3f;

// The text carries its own line breaks, and Height counts them, so a line added to a section needs
// no other change.
struct Section {
  const char* title;
  const char* text;
};

// The rules exactly as the table plays them (docs/strategy.md says how they were valued).
// Lines are broken by hand: labels do not wrap.
const Section kSections[] = {
    {"THE AIM",
     "Finish nearer to 21 than the dealer without\n"
     "going over. Cards 2 to 10 count their number,\n"
     "jacks, queens and kings 10, an ace 1 or 11.\n"
     "A hand with an ace counted 11 is soft."},
    {"THE DEAL",
     "Every hand comes from a freshly shuffled shoe.\n"
     "You get two cards face up; the dealer one up\n"
     "and one face down. The dealer does not peek:\n"
     "an ace and a ten of the dealer's show only\n"
     "when the hidden card turns, after your turn."},
    {"YOUR TURN",
     "HIT takes a card, STAND keeps your total.\n"
     "A hand on 21 stands by itself.\n"
     "DOUBLE doubles the stake for one last card,\n"
     "at any point of the hand, not only on two\n"
     "cards (once a hand; once for a split's two).\n"
     "SPLIT makes two hands of a pair or of two\n"
     "faces, once; never aces, never ten and face.\n"
     "Split hands are played one after the other.\n"
     "INSURANCE, against a dealer ace, costs half\n"
     "the stake and returns twice its cost when\n"
     "the hidden card makes a natural."},
    {"THE DEALER",
     "The dealer draws until ahead of you, as long\n"
     "as its total is hard 16 or less, or soft and\n"
     "below 21. It stops the moment it is ahead,\n"
     "and a tie makes it draw again when it may.\n"
     "Against a split it plays to the lower hand."},
    {"PAYOUTS",
     "A win returns twice the stake.\n"
     "A natural (ace and ten in two cards) returns\n"
     "2.5 times the stake, rounded down: a stake\n"
     "of 5 returns 12, a stake of 100 returns 250.\n"
     "A tie returns the stake.\n"
     "A dealer natural beats every total below 21\n"
     "and ties any 21: a 21 of three cards pushes."},
    {"THE HOUSE EDGE",
     "Played at its best, a hand costs you on\n"
     "average 3.6% of the stake with one deck,\n"
     "3.9% with two and 4.0% with six or eight.\n"
     "At a stake of 5 the rounded natural costs\n"
     "about half a percent more. HINTS at the table\n"
     "shows the best move for the hand in play."},
};

// One line more than there are newlines: an empty text still takes 20.8, and the four lines of THE
// AIM take 83.2. Nothing is measured, so a line too wide for its label does not make the box
// taller.
float Height(const std::string& text) {
  return static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1) * kLine;
}

// A title with a drop shadow, the help's large heading.
engine::TextView& ShadowedTitle(Node& parent, const std::string& text, Vec2 centre) {
  Node& node = Place(parent, "Heading", centre, {kTextWidth, 60});
  // The shadow is added before the gold copy, so that the gold lies over it.
  auto& shadow = Label(node, "Shadow", text, {2, 3}, {kTextWidth, 60}, 48, TableColors::Ink, true);
  auto& diffuse =
      Label(node, "Diffuse", text, {0, 0}, {kTextWidth, 60}, 48, TableColors::Gold, true);
  // Both copies get the same fit; if one alone shrank, the shadow would no longer match the
  // letters.
  for (engine::TextView* label : {&shadow, &diffuse}) label->SetFit(engine::TextFit::Shrink);
  auto& title = node.AddComponent<VelText>();
  title.DiffuseText = &diffuse;
  title.ShadowText = &shadow;
  return diffuse;
}

// The sections one under the other in a content node as tall as they are.
Node& RulesText(Node& viewport) {
  float height = 0;
  // The labels are placed from the centre of the content, so its whole height must be known before
  // the first one. A section takes 34 for its title, its text, and 14 of gap: THE AIM is 34 + 83.2
  // + 14 = 131.2, and the six come to 1078.4. The second loop has to advance y by the same
  // amounts.
  for (const Section& s : kSections) height += 34 + Height(s.text) + 14;
  Node& content = viewport.CreateChild("Content");
  engine::Box& box = content.Layout();
  box.anchor = {0.5f, 0.0f};
  box.pivot = {0.5f, 0.0f};
  box.size = {kTextWidth, height};
  // The top edge as seen from the centre, -539.2 for the present text.
  float y = -height * 0.5f;
  for (const Section& s : kSections) {
    // A box 26 high centred 14 down covers y + 1 to y + 27, inside the strip of 34 kept for the
    // title.
    Label(content, std::string("Title ") + s.title, s.title, {0, y + 14}, {kTextWidth, 26}, 19,
          TableColors::Gold, true)
        .SetAlign(engine::TextAlign::Left);
    y += 34;
    const float h = Height(s.text);
    auto& body = Label(content, std::string("Text ") + s.title, s.text, {0, y + h * 0.5f},
                       {kTextWidth, h}, kBodyFont, TableColors::Cream);
    body.SetAlign(engine::TextAlign::Left);
    body.SetFit(engine::TextFit::Shrink);
    y += h + 14;
  }
  return content;
}

void HelpPanel(Node& layer, VelHelpController& help) {
  Node& panel = MakePanel(layer, "HelpPanel", {0, 0}, kHelpSize, "");
  // HelpText gets the gold copy, not its shadow. Both are built at 48, the default of
  // VelHelpController::FontSize.
  help.HelpText = &ShadowedTitle(panel, "HOW TO PLAY", {0, -kHelpSize.y * 0.5f + 50});
  Node& viewport = Place(panel, "Rules", {0, -8}, {kTextWidth + 20, 668});
  // The viewport spans -342 to 326. Without the mask the much taller rules would run over the
  // heading and the buttons.
  viewport.AddComponent<engine::Mask>();
  auto& scroll = viewport.AddComponent<engine::ScrollView>();
  scroll.SetContent(&RulesText(viewport));
  scroll.SetVerticalPosition(1.0f);
  // Room for the thumb: the text is taller than the panel on every phone.
  Label(panel, "ScrollHint", "Drag the text to read on", {0, 340}, {400, 20}, 13,
        Color::Rgb(178, 184, 204));
  VelHelpController* h = &help;
  MakeButton(panel, "ButtonCredits", "CREDITS", {-110, 390}, {190, 60}, TableColors::Slate,
             [h] { h->ShowCredits(); });
  // CLOSE goes through CloseHelp and not straight to HideHelp, because the dimming and the layer
  // must be put away too. CREDITS leaves the layer up, so it calls the controller directly.
  MakeButton(panel, "ButtonClose", "CLOSE", {110, 390}, {190, 60}, TableColors::Gold,
             [h] { CloseHelp(*h); });
}

void CreditsPanel(Node& layer, VelHelpController& help) {
  Node& panel = MakePanel(layer, "CreditsPanel", {0, 0}, kCreditsSize, "CREDITS");
  const std::string text =
      "ORVANTA BLACKJACK\n"
      "version " +
      engine::AppInfo::Version() +
      "\n\n"
      "Game, engine, cards, chips, felts,\n"
      "avatars, sounds and the lounge music\n"
      "are made in code by the Orvanta team.\n\n"
      "Played with play chips only:\n"
      "no real money is ever at stake.";
  // From left to right the 5, the 1K and the 50, at x -84, 0 and 84.
  for (int i = 0; i < 3; ++i)
    Picture(panel, "Chip" + std::to_string(i),
            std::string("Chips/Chips_") + (i == 1   ? "1K"
                                           : i == 0 ? "5"
                                                    : "50"),
            {-84.0f + 84.0f * static_cast<float>(i), -236}, {72, 72});
  // Nine lines give a box of 187.2, reckoned at the line height of size 16; the label asks for 18,
  // so Shrink is what fits the lines to the box.
  auto& body =
      Label(panel, "Text", text, {0, -20}, {kTextWidth - 30, Height(text)}, 18, TableColors::Cream);
  body.SetFit(engine::TextFit::Shrink);
  // Our other titles, each a cross-promotion button that opens its store page.
  Label(panel, "MoreGames", "MORE GAMES FROM US", {0, 160}, {kTextWidth, 24}, 17, TableColors::Gold,
        true);
  const VelGames others[] = {VelGames::QuillmoorSolitaire, VelGames::TallowRoulette,
                             VelGames::BrindleBaccarat, VelGames::HarrowgateHoldem};
  // Two to a row: i = 3 lands at x 108 and y 212 + 60 = 272. The place follows i, so a game
  // without a listing leaves a gap and the others stay put.
  for (std::size_t i = 0; i < std::size(others); ++i) {
    const VelGameListing* listing = FindGameListing(others[i]);
    if (!listing) continue;
    const Vec2 at{i % 2 == 0 ? -108.0f : 108.0f, 212.0f + 60.0f * static_cast<float>(i / 2)};
    // No action is passed in; the press is left to the VelPortfolio added below, which is told the
    // game.
    VelButton& button = MakeButton(panel, std::string("Game ") + VelGamesName(others[i]),
                                   listing->title, at, {204, 50}, TableColors::Slate, nullptr);
    if (Node* caption = button.GetNode().Find("Label"))
      caption->GetComponent<engine::TextView>()->SetFontSize(15);
    button.GetNode().AddComponent<VelPortfolio>().Game = others[i];
  }
  VelHelpController* h = &help;
  MakeButton(panel, "ButtonBack", "BACK", {0, kCreditsSize.y * 0.5f - 66}, {200, 60},
             TableColors::Gold, [h] { h->HideCreadits(); });
}

// The name under which CloseHelp schedules the hiding and OpenHelp cancels it; both must use the
// same one.
constexpr const char* kHideLayer = "HideHelpLayer";

}  // namespace

VelHelpController& BuildHelpPanel(Node& root) {
  Node& layer = Place(root, "HowToPlay", {0, 0}, root.Layout().size);
  // The dimming plays the part of the blur behind the panels: the engine has no camera effect.
  auto& dim = layer.AddComponent<engine::ImageView>(std::string(), Color{0, 0, 0, 0.7f});
  // The layer is as large as the root, so touches beside the panels do not reach the scene below.
  dim.SetBlocksTouches(true);
  auto& help = layer.AddComponent<VelHelpController>();
  help.blur = &dim;
  HelpPanel(layer, help);
  CreditsPanel(layer, help);
  // These paths must match the names given in HelpPanel and CreditsPanel; a panel not found simply
  // gets no slides.
  help.InstallDefaultAnimations("HelpPanel", "CreditsPanel");
  layer.SetActive(false);
  return help;
}

void OpenHelp(VelHelpController& help) {
  // Reopening within 0.3 seconds of a close would otherwise let the pending call hide the layer
  // just shown.
  help.CancelCall(kHideLayer);
  help.GetNode().SetActive(true);
  help.GetNode().BringToFront();
  help.EnableBlur();
  help.ShowHelp();
}

void CloseHelp(VelHelpController& help) {
  help.HideHelp();
  engine::Ref<VelHelpController> self(&help);
  // The layer stays active while the help slides out, or the slide would not be seen. The Ref is
  // tested because the controller may be gone when the call comes.
  help.CallLater(kHideLayer, VelHelpController::SlideOutSeconds, [self] {
    if (!self) return;
    self->DisableBlur();
    self->GetNode().SetActive(false);
  });
}

}  // namespace VelScene
