// A PostgreSQL schema of a test's own, dropped at the end, and the URL that opens a store in
// it: for tests that change what all the stores of the test database share (its indexes).
#pragma once

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <chrono>
#include <string>

class PostgresSchema {
 public:
  explicit PostgresSchema(const std::string& url)
      : name_("test_" + std::to_string(::getpid()) + "_" +
              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() %
                             1000000000)),
        conn_(PQconnectdb(url.c_str())) {
    EXPECT_EQ(PQstatus(conn_), CONNECTION_OK) << PQerrorMessage(conn_);
    Exec("CREATE SCHEMA " + name_);
    Exec("SET search_path TO " + name_);
    url_ =
        url + (url.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + name_;
  }
  ~PostgresSchema() {
    Exec("SET client_min_messages = warning");
    Exec("DROP SCHEMA " + name_ + " CASCADE");
    PQfinish(conn_);
  }
  PostgresSchema(const PostgresSchema&) = delete;
  PostgresSchema& operator=(const PostgresSchema&) = delete;

  const std::string& url() const { return url_; }
  // Runs a statement in the schema.
  void Exec(const std::string& sql) {
    PGresult* r = PQexec(conn_, sql.c_str());
    const auto status = PQresultStatus(r);
    EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        << sql << ": " << PQerrorMessage(conn_);
    PQclear(r);
  }

 private:
  std::string name_;
  PGconn* conn_;
  std::string url_;
};
