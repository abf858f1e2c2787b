// The verifier shipped in docs/ (Python, standard library only) shuffles the game's shoes
// exactly as the game does.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "model/fairness/committed_shoe.h"

namespace {

// ORVANTA_SOURCE_DIR must be defined by the build as a string literal, because the compiler joins
// it to the path that follows.
const std::string kScript = ORVANTA_SOURCE_DIR "/docs/verify_shoe.py";

// Ranks count from 1, so an ace is at index 0, and the suit letters stand in the order of the
// suit's numeric values. The text is compared with the script's own, so the two spellings have to
// stay the same.
std::string CardText(const VelModel::VelCard& card) {
  static constexpr const char* kRanks[] = {"A", "2", "3",  "4", "5", "6", "7",
                                           "8", "9", "10", "J", "Q", "K"};
  static constexpr char kSuits[] = {'C', 'H', 'S', 'D'};
  return std::string(kRanks[card.Rank() - 1]) + kSuits[static_cast<int>(card.Suit())];
}

std::string ShoeText(const std::vector<VelModel::VelCard>& shoe) {
  std::string text;
  for (const VelModel::VelCard& card : shoe) text += (text.empty() ? "" : " ") + CardText(card);
  return text;
}

// The loop variable is unsigned because plain char may be signed: the byte c3 of an accented
// letter would turn negative and index before the start of the digits.
std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0x0f];
  }
  return hex;
}

// The command's standard output and its exit status.
std::pair<std::string, int> RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {out, -1};
  char buffer[4096];
  // Reads until the pipe is at its end before closing it, so a long output, such as a shoe of 416
  // cards, is neither cut off nor able to block the child.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = ::pclose(pipe);
  // An exit status lies between 0 and 255, so -1 is free to mean that the command did not start or
  // did not exit normally.
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

class ShippedScriptTest : public ::testing::Test {
 protected:
  // Runs after each test, also after a failed one. Removing a file that was never made is no
  // error, which matters for the test that writes none.
  void TearDown() override { std::filesystem::remove(cases); }
  // The process id keeps test runs that go on at the same time out of each other's file.
  std::filesystem::path cases =
      std::filesystem::temp_directory_path() / ("orvanta-shoes-" + std::to_string(::getpid()));
};

TEST_F(ShippedScriptTest, ReproducesAThousandShoesAtOneAndEightDecks) {
  std::mt19937_64 random(1000);
  {
    // The stream lives in a block of its own so that it is flushed and closed before the script
    // opens the file.
    std::ofstream out(cases);
    for (int i = 0; i < 1000; ++i) {
      VelModel::VelHandSeeds seeds;
      for (auto& b : seeds.secret) b = static_cast<std::uint8_t>(random());
      // Player seeds as a player types them, spaces and letters beyond ASCII included.
      const char* players[] = {"", "lucky", "my seed 42", "caf\xc3\xa9", "5f3c9a01d2e4b687"};
      // The number at the end gives every player seed at least one digit, so its hex field is
      // never blank and the split in the driver always finds its fields in place.
      seeds.playerSeed = players[i % 5] + std::to_string(random() % 1000);
      // Every third hand uses the full 64 bits; the others stay below 10000.
      seeds.handNumber = i % 3 == 0 ? random() : random() % 10000;
      const int decks = i % 2 == 0 ? 1 : 8;
      // One line per shoe: secret, player seed, hand number, decks, then the cards. The player
      // seed goes in hex because its spaces would otherwise split into extra fields.
      out << VelModel::ToHex(seeds.secret) << ' ' << Hex(seeds.playerSeed) << ' '
          << seeds.handNumber << ' ' << decks << ' '
          << ShoeText(VelModel::CommittedShoe(seeds, decks)) << '\n';
    }
  }
  const std::string driver =
      "import importlib.util, sys\n"
      "spec = importlib.util.spec_from_file_location('verify', sys.argv[1])\n"
      "verify = importlib.util.module_from_spec(spec); spec.loader.exec_module(verify)\n"
      "same = 0\n"
      "for line in open(sys.argv[2]):\n"
      "    secret, player, hand, decks, *cards = line.split()\n"
      "    shoe = verify.shoe(bytes.fromhex(secret), bytes.fromhex(player), int(hand), "
      "int(decks))\n"
      "    same += shoe == cards\n"
      "print(same)\n";
  // The driver sits inside double quotes for the shell, so it must hold no double quote, dollar
  // sign or backquote of its own. Standard error is joined in so that a Python traceback shows up
  // in the failure message.
  const auto [out, status] =
      RunCommand("python3 -c \"" + driver + "\" " + kScript + " " + cases.string() + " 2>&1");
  EXPECT_EQ(status, 0) << out;
  // The driver prints how many shoes matched, so a single differing card anywhere makes this 999
  // or less.
  EXPECT_EQ(out, "1000\n");
}

TEST_F(ShippedScriptTest, CommandLineChecksTheCommitmentAndPrintsTheShoe) {
  VelModel::VelHandSeeds seeds;
  for (std::size_t i = 0; i < seeds.secret.size(); ++i)
    seeds.secret[i] = static_cast<std::uint8_t>(255 - i);
  seeds.playerSeed = "fair play";
  seeds.handNumber = 77;
  const std::string secret = VelModel::ToHex(seeds.secret);
  const std::string commitment = VelModel::ToHex(VelModel::Commitment(seeds.secret));
  // The quotes keep the player seed one argument despite its space. The commitment is left off the
  // end so that a right and a wrong one can be added below.
  const std::string command = "python3 " + kScript + " " + secret + " 'fair play' 77 8 ";

  const auto [shoe, status] = RunCommand(command + commitment);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(shoe, ShoeText(VelModel::CommittedShoe(seeds, 8)) + "\n");

  std::string wrong = commitment;
  // Swaps the first digit for another valid hex digit, so the length and spelling stay good and
  // only the value is wrong.
  wrong[0] = wrong[0] == '0' ? '1' : '0';
  // A refusal must give exit status 1 and print no shoe at all; its message on standard error is
  // kept out of the test's output.
  const auto [refused, refusedStatus] = RunCommand(command + wrong + " 2>/dev/null");
  EXPECT_EQ(refusedStatus, 1);
  EXPECT_EQ(refused, "");
}

}  // namespace
