/*
 * Turns the live counters of the connections and of the service into one Prometheus text page.
 * RenderMetrics reads the atomics one by one and appends each family to a Text, which holds the
 * growing page and is emptied by Take at the end. No lock is held, so counters changed during the
 * call may reflect slightly different moments.
 */
#include "server/metrics.h"

#include <cstdio>

#include "server/version.h"

namespace server {

namespace {

// Builds the page by appending. Family must come right before the samples of its metric, because
// the format keeps the lines of one metric together; Single does both for a metric with one sample
// and no labels.
class Text {
 public:
  // A metric's HELP and TYPE lines, then its samples.
  void Family(const char* name, const char* type, const char* help) {
    out_ += "# HELP ";
    out_ += name;
    out_ += ' ';
    out_ += help;
    out_ += "\n# TYPE ";
    out_ += name;
    out_ += ' ';
    out_ += type;
    out_ += '\n';
  }
  void Sample(const char* name, const std::string& labels, double value) {
    char number[32];
    // 17 significant digits carry a double without loss, and a count of 1000000 prints as such,
    // not as 1e+06. The longest result is about 24 characters, so it fits the buffer.
    std::snprintf(number, sizeof number, "%.17g", value);
    out_ += name;
    if (!labels.empty()) out_ += "{" + labels + "}";
    out_ += ' ';
    out_ += number;
    out_ += '\n';
  }
  void Single(const char* name, const char* type, const char* help, double value) {
    Family(name, type, help);
    Sample(name, "", value);
  }
  // Moves the text out, so call it once, when the page is complete.
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// Relaxed order is enough, as no other data is read on the strength of a counter. As a double the
// count is exact up to 2^53.
double Read(const std::atomic<std::uint64_t>& counter) {
  return static_cast<double>(counter.load(std::memory_order_relaxed));
}

}  // namespace

std::string RenderMetrics(const ConnectionMetrics& c, const ServiceMetrics& s,
                          std::size_t queueDepth, const char* storage) {
  Text t;
  t.Family("orvanta_build_info", "gauge", "The service's version and storage.");
  t.Sample("orvanta_build_info",
           std::string("version=\"") + ServiceVersion() + "\",storage=\"" + storage + "\"", 1);

  t.Family("orvanta_http_responses_total", "counter", "Answers sent, by HTTP status.");
  // Statuses that have not occurred are left out; otherwise the page would carry up to 500 lines
  // of zeros. The loop starts at 100 because CountStatus drops anything lower.
  for (std::size_t status = 100; status < s.statuses.size(); ++status)
    if (const auto n = s.statuses[status].load(std::memory_order_relaxed))
      t.Sample("orvanta_http_responses_total", "status=\"" + std::to_string(status) + "\"",
               static_cast<double>(n));
  t.Single("orvanta_saves_total", "counter", "Saves stored.", Read(s.saves));
  t.Single("orvanta_lists_total", "counter", "Lists answered.", Read(s.lists));
  t.Single("orvanta_analytics_batches_total", "counter", "Analytics batches stored.",
           Read(s.analyticsBatches));
  t.Single("orvanta_rate_limited_total", "counter",
           "Requests answered 429: the client was over its rate.", Read(s.rateLimited));
  t.Single("orvanta_storage_busy_total", "counter",
           "Requests answered 503: the storage queue was full.", Read(s.storageBusy));
  t.Single("orvanta_database_errors_total", "counter", "Storage work that failed (answered 500).",
           Read(s.databaseErrors));
  t.Family("orvanta_saves_refused_total", "counter",
           "Saves refused by moderation or the plausibility limits, by reason.");
  t.Sample("orvanta_saves_refused_total", "reason=\"banned\"", Read(s.refusedBanned));
  t.Sample("orvanta_saves_refused_total", "reason=\"implausible\"", Read(s.refusedImplausible));
  t.Single("orvanta_storage_queue_depth", "gauge", "Storage work waiting for a thread now.",
           static_cast<double>(queueDepth));
  t.Family("orvanta_storage_queue_wait_seconds", "summary",
           "How long storage work waited for a thread.");
  // The sum is kept in nanoseconds and shown in seconds: 2500000000 becomes 2.5. Dividing it by
  // the count below gives the mean wait.
  t.Sample("orvanta_storage_queue_wait_seconds_sum", "", Read(s.queueWaitNanos) / 1e9);
  t.Sample("orvanta_storage_queue_wait_seconds_count", "", Read(s.queueWaits));

  // Loaded directly because open is signed, while Read takes the unsigned counters.
  t.Single("orvanta_connections_open", "gauge", "Connections open now.",
           static_cast<double>(c.open.load(std::memory_order_relaxed)));
  t.Single("orvanta_connections_accepted_total", "counter", "Connections taken.", Read(c.accepted));
  t.Family("orvanta_connections_refused_total", "counter",
           "New connections closed at once, by the cap they met.");
  t.Sample("orvanta_connections_refused_total", "cap=\"service\"", Read(c.refusedCap));
  t.Sample("orvanta_connections_refused_total", "cap=\"address\"", Read(c.refusedAddressCap));
  t.Single("orvanta_accept_failures_total", "counter",
           "Connections the system could not hand over (out of files or memory).",
           Read(c.acceptFailures));
  t.Family("orvanta_connections_timed_out_total", "counter",
           "Connections closed by a deadline, by what they had not done in time.");
  t.Sample("orvanta_connections_timed_out_total", "phase=\"request\"", Read(c.timedOutRequest));
  t.Sample("orvanta_connections_timed_out_total", "phase=\"answer\"", Read(c.timedOutAnswer));
  t.Sample("orvanta_connections_timed_out_total", "phase=\"idle\"", Read(c.timedOutIdle));
  return t.Take();
}

}  // namespace server
