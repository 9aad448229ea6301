// The HTTP worker: one thread, one libcurl multi handle, transfers handed over and answers handed
// back through two queues under one lock.
#include "engine/services/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace vox {

namespace {

// Carries each request from the main thread to a libcurl thread and its answer back. send() files
// the callback under an id and queues a Transfer in `incoming`; run() picks it up, start() gives
// it an easy handle, and the ended transfer lands in `finished`, where deliver() matches the id to
// its callback. The lock guards just the two queues, and callbacks stay on the main thread.
// globalInit() must have run before the multi handle is made, and call_once keeps several clients
// from repeating it.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One request on its way through the worker. It lives behind a unique_ptr because libcurl holds
// its raw address for the write, header and private pointers, so moving it between containers must
// not move the object itself.
struct Transfer {
    uint64_t id = 0;
    HttpRequest request;
    HttpResponse response;
    curl_slist* headers = nullptr;
    CURL* easy = nullptr;
    bool tooBig = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // The check comes before the append, so the body never grows past the limit; an answer of
    // exactly 1048576 bytes still passes.
    if (t->response.body.size() + n > HttpClient::kMaxAnswerBytes) {
        t->tooBig = true;
        return 0;  // libcurl ends the transfer with a write error
    }
    t->response.body.append(data, n);
    return n;
}

std::string trimmed(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string line(data, n);
    auto colon = line.find(':');
    // The status line and the blank line that ends the headers normally have no colon. Returning n
    // tells libcurl they were handled; any other count would abort the transfer.
    if (colon == std::string::npos) return n;
    std::string name = line.substr(0, colon);
    // Header names are case-insensitive, so "ETag" and "etag" must compare equal.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    std::string value = trimmed(line.substr(colon + 1));
    if (name == "etag") t->response.etag = value;
    if (name == "retry-after") {
        char* end = nullptr;
        double s = std::strtod(value.c_str(), &end);
        // The whole value must be a number from 0 up to, but not including, 86400. "120" gives
        // 120, while the date form of the header leaves text after the number and keeps retryAfter
        // at -1.
        if (end && *end == '\0' && s >= 0 && s < 86400) t->response.retryAfter = s;
    }
    return n;
}

}  // namespace

// What the two threads share. The worker thread uses the queues, `stop` and `multi`; `nextId` and
// `callbacks` are touched from send() and deliver() without the lock, so both must be called on
// the same thread.
struct HttpClient::Worker {
    std::mutex lock;
    std::deque<std::unique_ptr<Transfer>> incoming;
    std::vector<std::unique_ptr<Transfer>> finished;
    std::atomic<bool> stop{false};
    CURLM* multi = nullptr;
    std::thread thread;
    std::vector<std::pair<uint64_t, Done>> callbacks;  // main thread only
    uint64_t nextId = 1;

