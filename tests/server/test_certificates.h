// Test helper: a throwaway certificate authority and a server certificate it signed for
// localhost and 127.0.0.1, written as PEM files.
#pragma once

#include <filesystem>

namespace testing_support {

struct TestCertificates {
  std::filesystem::path caFile;
  std::filesystem::path certificateFile;
  std::filesystem::path keyFile;
};

// Returns false when OpenSSL could not make them.
bool MakeTestCertificates(const std::filesystem::path& dir, TestCertificates& out);

}  // namespace testing_support
