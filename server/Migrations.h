// The schema's numbered migrations, built into the program from server/migrations/*.sql. At start
// each one not yet recorded in `schema_migrations` runs in a transaction of its own together with
// its record, under an advisory lock, so copies starting at once apply each migration once.
#pragma once

#include <string>
#include <vector>

#include "server/Db.h"

namespace voxserver {

struct Migration {
    int version;
    std::string name;
    std::string sql;
};

// Every migration, in version order (generated at build time).
const std::vector<Migration>& builtInMigrations();

// Applies what is missing; false with `error` if one fails (that one is rolled back whole).
// `applied` counts the migrations run now.
bool migrate(Connection& c, const std::vector<Migration>& all, int& applied, std::string& error);

}  // namespace voxserver
