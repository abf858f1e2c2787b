/*
 * Shows the kept hands as a list of pages and, on a tap, one hand in full, with replay and sharing
 * from there. Open takes a snapshot of the history into entries_, and ShowPage fills a fixed set
 * of row buttons from it. ShowHand swaps the list for the detail panel and notes the entry in
 * shown_, which ShareHand and ReplayHand then work on; -1 means that no hand is shown. The
 * functions ahead of the class turn records into text and wrap it, and BuildHistoryPanel makes the
 * nodes and ties the buttons to these methods.
 */
#include "widgets/history_panel.h"

#include <algorithm>

#include "engine/services/share.h"
#include "engine/ui/image_view.h"
#include "model/hand_history_check.h"
#include "model/hand_history_text.h"
#include "model/number_format.h"
#include "widgets/scene_kit.h"

namespace VelScene {

using engine::Color;
using engine::Node;
using engine::Vec2;
using VelModel::VelHandHistoryRecord;
using VelModel::VelHandVerdict;

namespace {

constexpr Vec2 kPanelSize{500, 880};
constexpr Vec2 kRowSize{460, 86};
// Seven rows of height 86 at steps of 94 leave gaps of 8. The last is centred at -318 + 6 * 94 =
// 246 and ends at 289, just above the page text, which begins at 291; another row or a wider step
// would run into it.
constexpr float kFirstRowY = -318;
constexpr float kRowStep = 94;

// Labels do not wrap, and a line too long for its box shrinks the whole text: long lines are
// broken at a space, and go on indented.
constexpr std::size_t kLineLength = 40;

// Letters, not bytes: a suit is three bytes of UTF-8.
std::size_t Letters(std::string_view text) {
  std::size_t n = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character, so counting the others counts
  // characters.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// Where a line too long is broken: the last space that keeps it within kLineLength letters.
std::size_t BreakOf(std::string_view line) {
  std::size_t letters = 0, cut = std::string_view::npos;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // Continuation bytes are passed over, so cut is a byte index while the limit is counted in
    // letters.
    if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) continue;
    if (letters == kLineLength) break;
    // Spaces among the first eight letters are not taken. That keeps the cut out of the four-space
    // indent Wrapped puts on a continued line, and makes each cut remove at least nine characters
    // for the four added, so the wrapping comes to an end.
    if (line[i] == ' ' && letters >= 8) cut = i;
    ++letters;
  }
  return cut;
}

std::string Wrapped(const std::string& text) {
  std::string out;
  std::size_t begin = 0;
  // The test is <= so that an empty text, or the empty piece after a final newline, still gets its
  // turn. After the last piece begin is size + 1, which ends the loop.
  while (begin <= text.size()) {
    const std::size_t end = std::min(text.find('\n', begin), text.size());
    std::string line = text.substr(begin, end - begin);
    // A line may be cut several times. When BreakOf finds no usable space it returns npos, and the
    // line stays too long as it is; the label's fit has to deal with it.
    for (std::size_t cut;
         Letters(line) > kLineLength && (cut = BreakOf(line)) != std::string::npos;) {
      out += line.substr(0, cut) + "\n";
      // The space at the cut is dropped, as the newline and the indent take its place.
      line = "    " + line.substr(cut + 1);
    }
    out += line;
    if (end < text.size()) out += '\n';
    begin = end + 1;
  }
  return out;
}

const char* VerdictMark(VelHandVerdict verdict) {
  switch (verdict) {
    case VelHandVerdict::Verified: return "\u2713 verified";
    case VelHandVerdict::Failed: return "\u2717 NOT VERIFIED";
    case VelHandVerdict::Uncommitted: return "no commitment";
  }
  // Reached by a value outside the three enumerators.
  return "";
}

std::string Cards(const std::vector<VelModel::VelCard>& cards) {
  return VelModel::HistoryCards(cards, true);
}

// Three lines: when, where and what it brought; the player's hands; the dealer's and the verdict.
std::string RowOf(const VelModel::VelHandHistory::Entry& entry) {
  // A damaged entry has no record, just its number and the problem, so this must come before the
  // record is read.
  if (!entry.record)
    return Wrapped("#" + std::to_string(entry.number) + "  DAMAGED RECORD\n" + entry.problem);
  const VelHandHistoryRecord& r = *entry.record;
  std::string hands;
  for (const VelModel::VelPlayedHand& hand : r.hands) {
    if (!hands.empty()) hands += " | ";
    hands += Cards(hand.cards) + " " + VelModel::VelHandOutcomeName(hand.outcome);
  }
  const std::string when = VelModel::HistoryTime(r.time);
  // The row leaves out the first five characters of the time, which the detail view shows whole.
  // The size test matters because substr throws when it starts past the end.
  return Wrapped(when.substr(when.size() > 5 ? 5 : 0) + "  " +
                 VelModel::VelCitySpokenName(VelModel::VelCityName(r.city)) + "  " +
                 VelModel::FormatSignedN0(r.net) + "\n" + hands + "\nDealer " + Cards(r.dealer) +
                 "   " + VerdictMark(r.verdict));
}

// Spells out the one-letter commands in the order played: "HS" becomes "Hit, Stand". An unknown
// letter is passed on as it is, and no commands give "none".
std::string CommandWords(const std::string& commands) {
  std::string words;
  for (char c : commands) {
    if (!words.empty()) words += ", ";
    switch (c) {
      case 'H': words += "Hit"; break;
      case 'S': words += "Stand"; break;
      case 'D': words += "Double"; break;
      case 'P': words += "Split"; break;
      case 'B': words += "Insure"; break;
      case 'I': words += "No insurance"; break;
      default: words += c; break;
    }
  }
  return words.empty() ? "none" : words;
}

// The hand whole, a fact a line: labels do not wrap, so long seeds take two lines.
std::string LinesOf(const VelHandHistoryRecord& r) {
  std::string text = VelModel::HistoryTime(r.time) + "\n" + VelModel::HistoryTable(r) + "\n";
  text +=
      "Bet " + VelModel::FormatN0(r.stake) + "    Your moves: " + CommandWords(r.commands) + "\n\n";
  for (std::size_t i = 0; i < r.hands.size(); ++i) {
    const VelModel::VelPlayedHand& hand = r.hands[i];
    // Hands are numbered when there is more than one, as after a split; a single hand is headed
    // "You: ".
    text += (r.hands.size() > 1 ? "Hand " + std::to_string(i + 1) + ": " : std::string("You: ")) +
            Cards(hand.cards) + "\n    " + VelModel::VelHandOutcomeName(hand.outcome) + " " +
            VelModel::FormatSignedN0(hand.net) + " on " + VelModel::FormatN0(hand.stake) + "\n";
  }
  text += "Dealer: " + Cards(r.dealer) + "\n";
  if (r.insurance > 0)
    text += "Insurance " + VelModel::FormatN0(r.insurance) + ": " +
            VelModel::FormatSignedN0(r.insuranceNet) + "\n";
  text += "Net " + VelModel::FormatSignedN0(r.net) + "\n\n";
  if (r.Committed()) {
    text += "Hand number " + std::to_string(r.handNumber) + "\n";
    // Two halves of 32 with an indent of 4 make 36 letters for a value of 64, which stays under
    // kLineLength, so Wrapped leaves them alone. substr(32) throws on a shorter string, so a
    // record that is Committed() must have at least 32 characters here and in the secret seed.
    text +=
        "Commitment\n    " + r.commitment.substr(0, 32) + "\n    " + r.commitment.substr(32) + "\n";
    text += "Secret seed\n    " + r.secretSeed.substr(0, 32) + "\n    " + r.secretSeed.substr(32) +
            "\n";
    text += "Your seed \"" + r.playerSeed + "\"\n";
  }
  // The check is run anew each time the hand is shown, while the row prints the verdict held in
  // the record. Failure is tested first, so a committed hand that does not check out cannot read
  // as verified.
  const VelModel::VelHandCheck check = VelModel::CheckHandRecord(r);
  if (!check.Ok())
    text += "\u2717 NOT VERIFIED\n" + check.problem;
  else if (r.Committed())
    text +=
        "\u2713 VERIFIED\nThe shoe is the one its seeds give; the cards and the pay follow the "
        "rules.";
  else
    text += "NO COMMITMENT\nDealt before committed shuffles; its cards and pay follow the rules.";
  return text;
}

}  // namespace

