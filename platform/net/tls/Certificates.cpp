/*
 * Keeps a folder with a local certificate authority and a server certificate signed by it, reusing
 * what still holds and making the rest again. EnsureLocal turns the hosts into a list of names;
 * Ensure then settles the folder, the authority and last the server, whose certificate needs the
 * authority's key to sign it. For both, the key is read or made before the certificate is judged.
 * A key that cannot be read, is open to other users or is locked by a password ends the run with
 * false, while a certificate that fails its checks is issued again.
 */
#include "net/tls/Certificates.h"

#include <arpa/inet.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/runtime/Log.h"
#include "engine/runtime/SafeFile.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Carries an OpenSSL free function in the deleter's type, so each pointer below releases its
// object the right way on every early return.
template <auto Free>
struct Freer {
  template <typename T>
  void operator()(T* value) const {
    Free(value);
  }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY_free>>;
using CertificatePtr = std::unique_ptr<X509, Freer<X509_free>>;
using BioPtr = std::unique_ptr<BIO, Freer<BIO_free_all>>;
using NumberPtr = std::unique_ptr<BIGNUM, Freer<BN_free>>;
using NamesPtr = std::unique_ptr<GENERAL_NAMES, Freer<GENERAL_NAMES_free>>;

constexpr long kDay = 24 * 60 * 60;
// In seconds this is 3650 * 86400 = 315,360,000, which fits even a 32-bit long.
constexpr long kAuthorityDays = 3650;
constexpr long kServerDays = 730;
// Certificates this close to their end are replaced at start.
constexpr long kRenewalDays = 30;

// Either part may be null; Usable then refuses the pair.
struct Credential {
  KeyPtr key;
  CertificatePtr certificate;
};

// One name a server certificate must carry.
struct HostName {
  std::string text;
  // Holds 4 bytes for IPv4 or 16 for IPv6. Whether it is set decides between an IP entry and a DNS
  // entry in the certificate, and how Covers looks the name up.
  std::optional<std::vector<unsigned char>> address;  // the bytes of an IP address
};

std::string ErrnoText() { return std::error_code(errno, std::generic_category()).message(); }

std::optional<std::vector<unsigned char>> AddressBytes(const std::string& text) {
  std::array<unsigned char, 16> bytes{};
  if (inet_pton(AF_INET, text.c_str(), bytes.data()) == 1)
    return std::vector<unsigned char>(bytes.begin(), bytes.begin() + 4);
  if (inet_pton(AF_INET6, text.c_str(), bytes.data()) == 1)
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
  return std::nullopt;
}

// Checks length and characters only, 253 being the longest DNS name in text form. The characters
// are taken as unsigned because isalnum is undefined for negative values.
bool IsHostName(const std::string& text) {
  return !text.empty() && text.size() <= 253 &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '.'; });
}

std::vector<HostName> ServerNames(const std::vector<std::string>& hosts) {
  std::vector<HostName> names;
  auto add = [&names](const std::string& text) {
    std::optional<std::vector<unsigned char>> address = AddressBytes(text);
    if (!address && !IsHostName(text)) {
      Log::Warning("TLS certificates: \"{}\" is neither a host name nor an IP address; the certificate leaves it out",
                   text);
      return;
    }
    // A wildcard address is where a server listens, never what a client dials.
    if (address && std::all_of(address->begin(), address->end(), [](unsigned char b) { return b == 0; })) return;
    // Addresses are compared by their bytes, so "0:0:0:0:0:0:0:1" counts as "::1"; host names are
    // compared letter by letter.
    bool known = std::any_of(names.begin(), names.end(), [&](const HostName& name) {
      return address ? name.address == address : name.text == text;
    });
    if (!known) names.push_back({text, std::move(address)});
  };
  for (const char* local : {"localhost", "127.0.0.1", "::1"}) add(local);
  for (const std::string& host : hosts) add(host);
  return names;
}

// Without a callback OpenSSL would ask for the password on the terminal, and an unattended start
// would wait there. This one answers with a password of length 0.
int NoPassword(char*, int, int, void*) { return 0; }

