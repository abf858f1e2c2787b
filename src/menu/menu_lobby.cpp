/*
 * Builds the row of four player tiles and the hidden panel with one player's details, and ties
 * both to a single VelOnlinePlayerController that sits on the row's node. BuildLobby has to run
 * first: BuildPlayerDetails finds the row by its name under the same root and hands the panel's
 * fields to the controller found there. A tap on a tile passes its index to that controller and
 * then opens the panel, which it looks up by name because the panel does not exist yet when the
 * tiles are made.
 */
#include "menu/menu_lobby.h"

#include <string>

#include "art/menu_art.h"
#include "art/table_art.h"
#include "engine/ui/image_view.h"
#include "engine/ui/mask.h"
#include "menu/menu_kit.h"
#include "menu/menu_views.h"
#include "online/online_player.h"
#include "online/online_player_controller.h"
#include "online/statistic_view.h"

namespace menu {

using engine::Color;
using engine::Node;
using engine::Vec2;
using VelController::VelOnlinePlayerController;
using namespace VelScene;

namespace {

// Four tiles of 116 with gaps of 12 take 500 units and fit the 540 wide row that BuildLobby
// places; a fifth would need 628.
constexpr int kTiles = 4;
constexpr Vec2 kTileSize{116, 122};
// DetailsPanel gives this name to its layer and a tile's tap looks the layer up by it, so both
// must go on using the one constant.
constexpr const char* kDetailsPanel = "PlayerDetailsPanel";

// The round picture of a player view: avatar, photo, and optionally the placeholder.
void PlayerPicture(Node& parent, VelModel::VelPlayer& view, Vec2 centre, float size,
                   engine::Ref<engine::ImageView>* placeholder) {
  // A tile's frame is a plain plate, so that a tile without a player looks empty; its own
  // placeholder shows a player without a picture.
  Node& frame = placeholder ? Picture(parent, "Frame", art::kMenuRound, centre, {size, size},
                                      Color::Rgb(44, 50, 70))
                            : Picture(parent, "Frame", art::kAvatarPicture, centre, {size, size});
  // The mask starts switched off and is reached later through the view's PictureMask.
  auto& mask = frame.AddComponent<engine::Mask>();
  mask.SetEnabled(false);
  view.PictureMask = &mask;
  // Makes an inactive picture inside the frame, sized as a share of it: a 64 unit frame at 0.94
  // gives about 60. One without a picture name keeps the default colour, a named one is tinted
  // grey.
  auto hidden = [&](const char* name, const std::string& picture, Vec2 at, float scale) {
    Node& node = Picture(frame, name, picture, at, Vec2{size, size} * scale,
                         picture.empty() ? Color{} : Color::Rgb(120, 130, 150));
    node.SetActive(false);
    return node.GetComponent<engine::ImageView>();
  };
  // Both pictures take the same place and size in the frame, so showing one over the other needs
  // no change of layout.
  view.Picture = hidden("Picture", "", {0, 0}, 0.94f);
  view.AvatarPicture = hidden("AvatarPicture", "", {0, 0}, 0.94f);
  if (placeholder)
    *placeholder =
        hidden("DefaultPicture", art::MenuIconName(art::MenuIcon::Person), {0, 2}, 0.55f);
}

VelModel::VelOnlinePlayer& Tile(Node& row, VelOnlinePlayerController& lobby, int index) {
  // Spreads the tiles evenly about the row's centre, one every 128 units: index 0 lands at -192,
  // index 1 at -64 and index 3 at 192.
  const float x = (static_cast<float>(index) - (kTiles - 1) / 2.0f) * (kTileSize.x + 12);
  Node& node = Picture(row, "Tile" + std::to_string(index), "", {x, 0}, kTileSize,
                       Color{0.02f, 0.03f, 0.08f, 0.72f});
  node.GetComponent<engine::ImageView>()->SetCornerRadius(16);
  auto& tile = node.AddComponent<VelModel::VelOnlinePlayer>();
  PlayerPicture(node, tile, {0, -14}, 64, &tile.DefaultPicture);
  tile.NameField =
      &Label(node, "Name", "", {0, 40}, {kTileSize.x - 8, 20}, 17, MenuColors::Cream, true);
  tile.NameField->SetFit(engine::TextFit::Ellipsis);
  Node& badge = Picture(node, "LevelBadge", art::kMenuStar, {36, -38}, {32, 32});
  tile.LevelText = &Label(badge, "Level", "", {0, 2}, {30, 20}, 17, MenuColors::Ink, true);
  // An image with zero alpha, as large as the tile and built after its other parts, takes the tap
  // for the whole tile without changing how it looks.
  Node& tap = Picture(node, "Button", "", {0, 0}, kTileSize, Color{1, 1, 1, 0});
  VelOnlinePlayerController* owner = &lobby;
  // The command outlives this call, so it copies the pointer and the index. The controller gets
  // the index before the panel is shown; if no panel has been built, the tap only informs the
  // controller.
  tile.Button = &MakeTappable(tap, [owner, index] {
    owner->DisplayPlayerStatistics(index);
    if (Node* panel = owner->GetNode().Parent()->Find(kDetailsPanel)) panel->SetActive(true);
  });
  return tile;
}

VelModel::VelStatisticView& StatisticView(Node& parent, int index) {
  // Two columns, filled row by row: index 3 gives x = 112 and y = 56. Cards of 212 by 108 leave
  // gaps of 12 across and 10 down.
  const Vec2 at{-112.0f + 224.0f * static_cast<float>(index % 2),
                -62.0f + 118.0f * static_cast<float>(index / 2)};
  Node& node = Picture(parent, "Statistics" + std::to_string(index), "", at, {212, 108},
                       Color{1, 1, 1, 0.06f});
  node.GetComponent<engine::ImageView>()->SetCornerRadius(12);
  auto& view = node.AddComponent<VelModel::VelStatisticView>();
  view.TitleField = &Label(node, "Title", "", {0, -38}, {200, 20}, 14, MenuColors::Gold, true);
  view.TitleField->SetFit(engine::TextFit::Shrink);
  // Pairs a caption with the address of the view's field, so that one loop can both make the label
  // and store it in the view.
  struct Row {
    const char* caption;
    engine::Ref<engine::TextView>* field;
  };
  const Row rows[] = {{"Hands played", &view.HandsPlayedField},
                      {"Biggest win", &view.BiggestWinField},
                      // The streak going on now: a lost last hand shows "-".
                      {"Wins in a row", &view.WinningStreakField},
                      {"Chips won", &view.TotalChipsWonField}};
  // The four rows stand at -14, 5, 24 and 43; the last ends at 52, just inside the card's lower
  // edge at 54.
  float y = -14;
  for (const Row& row : rows) {
    Label(node, std::string(row.caption), row.caption, {-36, y}, {124, 18}, 17, MenuColors::Muted)
        .SetAlign(engine::TextAlign::Left);
    // Right of the caption; the longest counts shrink rather than run into it.
    auto& value = Label(node, std::string(row.caption) + "Value", "-", {64, y}, {72, 18}, 17,
                        MenuColors::Cream, true);
    value.SetAlign(engine::TextAlign::Right);
    value.SetFit(engine::TextFit::Shrink);
    *row.field = &value;
    y += 19;
  }
  return view;
}

void DetailsPanel(Node& root, VelOnlinePlayerController& lobby) {
  constexpr Vec2 kSize{500, 620};
  Node& layer = ModalPanel(root, kDetailsPanel, kSize, "PLAYER");
  Node& panel = PanelOf(layer);
  Node* layerNode = &layer;
  CloseButton(layer, [layerNode] { layerNode->SetActive(false); });
  // As large as the panel and centred in it, so positions inside the profile node are the same as
  // positions in the panel.
  Node& profile = Place(panel, "Profile", {0, 0}, panel.Layout().size);
  auto& view = profile.AddComponent<VelModel::VelPlayer>();
  // Without a placeholder the frame itself is the avatar picture, so a person without a picture
  // still shows something.
  PlayerPicture(profile, view, {-150, -190}, 96, nullptr);
  lobby.PlayerProfile = &view;
  // Names from a social account may be long: they shrink to the space beside the picture.
  auto& name = Label(panel, "PlayerName", "", {60, -212}, {300, 30}, 24, MenuColors::Cream, true);
  name.SetAlign(engine::TextAlign::Left);
  name.SetFit(engine::TextFit::Shrink);
  lobby.PlayerName = &name;
  Node& star = Picture(panel, "Star", art::kMenuStar, {-74, -172}, {32, 32});
  lobby.PlayerLevel = &Label(star, "Level", "", {0, 2}, {28, 16}, 12, MenuColors::Ink, true);
  lobby.PlayerLevel->SetFit(engine::TextFit::Shrink);
  Picture(panel, "Chip", "Chips/Chips_1K", {-38, -172}, {28, 28});
  auto& chips = Label(panel, "PlayerChips", "", {102, -172}, {236, 26}, 20, MenuColors::Gold, true);
  chips.SetAlign(engine::TextAlign::Left);
  chips.SetFit(engine::TextFit::Shrink);
  lobby.PlayerChips = &chips;
  // The views are appended in grid order, left to right and then down, so an index in
  // StatisticViews is also a place on the panel.
  for (int i = 0; i < 6; ++i) lobby.StatisticViews.emplace_back(&StatisticView(panel, i));
}

}  // namespace

// Labels are placed from the root's centre while rowCentre is a screen point, hence the half size
// taken off: in a root of 600 by 1000 the point (300, 700) becomes (0, 200).
void BuildLobby(Node& root, Vec2 rowCentre) {
  Label(root, "PlayersCaption", "PLAYERS AT THE TABLES",
        rowCentre - root.Layout().size * 0.5f + Vec2{0, -76}, {400, 22}, 17, MenuColors::Muted,
        true);
  Node& row = PlaceOnScreen(root, "OnlinePlayers", rowCentre, {540, kTileSize.y});
  auto& lobby = row.AddComponent<VelOnlinePlayerController>();
  // The index given to a tile equals its position in OnlinePlayers, and it is the number the
  // tile's tap sends back to the controller.
  for (int i = 0; i < kTiles; ++i) lobby.OnlinePlayers.emplace_back(&Tile(row, lobby, i));
  auto& notice = root.AddComponent<EmptyLobbyNotice>();
  notice.Lobby = &lobby;
  notice.Row = &row;
  notice.Text = &Label(root, "EmptyLobbyNotice", "", rowCentre - root.Layout().size * 0.5f,
                       {460, 48}, 17, MenuColors::Cream);
  notice.Text->SetFit(engine::TextFit::Shrink);
}

// Does nothing when the row or its controller is not there. Call it once: a second call would add
// another panel and append six more statistic views.
void BuildPlayerDetails(Node& root) {
  Node* row = root.Find("OnlinePlayers");
  auto* lobby = row ? row->GetComponent<VelOnlinePlayerController>() : nullptr;
  if (lobby) DetailsPanel(root, *lobby);
}

}  // namespace menu
