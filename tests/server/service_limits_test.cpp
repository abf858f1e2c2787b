// What keeps one client or a slow database from holding up everyone: storage work on its own
// bounded pool (503 when it is full), and costly lists charged against the client's rate.
#include <condition_variable>
#include <future>
#include <mutex>

#include "service_fixture.h"

namespace {

using nlohmann::json;
using testing_support::kPrivate;
using testing_support::kPublic;
using testing_support::ServiceTest;
using testing_support::SignedForm;

// The SQLite store, with lists that wait until the test lets them go.
class HeldStorage final : public server::Storage {
 public:
  explicit HeldStorage(server::Storage& inner) : inner_(inner) {}
  const char* Name() const override { return inner_.Name(); }
  server::Expected<std::int64_t> Save(const server::SaveCommand& c) override {
    return inner_.Save(c);
  }
  server::Expected<server::ListResult> List(const server::ListQuery& q, bool count) override {
    std::unique_lock lock(mutex_);
    ++waiting_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_; });
    lock.unlock();
    return inner_.List(q, count);
  }
  server::Expected<std::int64_t> Count(const server::ListQuery& q) override {
    return inner_.Count(q);
  }
  server::Expected<std::int64_t> StoreEvents(const server::EventBatch& b) override {
    return inner_.StoreEvents(b);
  }
  server::Expected<std::vector<server::EventCount>> CountEvents(
      const std::optional<std::string>& game) override {
    return inner_.CountEvents(game);
  }
  bool Healthy() override { return inner_.Healthy(); }
  server::SqlDialect Dialect() const override { return inner_.Dialect(); }
  server::Expected<std::vector<std::int64_t>> Transact(
      const std::vector<server::SqlStatement>& statements) override {
    return inner_.Transact(statements);
  }
  server::Expected<Rows> Query(const server::SqlStatement& statement) override {
    return inner_.Query(statement);
  }

  bool WaitForWaiting(int n) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return waiting_ >= n; });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  server::Storage& inner_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int waiting_ = 0;
  bool released_ = false;
};

class ServiceLimitsTest : public ServiceTest {
 protected:
  server::HttpRequest ListRequest(const wire::Map& options, const std::string& peer = "10.1.1.1") {
    server::HttpRequest r;
    r.method = "POST";
    r.path = "/v1";
    r.query = "publickey=" + kPublic;
    r.body = SignedForm(options, kPublic, kPrivate, "list");
    r.peer = peer;
    return r;
  }
};

TEST_F(ServiceLimitsTest, StorageWorkWaitsOnItsOwnThreadsAndAFullQueueAnswers503) {
  HeldStorage held(*storage);
  server::ServiceOptions o = options;
  o.storageThreads = 1;
  o.storageQueue = 1;
  o.countLifetime = std::chrono::milliseconds(0);
  auto busy = std::make_unique<server::LeaderboardService>(
      server::GameRegistry({{"orvanta", kPublic, kPrivate}}), held, o);
  std::vector<std::future<server::HttpResponse>> answers;
  auto send = [&] {
    auto promise = std::make_shared<std::promise<server::HttpResponse>>();
    answers.push_back(promise->get_future());
    // Returns at once: the list waits on the storage thread, not on this one.
    busy->HandleAsync(ListRequest({{"table", "t"}}),
                      [promise](server::HttpResponse r) { promise->set_value(std::move(r)); });
  };
  send();
  ASSERT_TRUE(held.WaitForWaiting(1));  // the one thread is taken
  send();                               // the one place in the queue
  send();                               // no room
  ASSERT_EQ(answers[2].wait_for(std::chrono::seconds(5)), std::future_status::ready);
  const auto refused = answers[2].get();
  EXPECT_EQ(refused.status, 503);
  EXPECT_EQ(json::parse(refused.body)["errorcode"], 1);
  ASSERT_FALSE(refused.headers.empty());
  EXPECT_EQ(refused.headers[0], (std::pair<std::string, std::string>("Retry-After", "1")));
  held.Release();
  EXPECT_EQ(answers[0].get().status, 200);
  EXPECT_EQ(answers[1].get().status, 200);
  busy.reset();  // before `held`
}

TEST_F(ServiceLimitsTest, DeepPagesCostMoreOfTheClientsRate) {
  server::ServiceOptions o = options;
  o.ratePerSecond = 0.001;  // no refill to speak of during the test
  o.rateBurst = 12;
  Restart(o);
  // Page 50001 of 2 walks past 100,000 records: ten requests' worth besides its own.
  EXPECT_EQ(service->Handle(ListRequest({{"table", "t"}, {"page", 50001}, {"perpage", 2}})).status,
            200);
  EXPECT_EQ(service->Handle(ListRequest({{"table", "t"}})).status, 200);
  EXPECT_EQ(service->Handle(ListRequest({{"table", "t"}})).status, 429);
  // Cheap lists from another address are not held to that.
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(service->Handle(ListRequest({{"table", "t"}}, "10.1.1.2")).status, 200) << i;
}

}  // namespace