void VelHistoryPanel::Open() {
  // The list stays as it was at this moment until the next Open. The ShowPage(0) below also resets
  // shown_, which might otherwise point into the old list.
  entries_ = VelModel::VelHandHistory::Newest();
  GetNode().SetActive(true);
  GetNode().BringToFront();
  ShowPage(0);
}

void VelHistoryPanel::Close() {
  GetNode().SetActive(false);
  // With no hand shown, ShareHand and ReplayHand do nothing.
  shown_ = -1;
}

bool VelHistoryPanel::IsOpen() const {
  return GetNode().ActiveFlag();
}

int VelHistoryPanel::PageCount() const {
  // Rounds up: 15 entries give (15 + 6) / 7 = 3 pages. An empty history still counts as one page,
  // which keeps the upper bound of the clamp in ShowPage from falling below 0.
  return std::max(1, (static_cast<int>(entries_.size()) + kRowsPerPage - 1) / kRowsPerPage);
}

void VelHistoryPanel::ShowPage(int page) {
  // Clamping lets the NEWER and OLDER buttons ask for one page less or more without checking the
  // ends.
  page_ = std::clamp(page, 0, PageCount() - 1);
  shown_ = -1;
  if (Detail) Detail->SetActive(false);
  if (List) List->SetActive(true);
  const int first = page_ * kRowsPerPage;
  for (int row = 0; row < static_cast<int>(Rows.size()); ++row) {
    VelButton* button = Rows[static_cast<std::size_t>(row)].Get();
    if (!button) continue;
    const int index = first + row;
    const bool used = index < static_cast<int>(entries_.size());
    // A last page that is not full hides its spare rows: with 15 entries page 2 starts at 14, uses
    // row 0 alone and reads "15-15 of 15".
    button->GetNode().SetActive(used);
    if (!used) continue;
    if (Node* label = button->GetNode().Find("Label"))
      label->GetComponent<engine::TextView>()->SetText(RowOf(entries_[std::size_t(index)]));
  }
  const int count = static_cast<int>(entries_.size());
  if (EmptyText) EmptyText->GetNode().SetActive(count == 0);
  if (PageText)
    PageText->SetText(count == 0 ? ""
                                 : std::to_string(first + 1) + "-" +
                                       std::to_string(std::min(count, first + kRowsPerPage)) +
                                       " of " + std::to_string(count));
  if (Newer) Newer->SetIsInteractable(page_ > 0);
  if (Older) Older->SetIsInteractable(page_ + 1 < PageCount());
}

