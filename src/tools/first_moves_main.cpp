// orvanta_first_moves: works out every first decision exactly (see exact_play.h) for 1 to 8
// decks and writes the table the game ships, data/best_play_first_moves.txt:
//
//     orvanta_first_moves --out data/best_play_first_moves.txt [--jobs 4]
//
// The starts are shared out over the jobs, the slowest (small pairs on many decks) first.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cli/option_table.h"
#include "tools/exact_play.h"

namespace {

using VelModel::BestPlayFirstMoves;

// One unit of work for a thread: the player's two cards in points, low never above high, the
// dealer's up card and the number of decks. Cost ranks only starts that can be split: where Splits
// allows it, a pair of twos on 8 decks weighs (11 - 2) * 8 = 72 and a pair of tens 8; any other
// start weighs 0.
struct Start {
  int decks, low, high, up;
  // Splits of small pairs cost the most, and more so the more cards the shoe holds.
  int Cost() const { return BestPlayFirstMoves::Splits(low, high, up) ? (11 - low) * decks : 0; }
};

// Runs high from low upward, so a hand is listed once whatever the order of its cards: 3 and 7 can
// appear, 7 and 3 cannot.
std::vector<Start> EveryStart() {
  std::vector<Start> starts;
  for (int decks = 1; decks <= BestPlayFirstMoves::MaxDecks; ++decks)
    for (int low = 1; low <= 10; ++low)
      for (int high = low; high <= 10; ++high)
        for (int up = 1; up <= 10; ++up)
          if (BestPlayFirstMoves::Valued(low, high)) starts.push_back({decks, low, high, up});
  // Workers take starts from the front, so the long ones begin while there is still short work to
  // fill the other threads. Equal costs keep the order of the loops.
  std::stable_sort(starts.begin(), starts.end(),
                   [](const Start& a, const Start& b) { return a.Cost() > b.Cost(); });
  return starts;
}

// Writes beside the target and renames over it only once the text is flushed, so a failed write
// leaves an earlier table untouched. The inner block ends first, which closes the stream before
// the rename.
bool WriteDurably(const std::filesystem::path& path, const std::string& text) {
  const std::filesystem::path temporary = path.string() + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  int jobs = 4;
  cli::OptionTable table;
  table.options = {
      {"--out", "FILE", "where the table is written (data/best_play_first_moves.txt)",
       [&](const std::string& v) {
         out = v;
         return std::string();
       }},
      {"--jobs", "N", "threads to work with, 1 to 4 (default 4; the machine is shared)",
       [&](const std::string& v) {
         jobs = std::atoi(v.c_str());
         return jobs >= 1 && jobs <= 4 ? std::string() : "--jobs takes 1 to 4, not '" + v + "'";
       }},
  };
  table.unknown = [](const std::string& a) { return "unknown argument '" + a + "'"; };
  const std::string error = cli::Parse(table, std::vector<std::string>(argv + 1, argv + argc));
  if (!error.empty() || out.empty()) {
    std::fprintf(stderr,
                 "orvanta_first_moves: %s\nusage: orvanta_first_moves --out FILE [--jobs N]\n",
                 error.empty() ? "--out is needed" : error.c_str());
    return 2;
  }

  const std::vector<Start> starts = EveryStart();
  BestPlayFirstMoves moves;
  std::mutex lock;
  std::atomic<std::size_t> next{0}, done{0};
  std::atomic<std::size_t> peakEntries{0};
  const auto began = std::chrono::steady_clock::now();
  auto seconds = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  };
  // The progress line is for a terminal; a log gets the summary alone.
  const bool onTerminal = isatty(2) != 0;
  std::vector<std::thread> workers;
  for (int j = 0; j < jobs; ++j) {
    workers.emplace_back([&] {
      // The atomic increment hands each index to exactly one worker; a worker stops at its first
      // index past the end.
      for (std::size_t i; (i = next++) < starts.size();) {
        const Start& s = starts[i];
        // A fresh ExactPlay per start keeps the memos private to the thread, so the long
        // computation runs outside the lock.
        exact_play::ExactPlay exact(VelModel::ShoeCounts::Decks(s.decks));
        const VelModel::BestPlayFirstMove move = exact.FirstMove(s.low, s.high, s.up);
        // Raises the shared maximum without the lock. A failed exchange reloads peak: with 500
        // stored and 800 here, another worker storing 900 first makes peak 900 and ends the loop.
        std::size_t peak = peakEntries.load();
        while (peak < exact.PeakEntries() &&
               !peakEntries.compare_exchange_weak(peak, exact.PeakEntries())) {
        }
        std::lock_guard<std::mutex> hold(lock);
        moves.Set(s.decks, s.low, s.high, s.up, move);
        ++done;
        if (onTerminal)
          std::fprintf(stderr, "\r%zu of %zu starts, %.0f s", done.load(), starts.size(),
                       seconds());
      }
    });
  }
  // After the joins no worker touches moves, so it is read below without the lock.
  for (std::thread& worker : workers) worker.join();
  if (onTerminal) std::fprintf(stderr, "\n");

  const std::string text = moves.Format();
  // Never a file the game would refuse.
  std::string refusal;
  if (!BestPlayFirstMoves::Parse(text, refusal)) {
    std::fprintf(stderr, "orvanta_first_moves: the table made does not read back: %s\n",
                 refusal.c_str());
    return 1;
  }
  if (!WriteDurably(out, text)) {
    std::fprintf(stderr, "orvanta_first_moves: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf(
      "%zu starts worked out in %.1f s with %d threads (at most %zu memo entries at once); "
      "%s: %zu bytes\n",
      starts.size(), seconds(), jobs, peakEntries.load(), out.c_str(), text.size());
  return 0;
}
