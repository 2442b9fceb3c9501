/*
 * Keeps accounts and characters in SQLite through two helpers: Statement borrows a cached prepared
 * statement and resets it when it goes, and Transaction rolls back unless Commit was reached.
 * Opening checks an existing file before changing its settings, and creates the tables in a new
 * one. The methods that write open a Transaction first and then their statements, so the
 * statements are reset before a rollback. Errors from SQLite end in Fail, which turns the
 * connection's last error into a DatabaseError, while a refused constraint comes back from Run as
 * false.
 */
#include "server/accounts/AccountDatabase.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <system_error>

#include "engine/runtime/Log.h"

namespace kv {
namespace fs = std::filesystem;

namespace {

// The id is SQLite's own row number, so inserting NULL makes it choose one. It may give the id of
// a deleted last character to a new one; the cascade removes the old lists first, so they do not
// pass to the newcomer.
constexpr const char* kSchema = R"(
CREATE TABLE accounts(
  name TEXT PRIMARY KEY,
  salt BLOB NOT NULL,
  hash BLOB NOT NULL,
  iterations INTEGER NOT NULL);
CREATE TABLE characters(
  id INTEGER PRIMARY KEY,
  account TEXT NOT NULL REFERENCES accounts(name),
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  class TEXT NOT NULL,
  level INTEGER NOT NULL,
  experience INTEGER NOT NULL,
  health INTEGER NOT NULL,
  mana INTEGER NOT NULL,
  gold INTEGER NOT NULL,
  coins INTEGER NOT NULL,
  strength INTEGER NOT NULL,
  intelligence INTEGER NOT NULL,
  defense INTEGER NOT NULL,
  agility INTEGER NOT NULL,
  stamina INTEGER NOT NULL,
  honor INTEGER NOT NULL,
  x REAL NOT NULL,
  y REAL NOT NULL);
CREATE INDEX characters_by_account ON characters(account, id);
CREATE TABLE character_lists(
  character INTEGER NOT NULL REFERENCES characters(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  data BLOB NOT NULL,
  PRIMARY KEY(character, name));
)";

// Characters reads these columns by position and AddCharacter binds them in the same order, so a
// change here must be made in both: 18 columns, of which the insert gives the id as NULL and binds
// 17.
constexpr const char* kCharacterColumns =
    "id, account, name, class, level, experience, health, mana, gold, coins, strength, intelligence, defense, "
    "agility, stamina, honor, x, y";

}  // namespace

// A prepared statement; its parameters are bound, never written into the text.
// It is prepared once per database and reset for the next use when it goes.
class AccountDatabase::Statement {
 public:
  // Two objects with the same text share one SQLite statement, so they must not be alive at the
  // same time.
  Statement(const AccountDatabase& owner, const std::string& sql) : owner_(owner), statement_(owner.Prepared(sql)) {}
  ~Statement() {
    // FindAccount can leave its select standing on a row. Without the reset that read would stay
    // open, and the next Bind on the cached statement would fail.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(std::int64_t value) {
    // SQLite numbers parameters from 1, hence the increment before use; values must be bound in
    // the order of the question marks.
    Check(sqlite3_bind_int64(statement_, ++bound_, value));
    return *this;
  }
  Statement& Bind(double value) {
    Check(sqlite3_bind_double(statement_, ++bound_, value));
    return *this;
  }
  Statement& Bind(const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string may go before the
    // statement runs.
    Check(sqlite3_bind_text(statement_, ++bound_, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
  }
  Statement& Bind(const std::vector<std::uint8_t>& bytes) {
    // A zero-length blob, not NULL, for an empty one.
    Check(sqlite3_bind_blob(statement_, ++bound_, bytes.empty() ? "" : static_cast<const void*>(bytes.data()),
                            static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
    return *this;
  }
  // True while there is a row; false when done.
  bool Step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    // Fail does not return, so no value is needed after it.
    owner_.Fail("step");
  }
  // Runs it to the end; false when a constraint refused it.
  bool Run() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_DONE || result == SQLITE_ROW) return true;
    // Extended codes carry the basic code in their low byte: a unique violation is 2067, and 2067
    // & 0xff is 19, SQLITE_CONSTRAINT.
    if ((result & 0xff) == SQLITE_CONSTRAINT) return false;
    owner_.Fail("step");
  }
  std::int64_t Integer(int column) const { return sqlite3_column_int64(statement_, column); }
  double Real(int column) const { return sqlite3_column_double(statement_, column); }
  std::string Text(int column) const {
    const auto* text = sqlite3_column_text(statement_, column);
    // The length comes from SQLite and not from a search for the end, so text with a zero byte
    // inside stays whole. NULL becomes an empty string.
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string();
  }
  std::vector<std::uint8_t> Blob(int column) const {
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
    return bytes ? std::vector<std::uint8_t>(bytes, bytes + sqlite3_column_bytes(statement_, column))
                 : std::vector<std::uint8_t>();
  }

 private:
  void Check(int result) const {
    if (result != SQLITE_OK) owner_.Fail("bind");
  }

  const AccountDatabase& owner_;
  sqlite3_stmt* statement_ = nullptr;
  int bound_ = 0;
};

// Rolls back unless committed.
class AccountDatabase::Transaction {
 public:
  // IMMEDIATE takes the write lock at the start, so a busy database shows before any work is done.
  // SQLite does not nest BEGIN, so a method that holds a Transaction must not call another that
  // opens one.
  explicit Transaction(AccountDatabase& owner) : owner_(owner) { owner.Execute("BEGIN IMMEDIATE"); }
  ~Transaction() {
    // Calls SQLite directly because Execute can throw, and a throw out of a destructor would end
    // the program.
    if (!committed_) sqlite3_exec(owner_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit() {
    owner_.Execute("COMMIT");
    // Set only after COMMIT succeeded; when it throws, the destructor still rolls back.
    committed_ = true;
  }

 private:
  AccountDatabase& owner_;
  bool committed_ = false;
};

AccountDatabase::AccountDatabase(fs::path file) : file_(std::move(file)) {
  try {
    Open();
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the connection is
    // closed here.
    Close();
    throw;
  }
}

AccountDatabase::~AccountDatabase() { Close(); }

void AccountDatabase::Close() {
  // Statements go first: sqlite3_close refuses to close a connection that still has some.
  for (const auto& [sql, statement] : prepared_) sqlite3_finalize(statement);
  prepared_.clear();
  sqlite3_close(db_);
}

sqlite3_stmt* AccountDatabase::Prepared(const std::string& sql) const {
  if (auto found = prepared_.find(sql); found != prepared_.end()) return found->second;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) Fail("prepare");
  // Reached only after a successful prepare, so a text that failed is not cached.
  prepared_.emplace(sql, statement);
  return statement;
}

void AccountDatabase::Fail(const std::string& what) const {
  // Without a connection there is no error to ask for, so a fixed code and text stand in. The
  // tests below look at the low byte, so they also catch the extended forms.
  const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN;
  const char* message = db_ ? sqlite3_errmsg(db_) : "cannot open";
  if ((code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT)
    throw DatabaseError("the database " + file_.string() + " is damaged (" + message + "); it is left as it is");
  if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
    throw DatabaseError("the database " + file_.string() + " is in use by another program (" + what + ")");
  throw DatabaseError("the database " + file_.string() + ": " + what + " failed: " + message);
}

void AccountDatabase::Execute(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
}

void AccountDatabase::Open() {
  std::error_code error;
  // Must be asked before SQLite opens the file, since opening creates it. An empty file counts as
  // new and gets the schema.
  const bool existed = fs::exists(file_, error) && fs::file_size(file_, error) > 0;
  if (const fs::path folder = file_.parent_path(); !folder.empty() && !fs::exists(folder, error)) {
    fs::create_directories(folder, error);
    if (error) throw DatabaseError("cannot make the folder of the database " + file_.string() + ": " + error.message());
    // Only a folder made here has its permissions narrowed; one that was there keeps its own.
    fs::permissions(folder, fs::perms::owner_all, error);
  }
  const mode_t previous = umask(077);  // the file and its journal for the owner alone
  const int opened = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // The mask belongs to the whole process, so it is put back before the check below can throw.
  umask(previous);
  if (opened != SQLITE_OK) Fail("open");
  sqlite3_extended_result_codes(db_, 1);
  // A lock held elsewhere is waited for up to 2000 milliseconds before SQLite reports it as busy.
  sqlite3_busy_timeout(db_, 2000);
  // Nothing is written before the file is known to be ours.
  if (existed) CheckExisting();
  // From here on SQLite keeps the locks it takes instead of giving them back after each
  // transaction.
  Execute("PRAGMA locking_mode = EXCLUSIVE");
  {
    Statement journal(*this, "PRAGMA journal_mode = WAL");
    if (!journal.Step() || journal.Text(0) != "wal") Fail("the switch to write-ahead logging");
  }
  // With write-ahead logging this level may lose the last commits on a power cut but does not
  // damage the file.
  Execute("PRAGMA synchronous = NORMAL");
  // The setting belongs to the connection, so it is made at every opening, and it has no effect
  // inside a transaction. Without it, deleting a character would leave its lists behind.
  Execute("PRAGMA foreign_keys = ON");
  if (!existed) CreateSchema();
}

void AccountDatabase::CheckExisting() {
  Statement check(*this, "PRAGMA quick_check");
  if (!check.Step() || check.Text(0) != "ok")
    throw DatabaseError("the database " + file_.string() + " is damaged (" + check.Text(0) + "); it is left as it is");
  Statement version(*this, "PRAGMA user_version");
  version.Step();
  const std::int64_t found = version.Integer(0);
  // Tested before the tables, which a later version may have changed: version 2 is reported as
  // newer, while 0, SQLite's default for a file that never set one, falls to the last check.
  if (found > kSchemaVersion)
    throw DatabaseError("the database " + file_.string() + " is of a newer version (" + std::to_string(found) +
                        ") than this server reads (" + std::to_string(kSchemaVersion) + "); it is left as it is");
  Statement tables(*this,
                   "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN "
                   "('accounts', 'characters', 'character_lists')");
  tables.Step();
  if (found != kSchemaVersion || tables.Integer(0) != 3)
    throw DatabaseError("the database " + file_.string() + " is not one of this server's; it is left as it is");
}

void AccountDatabase::CreateSchema() {
  Transaction transaction(*this);
  Execute(kSchema);
  Execute(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
  transaction.Commit();
  engine::Log::Info("made the database {}", file_.string());
}

std::optional<StoredPassword> AccountDatabase::FindAccount(const std::string& account) {
  Statement find(*this, "SELECT salt, hash, iterations FROM accounts WHERE name = ?");
  find.Bind(account);
  if (!find.Step()) return std::nullopt;
  return StoredPassword{find.Blob(0), find.Blob(1), static_cast<std::int32_t>(find.Integer(2))};
}

bool AccountDatabase::AddAccount(const std::string& account, const StoredPassword& password) {
  Transaction transaction(*this);
  Statement add(*this, "INSERT INTO accounts(name, salt, hash, iterations) VALUES(?, ?, ?, ?)");
  add.Bind(account).Bind(password.salt).Bind(password.hash).Bind(std::int64_t{password.iterations});
  // Leaving here without Commit rolls the transaction back.
  if (!add.Run()) return false;
  transaction.Commit();
  return true;
}

std::vector<CharacterRecord> AccountDatabase::Characters(const std::string& account) {
  std::vector<CharacterRecord> found;
  Statement rows(*this, std::string("SELECT ") + kCharacterColumns + " FROM characters WHERE account = ? ORDER BY id");
  rows.Bind(account);
  while (rows.Step()) {
    // The reference holds only for this round, as the next emplace_back may move the records.
    CharacterRecord& record = found.emplace_back();
    int column = 0;
    record.id = rows.Integer(column++);
    record.account = rows.Text(column++);
    record.name = rows.Text(column++);
    record.className = rows.Text(column++);
    auto integer32 = [&] { return static_cast<std::int32_t>(rows.Integer(column++)); };
    record.level = integer32();
    record.experience = rows.Integer(column++);
    record.health = integer32();
    record.mana = integer32();
    record.gold = rows.Integer(column++);
    record.coins = rows.Integer(column++);
    record.strength = integer32();
    record.intelligence = integer32();
    record.defense = integer32();
    record.agility = integer32();
    record.stamina = integer32();
    record.honor = integer32();
    record.x = static_cast<float>(rows.Real(column++));
    record.y = static_cast<float>(rows.Real(column++));
  }
  // Lists come from a second query, once all records are in place, and are matched by id. A
  // character without lists keeps an empty map.
  Statement lists(*this,
                  "SELECT l.character, l.name, l.data FROM character_lists l JOIN characters c ON c.id = l.character "
                  "WHERE c.account = ?");
  lists.Bind(account);
  while (lists.Step())
    for (CharacterRecord& record : found)
      if (record.id == lists.Integer(0)) record.lists[lists.Text(1)] = lists.Blob(2);
  return found;
}

bool AccountDatabase::NameTaken(const std::string& name) {
  // The comparison takes its disregard of case from the column. AddCharacter does not rely on this
  // answer, since the unique constraint refuses a taken name there.
  Statement find(*this, "SELECT 1 FROM characters WHERE name = ?");
  find.Bind(name);
  return find.Step();
}

void AccountDatabase::WriteLists(const CharacterRecord& record) {
  // Runs inside the caller's transaction. A list of the same name is replaced, while a stored list
  // that the record does not mention stays as it was.
  for (const auto& [name, data] : record.lists) {
    Statement write(*this, "INSERT OR REPLACE INTO character_lists(character, name, data) VALUES(?, ?, ?)");
    write.Bind(record.id).Bind(name).Bind(data);
    if (!write.Run()) Fail("writing the list " + name + " of " + record.name);
  }
}

bool AccountDatabase::AddCharacter(CharacterRecord& record) {
  Transaction transaction(*this);
  Statement add(*this, std::string("INSERT INTO characters(") + kCharacterColumns +
                           ") VALUES(NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  add.Bind(record.account).Bind(record.name).Bind(record.className).Bind(std::int64_t{record.level});
  add.Bind(record.experience).Bind(std::int64_t{record.health}).Bind(std::int64_t{record.mana}).Bind(record.gold);
  add.Bind(record.coins).Bind(std::int64_t{record.strength}).Bind(std::int64_t{record.intelligence});
  add.Bind(std::int64_t{record.defense}).Bind(std::int64_t{record.agility}).Bind(std::int64_t{record.stamina});
  add.Bind(std::int64_t{record.honor}).Bind(double{record.x}).Bind(double{record.y});
  if (!add.Run()) return false;
  // Read before WriteLists, whose inserts would change the last row id.
  const std::int64_t id = sqlite3_last_insert_rowid(db_);
  // The id goes into a copy first, so the caller's record receives it only after the commit and
  // stays unchanged when something throws.
  CharacterRecord stored = record;
  stored.id = id;
  WriteLists(stored);
  transaction.Commit();
  record.id = id;
  return true;
}

bool AccountDatabase::DeleteCharacter(std::int64_t id) {
  Transaction transaction(*this);
  Statement remove(*this, "DELETE FROM characters WHERE id = ?");
  remove.Bind(id);
  remove.Run();
  // Counts only the rows deleted directly, not the lists removed by the cascade, so a character
  // with five lists still gives 1.
  if (sqlite3_changes(db_) != 1) return false;
  transaction.Commit();
  return true;
}

void AccountDatabase::SaveCharacters(std::span<const CharacterRecord> records) {
  Transaction transaction(*this);
  for (const CharacterRecord& record : records) {
    Statement save(*this,
                   "UPDATE characters SET level = ?, experience = ?, health = ?, mana = ?, gold = ?, coins = ?, "
                   "strength = ?, intelligence = ?, defense = ?, agility = ?, stamina = ?, honor = ?, "
                   "x = ?, y = ? WHERE id = ?");
    save.Bind(std::int64_t{record.level}).Bind(record.experience).Bind(std::int64_t{record.health});
    save.Bind(std::int64_t{record.mana}).Bind(record.gold).Bind(record.coins).Bind(std::int64_t{record.strength});
    save.Bind(std::int64_t{record.intelligence}).Bind(std::int64_t{record.defense});
    save.Bind(std::int64_t{record.agility}).Bind(std::int64_t{record.stamina}).Bind(std::int64_t{record.honor});
    save.Bind(double{record.x}).Bind(double{record.y}).Bind(record.id);
    // SQLite counts a matched row even when its values stay the same, so 0 means that no character
    // has this id. The throw undoes the records already written in this call. The count must be
    // read before WriteLists changes it.
    if (!save.Run() || sqlite3_changes(db_) != 1) Fail("saving the character " + record.name);
    WriteLists(record);
  }
  transaction.Commit();
}

}  // namespace kv
