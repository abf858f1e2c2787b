/*
 * Runs HTTP requests on one worker thread around a libcurl multi handle. Submit files the callback
 * under a fresh id and queues a job; the worker turns the job into a transfer and drives it, and
 * the outcome is posted to the main-thread queue, where the callback is found by its id and
 * called. One mutex guards the job queue and the stop flag, another the callbacks. The callback
 * table is shared with the posted completions, so they can outlive the client.
 */
#include "platform/curl/curl_http.h"

#include <curl/curl.h>
#include <strings.h>

#include <cstdint>
#include <mutex>
#include <span>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/app_info.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"

namespace engine {

namespace {

enum class Method { Get, GetImage, Post };

const char* MethodName(Method method) {
  return method == Method::Post ? "POST" : "GET";
}

// Clients may be built on several threads; call_once makes the later ones wait until the library
// is ready.
void InitialiseCurlOnce() {
  // Never paired with curl_global_cleanup: other code in the process (servers, tests) may be
  // using OpenSSL when the last client goes, and the library's state is tiny.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Job {
  std::uint64_t id = 0;
  Method method = Method::Get;
  std::string url;
  std::string form;
};

// One transfer in the worker's hands; owned by the worker until it finishes or the client goes.
struct Transfer {
  Job job;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  std::size_t maxBytes = 0;
  bool oversize = false;
  // libcurl writes here through a raw pointer, as OnBody does to the whole transfer, so a Transfer
  // stays at one heap address while its handle is in use.
  char errorText[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    // The handle goes first because it still refers to the header list.
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // Counts what really arrives, which also covers a body whose length was not announced. With a
  // limit of 1000 and 900 bytes held, a piece of 100 is accepted and one of 101 aborts.
  if (transfer->body.size() + bytes > transfer->maxBytes) {
    transfer->oversize = true;
    return 0;  // a short count makes libcurl abort the transfer
  }
  transfer->body.append(data, bytes);
  return bytes;
}

// Callbacks stay here, on the side of the thread that asked, so the worker never constructs,
// calls or destroys one; completions find theirs by id and skip it once the client is closed.
struct Callbacks {
  std::mutex mutex;
  bool closed = false;
  std::uint64_t nextId = 1;
  std::unordered_map<std::uint64_t, HttpCallback> byId;
};

}  // namespace

struct CurlHttpClient::Impl {
  CurlHttpOptions options;
  std::string userAgent;
  std::shared_ptr<Callbacks> callbacks = std::make_shared<Callbacks>();

  // Null when libcurl could not create it; then there is no worker and Submit answers with an
  // error.
  CURLM* multi = nullptr;
  std::mutex queueMutex;
  std::vector<Job> queue;
  bool stopping = false;
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers;  // worker only until joined
  std::thread worker;

  explicit Impl(CurlHttpOptions opts) : options(std::move(opts)) {
    InitialiseCurlOnce();
    userAgent = options.userAgent.empty() ? "Orvanta/" + AppInfo::Version() : options.userAgent;
    multi = curl_multi_init();
    // Started last, because Run reads the options, the user agent and the multi handle from its
    // first pass.
    if (multi) worker = std::thread([this] { Run(); });
  }

  ~Impl() {
    std::unordered_map<std::uint64_t, HttpCallback> dropped;
    {
      std::lock_guard lock(callbacks->mutex);
      // From here on, completions already waiting in the main-thread queue return without calling
      // anything.
      callbacks->closed = true;
      dropped.swap(callbacks->byId);
    }
    dropped.clear();  // outside the lock: a capture's destructor may start another request
    if (multi) {
      {
        std::lock_guard lock(queueMutex);
        stopping = true;
      }
      // Cuts the worker's poll short; otherwise the join could wait up to a second.
      curl_multi_wakeup(multi);
      worker.join();
      // After the join the map belongs to this thread. Handles leave the multi handle before they
      // are cleaned up, and the multi handle goes last.
      for (auto& [easy, transfer] : transfers) curl_multi_remove_handle(multi, easy);
      transfers.clear();
      curl_multi_cleanup(multi);
    }
  }

  void Submit(Method method, const std::string& url, std::string form, HttpCallback done) {
    Job job{0, method, url, std::move(form)};
    {
      std::lock_guard lock(callbacks->mutex);
      job.id = callbacks->nextId++;
      // Filed before the job is queued, or a quick answer could look for its callback too early
      // and be dropped. A request without a callback still runs; its answer finds no entry.
      if (done) callbacks->byId.emplace(job.id, std::move(done));
    }
    if (!multi) {
      HttpResponse response;
      response.error = "HTTP client could not start";
      Deliver(job, std::move(response));
      return;
    }
    {
      std::lock_guard lock(queueMutex);
      queue.push_back(std::move(job));
    }
    curl_multi_wakeup(multi);
  }

  void Run() {
    for (;;) {
      std::vector<Job> jobs;
      {
        std::lock_guard lock(queueMutex);
        // Jobs still queued at this point are abandoned without an answer.
        if (stopping) return;
        // Takes the whole batch at once, so that Submit is not held up while transfers are being
        // set up.
        jobs.swap(queue);
      }
      for (Job& job : jobs) Start(std::move(job));
      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        // The message is not valid once Finish removes its handle, so both values are read out as
        // arguments first.
        if (message->msg == CURLMSG_DONE) Finish(message->easy_handle, message->data.result);
      }
      // Woken early by curl_multi_wakeup for new jobs and for shutdown.
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
  }

