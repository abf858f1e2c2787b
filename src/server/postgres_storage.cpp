#include "server/postgres_storage.h"

#include <libpq-fe.h>

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "logging/log.h"
#include "server/log_once.h"
#include "server/sql_text.h"

namespace server {

namespace {

constexpr long kSchemaLock = 727274001;
const char* const kAnalyze = "ANALYZE scores, score_fields";

struct ResultDeleter {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// While the database is away every statement fails, and each would log a line: one line per
// 10 s says it, with how many failed meanwhile.
CountedLog& ErrorLog() {
  static CountedLog log(std::chrono::seconds(10));
  return log;
}

// libpq's notices (by default written to standard error), the same way.
void LogNotice(void*, const char* message) {
  static CountedLog notices(std::chrono::seconds(10));
  const std::uint64_t count = notices.Note();
  if (count == 0) return;
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  logging::Log::Warning("PostgreSQL: " + text + CountedLog::Times(count));
}

// The primary message and SQLSTATE only: the detail part may quote the values of a row.
void LogResultError(const char* what, const PGresult* result, PGconn* conn) {
  const std::uint64_t count = ErrorLog().Note();
  if (count == 0) return;
  const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  std::string text = primary ? primary : PQerrorMessage(conn);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  logging::Log::Error(std::string("PostgreSQL: ") + what + ": " + text +
                      (state ? std::string(" (") + state + ")" : std::string()) +
                      CountedLog::Times(count));
}

}  // namespace

bool IsPostgresUrl(const std::string& text) {
  return text.rfind("postgres://", 0) == 0 || text.rfind("postgresql://", 0) == 0;
}

struct PostgresStorage::Connection {
  PGconn* conn = nullptr;
  bool refusedSave = false;  // the last RunTogether failed on the plausibility limits
  std::unordered_map<std::string, std::string> prepared;  // SQL text -> statement name

  ~Connection() {
    if (conn) PQfinish(conn);
  }

  bool Command(const char* sql) {
    Result r(PQexec(conn, sql));
    if (PQresultStatus(r.get()) == PGRES_COMMAND_OK || PQresultStatus(r.get()) == PGRES_TUPLES_OK)
      return true;
    LogResultError(sql, r.get(), conn);
    return false;
  }

  // How a statement is planned. A save's plan is the same whatever its values, so it is
  // prepared once and its plan kept. A list's best plan depends on the values: after a few
  // runs PostgreSQL would settle on a generic plan for a prepared statement, and for the lobby
  // list that plan reads every online record and sorts them (a hundred times slower). Those
  // are planned for their values at every run.
  enum class Plan { Keep, PerRun };

  // The statement's name, preparing it on first use; null on failure (logged).
  const std::string* Prepared(const SqlStatement& sql) {
    auto it = prepared.find(sql.text);
    if (it == prepared.end()) {
      std::string name = "s";
      name += std::to_string(prepared.size());
      Result prepare(PQprepare(conn, name.c_str(), sql.text.c_str(), 0, nullptr));
      if (PQresultStatus(prepare.get()) != PGRES_COMMAND_OK) {
        LogResultError("prepare", prepare.get(), conn);
        return nullptr;
      }
      it = prepared.emplace(sql.text, std::move(name)).first;
    }
    return &it->second;
  }

  // The parameters as text; `values` points into `texts`.
  static void Parameters(const SqlStatement& sql, std::vector<std::string>& texts,
                         std::vector<const char*>& values, std::vector<int>& lengths) {
    texts.clear();
    for (const SqlParam& p : sql.params)
      texts.push_back(std::holds_alternative<std::int64_t>(p)
                          ? std::to_string(std::get<std::int64_t>(p))
                          : std::get<std::string>(p));
    values.clear();
    lengths.clear();
    for (const std::string& t : texts) {
      values.push_back(t.c_str());
      lengths.push_back(static_cast<int>(t.size()));
    }
  }

  // Runs a parameterised statement; null on failure (logged).
  Result Run(const SqlStatement& sql, Plan plan = Plan::Keep) {
    std::vector<std::string> texts;
    std::vector<const char*> values;
    std::vector<int> lengths;
    Parameters(sql, texts, values, lengths);
    Result r;
    if (plan == Plan::PerRun) {
      r.reset(PQexecParams(conn, sql.text.c_str(), static_cast<int>(values.size()), nullptr,
                           values.data(), lengths.data(), nullptr, 0));
    } else {
      const std::string* name = Prepared(sql);
      if (!name) return nullptr;
      r.reset(PQexecPrepared(conn, name->c_str(), static_cast<int>(values.size()), values.data(),
                             lengths.data(), nullptr, 0));
    }
    const auto status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      LogResultError("statement", r.get(), conn);
      return nullptr;
    }
    return r;
  }

