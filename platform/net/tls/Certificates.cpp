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

namespace engine {
namespace fs = std::filesystem;
namespace {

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
constexpr long kAuthorityDays = 3650;
constexpr long kServerDays = 730;
// Certificates this close to their end are replaced at start.
constexpr long kRenewalDays = 30;

struct Credential {
  KeyPtr key;
  CertificatePtr certificate;
};

// One name a server certificate must carry.
struct HostName {
  std::string text;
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
    bool known = std::any_of(names.begin(), names.end(), [&](const HostName& name) {
      return address ? name.address == address : name.text == text;
    });
    if (!known) names.push_back({text, std::move(address)});
  };
  for (const char* local : {"localhost", "127.0.0.1", "::1"}) add(local);
  for (const std::string& host : hosts) add(host);
  return names;
}

int NoPassword(char*, int, int, void*) { return 0; }

KeyPtr ReadKey(const fs::path& path) {
  BioPtr file(BIO_new_file(path.c_str(), "r"));
  return KeyPtr(file ? PEM_read_bio_PrivateKey(file.get(), nullptr, NoPassword, nullptr) : nullptr);
}

CertificatePtr ReadCertificate(const fs::path& path) {
  BioPtr file(BIO_new_file(path.c_str(), "r"));
  return CertificatePtr(file ? PEM_read_bio_X509(file.get(), nullptr, NoPassword, nullptr) : nullptr);
}

Credential Read(const fs::path& keyFile, const fs::path& certificateFile) {
  return {ReadKey(keyFile), ReadCertificate(certificateFile)};
}

// The key belongs to the certificate, which is valid now and for a while yet.
bool Usable(const Credential& credential) {
  if (!credential.key || !credential.certificate) return false;
  std::time_t renewal = std::time(nullptr) + kRenewalDays * kDay;
  return X509_check_private_key(credential.certificate.get(), credential.key.get()) == 1 &&
         X509_cmp_current_time(X509_get0_notBefore(credential.certificate.get())) < 0 &&
         X509_cmp_time(X509_get0_notAfter(credential.certificate.get()), &renewal) > 0;
}

bool Covers(X509* certificate, const HostName& name) {
  if (name.address) return X509_check_ip_asc(certificate, name.text.c_str(), 0) == 1;
  return X509_check_host(certificate, name.text.data(), name.text.size(), 0, nullptr) == 1;
}

bool ServerUsable(const Credential& server, const Credential& authority, const std::vector<HostName>& names) {
  return Usable(server) && X509_check_issued(authority.certificate.get(), server.certificate.get()) == X509_V_OK &&
         X509_verify(server.certificate.get(), authority.key.get()) == 1 &&
         std::all_of(names.begin(), names.end(),
                     [&](const HostName& name) { return Covers(server.certificate.get(), name); });
}

bool AddExtension(X509* certificate, X509V3_CTX& context, int nid, const char* value) {
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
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
    GENERAL_NAME_set0_value(entry, name.address ? GEN_IPADD : GEN_DNS, value);
    if (sk_GENERAL_NAME_push(entries.get(), entry) == 0) {
      GENERAL_NAME_free(entry);
      return false;
    }
  }
  return X509_add1_ext_i2d(certificate, NID_subject_alt_name, entries.get(), 0, X509V3_ADD_DEFAULT) == 1;
}

bool SetSerialNumber(X509* certificate) {
  std::array<unsigned char, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return false;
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
  X509V3_set_ctx(&context, issuer ? issuer->certificate.get() : self, self, nullptr, nullptr, 0);
  built = AddExtension(self, context, NID_subject_key_identifier, "hash") &&
          AddExtension(self, context, NID_authority_key_identifier, "keyid:always");
  if (issuer) {
    built = built && AddExtension(self, context, NID_basic_constraints, "critical,CA:FALSE") &&
            AddExtension(self, context, NID_key_usage, "critical,digitalSignature") &&
            AddExtension(self, context, NID_ext_key_usage, "serverAuth") && AddSubjectNames(self, names);
  } else {
    built = built && AddExtension(self, context, NID_basic_constraints, "critical,CA:TRUE,pathlen:0") &&
            AddExtension(self, context, NID_key_usage, "critical,keyCertSign,cRLSign");
  }
  EVP_PKEY* signer = issuer ? issuer->key.get() : key;
  if (!built || X509_sign(self, signer, EVP_sha256()) <= 0) return nullptr;
  return certificate;
}

