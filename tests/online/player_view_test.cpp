// A player's view: its start-up, the picture chosen from the avatar index and the identity,
// the indicators, a copy of another view, and views with parts missing; and the registry of
// built-in avatars behind the pictures.
#include "online/player_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/app_info.h"
#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/io/image.h"
#include "engine/services/social_network.h"
#include "online/avatar.h"
#include "online/online_player.h"
#include "platform/sandbox/scripted_http.h"
#include "platform/sandbox/social_network_sandbox.h"
#include "server/test_folder.h"
#include "wire/signature.h"

namespace {

using VelModel::VelAvatar;
using VelModel::VelPlayer;

class PlayerViewTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetEchoToStandardError(false); }

  // A view with every part, live in the scene.
  VelPlayer& FullView() {
    // The node is put together outside the scene and added as the last step, so that the view
    // starts up with all of its parts already connected.
    auto owned = std::make_unique<engine::Node>("Player");
    engine::Node& node = *owned;
    auto& view = node.AddComponent<VelPlayer>();
    auto part = [&node](const char* name) -> engine::Node& { return node.CreateChild(name); };
    view.NameField = &part("Name").AddComponent<engine::TextView>();
    view.Picture = &part("Picture").AddComponent<engine::ImageView>();
    view.AvatarPicture = &part("AvatarPicture").AddComponent<engine::ImageView>();
    auto& mask = node.AddComponent<engine::Mask>();
    // Starts disabled, so that a test can see a picture enable it.
    mask.SetEnabled(false);
    view.PictureMask = &mask;
    view.ProgressIndicator = &part("Progress").AddComponent<engine::ImageView>();
    view.SearchIndicator = &part("Search");
    view.TurnIndicator = &part("Turn");
    view.QuitIndicator = &part("Quit");
    engine.AddRoot(std::move(owned));
    return view;
  }

  static bool Shown(const engine::Component* part) { return part->GetNode().ActiveFlag(); }

  engine::Engine engine;
  engine::HeadlessRunner runner{engine};
};

TEST_F(PlayerViewTest, TheAvatarRegistryHoldsTheBuiltInPicturesAndKeepsTheFirstRegistry) {
  VelAvatar* avatars = VelAvatar::Instance();
  ASSERT_NE(avatars, nullptr);
  // Eight entries make 0 to 7 the valid positions; -1 and 8, just outside, give an empty name
  // instead of failing.
  EXPECT_EQ(avatars->Count(), 8);
  EXPECT_EQ(avatars->AvatarAt(0), "Avatars/Spade");
  EXPECT_EQ(avatars->AvatarAt(7), "Avatars/Ace");
  EXPECT_EQ(avatars->AvatarAt(-1), "");
  EXPECT_EQ(avatars->AvatarAt(8), "");

  // One built with a later scene stays there and does not take over.
  engine.RegisterScene("MainMenu", [](engine::Engine& e) {
    // This registry holds a single avatar, so a count of 8 after loading shows that the first one
    // is still in use.
    e.CreateRoot("SceneAvatars").AddComponent<VelAvatar>().avatars = {"Avatars/Star"};
  });
  // The second load builds the scene's registry again after the first load's scene is replaced,
  // and that must not change the shared one either.
  for (int load = 0; load < 2; ++load) {
    engine.LoadScene("MainMenu");
    runner.Frame();
    EXPECT_EQ(VelAvatar::Instance(), avatars);
    EXPECT_EQ(VelAvatar::Instance()->Count(), 8);
  }
}

TEST_F(PlayerViewTest, StartsUpAsAnAvailablePlayerWithoutATurn) {
  VelPlayer& view = FullView();
  // A value other than full, so that the 1.0 after Reset() has to come from the reset.
  view.ProgressIndicator->SetFillAmount(0.25f);
  EXPECT_EQ(view.Name(), "Player");
  EXPECT_EQ(view.NameField->Text(), "Player");
  EXPECT_EQ(view.AvatarIndex(), 0);
  EXPECT_EQ(view.FacebookIdentifier(), "");
  EXPECT_EQ(view.Identifier(), -1);
  EXPECT_TRUE(view.IsAvailable());
  EXPECT_FALSE(view.HasTurn());
  EXPECT_FALSE(view.IsTimeProgressVisible());
  view.Reset();
  EXPECT_FLOAT_EQ(view.TimeProgress(), 1.0f);
}