// The BIO reads the string in place and does not copy it, so the text must outlive the result.
BioPtr MemoryOf(const std::string& text) {
  return BioPtr(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
}

// A private key as the folder holds it; none (logged) when the run must stop:
// the key is there but cannot be read, or others may read it.
struct KeyFile {
  // KeyOrNew makes a new key for Missing and for Damaged, but moves a damaged file aside first.
  // The key is set only for Read.
  enum class State { Missing, Damaged, Read } state = State::Missing;
  KeyPtr key;
};

std::optional<KeyFile> ReadKey(const fs::path& path) {
  SafeFile::Contents contents = SafeFile::Read(path);
  if (contents.state == SafeFile::Contents::State::Missing) return KeyFile{};
  if (contents.state == SafeFile::Contents::State::Unreadable) {
    Log::Error("TLS certificates: cannot read the key {}: {}; it is left as it is", path.string(), contents.problem);
    return std::nullopt;
  }
  if (!Certificates::KeyIsPrivate(path)) return std::nullopt;
  BioPtr memory = MemoryOf(contents.text);
  KeyPtr key(memory ? PEM_read_bio_PrivateKey(memory.get(), nullptr, NoPassword, nullptr) : nullptr);
  if (key) return KeyFile{KeyFile::State::Read, std::move(key)};
  // Whole, but locked: replacing it would lose it.
  if (contents.text.find("ENCRYPTED") != std::string::npos) {
    Log::Error("TLS certificates: the key {} is protected by a password, which the server cannot give; it is left "
               "as it is",
               path.string());
    return std::nullopt;
  }
  return KeyFile{KeyFile::State::Damaged, nullptr};
}

// The state of the read is not looked at: text that does not parse gives null, and the caller
// issues the certificate again. ReadKey is stricter because a lost key cannot be made again.
CertificatePtr ReadCertificate(const fs::path& path) {
  SafeFile::Contents contents = SafeFile::Read(path);
  BioPtr memory = MemoryOf(contents.text);
  return CertificatePtr(memory ? PEM_read_bio_X509(memory.get(), nullptr, NoPassword, nullptr) : nullptr);
}

// The key belongs to the certificate, which is valid now and for a while yet.
bool Usable(const Credential& credential) {
  if (!credential.key || !credential.certificate) return false;
  // Thirty days ahead of now, so a server certificate made for 730 days is replaced at the first
  // start from about day 700 on.
  std::time_t renewal = std::time(nullptr) + kRenewalDays * kDay;
  // The time comparisons give 0 for a date they cannot read, which fails both the "below 0" and
  // the "above 0" test.
  return X509_check_private_key(credential.certificate.get(), credential.key.get()) == 1 &&
         X509_cmp_current_time(X509_get0_notBefore(credential.certificate.get())) < 0 &&
         X509_cmp_time(X509_get0_notAfter(credential.certificate.get()), &renewal) > 0;
}

// Addresses and host names are separate kinds of entry in a certificate, and each check looks only
// at its own kind, so the choice must match the one AddSubjectNames made.
bool Covers(X509* certificate, const HostName& name) {
  if (name.address) return X509_check_ip_asc(certificate, name.text.c_str(), 0) == 1;
  return X509_check_host(certificate, name.text.data(), name.text.size(), 0, nullptr) == 1;
}

// The authority's certificate must not be null here. X509_check_issued compares names and key
// identifiers but not the signature, which X509_verify then checks with the authority's key. A
// host added since the last start fails Covers and brings a new certificate; a host taken away
// does not.
bool ServerUsable(const Credential& server, const Credential& authority, const std::vector<HostName>& names) {
  return Usable(server) && X509_check_issued(authority.certificate.get(), server.certificate.get()) == X509_V_OK &&
         X509_verify(server.certificate.get(), authority.key.get()) == 1 &&
         std::all_of(names.begin(), names.end(),
                     [&](const HostName& name) { return Covers(server.certificate.get(), name); });
}

bool AddExtension(X509* certificate, X509V3_CTX& context, int nid, const char* value) {
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  // The certificate takes a copy, so the extension is freed below whether or not it was added; -1
  // appends it.
  bool added = extension && X509_add_ext(certificate, extension, -1) == 1;
  X509_EXTENSION_free(extension);
  return added;
}

// Built entry by entry rather than from configuration text, so a name can never add others.
bool AddSubjectNames(X509* certificate, const std::vector<HostName>& names) {
  NamesPtr entries(sk_GENERAL_NAME_new_null());
  if (!entries) return false;
  for (const HostName& name : names) {
    GENERAL_NAME* entry = GENERAL_NAME_new();
    ASN1_STRING* value = name.address ? ASN1_OCTET_STRING_new() : ASN1_IA5STRING_new();
    bool set = name.address
                   ? ASN1_OCTET_STRING_set(value, name.address->data(), static_cast<int>(name.address->size())) == 1
                   : ASN1_STRING_set(value, name.text.data(), static_cast<int>(name.text.size())) == 1;
    if (!entry || !value || !set) {
      GENERAL_NAME_free(entry);
      ASN1_STRING_free(value);
      return false;
    }
    // From here the entry owns the value, and once pushed the list owns the entry. That is why a
    // failure above frees both, and a failed push frees the entry alone.
    GENERAL_NAME_set0_value(entry, name.address ? GEN_IPADD : GEN_DNS, value);
    if (sk_GENERAL_NAME_push(entries.get(), entry) == 0) {
      GENERAL_NAME_free(entry);
      return false;
    }
  }
  // The list is encoded into the certificate, so it can be freed on return. The 0 marks the
  // extension as not critical.
  return X509_add1_ext_i2d(certificate, NID_subject_alt_name, entries.get(), 0, X509V3_ADD_DEFAULT) == 1;
}

// Random, so that certificates issued again by the same authority do not share a serial number
// with earlier ones.
bool SetSerialNumber(X509* certificate) {
  std::array<unsigned char, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return false;
  // Clears the top bit of the first byte, for example 0x9c becomes 0x1c, leaving 127 random bits.
  bytes[0] &= 0x7f;  // serial numbers are positive
  NumberPtr number(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr));
  return number && BN_to_ASN1_INTEGER(number.get(), X509_get_serialNumber(certificate)) != nullptr;
}