  // Sends the statements together and waits once: they run as one transaction, which
  // commits when all have succeeded. Returns the first statement's result, or null (logged).
  Result RunTogether(const std::vector<SqlStatement>& statements) {
    std::vector<const std::string*> names;
    for (const SqlStatement& sql : statements) {
      names.push_back(Prepared(sql));
      if (!names.back()) return nullptr;
    }
    if (!PQenterPipelineMode(conn)) {
      LogResultError("pipeline", nullptr, conn);
      return nullptr;
    }
    bool sent = true;
    std::vector<std::string> texts;
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (std::size_t i = 0; sent && i < statements.size(); ++i) {
      Parameters(statements[i], texts, values, lengths);
      sent = PQsendQueryPrepared(conn, names[i]->c_str(), static_cast<int>(values.size()),
                                 values.data(), lengths.data(), nullptr, 0) == 1;
    }
    sent = sent && PQpipelineSync(conn) == 1;
    // Each statement's result is followed by a null; the sync's own result ends the lot.
    Result first;
    bool ok = sent;
    refusedSave = false;
    for (std::size_t results = 0; sent;) {
      Result r(PQgetResult(conn));
      if (!r) {
        if (PQstatus(conn) != CONNECTION_OK) break;
        continue;
      }
      const auto status = PQresultStatus(r.get());
      if (status == PGRES_PIPELINE_SYNC) break;
      if (status == PGRES_FATAL_ERROR) {
        const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
        if (state && std::string_view(state) == kRefusedSaveState)
          refusedSave = true;  // not a failure: the service says why
        else
          LogResultError("statement", r.get(), conn);
      }
      if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) ok = false;
      if (results++ == 0) first = std::move(r);
    }
    if (!sent) LogResultError("pipeline", nullptr, conn);
    if (!PQexitPipelineMode(conn)) {  // results left over: start the session afresh
      PQreset(conn);
      prepared.clear();
      ok = false;
    }
    if (!ok) return nullptr;
    return first;
  }

  std::optional<std::int64_t> Single(const SqlStatement& sql, Plan plan = Plan::Keep) {
    Result r = Run(sql, plan);
    if (!r || PQntuples(r.get()) < 1) return std::nullopt;
    return std::stoll(PQgetvalue(r.get(), 0, 0));
  }

  SingleValue SinglePerRun() {
    return [this](const SqlStatement& sql) { return Single(sql, Plan::PerRun); };
  }

  // The tables, the rank key of field rows written before they carried it (one transaction:
  // all of it or none), the indexes, those of the indexed fields (dropping those of fields
  // no longer indexed), and fresh statistics. Under the schema lock.
  bool CreateSchema(const std::optional<std::vector<std::string>>& indexedFields) {
    for (const std::string& statement : TableStatements(SqlDialect::Postgres))
      if (!Command(statement.c_str())) return false;
    auto upgrade = [&](const SqlStatement& lacks, const std::vector<std::string>& statements,
                       const std::string& what) {
      const auto lacking = Single(lacks, Plan::PerRun);
      if (!lacking) return false;
      if (!*lacking) return true;
      logging::Log::Info("PostgreSQL: " + what + " (once)");
      bool ok = Command("BEGIN");
      for (const std::string& statement : statements) ok = ok && Command(statement.c_str());
      if (!ok || !Command("COMMIT")) {
        Command("ROLLBACK");
        return false;
      }
      return true;
    };
    if (!upgrade(FieldRowsLackRankKey(SqlDialect::Postgres),
                 AddRankKeyStatements(SqlDialect::Postgres),
                 "adding the records' points to their field rows") ||
        !upgrade(ScoresLackWindow(SqlDialect::Postgres), AddWindowStatements(SqlDialect::Postgres),
                 "adding the records' rise window") ||
        !upgrade(ScoresLackCreatedAt(SqlDialect::Postgres),
                 AddCreatedAtStatements(SqlDialect::Postgres), "adding the records' creation time"))
      return false;
    for (const std::string& statement : IndexStatements(SqlDialect::Postgres))
      if (!Command(statement.c_str())) return false;
    if (!indexedFields) return true;  // the indexes of the fields stay as they are
    Result names = Run(FieldIndexNames(SqlDialect::Postgres), Plan::PerRun);
    if (!names) return false;
    std::vector<std::string> present;
    for (int row = 0; row < PQntuples(names.get()); ++row)
      present.push_back(PQgetvalue(names.get(), row, 0));
    for (const std::string& statement : FieldIndexStatements(present, *indexedFields))
      if (!Command(statement.c_str())) return false;
    return Command(kAnalyze);
  }
};