TEST_F(PlayerViewTest, ABuiltInAvatarShowsForAnIndexInTheRegistryAndNothingOtherwise) {
  // Index 3 lies in the registry and gives its picture. Index 0 does too, and wins over the
  // identity 10203. Index -1 and index 8, one past the end, show no avatar, with or without an
  // identity.
  const struct {
    int avatar;
    std::string identity;
    std::string shown;  // the avatar picture shown, "" for none
  } cases[] = {
      {3, "", "Avatars/Diamond"},
      {0, "10203", "Avatars/Spade"},  // a chosen avatar goes before the photo
      {-1, "", ""},
      {8, "", ""},
      {-1, "10203", ""},  // the photo is not downloaded yet: the scene's placeholder shows
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.avatar);
    VelPlayer& view = FullView();
    view.SetAvatarIndex(5);  // something shown before, to be replaced or hidden
    // Switched on by hand, so that finding it hidden below shows that the view hid it.
    view.Picture->GetNode().SetActive(true);
    view.SetFacebookIdentifier(c.identity);
    // The calls above may have enabled the mask, so it is cleared here and only the last
    // SetAvatarIndex can account for its final state.
    view.PictureMask->SetEnabled(false);
    view.SetAvatarIndex(c.avatar);
    EXPECT_EQ(view.AvatarIndex(), c.avatar);
    EXPECT_EQ(view.FacebookIdentifier(), c.identity);
    EXPECT_FALSE(Shown(view.Picture.Get()));
    EXPECT_EQ(Shown(view.AvatarPicture.Get()), !c.shown.empty());
    // The mask belongs to a shown picture: it is on in the first two cases and off in the other
    // three.
    EXPECT_EQ(view.PictureMask->Enabled(), !c.shown.empty());
    if (!c.shown.empty()) {
      EXPECT_EQ(view.AvatarPicture->Picture(), c.shown);
    }
  }
}

TEST_F(PlayerViewTest, IndicatorsFollowAvailabilityTurnAndSearch) {
  VelPlayer& view = FullView();
  view.SetHasTurn(true);
  EXPECT_TRUE(view.HasTurn());
  // The turn was given just before, so this checks that becoming unavailable clears it, and the
  // next SetHasTurn that it cannot be given back.
  view.SetIsAvailable(false);
  EXPECT_TRUE(view.QuitIndicator->ActiveFlag());
  EXPECT_FALSE(view.HasTurn());
  EXPECT_FALSE(view.TurnIndicator->ActiveFlag()) << "leaving takes the turn away";
  view.SetHasTurn(true);
  EXPECT_FALSE(view.HasTurn()) << "no turn while unavailable";

  // The name gives way while the search is on and returns when it ends.
  view.SetIsSearching(true);
  EXPECT_TRUE(view.IsSearching());
  EXPECT_FALSE(view.IsNameVisible());
  view.SetIsSearching(false);
  EXPECT_TRUE(view.IsNameVisible());
}

