// Builds one statement of the score store: fixed SQL fragments and parameters, each added
// value getting its dialect's placeholder. Shared by the files that write the statements.
#pragma once

#include <string>
#include <utility>

#include "server/sql_text.h"

namespace server {

class SqlBuilder {
 public:
  explicit SqlBuilder(SqlDialect dialect) : dialect_(dialect) {}
  SqlDialect dialect() const { return dialect_; }
  // Adds a parameter and returns its placeholder.
  std::string Param(SqlParam value) {
    statement_.params.push_back(std::move(value));
    const std::string n = std::to_string(statement_.params.size());
    return dialect_ == SqlDialect::Sqlite ? "?" + n : "$" + n;
  }
  SqlBuilder& operator<<(const std::string& text) {
    statement_.text += text;
    return *this;
  }
  SqlStatement Take() { return std::move(statement_); }

 private:
  SqlDialect dialect_;
  SqlStatement statement_;
};

}  // namespace server
