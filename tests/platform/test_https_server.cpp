/*
 * Runs a throwaway HTTP or HTTPS server inside the test process and makes the certificates it
 * needs through OpenSSL. The constructor binds and listens before it starts the thread, so a
 * client may connect as soon as it returns. Serve accepts one socket at a time, and
 * ServeConnection takes it from optional handshake through parsing and the handler to the reply.
 * mutex_ guards tls_ and requests_, which test threads read while the server thread runs.
 * Certificates travel between the helpers as PEM text, so TestCertificates owns no OpenSSL objects
 * and can be copied freely.
 */
#include "test_https_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>

namespace test_support {

namespace {

// The free function is a template argument, so the deleter holds no state and each alias below
// releases its object with the matching OpenSSL call, also when Fail throws halfway.
template <typename T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Freer<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Freer<BIO, BIO_free_all>>;

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("test server: " + what);
}

// The memory behind data belongs to the BIO, so the text is copied out before the caller's BioPtr
// frees it.
std::string BioText(BIO* bio) {
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<std::size_t>(size));
}

// The null cipher and password arguments leave the key unencrypted, which is why ReadKey can load
// it without a password.
std::string KeyPem(EVP_PKEY* key) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  if (!PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr)) {
    Fail("cannot write a key");
  }
  return BioText(bio.get());
}

std::string CertPem(X509* cert) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  if (!PEM_write_bio_X509(bio.get(), cert)) Fail("cannot write a certificate");
  return BioText(bio.get());
}

// The memory BIO reads pem in place without copying it; that is enough because parsing ends before
// this returns.
KeyPtr ReadKey(const std::string& pem) {
  BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  KeyPtr key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
  if (!key) Fail("cannot read a key");
  return key;
}

CertPtr ReadCert(const std::string& pem) {
  BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  CertPtr cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
  if (!cert) Fail("cannot read a certificate");
  return cert;
}

KeyPtr NewKey() {
  KeyPtr key(EVP_EC_gen("P-256"));
  if (!key) Fail("cannot make a key");
  return key;
}

// The context gives OpenSSL both certificates, since values such as "hash" and "keyid:always" are
// computed from the subject's or the issuer's key data. X509_add_ext appends a copy, so the
// extension made here still has to be freed.
void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX context;
  X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
  if (!extension) Fail("bad extension " + value);
  X509_add_ext(cert, extension, -1);
  X509_EXTENSION_free(extension);
}

// issuer == nullptr makes a self-signed authority.
CertPtr NewCert(EVP_PKEY* key, const std::string& commonName, X509* issuer, EVP_PKEY* issuerKey,
                const std::vector<std::string>& names) {
  CertPtr cert(X509_new());
  // Version numbers count from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert.get(), 2);
  // Starts at a random value and grows by one per certificate, so certificates made in one process
  // differ in serial even when they share an issuer.
  static std::atomic<long> serial{static_cast<long>(std::random_device{}() & 0xFFFFFF)};
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), ++serial);
  // Valid from an hour ago until a day from now, which leaves room for a clock that runs slightly
  // behind.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* subject = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
  // A self-signed certificate is its own signer. Its subject must already be filled in here,
  // because the next call copies that name into the issuer field.
  X509* signer = issuer ? issuer : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  // Hashes the public key, so it has to follow X509_set_pubkey. An authority gets this identifier
  // too, and the certificates it signs later point to it with their authority key identifier.
  AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
  if (!issuer) {
    AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
    AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    std::string alt;
    for (const std::string& name : names) {
      in_addr address{};
      if (!alt.empty()) alt += ",";
      alt += (inet_pton(AF_INET, name.c_str(), &address) == 1 ? "IP:" : "DNS:") + name;
    }
    if (!alt.empty()) AddExtension(cert.get(), signer, NID_subject_alt_name, alt);
  }
  // Signing comes last because the signature covers all the fields and extensions set above.
  if (!X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256())) Fail("cannot sign");
  return cert;
}

