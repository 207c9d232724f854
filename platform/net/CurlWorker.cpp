/*
 * Runs HTTP transfers on one background thread with a curl multi handle and returns the results
 * through the main thread. start queues a job and wakes run, which gives it an easy handle, drives
 * it, and calls finish when curl is done or when the job was cancelled or stalled. finish builds
 * the result and posts a task that calls deliver, which fills the Transfer and runs the callback.
 * mutex_ guards queued_ and running_; cancelAll raises generation_, which makes results of older
 * transfers drop out.
 */
#include "platform/net/CurlWorker.h"

#include <chrono>

#include <curl/curl.h>
#include <fmt/format.h>

#include "platform/core/Frame.h"
#include "platform/core/Log.h"

namespace platform::net {

namespace {
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}
}  // namespace

// curl keeps raw pointers to the job and to its request body, so the job must stay alive and the
// body unchanged until finish has removed the handle.
struct CurlWorker::Job {
  TransferRequest request;
  TransferLimits limits;
  Callback onDone;
  std::shared_ptr<Transfer> transfer;
  uint64_t generation = 0;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  Clock::time_point lastProgress;
  std::string abortReason;  // set by our own checks (size cap, stall)
  std::string statusLine;   // last "HTTP/1.1 404 Not Found", for error texts
};

bool isAbsoluteUrl(const std::string& url) {
  CURLU* h = curl_url();
  bool ok = curl_url_set(h, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
  if (ok) {
    char* scheme = nullptr;
    char* host = nullptr;
    ok = curl_url_get(h, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
         curl_url_get(h, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host;
    if (ok) ok = std::string(scheme) == "http" || std::string(scheme) == "https";
    // Both pointers start as null, which curl_free accepts, so this also holds when a query
    // failed.
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(h);
  return ok;
}

CurlWorker& CurlWorker::shared() {
  static CurlWorker worker;
  return worker;
}

CurlWorker::CurlWorker() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
  registerResetHook("net.curl", [this] { cancelAll(); });
  // Started last, because run uses multi_ at once.
  thread_ = std::thread([this] { run(); });
}

CurlWorker::~CurlWorker() {
  stop_ = true;
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  // After the join no other thread works on running_, so the loop below needs no lock. Transfers
  // still open end without a callback.
  if (thread_.joinable()) thread_.join();
  for (auto& [easy, job] : running_) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), job->easy);
    curl_easy_cleanup(job->easy);
    curl_slist_free_all(job->headerList);
  }
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<Transfer> CurlWorker::start(TransferRequest request, Callback onDone) {
  auto job = std::make_shared<Job>();
  // Must come before the move on the next line, which takes the request away.
  job->limits = request.limits;
  job->request = std::move(request);
  job->onDone = std::move(onDone);
  job->transfer = std::make_shared<Transfer>();
  job->generation = generation_;
  if (!isAbsoluteUrl(job->request.url)) {
    TransferResult r;
    r.error = "not an absolute http(s) URL: " + job->request.url;
    uint64_t gen = job->generation;
    // Posted like any other result, so onDone is not called from inside start. This path never
    // counts as active.
    Frame::postToMainThread([this, gen, job, r = std::move(r)]() mutable {
      if (gen != generation_ || job->transfer->cancelled()) return;
      deliver(*job->transfer, job->onDone, std::move(r));
    });
    return job->transfer;
  }
  // Counted before the job is queued, or the worker could lower the count first.
  ++active_;
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(job);
  }
  // Ends the worker's poll early, so the job does not wait out the poll's timeout.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  return job->transfer;
}

int CurlWorker::activeCount() const { return active_; }

void CurlWorker::cancelAll() {
  // Covers results that were already posted: their jobs are in neither list below, but their
  // generation no longer matches.
  ++generation_;
  std::lock_guard lock(mutex_);
  for (auto& j : queued_) j->transfer->cancel();
  for (auto& [e, j] : running_) j->transfer->cancel();
}

namespace {
size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* job = static_cast<CurlWorker::Job*>(user);
  size_t n = size * count;
  // With a limit of 100 and 90 bytes held, 10 more are accepted and 20 are not. Returning less
  // than n makes curl abort the transfer, and finish reports abortReason instead of curl's general
  // write error.
  if (job->body.size() + n > job->limits.maxBytes) {
    job->abortReason = fmt::format("reply larger than {} bytes", job->limits.maxBytes);
    return 0;
  }
  job->body.append(data, n);
  if (n) job->lastProgress = Clock::now();
  return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* job = static_cast<CurlWorker::Job*>(user);
  size_t n = size * count;
  std::string line(data, n);
  job->lastProgress = Clock::now();
  // A new status line (redirect, 100-continue) starts a new header block.
  if (line.rfind("HTTP/", 0) == 0) {
    job->headers.clear();
    size_t end = line.find_last_not_of(" \t\r\n");
    job->statusLine = end == std::string::npos ? std::string() : line.substr(0, end + 1);
  }
  // Splits at the first colon only: "Date: 10:20:30" gives "Date" and "10:20:30". Repeated headers
  // stay separate entries in order of arrival.
  auto colon = line.find(':');
  if (colon != std::string::npos) {
    auto trim = [](std::string s) {
      size_t b = s.find_first_not_of(" \t\r\n");
      size_t e = s.find_last_not_of(" \t\r\n");
      return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
    };
    job->headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
  }
  return n;
}
}  // namespace

