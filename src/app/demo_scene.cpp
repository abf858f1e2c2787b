/*
 * Registers a painted picture, a generated sound and a scene that uses both by name. The scene's
 * builder creates a tree of nodes under one root and links the button to a Mover component. A
 * click calls Mover::Move, which triggers the animator, plays the sound and starts a sequence that
 * shifts the node a little each frame until the time is up.
 */
#include "app/demo_scene.h"

#include <cmath>

#include "engine/io/pictures.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/sound_player.h"
#include "engine/ui/text_view.h"

namespace app::demo {

using namespace engine;

namespace {

// A round badge with a soft edge, painted once.
Image PaintBadge() {
  Image img;
  img.width = img.height = 128;
  img.pixels.resize(128 * 128 * 4);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      // The centre of pixels 0 to 127 is 63.5, so d is near 0 in the middle, about 0.99 at the
      // middle of a side and about 1.4 in a corner.
      const float dx = (x - 63.5f) / 64, dy = (y - 63.5f) / 64;
      const float d = std::sqrt(dx * dx + dy * dy);
      std::uint8_t* p = &img.pixels[(y * 128 + x) * 4];
      const float ring = d > 0.8f ? 1.0f : 0.0f;
      // Beyond d = 0.8 the ring takes red from 230 to 170 and blue from 60 to 180. Green runs from
      // about 140 in the first row to 219 in the last, so no channel leaves the byte range.
      p[0] = static_cast<std::uint8_t>(230 - 60 * ring);
      p[1] = static_cast<std::uint8_t>(180 + 40 * dy);
      p[2] = static_cast<std::uint8_t>(60 + 120 * ring);
      // Alpha is full up to d = 63/64 and falls to zero at d = 1, a fade about one pixel wide; the
      // clamp keeps the corners, where 1 - d is negative, at zero.
      p[3] = static_cast<std::uint8_t>(std::clamp((1.0f - d) * 64.0f, 0.0f, 1.0f) * 255);
    }
  return img;
}

std::vector<float> Blip(int rate) {
  // Lasts 0.08 seconds at whatever rate is asked for: 3,840 samples at 48,000 a second. The last
  // factor fades the tone in a straight line towards zero, so it does not end in an audible click.
  std::vector<float> s(static_cast<std::size_t>(rate * 0.08));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = 0.4f * std::sin(2 * 3.14159f * 880.0f * i / rate) * (1.0f - float(i) / s.size());
  return s;
}

Node& Rect(Node& parent, const char* name, Vec2 pos, Vec2 size, Color color, float rotation = 0) {
  Node& n = parent.CreateChild(name);
  n.Layout().position = pos;
  n.Layout().size = size;
  n.Layout().rotation = rotation;
  n.AddComponent<ImageView>().SetColor(color);
  return n;
}

// Moves its node from left to right (or back) over half a second, pulsing through the animator.
class Mover : public Component {
 public:
  void Move() {
    // A call during a slide is ignored: a second sequence would start from a halfway position and
    // write to the same x as the first.
    if (moving_.Running()) return;
    // The animator and the sound are looked up at each move and may be absent; the slide runs
    // without them.
    if (auto* anim = GetNode().GetComponent<Animator>()) anim->SetTrigger("Pulse");
    if (auto* sound = GetNode().GetComponent<SoundPlayer>()) sound->Play();
    moving_ = StartSequence(Slide(this));
  }

 private:
  static Sequence Slide(Mover* self) {
    Box& box = self->GetNode().Layout();
    const float from = box.position.x;
    // The sign of the starting x picks the direction: from -150 it goes to 150, and from 150 back
    // to -150.
    const float to = from < 0 ? kRightX : kLeftX;
    const double start = Time::Now();
    for (;;) {
      // Progress follows the clock and not the number of frames, so a slow frame makes a bigger
      // step. The limit of 1 makes the last step land on the target however late it comes.
      const float t = std::min(1.0f, static_cast<float>((Time::Now() - start) / kMoveSeconds));
      box.position.x = Lerp(from, to, ApplyEase(Ease::InOutQuad, t));
      if (t >= 1.0f) break;
      co_await NextFrame{};
    }
  }
  SequenceHandle moving_;
};

}  // namespace

void RegisterDemoScene(Engine& engine) {
  // These names are the ones the Badge's ImageView and the Mover's SoundPlayer are given below, so
  // they must change together.
  Pictures::Register("Demo/Badge", PaintBadge);
  Sounds::Register("Demo/Blip", Blip);
  engine.RegisterScene(kSceneName, [](Engine& e) {
    Node& root = e.CreateRoot("DemoRoot");
    root.Layout().size = engine::ScreenMapping::kLayout;
    root.SetSpan(engine::Span::Stage);
    root.AddComponent<ImageView>().SetColor(Color::Rgb(18, 92, 54));

    Rect(root, "Band", {0, -300}, {540, 120}, Color::Rgb(12, 60, 36));
    Rect(root, "Red", {-160, -120}, {120, 120}, Color::Rgb(200, 40, 48), 12);
    Rect(root, "Gold", {0, -120}, {120, 120}, Color::Rgb(226, 180, 60));
    Rect(root, "Blue", {160, -120}, {120, 120}, Color::Rgb(40, 90, 200), -12);

    Node& badge = root.CreateChild("Badge");
    badge.Layout().position = {0, 80};
    badge.Layout().size = {160, 160};
    badge.AddComponent<ImageView>("Demo/Badge");

    Node& title = root.CreateChild("Title");
    title.Layout().position = {0, -300};
    title.Layout().size = {500, 80};
    title.AddComponent<TextView>("Orvanta engine demo", 40, Color{1, 1, 1, 1}).SetBold(true);

    Node& mover = Rect(root, "Mover", {kLeftX, 240}, {80, 80}, Color::Rgb(250, 250, 250));
    auto& anim = mover.AddComponent<Animator>();
    anim.AddState(TweenState("Idle", 0, {ScaleTween({1, 1}, {1, 1})}));
    // Uses the same kMoveSeconds as Slide, so that the pulse and the movement keep the same
    // length.
    anim.AddState(TweenState("Pulse", kMoveSeconds,
                             {ScaleTween({1, 1}, {1.3f, 1.3f}, Ease::OutBack)}, "Idle"));
    anim.SetDefaultState("Idle");
    anim.AddTrigger("Pulse", "Pulse");
    mover.AddComponent<SoundPlayer>("Demo/Blip");
    auto& moverLogic = mover.AddComponent<Mover>();

    Node& button = Rect(root, "MoveButton", {0, 380}, {260, 90}, Color::Rgb(240, 200, 70));
    button.GetComponent<ImageView>()->SetCornerRadius(20);
    // The click holds a Ref and tests it before the call, so it does nothing when the Mover is
    // gone.
    button.AddComponent<Button>().AddClickAction([ref = Ref<Mover>(&moverLogic)] {
      if (ref) ref->Move();
    });
    Node& label = button.CreateChild("Label");
    label.Layout().size = {260, 90};
    label.AddComponent<TextView>("Move", 36, Color::Rgb(40, 24, 8)).SetBold(true);
  });
}

}  // namespace app::demo