TEST_F(PlayerViewTest, ACopyTakesTheOtherPlayerAndItsPicture) {
  VelPlayer& source = FullView();
  source.SetName("Mara");
  source.SetIdentifier(7);
  source.SetFillColor({1, 0, 0, 1});
  source.SetAvatarIndex(2);
  source.SetIsAvailable(false);
  VelPlayer& copy = FullView();
  // The source differs from a new view in name, identifier, colour, avatar and availability, so
  // each value found in the copy must have come from it. Index 2 also has to be turned into its
  // picture, Avatars/Club.
  copy.Copy(&source);
  EXPECT_EQ(copy.NameField->Text(), "Mara");
  EXPECT_EQ(copy.Identifier(), 7);
  EXPECT_FALSE(copy.IsAvailable());
  EXPECT_EQ(copy.FillColor(), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(copy.AvatarPicture->Picture(), "Avatars/Club");
  // Copying from null changes nothing, so the name stays Mara.
  copy.Copy(nullptr);
  EXPECT_EQ(copy.Name(), "Mara");
}

TEST_F(PlayerViewTest, AViewWithoutItsPartsStillKeepsThePlayer) {
  VelPlayer& view = engine.CreateRoot("Bare").AddComponent<VelPlayer>();
  view.SetName("Ann");
  view.SetAvatarIndex(4);
  view.SetFacebookIdentifier("10203");
  view.SetIsAvailable(false);
  view.SetHasTurn(true);
  view.SetIsSearching(true);
  view.SetTimeProgress(0.5f);
  EXPECT_EQ(view.Name(), "Ann");
  EXPECT_EQ(view.AvatarIndex(), 4);
  // Without its indicators the view does not keep availability, turn or search: the setters have
  // no effect and the getters give their defaults. The name and the avatar index survive because
  // they do not depend on a part.
  EXPECT_TRUE(view.IsAvailable());
  EXPECT_FALSE(view.HasTurn());
  EXPECT_FALSE(view.IsSearching());
  EXPECT_EQ(view.FillColor(), engine::Color{});
  EXPECT_FLOAT_EQ(view.TimeProgress(), 0.0f);
}

// Photos that take their time: the answer of a request the view has moved on from is dropped.
class LatePhotoTest : public PlayerViewTest {
 protected:
  LatePhotoTest() {
    folder = FreshTestFolder("orvanta_late_photo_");
    engine::AppInfo::OverrideFolders(folder / "data", folder / "tmp");
    auto fake = std::make_unique<engine::ScriptedHttpClient>();
    http = fake.get();
    const auto png = engine::EncodePng({2, 2, 4, std::vector<std::uint8_t>(16, 200)});
    // The bytes are captured by value because png is local to this constructor, while the handler
    // runs long after it.
    http->SetHandler([bytes = std::string(png.begin(), png.end())](const auto&) {
      return engine::ScriptedHttpClient::Answer(200, bytes);
    });
    // Requests now wait in the client until ReleaseNext(), which lets a test change the view
    // between a request and its answer.
    http->SetHolding(true);
    engine::InstallHttp(std::move(fake));
    auto network = std::make_unique<engine::SandboxSocialNetwork>();
    network->SetPictureBaseUrl("https://pics.test/");
    engine::InstallSocialNetwork(std::move(network));
  }
  ~LatePhotoTest() override {
    // Work still queued runs before the client, the network and the folder are removed. The engine
    // and its nodes belong to the base class and outlive this body.
    engine::MainThread().Drain();
    engine::InstallHttp(nullptr);
    engine::InstallSocialNetwork(nullptr);
    engine::AppInfo::OverrideFolders({}, {});
    std::filesystem::remove_all(folder);
  }
  // Runs until the photo downloads asked so far are on their way, held.
  void UntilHeld(std::size_t count) {
    // Waiting for the request to be held matters: if the view changed before the download started,
    // no late answer would be tested.
    ASSERT_TRUE(runner.RunUntil([&] { return http->HeldCount() >= count; }, 1.0));
  }
  void ReleaseOne() {
    ASSERT_TRUE(http->ReleaseNext());
    // The frames let the released answer travel through the main thread to the view before the
    // test looks at it.
    runner.Frames(2);
  }

  std::filesystem::path folder;
  engine::ScriptedHttpClient* http = nullptr;
};

TEST_F(LatePhotoTest, APhotoArrivingAfterTheViewMovedOnIsDropped) {
  // A tile emptied while its player's photo downloads stays empty.
  VelPlayer& full = FullView();
  auto& tile = full.GetNode().AddComponent<VelModel::VelOnlinePlayer>();
  // The tile uses the picture parts of the full view on the same node, so whatever it shows or
  // hides is visible there.
  tile.Picture = full.Picture;
  tile.AvatarPicture = full.AvatarPicture;
  // No built-in avatar, so the identity set next leads to a photo download; a valid index would go
  // before the photo.
  tile.SetAvatarIndex(-1);
  tile.SetFacebookIdentifier("10002");
  UntilHeld(1);
  // Emptied while the answer is held, so the photo released next has no player to belong to.
  tile.ResetPlayer();
  ReleaseOne();
  EXPECT_FALSE(Shown(tile.Picture.Get()));

  // A view given another player shows that player's photo, never the earlier one's.
  VelPlayer& view = FullView();
  view.SetAvatarIndex(-1);
  view.SetFacebookIdentifier("10003");
  // One again, because the tile's request has already been released and no longer counts as held.
  UntilHeld(1);
  view.SetFacebookIdentifier("10004");
  // Both downloads are now held, 10003 ahead of 10004. The first release must leave the picture
  // hidden, and only the second may show it.
  UntilHeld(2);
  ReleaseOne();
  EXPECT_FALSE(Shown(view.Picture.Get()));
  ReleaseOne();
  EXPECT_TRUE(Shown(view.Picture.Get()));
  // The picture's name contains the MD5 of its address, so this proves that the photo is that of
  // 10004 and not just that some photo is shown.
  EXPECT_EQ(view.Picture->Picture(),
            "Downloads/" + wire::Md5Hex("https://pics.test/10004.png") + "/Round");
}

}  // namespace