Expected<std::unique_ptr<PostgresStorage>> PostgresStorage::Open(
    const std::string& url, int poolSize,
    const std::optional<std::vector<std::string>>& indexedFields) {
  std::unique_ptr<PostgresStorage> storage(new PostgresStorage());
  storage->indexedFields_ = indexedFields.value_or(std::vector<std::string>());
  for (int i = 0; i < std::max(1, poolSize); ++i) {
    auto c = std::make_unique<Connection>();
    c->conn = PQconnectdb(url.c_str());
    if (c->conn) PQsetNoticeProcessor(c->conn, &LogNotice, nullptr);  // kept across PQreset
    if (PQstatus(c->conn) != CONNECTION_OK) {
      std::string message = c->conn ? PQerrorMessage(c->conn) : "out of memory";
      while (!message.empty() && message.back() == '\n') message.pop_back();
      return Failure{.text = "cannot connect to PostgreSQL: " + message};
    }
    if (i == 0) {
      // Quiet the notices of CREATE ... IF NOT EXISTS.
      bool ok =
          c->Command("SET client_min_messages = warning") &&
          c->Command(("SELECT pg_advisory_lock(" + std::to_string(kSchemaLock) + ")").c_str());
      ok = ok && c->CreateSchema(indexedFields);
      c->Command(("SELECT pg_advisory_unlock(" + std::to_string(kSchemaLock) + ")").c_str());
      if (!ok) return Failure{.text = "cannot create the schema in PostgreSQL"};
    }
    storage->idle_.push_back(std::move(c));
  }
  storage->analyzer_ = std::thread([s = storage.get()] { s->AnalyzeLoop(); });
  return storage;
}

PostgresStorage::~PostgresStorage() {
  {
    std::lock_guard lock(analyzeMutex_);
    analyzeStopping_ = true;
  }
  analyzeWanted_.notify_all();
  if (analyzer_.joinable()) analyzer_.join();
}

void PostgresStorage::AnalyzeLoop() {
  std::unique_lock lock(analyzeMutex_);
  for (;;) {
    analyzeWanted_.wait(lock, [&] { return analyzeStopping_ || analysesWanted_ > 0; });
    if (analyzeStopping_) return;
    analysesWanted_ = 0;
    lock.unlock();
    auto c = Take();
    c->Command(kAnalyze);
    Give(std::move(c));
    lock.lock();
  }
}

std::unique_ptr<PostgresStorage::Connection> PostgresStorage::Take() {
  std::unique_lock lock(mutex_);
  available_.wait(lock, [&] { return !idle_.empty(); });
  auto c = std::move(idle_.back());
  idle_.pop_back();
  lock.unlock();
  if (PQstatus(c->conn) != CONNECTION_OK) {
    // The server went away and maybe came back: start over on this connection.
    PQreset(c->conn);
    c->prepared.clear();
  }
  return c;
}

void PostgresStorage::Give(std::unique_ptr<Connection> connection) {
  {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(connection));
  }
  available_.notify_one();
}

Expected<std::int64_t> PostgresStorage::Save(const SaveCommand& command) {
  // One round trip instead of one per statement: the field keys find the record by its key.
  std::vector<SqlStatement> statements = {UpsertScore(SqlDialect::Postgres, command),
                                          DeleteOtherFieldKeysOf(SqlDialect::Postgres, command)};
  if (!command.fieldKeys.empty())
    statements.push_back(UpsertFieldKeysOf(SqlDialect::Postgres, command));
  auto c = Take();
  std::optional<std::int64_t> points;
  if (Result r = c->RunTogether(statements); r && PQntuples(r.get()) == 1)
    points = std::stoll(PQgetvalue(r.get(), 0, 1));
  else if (c->refusedSave)
    points = kSaveRefused;
  Give(std::move(c));
  const std::int64_t saved = ++saves_;
  if (saved == 100 || saved == 1000 || saved == 10000 || saved == 100000) {
    {
      std::lock_guard lock(analyzeMutex_);
      ++analysesWanted_;
    }
    analyzeWanted_.notify_one();
  }
  if (!points) return CannotSave();
  return *points;
}