Credential NewCredential(const char* commonName, const Credential* issuer, const std::vector<HostName>& names) {
  KeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  if (!key) return {};
  CertificatePtr certificate = Issue(key.get(), commonName, issuer, names);
  if (!certificate) return {};
  return {std::move(key), std::move(certificate)};
}

// Through a temporary file and a rename, so a reader sees the old file or the whole new one.
bool WriteAtomically(const fs::path& path, mode_t mode, const std::function<int(BIO*)>& write) {
  std::string temporary = path.string() + ".XXXXXX";
  int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) {
    Log::Error("TLS certificates: cannot create a file beside {}: {}", path.string(), ErrnoText());
    return false;
  }
  BioPtr file(BIO_new_fd(descriptor, BIO_NOCLOSE));
  bool written = file && fchmod(descriptor, mode) == 0 && write(file.get()) == 1 && BIO_flush(file.get()) == 1 &&
                 fsync(descriptor) == 0;
  file.reset();
  close(descriptor);
  std::error_code error;
  if (written) fs::rename(temporary, path, error);
  if (!written || error) {
    Log::Error("TLS certificates: cannot write {}", path.string());
    fs::remove(temporary, error);
    return false;
  }
  return true;
}

bool Write(const Credential& credential, const fs::path& keyFile, const fs::path& certificateFile) {
  return WriteAtomically(keyFile, S_IRUSR | S_IWUSR,
                         [&](BIO* file) {
                           return PEM_write_bio_PrivateKey(file, credential.key.get(), nullptr, nullptr, 0, nullptr,
                                                           nullptr);
                         }) &&
         WriteAtomically(certificateFile, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH,
                         [&](BIO* file) { return PEM_write_bio_X509(file, credential.certificate.get()); });
}

std::string Joined(const std::vector<HostName>& names) {
  std::string text;
  for (const HostName& name : names) text += (text.empty() ? "" : ", ") + name.text;
  return text;
}

bool Ensure(const fs::path& folder, const std::vector<HostName>& names) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    Log::Error("TLS certificates: cannot create the folder {}: {}", folder.string(), error.message());
    return false;
  }
  fs::path authorityKey = Certificates::AuthorityKeyFile(folder), authorityFile = Certificates::AuthorityFile(folder);
  Credential authority = Read(authorityKey, authorityFile);
  bool newAuthority = !Usable(authority);
  if (newAuthority) {
    if (fs::exists(authorityKey, error) || fs::exists(authorityFile, error))
      Log::Warning("TLS certificates: the local certificate authority in {} is damaged or expiring; making a new one",
                   folder.string());
    authority = NewCredential("Korvanth local certificate authority", nullptr, {});
    if (!authority.key) {
      Log::Error("TLS certificates: cannot make a certificate authority");
      return false;
    }
    if (!Write(authority, authorityKey, authorityFile)) return false;
    Log::Info("TLS certificates: made a local certificate authority in {}", folder.string());
  }
  fs::path serverKey = Certificates::ServerKeyFile(folder), serverFile = Certificates::ServerFile(folder);
  if (!newAuthority && ServerUsable(Read(serverKey, serverFile), authority, names)) return true;
  Credential server = NewCredential("localhost", &authority, names);
  if (!server.key) {
    Log::Error("TLS certificates: cannot make a server certificate");
    return false;
  }
  if (!Write(server, serverKey, serverFile)) return false;
  Log::Info("TLS certificates: issued a server certificate for {} in {}", Joined(names), folder.string());
  return true;
}

}  // namespace

fs::path Certificates::AuthorityFile(const fs::path& folder) { return folder / "local-ca.pem"; }
fs::path Certificates::AuthorityKeyFile(const fs::path& folder) { return folder / "local-ca-key.pem"; }
fs::path Certificates::ServerFile(const fs::path& folder) { return folder / "server.pem"; }
fs::path Certificates::ServerKeyFile(const fs::path& folder) { return folder / "server-key.pem"; }

bool Certificates::EnsureLocal(const fs::path& folder, const std::vector<std::string>& hosts) {
  bool ensured = Ensure(folder, ServerNames(hosts));
  // What failed to read or parse stays out of later TLS error reports.
  ERR_clear_error();
  return ensured;
}

}  // namespace engine