void CurlWorker::run() {
  auto* multi = static_cast<CURLM*>(multi_);
  while (!stop_) {
    std::vector<std::shared_ptr<Job>> fresh;
    {
      std::lock_guard lock(mutex_);
      fresh.swap(queued_);
    }
    for (auto& job : fresh) {
      // Cancelled while still queued: there is no handle to clean up, so only the count goes down.
      if (job->transfer->cancelled()) {
        --active_;
        continue;
      }
      job->easy = curl_easy_init();
      CURL* e = job->easy;
      // Keeps curl from using signals for timeouts, which would affect the whole multi-threaded
      // process.
      curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
      // start checks only the first URL; this holds redirect targets to the same schemes.
      curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
      curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
      curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
      // Zero or less leaves curl's own default in force; 1.5 seconds becomes 1500 ms.
      if (job->limits.connectTimeoutSeconds > 0)
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(job->limits.connectTimeoutSeconds * 1000));
      if (job->limits.timeoutSeconds > 0)
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(job->limits.timeoutSeconds * 1000));
      const auto& req = job->request;
      curl_easy_setopt(e, CURLOPT_URL, req.url.c_str());
      for (const auto& [k, v] : req.headers)
        job->headerList = curl_slist_append(job->headerList, (k + ": " + v).c_str());
      if (job->headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, job->headerList);
      if (req.method == "POST") {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // curl does not copy these bytes but reads them from the job while sending. The explicit
        // size lets the body contain NUL bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, req.body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
      }
      curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
      curl_easy_setopt(e, CURLOPT_WRITEDATA, job.get());
      curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
      curl_easy_setopt(e, CURLOPT_HEADERDATA, job.get());
      // The stall clock starts here, so time spent in the queue does not count.
      job->lastProgress = Clock::now();
      {
        std::lock_guard lock(mutex_);
        // Entered before curl drives the handle, since completion looks the job up by it.
        running_[e] = job;
      }
      curl_multi_add_handle(multi, e);
    }

    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      std::shared_ptr<Job> job;
      {
        std::lock_guard lock(mutex_);
        auto it = running_.find(msg->easy_handle);
        if (it == running_.end()) continue;
        job = it->second;
      }
      // Called with the lock released, because finish takes it again. The result code is passed by
      // value: the message is no longer valid once the handle is removed.
      finish(job, msg->data.result);
    }

    // Our own checks: cancelled transfers and stalled ones.
    std::vector<std::shared_ptr<Job>> stalled;
    {
      std::lock_guard lock(mutex_);
      for (auto& [e, job] : running_) {
        if (job->transfer->cancelled()) {
          stalled.push_back(job);
        } else if (job->limits.noProgressSeconds > 0 &&
                   secondsSince(job->lastProgress) >= job->limits.noProgressSeconds) {
          job->abortReason = fmt::format("no data received for {} s", job->limits.noProgressSeconds);
          stalled.push_back(job);
        }
      }
    }
    // Done after the loop, since finish locks mutex_ and erases from running_. The code passed
    // does not show: a stalled job has its abortReason and a cancelled one delivers nothing.
    for (auto& job : stalled) finish(job, CURLE_ABORTED_BY_CALLBACK);

    // Waits at most 50 ms, which bounds how late a cancel or a stall is noticed when no socket is
    // active.
    curl_multi_poll(multi, nullptr, 0, 50, nullptr);
  }
}

void CurlWorker::finish(const std::shared_ptr<Job>& job, int code) {
  auto* multi = static_cast<CURLM*>(multi_);
  TransferResult r;
  long status = 0;
  curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = status;
  r.body = std::move(job->body);
  r.headers = std::move(job->headers);
  // Our own reason wins over curl's, and curl's over the HTTP status. A 204 is a success; a 404
  // yields its status line as the error, or a made-up "HTTP/1.1 404" if none was seen.
  if (!job->abortReason.empty()) {
    r.error = job->abortReason;
  } else if (code != CURLE_OK) {
    r.error = curl_easy_strerror(static_cast<CURLcode>(code));
  } else if (status < 200 || status >= 300) {
    r.error = job->statusLine.empty() ? fmt::format("HTTP/1.1 {}", status) : job->statusLine;
  }
  r.ok = r.error.empty();
  // A failed transfer keeps its status and headers but not its body.
  if (!r.ok) r.body.clear();
  {
    std::lock_guard lock(mutex_);
    // The caller's shared_ptr keeps the job alive after this.
    running_.erase(job->easy);
  }
  // The handle has to leave the multi handle before it is cleaned up, and the header list must
  // outlast its use by the handle.
  curl_multi_remove_handle(multi, job->easy);
  curl_easy_cleanup(job->easy);
  curl_slist_free_all(job->headerList);
  job->easy = nullptr;
  job->headerList = nullptr;
  --active_;
  if (job->transfer->cancelled()) return;

  uint64_t gen = job->generation;
  Frame::postToMainThread([this, gen, transfer = job->transfer, onDone = std::move(job->onDone),
                           r = std::move(r)]() mutable {
    // Results of transfers started before a test reset belong to no one.
    if (gen != generation_ || transfer->cancelled()) return;
    deliver(*transfer, onDone, std::move(r));
  });
}

void CurlWorker::deliver(Transfer& transfer, const Callback& onDone, TransferResult r) {
  // Result and done flag are set before the callback runs, so code it calls already sees a
  // finished transfer. A std::exception from the callback is logged and goes no further.
  transfer.result_ = std::move(r);
  transfer.done_ = true;
  if (!onDone) return;
  try {
    onDone(transfer.result_);
  } catch (const std::exception& e) {
    log::exception(e);
  }
}

}  // namespace platform::net
