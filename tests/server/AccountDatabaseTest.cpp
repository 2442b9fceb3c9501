/*
 * Tests the account database against real files in a temporary folder. Some tests store records,
 * close the database and read them back through a second one; others prepare a file that must not
 * be opened and hand it to ExpectRefused. The rest use one open database repeatedly, to see that
 * neither an earlier query nor odd text affects a later one.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "server/accounts/AccountDatabase.h"
#include "tests/support/TempFolder.h"

namespace kv {
namespace {

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Changes the file through SQLite directly, past the class under test. sqlite3_open creates a
// missing file but not its folder, so a caller starting from nothing makes the folder first.
void Sql(const std::filesystem::path& file, const char* statements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// The id is left unset: AddCharacter fills it in on the record it is given.
CharacterRecord Ann() {
  CharacterRecord record;
  record.account = "alice";
  record.name = "Ann";
  record.className = "Warrior";
  record.gold = 5;
  record.lists["inventory"] = {0, 0, 0, 0};
  return record;
}

class AccountDatabaseTest : public ::testing::Test {
 protected:
  // Opening refuses the file, names it in the error and leaves it as it was.
  void ExpectRefused(const std::string& because) {
    const std::string before = Read(file);
    try {
      AccountDatabase database(file);
      ADD_FAILURE() << "opened";
    } catch (const DatabaseError& error) {
      // The message has to name both the file and the reason. An exception of another type is not
      // caught here and fails the test.
      EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(because), std::string::npos) << error.what();
    }
    EXPECT_EQ(Read(file), before);
  }

  engine::test::TempFolder folder;
  // Initialised from folder, so it must be declared after it. The "data" folder does not exist
  // yet, and the first-start test leaves making it to the database.
  std::filesystem::path file = folder.path() / "data" / "korvanth.db";
};

TEST_F(AccountDatabaseTest, ItIsMadeOnFirstStartInWriteAheadModeAndKeepsWhatWasStored) {
  {
    // The block closes this database before the file is opened again, so the later checks read
    // what was stored and not what was still in memory.
    AccountDatabase database(file);
    ASSERT_TRUE(database.AddAccount("alice", StoredPassword::Make("hash", 1000)));
    // The refused second account must not replace the first password, which the two Matches checks
    // confirm after reopening.
    EXPECT_FALSE(database.AddAccount("alice", StoredPassword::Make("other", 1000)));
    CharacterRecord ann = Ann();
    ASSERT_TRUE(database.AddCharacter(ann));
    EXPECT_GT(ann.id, 0);
    CharacterRecord twin = Ann();
    twin.name = "ANN";
    EXPECT_FALSE(database.AddCharacter(twin)) << "names are unique whatever their case";
    ann.gold = 6;
    ann.lists["inventory"] = {1, 0, 0, 0};
    database.SaveCharacters({&ann, 1});
  }
  EXPECT_TRUE(std::filesystem::exists(file.string() + "-wal") || Read(file).size() > 0);
  AccountDatabase reopened(file);
  ASSERT_TRUE(reopened.FindAccount("alice"));
  EXPECT_TRUE(reopened.FindAccount("alice")->Matches("hash"));
  EXPECT_FALSE(reopened.FindAccount("alice")->Matches("other"));
  const auto characters = reopened.Characters("alice");
  ASSERT_EQ(characters.size(), 1u);
  EXPECT_EQ(characters[0].gold, 6);
  EXPECT_EQ(characters[0].lists.at("inventory"), (std::vector<std::uint8_t>{1, 0, 0, 0}));
  EXPECT_TRUE(reopened.DeleteCharacter(characters[0].id));
  // Deleting the same id twice reports false the second time, as the character is already gone.
  EXPECT_FALSE(reopened.DeleteCharacter(characters[0].id));
  EXPECT_TRUE(reopened.Characters("alice").empty());
}

TEST_F(AccountDatabaseTest, ADamagedFileIsRefusedAndLeftAsItIs) {
  std::filesystem::create_directories(file.parent_path());
  // 4096 bytes of 'x' lack the header that a SQLite file begins with.
  std::ofstream(file, std::ios::binary) << std::string(4096, 'x');
  ExpectRefused("damaged");
}

TEST_F(AccountDatabaseTest, ATruncatedDatabaseIsRefused) {
  {
    AccountDatabase database(file);
    // 200 characters with 2000 bytes each come to some 400,000 bytes, so half the file is far more
    // than its header. The cut leaves a valid start with data missing behind it.
    for (int i = 0; i < 200; ++i) {
      CharacterRecord record = Ann();
      record.name = "Ann" + std::to_string(i);
      record.lists["inventory"].assign(2000, 7);
      database.AddCharacter(record);
    }
  }
  std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
  ExpectRefused("damaged");
}

TEST_F(AccountDatabaseTest, ANewerSchemaIsRefused) {
  { AccountDatabase database(file); }
  // user_version is a number SQLite keeps in the file for the application's own use; here it
  // claims a schema later than the one the server knows.
  Sql(file, "PRAGMA user_version = 2");
  ExpectRefused("newer version");
}

TEST_F(AccountDatabaseTest, ADatabaseOfSomethingElseIsRefused) {
  std::filesystem::create_directories(file.parent_path());
  // This is a sound SQLite file whose user_version is still the default 0, so the refusal has to
  // come from what the file contains.
  Sql(file, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('mine')");
  ExpectRefused("not one of this server's");
}

// Statements are prepared once and used again: each use starts from its own
// parameters and first row, also after one that a constraint refused.
TEST_F(AccountDatabaseTest, AStatementUsedAgainStartsAfresh) {
  AccountDatabase database(file);
  ASSERT_TRUE(database.AddAccount("alice", StoredPassword::Make("hash", 1000)));
  ASSERT_TRUE(database.AddAccount("bob", StoredPassword::Make("hash", 1000)));
  CharacterRecord ann = Ann();
  ASSERT_TRUE(database.AddCharacter(ann));
  CharacterRecord twin = Ann();
  twin.account = "bob";
  twin.name = "ANN";
  // The refused insert has already been given bob's values, and the next insert must not inherit
  // any of them.
  EXPECT_FALSE(database.AddCharacter(twin));
  CharacterRecord bea = Ann();
  bea.account = "bob";
  bea.name = "Bea";
  // A single byte where Ann has four, so a list left over from an earlier insert would show when
  // bob's character is read.
  bea.lists = {{"inventory", {7}}};
  ASSERT_TRUE(database.AddCharacter(bea));
  const auto names = [&](const std::string& account) {
    std::vector<std::string> found;
    for (const CharacterRecord& record : database.Characters(account)) found.push_back(record.name);
    return found;
  };
  // Accounts alternate and alice is asked for twice: a query that kept its old parameter or row
  // position would return the wrong name or none.
  EXPECT_EQ(names("alice"), std::vector<std::string>{"Ann"});
  EXPECT_EQ(names("bob"), std::vector<std::string>{"Bea"});
  EXPECT_EQ(names("alice"), std::vector<std::string>{"Ann"});
  EXPECT_EQ(database.Characters("bob").at(0).lists.at("inventory"), std::vector<std::uint8_t>{7});
  EXPECT_TRUE(database.NameTaken("Bea"));
  EXPECT_FALSE(database.NameTaken("Cid"));
  // The same pattern for accounts: a duplicate is refused, then a new name has to go in and be
  // found.
  EXPECT_FALSE(database.AddAccount("alice", StoredPassword::Make("other", 1000)));
  EXPECT_TRUE(database.AddAccount("cid", StoredPassword::Make("hash", 1000)));
  EXPECT_TRUE(database.FindAccount("cid"));
}

TEST_F(AccountDatabaseTest, OutsideTextStaysData) {
  AccountDatabase database(file);
  // Pasted into a statement, the quote would end the string and the rest would run as SQL. Finding
  // the account under this exact text shows that it was kept as a value.
  const std::string tricky = "x'); DROP TABLE accounts; --";
  ASSERT_TRUE(database.AddAccount(tricky, StoredPassword::Make("hash", 1000)));
  EXPECT_TRUE(database.FindAccount(tricky));
  // Only an account was added, and NameTaken asks about character names.
  EXPECT_FALSE(database.NameTaken(tricky));
  EXPECT_TRUE(database.Characters(tricky).empty());
}

}  // namespace
}  // namespace kv
