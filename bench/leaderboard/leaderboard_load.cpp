// Load generator for orvanta-leaderboard on loopback: keep-alive connections sending signed
// save or list requests for a fixed time, then the rate and the latency percentiles.
// Requests are signed before the clock starts.
//
// Without --rate each connection sends its next request as soon as the answer is in, which
// finds the most the service can do. With --rate the connections together send that many
// requests per second on a fixed schedule, and a latency counts from when the request was
// due, so that a stall is not hidden by the requests it held back.
//
//   leaderboard_load --port P --public K --private K --mode seed|save|list
//                    [--connections 32] [--seconds 10] [--records 100000] [--rate N]
//                    [--list lobby|deep|unseen]
//
// The lists: `lobby` the game's (the 100 highest online players), `deep` 20 of them 80,000
// places down, `unseen` 20 players with a field value no record holds, a new value each time
// (so that no total is in the count cache).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "wire/request_text.h"
#include "wire/value.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  int port = 0;
  std::string publicKey, privateKey, mode = "list";
  int connections = 32;
  double seconds = 10;
  int records = 100000;
  double rate = 0;  // requests per second over all connections; 0: as fast as answered
  std::string list = "lobby";
};

std::string FormEscape(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string HttpRequest(const Options& o, wire::Map payload, const char* action) {
  wire::StampPayload(payload, o.publicKey, "leaderboards", action);
  const auto signed_ = wire::SignPayload(payload, o.privateKey);
  const std::string body = "data=" + FormEscape(signed_.data) + "&hash=" + signed_.hash;
  return "POST /v1?publickey=" + o.publicKey +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A record shaped like the game's: custom fields with a statistics text of a few hundred bytes.
std::string SaveRequest(const Options& o, int player, std::mt19937& random) {
  std::string statistics = "{";
  for (int city = 0; city < 6; ++city) {
    if (city) statistics += ",";
    statistics += '"';
    statistics += std::to_string(city) + "\":{\"hands\":" + std::to_string(random() % 5000) +
                  ",\"won\":" + std::to_string(random() % 2500) +
                  ",\"biggest\":" + std::to_string(random() % 100000) +
                  ",\"streak\":" + std::to_string(random() % 20) + "}";
  }
  statistics += "}";
  wire::Map fields{{"avatar", static_cast<int>(random() % 12)},
                   {"coins", static_cast<int>(random() % 1000000)},
                   {"level", static_cast<int>(random() % 60)},
                   {"pointsDelta", static_cast<int>(random() % 200)},
                   {"statistics", statistics},
                   {"online", random() % 10 == 0 ? 0 : 1}};
  wire::Map record{{"playername", "Player " + std::to_string(player)},
                   {"points", static_cast<long long>(random() % 1000000)},
                   {"source", "orvanta"},
                   {"table", "highscores"},
                   {"fields", fields},
                   {"playerid", "bench-" + std::to_string(player)}};
  return HttpRequest(o, std::move(record), "save");
}

// The game's lobby list, or one of the costly lists (`--list`); `n` makes unseen values differ.
std::string ListRequest(const Options& o, int n) {
  const bool lobby = o.list == "lobby";
  wire::Value online = 1;
  if (o.list == "unseen") online = "unseen-" + std::to_string(n);
  wire::Map options{{"table", "highscores"},
                    {"page", o.list == "deep" ? 4000 : 1},
                    {"perpage", lobby ? 100 : 20},
                    {"mode", "alltime"},
                    {"highest", true},
                    {"source", "orvanta"},
                    {"fields", wire::Map{{"online", online}}}};
  return HttpRequest(o, std::move(options), "list");
}

int Connect(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  timeval tv{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  return fd;
}

// Sends one request and reads its whole answer; false on any failure or a non-200 status.
bool RoundTrip(int fd, const std::string& request, std::string& buffer) {
  for (std::size_t sent = 0; sent < request.size();) {
    const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  buffer.clear();
  char chunk[65536];
  std::size_t headEnd = std::string::npos, length = 0;
  for (;;) {
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(n));
    if (headEnd == std::string::npos) {
      headEnd = buffer.find("\r\n\r\n");
      if (headEnd == std::string::npos) continue;
      const auto at = buffer.find("Content-Length: ");
      if (at == std::string::npos || at > headEnd) return false;
      length = std::strtoul(buffer.c_str() + at + 16, nullptr, 10);
    }
    if (buffer.size() >= headEnd + 4 + length) break;
  }
  return buffer.compare(0, 12, "HTTP/1.1 200") == 0 &&
         buffer.find("\"success\":true", headEnd) != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--port")
      o.port = std::stoi(v);
    else if (a == "--public")
      o.publicKey = v;
    else if (a == "--private")
      o.privateKey = v;
    else if (a == "--mode")
      o.mode = v;
    else if (a == "--connections")
      o.connections = std::clamp(std::stoi(v), 1, 512);
    else if (a == "--seconds")
      o.seconds = std::clamp(std::stod(v), 0.5, 120.0);
    else if (a == "--records")
      o.records = std::clamp(std::stoi(v), 1, 1000000);
    else if (a == "--rate")
      o.rate = std::clamp(std::stod(v), 0.0, 1000000.0);
    else if (a == "--list")
      o.list = v;
  }
  if (o.port <= 0 || o.publicKey.empty() || o.privateKey.empty()) {
    std::fprintf(stderr,
                 "usage: leaderboard_load --port P --public K --private K --mode seed|save|list\n");
    return 2;
  }

  // Seeding saves every player once, split over the connections; the others run for a time.
  std::vector<std::vector<std::string>> requests(static_cast<std::size_t>(o.connections));
  for (int c = 0; c < o.connections; ++c) {
    std::mt19937 random(static_cast<unsigned>(c + 1));
    auto& mine = requests[static_cast<std::size_t>(c)];
    if (o.mode == "seed") {
      for (int p = c; p < o.records; p += o.connections) mine.push_back(SaveRequest(o, p, random));
    } else if (o.mode == "save") {
      for (int k = 0; k < 2000; ++k)
        mine.push_back(
            SaveRequest(o, static_cast<int>(random() % static_cast<unsigned>(o.records)), random));
    } else {
      const int kinds = o.list == "unseen" ? 4000 : 1;
      for (int k = 0; k < kinds; ++k) mine.push_back(ListRequest(o, k * o.connections + c));
    }
  }

  std::atomic<long> failures{0};
  std::vector<std::vector<float>> latencies(static_cast<std::size_t>(o.connections));
  const auto start = Clock::now();
  const auto stop =
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
  const auto seedLimit = start + std::chrono::seconds(300);
  std::vector<std::thread> threads;
  for (int c = 0; c < o.connections; ++c) {
    threads.emplace_back([&, c] {
      const auto& mine = requests[static_cast<std::size_t>(c)];
      auto& times = latencies[static_cast<std::size_t>(c)];
      int fd = Connect(o.port);
      std::string buffer;
      // Each connection's share of the rate, its first request offset so that they interleave.
      const bool paced = o.rate > 0 && o.mode != "seed";
      const auto interval = std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(paced ? o.connections / o.rate : 0));
      auto due = start + interval * c / o.connections;
      for (std::size_t k = 0;; ++k) {
        const auto now = Clock::now();
        if (o.mode == "seed" ? (k >= mine.size() || now > seedLimit) : now >= stop) break;
        if (fd < 0 && (fd = Connect(o.port)) < 0) {
          failures++;
          break;
        }
        if (paced) {
          std::this_thread::sleep_until(due);
          if (due >= stop) break;
        }
        const auto sent = paced ? due : Clock::now();
        due += interval;
        if (!RoundTrip(fd, mine[k % mine.size()], buffer)) {
          failures++;
          ::close(fd);
          fd = -1;
          continue;
        }
        times.push_back(std::chrono::duration<float, std::micro>(Clock::now() - sent).count());
      }
      if (fd >= 0) ::close(fd);
    });
  }
  for (auto& t : threads) t.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<float> all;
  for (auto& t : latencies) all.insert(all.end(), t.begin(), t.end());
  std::sort(all.begin(), all.end());
  auto percentile = [&](double p) {
    return all.empty()
               ? 0.0
               : all[std::min(all.size() - 1, static_cast<std::size_t>(p * all.size()))] / 1000.0;
  };
  char paced[48] = "";
  if (o.rate > 0 && o.mode != "seed")
    std::snprintf(paced, sizeof paced, ", offered %.0f/s", o.rate);
  std::printf(
      "%s: %zu requests in %.2f s = %.0f/s, %ld failed, latency ms p50 %.2f p90 %.2f p99 %.2f max "
      "%.2f (%d connections%s)\n",
      o.mode.c_str(), all.size(), elapsed, all.size() / elapsed, failures.load(), percentile(0.50),
      percentile(0.90), percentile(0.99), all.empty() ? 0.0 : all.back() / 1000.0, o.connections,
      paced);
  return failures.load() == 0 ? 0 : 1;
}
