#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/accounts/CharacterRecord.h"
#include "server/accounts/PasswordHash.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kv {

// A database that cannot be used; the text names the file.
class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The accounts and characters of the server in one SQLite file, made on first
// start with its schema version. A file that is damaged, not ours or of a newer
// version is refused and left exactly as it is. Every change is one transaction:
// it happens whole or not at all, and a failed one raises DatabaseError. The file
// is held exclusively while open, so a second server cannot write into it.
// Character names are compared without regard to ASCII case ("Ann" and "ann"
// are one name); accounts as they are written. Main thread only.
class AccountDatabase {
 public:
  static constexpr int kSchemaVersion = 1;

  explicit AccountDatabase(std::filesystem::path file);
  ~AccountDatabase();
  AccountDatabase(const AccountDatabase&) = delete;
  AccountDatabase& operator=(const AccountDatabase&) = delete;

  const std::filesystem::path& file() const { return file_; }

  std::optional<StoredPassword> FindAccount(const std::string& account);
  // False when the account exists already.
  bool AddAccount(const std::string& account, const StoredPassword& password);

  // The account's characters in the order they were made.
  std::vector<CharacterRecord> Characters(const std::string& account);
  bool NameTaken(const std::string& name);
  // Stores a new character and gives it its id; false when the name is taken.
  bool AddCharacter(CharacterRecord& record);
  // False when there is no such character.
  bool DeleteCharacter(std::int64_t id);
  // Writes the characters (stored ones, by id) in one transaction.
  void SaveCharacters(std::span<const CharacterRecord> records);

 private:
  class Statement;
  class Transaction;

  void Open();
  void Close();
  // The statement of the text, prepared on first use and kept until closing.
  sqlite3_stmt* Prepared(const std::string& sql) const;
  void CheckExisting();
  void CreateSchema();
  void Execute(const char* sql);
  [[noreturn]] void Fail(const std::string& what) const;
  void WriteLists(const CharacterRecord& record);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  mutable std::map<std::string, sqlite3_stmt*> prepared_;
};

}  // namespace kv