// Either call may accept less than it was offered, so only the bytes reported as sent are dropped
// before the next round. Chunks stop at 65536 bytes, which also keeps the length within
// SSL_write's int: 100000 bytes are offered as 65536 and then 34464. An error or a send timeout
// gives false.
bool SendAll(int socket, SSL* ssl, std::string_view data) {
  while (!data.empty()) {
    const int chunk = static_cast<int>(std::min<std::size_t>(data.size(), 1 << 16));
    const long sent =
        ssl ? SSL_write(ssl, data.data(), chunk)
            : ::send(socket, data.data(), static_cast<std::size_t>(chunk), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// Callers treat zero or less as the end, whether the peer closed, the read failed or the receive
// timeout ran out.
long Receive(int socket, SSL* ssl, char* buffer, std::size_t size) {
  return ssl ? SSL_read(ssl, buffer, static_cast<int>(size)) : ::recv(socket, buffer, size, 0);
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values other than EOF, which a plain char above 127 can be,
  // hence the unsigned cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

std::string TestRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (Lower(key) == Lower(name)) return value;
  }
  return {};
}

// Tells a header sent with an empty value from one that is absent, which Header cannot, as it
// returns an empty string for both.
bool TestRequest::HasHeader(std::string_view name) const {
  for (const auto& header : headers) {
    if (Lower(header.first) == Lower(name)) return true;
  }
  return false;
}

TestCertificates TestCertificates::Make(const std::vector<std::string>& names) {
  KeyPtr caKey = NewKey();
  CertPtr ca = NewCert(caKey.get(), "Orvanta Test Authority", nullptr, nullptr, {});
  TestCertificates made;
  made.caPem = CertPem(ca.get());
  made.caKeyPem = KeyPem(caKey.get());
  // The first server certificate is issued the same way as later ones, from the authority's PEM
  // text.
  return made.Reissue(names);
}

TestCertificates TestCertificates::Reissue(const std::vector<std::string>& names) const {
  KeyPtr caKey = ReadKey(caKeyPem);
  CertPtr ca = ReadCert(caPem);
  KeyPtr key = NewKey();
  CertPtr cert =
      NewCert(key.get(), names.empty() ? "server" : names.front(), ca.get(), caKey.get(), names);
  // The copy keeps the authority's PEM, so a client that trusts caPem can verify the new
  // certificate as well as the old one. Only the server's certificate and key are replaced.
  TestCertificates issued = *this;
  issued.certPem = CertPem(cert.get());
  issued.keyPem = KeyPem(key.get());
  return issued;
}

TestFolder::TestFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orvanta-test-XXXXXX").string();
  // mkdtemp creates the folder and overwrites the X's in place, so pattern holds the real name
  // only after this call.
  if (!mkdtemp(pattern.data())) Fail("cannot make a temporary folder");
  path_ = pattern;
}

TestFolder::~TestFolder() {
  // The error_code overload reports a failed removal here instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TestFolder::Write(const std::string& name, std::string_view content) const {
  const std::filesystem::path file = path_ / name;
  FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) Fail("cannot write " + file.string());
  std::fwrite(content.data(), 1, content.size(), out);
  std::fclose(out);
  return file;
}

TestHttpServer::TestHttpServer(Handler handler) : handler_(std::move(handler)) {
  // Clients that give up mid-answer must not kill the test with SIGPIPE (SSL_write cannot
  // pass MSG_NOSIGNAL).
  ::signal(SIGPIPE, SIG_IGN);
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) Fail("socket");
  const int on = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname below reads back which one it chose.
  address.sin_port = 0;
  // A constructor that throws gets no destructor call, so the failure branch closes the listener
  // itself.
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 64) != 0) {
    ::close(listener_);
    Fail("bind/listen");
  }
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

// Once the delegated constructor has finished, the object counts as constructed. A Fail in this
// body therefore still runs the destructor, which stops and joins the server thread.
TestHttpServer::TestHttpServer(Handler handler, const TestCertificates& tls)
    : TestHttpServer(std::move(handler)) {
  // The thread only looks at tls_ per connection, but set it before any client can connect:
  // the constructor returns before a test has the port.
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  if (!context) Fail("SSL_CTX_new");
  KeyPtr key = ReadKey(tls.keyPem);
  CertPtr cert = ReadCert(tls.certPem);
  if (SSL_CTX_use_certificate(context, cert.get()) != 1 ||
      SSL_CTX_use_PrivateKey(context, key.get()) != 1) {
    // tls_ does not hold the context yet, so the destructor would not free it.
    SSL_CTX_free(context);
    Fail("cannot use the server certificate");
  }
  std::lock_guard lock(mutex_);
  tls_ = context;
}