Expected<ListResult> PostgresStorage::List(const ListQuery& asked, bool countTotal) {
  auto c = Take();
  ListResult result;
  result.total = -1;
  ListQuery query = asked;
  const bool severalStatements = countTotal || query.playerid.has_value() || !query.fields.empty();
  bool ok = !severalStatements || c->Command("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
  if (ok) {
    ok = ReadList(
        SqlDialect::Postgres, query, countTotal, indexedFields_, c->SinglePerRun(),
        [&](bool walkField) { return ReadPage(*c, query, walkField, result); }, result);
    if (severalStatements) c->Command(ok ? "COMMIT" : "ROLLBACK");
  }
  Give(std::move(c));
  if (!ok) return CannotRead();
  return result;
}

bool PostgresStorage::ReadPage(Connection& c, const ListQuery& query, bool walkField,
                               ListResult& result) {
  Result page = c.Run(ListPage(SqlDialect::Postgres, query, walkField), Connection::Plan::PerRun);
  if (!page) return false;
  for (int row = 0; row < PQntuples(page.get()); ++row) {
    StoredRecord r;
    r.id = std::stoll(PQgetvalue(page.get(), row, 0));
    r.playerid = PQgetvalue(page.get(), row, 1);
    r.playername = PQgetvalue(page.get(), row, 2);
    r.source = PQgetvalue(page.get(), row, 3);
    r.points = std::stoll(PQgetvalue(page.get(), row, 4));
    r.fieldsJson = PQgetvalue(page.get(), row, 5);
    r.savedAt = std::stoll(PQgetvalue(page.get(), row, 6));
    result.records.push_back(std::move(r));
  }
  return true;
}

Expected<std::int64_t> PostgresStorage::Count(const ListQuery& asked) {
  auto c = Take();
  ListQuery query = asked;
  std::optional<std::int64_t> total;
  if (const auto plan = PlanList(SqlDialect::Postgres, query, indexedFields_, c->SinglePerRun()))
    total = *plan == ListPlan::MatchesNothing
                ? 0
                : c->Single(CountMatches(SqlDialect::Postgres, query, *plan == ListPlan::WalkField),
                            Connection::Plan::PerRun);
  Give(std::move(c));
  if (!total) return CannotRead();
  return *total;
}

Expected<std::int64_t> PostgresStorage::StoreEvents(const EventBatch& batch) {
  auto c = Take();
  std::optional<std::int64_t> stored;
  // Batches of different sizes are different statements; a few runs each are not worth a plan.
  if (Result r = c->Run(InsertEvents(SqlDialect::Postgres, batch), Connection::Plan::PerRun))
    stored = std::stoll(PQcmdTuples(r.get()));
  Give(std::move(c));
  if (!stored) return CannotStoreEvents();
  return *stored;
}

Expected<std::vector<EventCount>> PostgresStorage::CountEvents(
    const std::optional<std::string>& game) {
  auto c = Take();
  std::optional<std::vector<EventCount>> counts;
  if (Result r = c->Run(CountEventsByDay(SqlDialect::Postgres, game), Connection::Plan::PerRun)) {
    counts.emplace();
    for (int row = 0; row < PQntuples(r.get()); ++row)
      counts->push_back({PQgetvalue(r.get(), row, 0), PQgetvalue(r.get(), row, 1),
                         std::stoll(PQgetvalue(r.get(), row, 2))});
  }
  Give(std::move(c));
  if (!counts) return CannotReadEvents(Name());
  SortEventCounts(*counts);
  return std::move(*counts);
}

SqlDialect PostgresStorage::Dialect() const {
  return SqlDialect::Postgres;
}

Expected<std::vector<std::int64_t>> PostgresStorage::Transact(
    const std::vector<SqlStatement>& statements) {
  auto c = Take();
  std::vector<std::int64_t> changed;
  bool ok = c->Command("BEGIN");
  for (std::size_t i = 0; ok && i < statements.size(); ++i) {
    const Result r = c->Run(statements[i], Connection::Plan::PerRun);
    ok = r != nullptr;
    if (ok) changed.push_back(std::atoll(PQcmdTuples(r.get())));
  }
  ok = ok && c->Command("COMMIT");
  if (!ok && PQtransactionStatus(c->conn) != PQTRANS_IDLE) c->Command("ROLLBACK");
  Give(std::move(c));
  if (!ok) return ChangeRefused();
  return changed;
}

Expected<Storage::Rows> PostgresStorage::Query(const SqlStatement& sql) {
  auto c = Take();
  std::optional<Rows> rows;
  if (const Result r = c->Run(sql, Connection::Plan::PerRun)) {
    rows.emplace();
    for (int row = 0; row < PQntuples(r.get()); ++row) {
      auto& out = rows->emplace_back();
      for (int column = 0; column < PQnfields(r.get()); ++column)
        out.emplace_back(PQgetvalue(r.get(), row, column));
    }
  }
  Give(std::move(c));
  if (!rows) return CannotRead();
  return std::move(*rows);
}

bool PostgresStorage::Healthy() {
  auto c = Take();
  const bool ok = c->Single(SqlStatement{"SELECT 1", {}}).has_value();
  Give(std::move(c));
  return ok;
}

}  // namespace server