// An authority when issuer is null (self-signed), else a server certificate for the names.
CertificatePtr Issue(EVP_PKEY* key, const char* commonName, const Credential* issuer,
                     const std::vector<HostName>& names) {
  CertificatePtr certificate(X509_new());
  if (!certificate) return nullptr;
  X509* self = certificate.get();
  X509_NAME* subject = X509_get_subject_name(self);
  bool built = X509_set_version(self, X509_VERSION_3) == 1 && SetSerialNumber(self) &&
               // An hour of slack for a clock that is set back a little.
               X509_gmtime_adj(X509_getm_notBefore(self), -60 * 60) &&
               X509_gmtime_adj(X509_getm_notAfter(self), (issuer ? kServerDays : kAuthorityDays) * kDay) &&
               X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                                          reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0) == 1 &&
               X509_set_issuer_name(self, issuer ? X509_get_subject_name(issuer->certificate.get()) : subject) == 1 &&
               X509_set_pubkey(self, key) == 1;
  if (!built) return nullptr;
  X509V3_CTX context;
  // Names the certificate that the authority key identifier is taken from: the issuer's, or this
  // one when it signs itself.
  X509V3_set_ctx(&context, issuer ? issuer->certificate.get() : self, self, nullptr, nullptr, 0);
  // The order matters: "hash" is computed from the public key set above, and a self-signed
  // certificate's authority key identifier is copied from the subject key identifier added just
  // before it.
  built = AddExtension(self, context, NID_subject_key_identifier, "hash") &&
          AddExtension(self, context, NID_authority_key_identifier, "keyid:always");
  if (issuer) {
    built = built && AddExtension(self, context, NID_basic_constraints, "critical,CA:FALSE") &&
            AddExtension(self, context, NID_key_usage, "critical,digitalSignature") &&
            AddExtension(self, context, NID_ext_key_usage, "serverAuth") && AddSubjectNames(self, names);
  } else {
    // A path length of 0 lets the authority sign server certificates but no further authority
    // beneath it.
    built = built && AddExtension(self, context, NID_basic_constraints, "critical,CA:TRUE,pathlen:0") &&
            AddExtension(self, context, NID_key_usage, "critical,keyCertSign,cRLSign");
  }
  EVP_PKEY* signer = issuer ? issuer->key.get() : key;
  // Signing comes last because the signature covers every field and extension; a change after it
  // would make the certificate invalid.
  if (!built || X509_sign(self, signer, EVP_sha256()) <= 0) return nullptr;
  return certificate;
}

