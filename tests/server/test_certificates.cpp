/*
 * Makes a short-lived certificate authority and a server certificate signed by it, and writes them
 * as PEM files for TLS tests on the local machine. MakeTestCertificates builds the authority
 * first, because the server certificate takes its issuer name, key identifier and signature from
 * it. The authority's private key stays in memory; only the server's key is written. A false
 * result can leave some files written and `out` filled in.
 */
#include "test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace testing_support {

namespace {

struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
  void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

// `value` is in OpenSSL's configuration syntax. The context gives it both certificates, since some
// values are computed from the subject's key or the issuer's extensions.
bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) return false;
  const bool ok = X509_add_ext(cert, ext, -1) == 1;
  // X509_add_ext stores a copy, so the extension is freed here whether or not adding it worked.
  X509_EXTENSION_free(ext);
  return ok;
}

// A null `issuer` makes the certificate self-signed, and `issuerKey` must then be the private half
// of `key`. Returns null when an extension or the signature fails.
Cert MakeCertificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer,
                     EVP_PKEY* issuerKey, bool authority) {
  Cert cert(X509_new());
  // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  // Valid from an hour ago until a day from now, which leaves room for a clock that is slightly
  // behind.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  // The subject name has to be filled in by now, because a self-signed certificate copies it as
  // its issuer.
  X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
  X509* signer = issuer ? issuer : cert.get();
  bool ok = true;
  if (authority) {
    // The "hash" identifier is computed from the public key set above. The server certificate's
    // "keyid" is later copied from it, so the authority needs this extension.
    ok = AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE") &&
         AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign") &&
         AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
  } else {
    ok = AddExtension(cert.get(), signer, NID_basic_constraints, "CA:FALSE") &&
         AddExtension(cert.get(), signer, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1") &&
         AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth") &&
         AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid");
  }
  // Signing comes last, since the signature covers all the fields and extensions. X509_sign
  // returns the signature's size, hence the test for a positive number.
  if (!ok || X509_sign(cert.get(), issuerKey, EVP_sha256()) <= 0) return nullptr;
  return cert;
}

bool WriteCert(const std::filesystem::path& file, X509* cert) {
  FILE* f = std::fopen(file.c_str(), "w");
  if (!f) return false;
  const bool ok = PEM_write_X509(f, cert) == 1;
  std::fclose(f);
  return ok;
}

}  // namespace

bool MakeTestCertificates(const std::filesystem::path& dir, TestCertificates& out) {
  std::filesystem::create_directories(dir);
  Key caKey(EVP_EC_gen("P-256"));
  Key serverKey(EVP_EC_gen("P-256"));
  if (!caKey || !serverKey) return false;
  Cert ca = MakeCertificate(caKey.get(), "Orvanta Test CA", 1, nullptr, caKey.get(), true);
  if (!ca) return false;
  Cert leaf = MakeCertificate(serverKey.get(), "localhost", 2, ca.get(), caKey.get(), false);
  if (!leaf) return false;
  out.caFile = dir / "ca.pem";
  out.certificateFile = dir / "server.pem";
  out.keyFile = dir / "server.key";
  if (!WriteCert(out.caFile, ca.get()) || !WriteCert(out.certificateFile, leaf.get())) return false;
  // The null cipher and password below leave the key unencrypted, so it can be loaded without a
  // passphrase.
  FILE* f = std::fopen(out.keyFile.c_str(), "w");
  if (!f) return false;
  const bool ok =
      PEM_write_PrivateKey(f, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
  std::fclose(f);
  return ok;
}

}  // namespace testing_support