TestHttpServer::~TestHttpServer() {
  // Serve sees the flag after its poll of at most 50 ms or once the current connection is done.
  // The join must come before the listener and the context are released, as the thread uses both.
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  ::close(listener_);
  if (tls_) SSL_CTX_free(static_cast<SSL_CTX*>(tls_));
}

std::string TestHttpServer::Url(std::string_view path) const {
  std::lock_guard lock(mutex_);
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) +
         std::string(path);
}

std::vector<TestRequest> TestHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t TestHttpServer::RequestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

void TestHttpServer::Serve() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // The short timeout is what lets the loop notice stopping_ when no client connects.
    if (::poll(&waiting, 1, 50) <= 0) continue;
    const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket < 0) continue;
    timeval limit{5, 0};  // a silent client cannot stall the server for long
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    ServeConnection(socket);
    ::close(socket);
  }
}

void TestHttpServer::ServeConnection(int socket) {
  SSL_CTX* context = nullptr;
  {
    std::lock_guard lock(mutex_);
    context = static_cast<SSL_CTX*>(tls_);
  }
  // Freed when this function returns, before Serve closes the socket. SSL_set_fd leaves ownership
  // of the descriptor with the caller.
  std::unique_ptr<SSL, Freer<SSL, SSL_free>> ssl;
  if (context) {
    ssl.reset(SSL_new(context));
    SSL_set_fd(ssl.get(), socket);
    if (SSL_accept(ssl.get()) != 1) {
      // OpenSSL's error queue belongs to the thread, so entries from this handshake would
      // otherwise linger into later connections.
      ERR_clear_error();
      ++failedHandshakes_;
      return;
    }
  }

  std::string data;
  char buffer[8192];
  std::size_t headerEnd = std::string::npos;
  // Searches all the data again after each read, so a blank line split across two reads is still
  // found.
  while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
    const long got = Receive(socket, ssl.get(), buffer, sizeof buffer);
    if (got <= 0) return;
    data.append(buffer, static_cast<std::size_t>(got));
  }

  TestRequest request;
  std::string_view head(data.data(), headerEnd);
  std::size_t lineEnd = head.find("\r\n");
  std::string_view requestLine = head.substr(0, lineEnd);
  const std::size_t firstSpace = requestLine.find(' ');
  const std::size_t secondSpace = requestLine.find(' ', firstSpace + 1);
  request.method = std::string(requestLine.substr(0, firstSpace));
  // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the two characters from 4,
  // "/a".
  request.target = std::string(requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1));
  while (lineEnd != std::string_view::npos && lineEnd < head.size()) {
    const std::size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    std::string_view line = head.substr(
        start, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - start);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    request.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
  }
  // Without the header the text is empty and the length 0, so no further body is awaited.
  const std::size_t length = std::strtoul(request.Header("Content-Length").c_str(), nullptr, 10);
  // The last header read may already have brought in part of the body; it starts after the four
  // bytes of the blank line.
  request.body = data.substr(headerEnd + 4);
  while (request.body.size() < length) {
    const long got = Receive(socket, ssl.get(), buffer, sizeof buffer);
    if (got <= 0) return;
    request.body.append(buffer, static_cast<std::size_t>(got));
  }
  {
    std::lock_guard lock(mutex_);
    // Recorded before the handler runs, so a test can see a request whose reply is still blocked.
    // The lock is released first, which lets the handler call Requests() without deadlock.
    requests_.push_back(request);
  }

  const TestReply reply = handler_(request);
  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                    "\r\nContent-Type: " + reply.contentType + "\r\nConnection: close\r\n";
  if (reply.sendLength) out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
  out += "\r\n";
  out += reply.body;
  // Sends the TLS close notice, which tells the client that the data ended on purpose rather than
  // being cut off. It is skipped after a failed send.
  if (SendAll(socket, ssl.get(), out) && ssl) SSL_shutdown(ssl.get());
  // Ends the sending side, which marks the end of a body sent without Content-Length.
  if (!ssl) ::shutdown(socket, SHUT_WR);
}

// The zeroed address asks for port 0, so the system chooses the port and getsockname reports it.
int UnusedPort() {
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(socket);
  return ntohs(address.sin_port);
}

}  // namespace test_support