// Server certificates name their issuer by this text. An authority certificate issued again under
// another name would no longer match them, even with the same key.
constexpr const char* kAuthorityName = "Korvanth local certificate authority";

KeyPtr NewKey() { return KeyPtr(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256")); }

// The PEM is built in memory first, so a failure to encode leaves the file on disk untouched. The
// data pointer belongs to the BIO, which has to live until SafeFile::Write returns.
template <typename WritePem>
bool WritePemFile(const fs::path& path, mode_t mode, WritePem&& write) {
  BioPtr memory(BIO_new(BIO_s_mem()));
  char* data = nullptr;
  long size = 0;
  // Stands as the reason when the failure comes before SafeFile::Write, which has its own to
  // report.
  std::string problem = "cannot write it as PEM";
  if (memory && write(memory.get()) == 1 && (size = BIO_get_mem_data(memory.get(), &data)) > 0 &&
      SafeFile::Write(path, std::string_view(data, static_cast<std::size_t>(size)), mode, problem))
    return true;
  Log::Error("TLS certificates: cannot write {}: {}", path.string(), problem);
  return false;
}

// Written without a password, since ReadKey has none to give, and with mode 0600, which
// KeyIsPrivate accepts.
bool WriteKey(const KeyPtr& key, const fs::path& path) {
  return WritePemFile(path, S_IRUSR | S_IWUSR, [&](BIO* file) {
    return PEM_write_bio_PrivateKey(file, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  });
}

bool WriteCertificate(const CertificatePtr& certificate, const fs::path& path) {
  return WritePemFile(path, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH,
                      [&](BIO* file) { return PEM_write_bio_X509(file, certificate.get()); });
}

// The key a folder holds, or a new one in its place: a damaged one is kept aside.
// None (logged) when the run must stop.
std::optional<KeyPtr> KeyOrNew(const fs::path& path, bool& made) {
  std::optional<KeyFile> file = ReadKey(path);
  if (!file) return std::nullopt;
  // True tells the caller that a certificate already in the folder cannot belong to this key, so
  // it is not even read.
  made = file->state != KeyFile::State::Read;
  if (!made) return std::move(file->key);
  if (file->state == KeyFile::State::Damaged) {
    std::string problem;
    std::optional<fs::path> aside = SafeFile::MoveAside(path, problem);
    if (!aside) {
      Log::Error("TLS certificates: the key {} is damaged and cannot be kept aside: {}", path.string(), problem);
      return std::nullopt;
    }
    Log::Warning("TLS certificates: the key {} is damaged; kept as {}, making a new one", path.string(),
                 aside->string());
  }
  KeyPtr key = NewKey();
  if (!key || !WriteKey(key, path)) {
    Log::Error("TLS certificates: cannot make the key {}", path.string());
    return std::nullopt;
  }
  return key;
}

// Made 0700 whatever the umask, so that no other user can swap what it holds.
bool MakeFolder(const fs::path& folder) {
  std::error_code error;
  if (!fs::exists(folder, error)) {
    if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), error);
    // The folder may have appeared since the test above, so EEXIST is no failure; the stat below
    // still checks that it is a folder. Parent folders get ordinary permissions, and a folder that
    // was there before keeps its mode.
    if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
      Log::Error("TLS certificates: cannot create the folder {}: {}", folder.string(), ErrnoText());
      return false;
    }
    ::chmod(folder.c_str(), S_IRWXU);
  }
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    Log::Error("TLS certificates: {} is not a folder", folder.string());
    return false;
  }
  if (status.st_mode & (S_IWGRP | S_IWOTH))
    Log::Warning("TLS certificates: other users may change the folder {} and the certificates in it; run: chmod 700 {}",
                 folder.string(), folder.string());
  return true;
}

