/*
 * Builds an OpenSSL server context from two PEM files and returns it in an owning pointer, so an
 * early return on failure frees it too. Protocol limits and modes are set first, then the
 * certificate chain and the key are loaded, and last the two are checked against each other. A
 * failed step ends the setup with a text for the caller.
 */
#include "server/tls_context.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

namespace server {

void TlsContextDeleter::operator()(SSL_CTX* ctx) const {
  SSL_CTX_free(ctx);
}

namespace {

// Takes the oldest entry of this thread's OpenSSL error queue and empties the rest, so a later
// failure is not described by leftovers.
std::string LastSslError() {
  char buffer[256];
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (!code) return "unknown TLS error";
  ERR_error_string_n(code, buffer, sizeof buffer);
  return buffer;
}

}  // namespace

Expected<TlsContext> LoadTlsContext(const std::filesystem::path& certificateChain,
                                    const std::filesystem::path& privateKey) {
  TlsContext ctx(SSL_CTX_new(TLS_server_method()));
  if (!ctx) return Failure{.text = LastSslError()};
  SSL_CTX_set_min_proto_version(ctx.get(), TLS1_2_VERSION);
  // With the server preference set, the server's cipher order decides, not the client's.
  SSL_CTX_set_options(ctx.get(), SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE);
  // Writes may resume from a moved buffer, since connection buffers grow.
  SSL_CTX_set_mode(ctx.get(), SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER | SSL_MODE_ENABLE_PARTIAL_WRITE);
  if (SSL_CTX_use_certificate_chain_file(ctx.get(), certificateChain.c_str()) != 1)
    return Failure{.text = "cannot load certificate " + certificateChain.string() + ": " +
                           LastSslError()};
  if (SSL_CTX_use_PrivateKey_file(ctx.get(), privateKey.c_str(), SSL_FILETYPE_PEM) != 1)
    return Failure{.text =
                       "cannot load private key " + privateKey.string() + ": " + LastSslError()};
  if (SSL_CTX_check_private_key(ctx.get()) != 1)
    return Failure{.text = "the private key does not match the certificate"};
  return ctx;
}

}  // namespace server