    Worker() {
        globalInit();
        multi = curl_multi_init();
        // A few kept-alive connections to the server, and the rest queued behind them: one
        // device never needs more, and a server that caps its connections is not flooded.
        curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, 4L);
        // Started last, because run() uses the multi handle at once.
        thread = std::thread([this] { run(); });
    }
    ~Worker() {
        // The order matters: the flag is set before the wake-up so that run() sees it on leaving
        // its poll, and the multi handle is freed after the join, when nothing uses it any more.
        stop = true;
        curl_multi_wakeup(multi);
        thread.join();
        curl_multi_cleanup(multi);
    }

    void start(std::unique_ptr<Transfer> t, std::vector<std::unique_ptr<Transfer>>& running) {
        CURL* easy = curl_easy_init();
        // Even a transfer that could not begin goes to `finished`, so its callback still runs,
        // with status 0 and this error.
        if (!easy) {
            t->response.error = "no memory for a transfer";
            std::lock_guard g(lock);
            finished.push_back(std::move(t));
            return;
        }
        const HttpRequest& r = t->request;
        curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        if (r.method != "GET" || !r.body.empty()) {
            // The size is set first because COPYPOSTFIELDS copies that many bytes on the spot;
            // without it the body would be cut at its first zero byte.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, long(r.body.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
        }
        if (r.method == "GET") curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        for (auto& h : r.headers) t->headers = curl_slist_append(t->headers, h.c_str());
        // No "Expect: 100-continue" round trip for our small bodies.
        t->headers = curl_slist_append(t->headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
        // Kept between 50 ms and 600000 ms. The default of 10 s gives 10000 ms in all and 5000 ms
        // for connecting; a 3 s request has 3000 ms for both.
        long ms = long(std::clamp(r.timeoutSeconds, 0.05, 600.0) * 1000);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::min(ms, 5000L));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
        // Lets run() get from a finished easy handle back to its Transfer.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
        t->easy = easy;
        curl_multi_add_handle(multi, easy);
        running.push_back(std::move(t));
    }

    void run() {
        std::vector<std::unique_ptr<Transfer>> running;
        while (!stop) {
            std::deque<std::unique_ptr<Transfer>> taken;
            {
                std::lock_guard g(lock);
                // Swapping keeps the lock brief, so send() never waits while handles are being set
                // up.
                taken.swap(incoming);
            }
            for (auto& t : taken) start(std::move(t), running);
            int still = 0;
            curl_multi_perform(multi, &still);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                CURL* easy = m->easy_handle;
                Transfer* raw = nullptr;
                curl_easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
                // CURLE_OK means that an HTTP answer arrived, whatever its status: a 404 keeps its
                // code and body. Any other result becomes status 0 with an error, and a partly
                // received body is thrown away.
                if (m->data.result == CURLE_OK) {
                    long status = 0;
                    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
                    raw->response.status = int(status);
                } else {
                    raw->response.status = 0;
                    raw->response.body.clear();
                    raw->response.error = raw->tooBig ? "the answer is too big"
                                                      : curl_easy_strerror(m->data.result);
                }
                // The message `m` is not valid once its handle is removed, so its result is read
                // above. The header list is freed after the easy handle that refers to it.
                curl_multi_remove_handle(multi, easy);
                curl_easy_cleanup(easy);
                curl_slist_free_all(raw->headers);
                raw->headers = nullptr;
                auto it = std::find_if(running.begin(), running.end(),
                                       [raw](const auto& p) { return p.get() == raw; });
                if (it == running.end()) continue;
                std::lock_guard g(lock);
                finished.push_back(std::move(*it));
                running.erase(it);
            }
            // Sleeps until a socket or timer needs work, a wake-up comes or a second passes. A
            // wake-up sent before the poll begins makes it return at once, so a request queued
            // just after the swap is not left waiting.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Stopping: transfers still running are dropped unanswered.
        for (auto& t : running) {
            // Each easy handle must leave the multi handle before either is cleaned up; the
            // destructor frees the multi handle after the join.
            curl_multi_remove_handle(multi, t->easy);
            curl_easy_cleanup(t->easy);
            curl_slist_free_all(t->headers);
        }
    }
};

HttpClient::HttpClient() : worker_(std::make_unique<Worker>()) {}

HttpClient::~HttpClient() = default;

void HttpClient::send(HttpRequest request, Done done) {
    auto t = std::make_unique<Transfer>();
    t->id = worker_->nextId++;
    t->request = std::move(request);
    worker_->callbacks.emplace_back(t->id, std::move(done));
    ++pending_;
    {
        std::lock_guard g(worker_->lock);
        worker_->incoming.push_back(std::move(t));
    }
    // The worker may be asleep in its poll; without this the request could wait up to a second to
    // start.
    curl_multi_wakeup(worker_->multi);
}

void HttpClient::deliver() {
    std::vector<std::unique_ptr<Transfer>> done;
    {
        std::lock_guard g(worker_->lock);
        if (worker_->finished.empty()) return;
        // Taking the whole batch lets the callbacks run without the lock, which send() needs.
        // Whatever finishes meanwhile waits for the next deliver().
        done.swap(worker_->finished);
    }
    for (auto& t : done) {
        auto& cbs = worker_->callbacks;
        auto it = std::find_if(cbs.begin(), cbs.end(), [&](const auto& c) { return c.first == t->id; });
        if (it == cbs.end()) continue;
        // The callback is moved out and its entry erased before it runs, because a send() inside
        // it appends to this vector and could invalidate `it`. pending() has then already dropped
        // by one.
        Done cb = std::move(it->second);
        cbs.erase(it);
        --pending_;
        if (cb) cb(t->response);
    }
}

size_t HttpClient::pending() const {
    return pending_;
}

// Checks in turn the scheme, in lower case only, then blanks and control characters, the host part
// and the rest; the first rule broken decides the message. Success is an empty Status.
Status checkServerUrl(const std::string& url) {
    std::string rest;
    if (url.rfind("http://", 0) == 0)
        rest = url.substr(7);
    else if (url.rfind("https://", 0) == 0)
        rest = url.substr(8);
    else
        return Status::failed("an http:// or https:// address");
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f)
            return Status::failed("an address without blanks or control characters");
    // The host part ends at the first '/', '?' or '#', so "host:8080/api" gives "host:8080", and
    // an '@' later in the path is allowed.
    std::string host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.find('@') != std::string::npos)
        return Status::failed("an address without a user name or password");
    // ":8080" has a port but no host.
    if (host.empty() || host[0] == ':') return Status::failed("an address with a host name");
    if (rest.find_first_of("?#") != std::string::npos)
        return Status::failed("an address without a query or fragment");
    return {};
}

}  // namespace vox