std::string Joined(const std::vector<HostName>& names) {
  std::string text;
  for (const HostName& name : names) text += (text.empty() ? "" : ", ") + name.text;
  return text;
}

// The authority's key is kept whatever becomes of its certificate: clients trust
// the certificate, and one issued again from the same key is as good.
bool Ensure(const fs::path& folder, const std::vector<HostName>& names) {
  if (!MakeFolder(folder)) return false;
  fs::path authorityKey = Certificates::AuthorityKeyFile(folder), authorityFile = Certificates::AuthorityFile(folder);
  bool newAuthority = false;
  std::optional<KeyPtr> key = KeyOrNew(authorityKey, newAuthority);
  if (!key) return false;
  // The key is moved out of the optional, which is filled again for the server further down.
  Credential authority{std::move(*key), newAuthority ? nullptr : ReadCertificate(authorityFile)};
  if (!Usable(authority)) {
    std::error_code error;
    if (!newAuthority && fs::exists(authorityFile, error))
      Log::Warning("TLS certificates: the certificate {} is damaged, expiring or not the key's; issuing it again",
                   authorityFile.string());
    authority.certificate = Issue(authority.key.get(), kAuthorityName, nullptr, {});
    if (!authority.certificate || !WriteCertificate(authority.certificate, authorityFile)) {
      Log::Error("TLS certificates: cannot issue the local certificate authority's certificate");
      return false;
    }
    if (newAuthority) Log::Info("TLS certificates: made a local certificate authority in {}", folder.string());
    else Log::Info("TLS certificates: issued the authority's certificate again from its key in {}", folder.string());
  }
  fs::path serverKey = Certificates::ServerKeyFile(folder), serverFile = Certificates::ServerFile(folder);
  bool newServerKey = false;
  key = KeyOrNew(serverKey, newServerKey);
  if (!key) return false;
  Credential server{std::move(*key), newServerKey ? nullptr : ReadCertificate(serverFile)};
  // A new authority key leads past this line too, because the old server certificate fails the
  // signature check against it. An authority certificate merely issued again keeps its name and
  // key, so a server certificate made here still passes.
  if (ServerUsable(server, authority, names)) return true;
  // "localhost" is only the subject's common name; the names clients are checked against go in as
  // subject alternative names.
  server.certificate = Issue(server.key.get(), "localhost", &authority, names);
  if (!server.certificate || !WriteCertificate(server.certificate, serverFile)) {
    Log::Error("TLS certificates: cannot issue a server certificate");
    return false;
  }
  Log::Info("TLS certificates: issued a server certificate for {} in {}", Joined(names), folder.string());
  return true;
}

}  // namespace

fs::path Certificates::AuthorityFile(const fs::path& folder) { return folder / "local-ca.pem"; }
// If this name changed, the next start would find no key and make a new authority, which clients
// trusting the old one would not accept.
fs::path Certificates::AuthorityKeyFile(const fs::path& folder) { return folder / "local-ca-key.pem"; }
fs::path Certificates::ServerFile(const fs::path& folder) { return folder / "server.pem"; }
fs::path Certificates::ServerKeyFile(const fs::path& folder) { return folder / "server-key.pem"; }

// Any permission for group or others refuses the key: 0640 leaves 040 under the mask, 0600 leaves
// 0. A file that cannot be examined counts as private, so callers must find out for themselves
// whether it is there, as ReadKey does by reading first.
bool Certificates::KeyIsPrivate(const fs::path& key) {
  struct stat status {};
  if (::stat(key.c_str(), &status) != 0 || (status.st_mode & (S_IRWXG | S_IRWXO)) == 0) return true;
  Log::Error("TLS certificates: other users may read the private key {} (mode {:04o}); refused. Run: chmod 600 {}",
             key.string(), status.st_mode & 07777, key.string());
  return false;
}

bool Certificates::EnsureLocal(const fs::path& folder, const std::vector<std::string>& hosts) {
  bool ensured = Ensure(folder, ServerNames(hosts));
  // What failed to read or parse stays out of later TLS error reports.
  ERR_clear_error();
  return ensured;
}

}  // namespace engine