void VelHistoryPanel::ShowHand(int index) {
  // The index counts through the whole list, not the page. One out of range leaves the panel as it
  // is.
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  const VelModel::VelHandHistory::Entry& entry = entries_[static_cast<std::size_t>(index)];
  shown_ = index;
  if (List) List->SetActive(false);
  if (Detail) Detail->SetActive(true);
  if (HandTitle) HandTitle->SetText("HAND #" + std::to_string(entry.number));
  if (HandLines)
    HandLines->SetText(Wrapped(entry.record ? LinesOf(*entry.record)
                                            : "This record is damaged or was altered:\n" +
                                                  entry.problem + "\nIt is not trusted."));
  // Clears the message left by sharing another hand.
  if (ShareNotice) ShareNotice->SetText("");
  // Replaying needs a callback from the scene, an undamaged record and at least one hand in it.
  if (ReplayButton)
    ReplayButton->SetIsInteractable(Replay && entry.record && !entry.record->hands.empty());
}

void VelHistoryPanel::BackToList() {
  // page_ is untouched while a hand is shown, so this returns to the page it was picked from.
  ShowPage(page_);
}

void VelHistoryPanel::ShareHand() {
  if (shown_ < 0) return;
  // shown_ is a valid index here: ShowHand checked it, and entries_ is replaced in Open alone,
  // which resets it.
  const VelModel::VelHandHistory::Entry& entry = entries_[static_cast<std::size_t>(shown_)];
  if (!entry.record) return;
  engine::ShareRequest request;
  request.subject = "My hand of Orvanta";
  request.text = VelModel::HandShareText(*entry.record);
  const engine::ShareResult result = engine::Sharing().Share(request);
  if (ShareNotice) ShareNotice->SetText(result.message);
}

void VelHistoryPanel::ReplayHand() {
  if (shown_ < 0 || !Replay) return;
  const VelModel::VelHandHistory::Entry& entry = entries_[static_cast<std::size_t>(shown_)];
  if (!entry.record) return;
  // A copy, because the callback may lead to Open, which replaces entries_ and would leave a
  // reference dangling.
  const VelHandHistoryRecord record = *entry.record;
  Close();
  Replay(record);
}

std::string VelHistoryPanel::RowText(int row) const {
  // Built from the entries and not read back from the label; a row past the last entry gives an
  // empty string.
  const std::size_t index = static_cast<std::size_t>(page_ * kRowsPerPage + row);
  return index < entries_.size() ? RowOf(entries_[index]) : "";
}

std::string VelHistoryPanel::HandText() const {
  return HandLines ? HandLines->Text() : "";
}

