// The service's TLS setup: one OpenSSL server context from a certificate chain and key.
#pragma once

#include <filesystem>
#include <memory>

#include "server/expected.h"

typedef struct ssl_ctx_st SSL_CTX;

namespace server {

struct TlsContextDeleter {
  void operator()(SSL_CTX* ctx) const;
};
using TlsContext = std::unique_ptr<SSL_CTX, TlsContextDeleter>;

// TLS 1.2 and later only. A failure when the files do not load or the key does not belong
// to the certificate.
Expected<TlsContext> LoadTlsContext(const std::filesystem::path& certificateChain,
                                    const std::filesystem::path& privateKey);

}  // namespace server
