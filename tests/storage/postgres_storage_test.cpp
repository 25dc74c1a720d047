#include "storage/postgres/postgres_storage.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <variant>

#include "console/console_input.h"
#include "console/library.h"
#include "storage/no_storage.h"
#include "storage/postgres/database_uri.h"
#include "storage/storage_contract.h"
#include "storage/storage_error.h"
#include "support/captured_output.h"
#include "support/postgres_database.h"
#include "support/scripted_input.h"
#include "support/session_steps.h"
#include "support/test_clock.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Engines, StorageContractTest,
                         testing::Values(Engine{
                             "postgres", [](const std::string& place) -> std::unique_ptr<Storage> {
                               return std::make_unique<PostgresStorage>(Database_at(place));
                             }}));

TEST(DatabaseUriTest, NamesTheDatabaseWithoutItsPassword) {
  const struct {
    const char* given;
    const char* printed;
  } uris[] = {
      {"postgresql:///library?host=/run/pg", "postgresql:///library?host=/run/pg"},
      {"postgresql://desk:s3cr:et@db.example.org:5433/library",
       "postgresql://desk@db.example.org:5433/library"},
      {"postgres://desk:p%40ss@host/lib?sslmode=require&password=x&PASSWORD=y&pass%77ord=z",
       "postgres://desk@host/lib?sslmode=require"},
      {"postgresql://:only@/lib", "postgresql:///lib"},
  };
  for (const auto& [given, printed] : uris) {
    EXPECT_TRUE(DatabaseUri::Names_database(given));
    EXPECT_EQ(DatabaseUri::Printable(given), printed);
  }
  EXPECT_FALSE(DatabaseUri::Names_database("library.db"));
  EXPECT_THAT(DatabaseUri::Fault("postgresql://[::1"), testing::Not(testing::IsEmpty()));
}

TEST(SharedDatabaseTest, EachDeskAppliesWhatTheOtherKeptAndTheLogKeepsOnlyWhatIsStillDue) {
  const std::string uri = Fresh_database_uri("shared");
  PostgresStorage first(uri);
  first.Load([](const StoredRecords&) {});
  first.Waiting();
  PostgresStorage second(uri);
  second.Load([](const StoredRecords&) {});
  second.Waiting();
  Change added = MemberAdded{MemberRow{0, std::string("A\0n\xFF", 4), "", "", "a", 7}};
  first.Keep(added);
  first.Waiting();
  const std::vector<Change> seen = second.Changes_elsewhere();
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(std::get<MemberAdded>(seen[0]).member, std::get<MemberAdded>(added).member);
  EXPECT_TRUE(second.Changes_elsewhere().empty());
  // The second desk answers on records it has brought up to date; the log then holds nothing
  // either desk still has to apply.
  Change removed = MemberRemoved{std::get<MemberAdded>(added).member.key};
  second.Keep(removed);
  second.Waiting();
  EXPECT_EQ(first.Changes_elsewhere().size(), 1U);
  first.Waiting();
  Change again = MemberAdded{MemberRow{0, "Bo", "", "", "b", 8}};
  first.Keep(again);
  first.Waiting();
  EXPECT_EQ(second.Changes_elsewhere().size(), 1U);
}

// What a whole Library shows over a kept session, on `storage`.
std::string Shown(Storage& storage, const std::vector<SessionStep>& steps) {
  TestClock clock(2026, 12, 8, 10, 30);
  ScriptedInput script(&clock);
  ConsoleInput input(script, -1);
  Library library(input, storage);
  CapturedOutput output;
  Type_steps(script, steps);
  library.Main_menu();
  return output.Text();
}

TEST(OneDeskOnADatabaseTest, ShowsWhatADeskOfOneRunShows) {
  std::vector<std::filesystem::path> sessions(
      std::filesystem::directory_iterator(SHELVORANQUIST_FUZZ_CORPUS), {});
  std::sort(sessions.begin(), sessions.end());
  for (const std::filesystem::path& session : sessions) {
    SCOPED_TRACE(session.filename().string());
    std::ifstream file(session, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const std::vector<SessionStep> steps = Session_steps(bytes.str());
    NoStorage unkept;
    PostgresStorage database(Fresh_database_uri("one_desk"));
    EXPECT_EQ(Shown(database, steps), Shown(unkept, steps));
  }
}

TEST(OneDeskOnADatabaseTest, ADatabaseHoldingAnythingElseIsRefused) {
  const std::string uri = Fresh_database_uri("foreign");
  ASSERT_EQ(std::system(("psql -q '" + uri + "' -c 'CREATE TABLE notes (text text)'").c_str()), 0);
  try {
    PostgresStorage database(uri);
    ADD_FAILURE() << "opened";
  } catch (const StorageError& error) {
    EXPECT_TRUE(error.Is_unusable());
    EXPECT_THAT(error.what(), testing::HasSubstr("'notes'"));
  }
}

}  // namespace