  void Start(Job job) {
    auto transfer = std::make_unique<Transfer>();
    transfer->job = std::move(job);
    transfer->maxBytes = options.maxResponseBytes;
    transfer->easy = curl_easy_init();
    CURL* easy = transfer->easy;
    if (!easy) {
      Fail(transfer->job, "could not create a transfer");
      return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, transfer->job.url.c_str());
    // Keeps libcurl from using signals for its timeouts, which does not suit a process with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.requestTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(options.connectTimeout.count()));
    // Refuses a body by its announced length, before it is downloaded; OnBody enforces the same
    // limit on the bytes received.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(options.maxResponseBytes));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caBundleFile.empty()) {
      curl_easy_setopt(easy, CURLOPT_CAINFO, options.caBundleFile.c_str());
      curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);  // only the given authorities
    }
    // Local files only for direct GETs (the picture cache); a server must not be able to
    // redirect us into the file system.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR,
                     transfer->job.method == Method::Post ? "http,https" : "http,https,file");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    if (transfer->job.method == Method::Post) {
      // libcurl's default Content-Type for a posted body is the form type we send. No
      // "Expect: 100-continue": small services do not answer it and it costs a second.
      transfer->headers = curl_slist_append(nullptr, "Expect:");
      curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(transfer->job.form.size()));
      // libcurl keeps this pointer without copying the text, so the form has to stay in the
      // transfer until the handle is done.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->job.form.c_str());
    }
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
      Fail(transfer->job, "could not start the transfer");
      return;
    }
    // The map takes ownership; the handle is the key by which Finish finds the transfer again.
    transfers.emplace(easy, std::move(transfer));
  }

  void Finish(CURL* easy, CURLcode result) {
    auto found = transfers.find(easy);
    if (found == transfers.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    transfers.erase(found);
    curl_multi_remove_handle(multi, easy);

    if (result != CURLE_OK) {
      std::string error;
      // Checked first because an abort from OnBody reaches us as a plain write error, which would
      // hide the real cause.
      if (transfer->oversize || result == CURLE_FILESIZE_EXCEEDED) {
        error = "response larger than " + std::to_string(options.maxResponseBytes) + " bytes";
      } else if (transfer->errorText[0] != '\0') {
        error = transfer->errorText;
      } else {
        error = curl_easy_strerror(result);
      }
      Fail(transfer->job, error);
      return;
    }

    HttpResponse response;
    response.ok = true;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
    const char* scheme = nullptr;
    curl_easy_getinfo(easy, CURLINFO_SCHEME, &scheme);
    // A file read has no HTTP status and reports 0. The case is ignored because libcurl versions
    // spell the scheme differently.
    if (response.status == 0 && scheme && strcasecmp(scheme, "file") == 0) response.status = 200;
    response.error = HttpStatusError(response.status);
    response.body = std::move(transfer->body);
    // Decoding happens here on the worker, which spares the main thread the work. The raw body is
    // delivered along with the image.
    if (transfer->job.method == Method::GetImage && response.status >= 200 &&
        response.status < 300) {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(response.body.data());
      std::optional<Image> image = DecodeImage(std::span(bytes, response.body.size()));
      if (image && !image->Empty()) response.image = std::move(image);
    }
    Deliver(transfer->job, std::move(response));
  }

  void Fail(const Job& job, const std::string& error) {
    // Never the form body: it carries keys and signatures.
    Log::Warning(std::string("HTTP ") + MethodName(job.method) + " " + UrlForLog(job.url) +
                 " failed: " + error);
    HttpResponse response;
    response.error = error;
    Deliver(job, std::move(response));
  }

  void Deliver(const Job& job, HttpResponse response) {
    // Captures the shared table and the id instead of this, since the client may be gone when the
    // queue is drained.
    MainThread().Post([callbacks = callbacks, id = job.id, response = std::move(response)] {
      HttpCallback done;
      {
        std::lock_guard lock(callbacks->mutex);
        if (callbacks->closed) return;
        auto found = callbacks->byId.find(id);
        if (found == callbacks->byId.end()) return;
        // Taken out of the table before the call, so it runs at most once. The call itself is made
        // after the lock is released, because the callback may submit another request, which takes
        // the same mutex.
        done = std::move(found->second);
        callbacks->byId.erase(found);
      }
      done(response);
    });
  }
};

CurlHttpClient::CurlHttpClient(CurlHttpOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

// Defined here, where Impl is complete, as unique_ptr needs for deleting it.
CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::PostForm(const std::string& url, const HttpFields& fields, HttpCallback done) {
  impl_->Submit(Method::Post, url, EncodeFormFields(fields), std::move(done));
}

void CurlHttpClient::Get(const std::string& url, HttpCallback done) {
  impl_->Submit(Method::Get, url, {}, std::move(done));
}

void CurlHttpClient::GetImage(const std::string& url, HttpCallback done) {
  impl_->Submit(Method::GetImage, url, {}, std::move(done));
}

std::string UrlForLog(const std::string& url) {
  std::string_view rest(url);
  rest = rest.substr(0, rest.find_first_of("?#"));
  const std::size_t schemeEnd = rest.find("://");
  if (schemeEnd == std::string_view::npos) return std::string(rest);
  const std::size_t hostStart = schemeEnd + 3;
  std::size_t authorityEnd = rest.find('/', hostStart);
  if (authorityEnd == std::string_view::npos) authorityEnd = rest.size();
  // Searches only up to the first slash, so an @ in the path is kept. After the scheme,
  // "u:p@h/a@b?k=1" first loses "?k=1"; the authority is then "u:p@h", at is 3, and "h/a@b"
  // remains. The last @ counts, so a password containing one is removed whole.
  const std::size_t at = rest.substr(hostStart, authorityEnd - hostStart).rfind('@');
  if (at == std::string_view::npos) return std::string(rest);
  return std::string(rest.substr(0, hostStart)) + std::string(rest.substr(hostStart + at + 1));
}

}  // namespace engine