std::string VelHistoryPanel::Notice() const {
  return ShareNotice ? ShareNotice->Text() : "";
}

VelHistoryPanel& BuildHistoryPanel(Node& root) {
  Node& layer = Place(root, "HistoryLayer", {0, 0}, root.Layout().size);
  layer.SetSpan(engine::Span::Screen);  // dims and blocks the whole screen, bars and all
  auto& dim = layer.AddComponent<engine::ImageView>(std::string(), Color{0, 0, 0, 0.7f});
  dim.SetBlocksTouches(true);
  auto& panel = layer.AddComponent<VelHistoryPanel>();
  engine::Ref<VelHistoryPanel> self(&panel);
  // Wraps a step on the panel into a callback without arguments. It holds a Ref, so a press after
  // the panel is gone does nothing.
  auto command = [self](auto step) {
    return [self, step] {
      if (self) step(*self);
    };
  };

  Node& list = MakePanel(layer, "HistoryPanel", {0, 0}, kPanelSize, "HISTORY");
  panel.List = &list;
  for (int row = 0; row < VelHistoryPanel::kRowsPerPage; ++row) {
    VelButton& button =
        MakeButton(list, "HistoryRow" + std::to_string(row), "", {0, kFirstRowY + row * kRowStep},
                   kRowSize, TableColors::Slate, command([row](VelHistoryPanel& p) {
                     // The button knows its row, and the hand is worked out at the tap: row 3 on
                     // page 2 opens entry 17. Turning the page therefore needs no new callbacks.
                     p.ShowHand(p.Page() * VelHistoryPanel::kRowsPerPage + row);
                   }));
    if (Node* label = button.GetNode().Find("Label")) {
      auto* text = label->GetComponent<engine::TextView>();
      text->SetFontSize(17);
      text->SetBold(false);
      text->SetAlign(engine::TextAlign::Left);
      text->SetColor(TableColors::Cream);
    }
    panel.Rows.emplace_back(&button);
  }
  panel.EmptyText =
      &Label(list, "NoHands", "No hands played yet.\nThe hands you play are kept here.", {0, -160},
             {440, 60}, 20, TableColors::Cream);
  panel.Newer = &MakeButton(list, "ButtonNewer", "NEWER", {-160, 362}, {130, 52}, TableColors::Blue,
                            command([](VelHistoryPanel& p) { p.ShowPage(p.Page() - 1); }));
  panel.PageText = &Label(list, "PageText", "", {0, 306}, {200, 30}, 18, TableColors::Cream);
  panel.Older = &MakeButton(list, "ButtonOlder", "OLDER", {160, 362}, {130, 52}, TableColors::Blue,
                            command([](VelHistoryPanel& p) { p.ShowPage(p.Page() + 1); }));
  MakeButton(list, "ButtonCloseHistory", "CLOSE", {0, 362}, {150, 52}, TableColors::Gold,
             command([](VelHistoryPanel& p) { p.Close(); }));

  Node& detail = MakePanel(layer, "HandPanel", {0, 0}, kPanelSize, "HAND");
  panel.Detail = &detail;
  // The title MakePanel gave the panel is reused, and ShowHand overwrites it with the hand's
  // number.
  if (Node* title = detail.Find("Title")) panel.HandTitle = title->GetComponent<engine::TextView>();
  engine::TextView& lines =
      Label(detail, "HandLines", "", {0, -40}, {450, 640}, 17, TableColors::Cream);
  lines.SetAlign(engine::TextAlign::Left);
  lines.SetFit(engine::TextFit::Shrink);
  panel.HandLines = &lines;
  panel.ShareNotice =
      &Label(detail, "HandShareNotice", "", {0, 296}, {450, 30}, 17, TableColors::Gold);
  panel.ShareNotice->SetFit(engine::TextFit::Shrink);
  panel.ReplayButton =
      &MakeButton(detail, "ButtonReplay", "REPLAY", {-150, 346}, {140, 52}, TableColors::Green,
                  command([](VelHistoryPanel& p) { p.ReplayHand(); }));
  MakeButton(detail, "ButtonShareHand", "SHARE", {0, 346}, {140, 52}, TableColors::Blue,
             command([](VelHistoryPanel& p) { p.ShareHand(); }));
  MakeButton(detail, "ButtonHandBack", "BACK", {150, 346}, {140, 52}, TableColors::Gold,
             command([](VelHistoryPanel& p) { p.BackToList(); }));
  detail.SetActive(false);
  layer.SetActive(false);
  return panel;
}

}  // namespace VelScene
