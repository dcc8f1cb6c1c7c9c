/*
 * Carries one HTTP request from its description to a checked answer, using a curl easy handle. A
 * factory fills in the method, URL and body; Send has Prepare configure the handle and then passes
 * the request to NetSystem. During the transfer curl calls WriteBody and WriteHeader, which gather
 * the answer in the request, and Finish turns the result into an error or a decoded picture. Both
 * Finish and Fail set done_, which ends the wait that Send returned. Headers and limits must be
 * set before the first Send, because Prepare reads them once.
 */
#include "engine/net/WebRequest.h"

#include <SDL_image.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/PictureHeader.h"
#include "engine/net/NetSystem.h"
#include "engine/net/Url.h"

namespace kyx {
namespace {

// Names and values are escaped separately, so a separator inside one can't split the form: the
// field a with value "1&2" becomes "a=1%262".
std::string EncodeForm(const WebRequest::Fields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out.push_back('&');
        // curl allocates the escaped strings, so they go back through curl_free. A null result is
        // written as empty text.
        char* n = curl_easy_escape(nullptr, name.data(), static_cast<int>(name.size()));
        char* v = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
        out.append(n ? n : "").append("=").append(v ? v : "");
        curl_free(n);
        curl_free(v);
    }
    return out;
}

}  // namespace

// Returns tightly packed rows of four bytes per pixel, or null on failure.
std::unique_ptr<DownloadedImage> DecodeImage(const std::string& bytes, std::string& error) {
    // Only PNG and JPEG, and only sizes the header shows to be sane: the decoder would allocate
    // whatever a header claims (a 60000 x 60000 claim is 14 GB) before reading a pixel.
    auto header = ReadBoundedPictureHeader(bytes, error);
    if (!header) return nullptr;
    // Reads straight from bytes without copying, so they must stay in place until loading ends.
    // The 1 passed to IMG_LoadTyped_RW makes it close rw, on failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    const char* type = header->format == PictureHeader::Format::Png ? "PNG" : "JPG";
    SDL_Surface* loaded = rw ? IMG_LoadTyped_RW(rw, 1, type) : nullptr;
    if (!loaded) {
        error = std::string("not a picture: ") + IMG_GetError();
        return nullptr;
    }
    // RGBA32 means the bytes lie in memory as R, G, B, A on either byte order. The conversion
    // makes a new surface, so the loaded one can be freed at once.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = std::string("picture conversion failed: ") + SDL_GetError();
        return nullptr;
    }
    auto image = std::make_unique<DownloadedImage>();
    image->width = rgba->w;
    image->height = rgba->h;
    image->rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one at a time because a surface row may end in padding: at width 3 the
        // pixels take 12 bytes, but the pitch may be larger.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::copy(row, row + rgba->w * 4, image->rgba.begin() + static_cast<size_t>(y) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

namespace {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// curl calls this for each piece of the body. The limit is tested before appending, so body_ never
// grows past maxBodyBytes_.
size_t WebRequest::WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<WebRequest*>(user);
    size_t n = size * count;
    if (self->body_.size() + n > self->maxBodyBytes_) {
        // Lets Finish name the size limit as the cause, as curl itself reports just a failed
        // write.
        self->tooLarge_ = true;
        return 0;  // curl ends the transfer with a write error
    }
    self->body_.append(data, n);
    return n;
}

// curl passes one header line per call. Returning fewer bytes than were given would end the
// transfer, so lines without a colon are skipped but still counted.
size_t WebRequest::WriteHeader(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<WebRequest*>(user);
    std::string_view line(data, size * count);
    // A new status line starts a new answer (an interim "100 Continue", say).
    if (line.rfind("HTTP/", 0) == 0) self->responseHeaders_.clear();
    // Splits at the first colon, so a value that contains colons, such as a URL, stays whole.
    auto colon = line.find(':');
    if (colon != std::string_view::npos) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
            value.remove_suffix(1);
        self->responseHeaders_.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    return size * count;
}

// The first match wins when a header is repeated. A missing header and an empty one both give
// empty text.
std::string WebRequest::GetResponseHeader(std::string_view name) const {
    for (const auto& [key, value] : responseHeaders_)
        if (SameNameIgnoringCase(key, name)) return value;
    return {};
}

// Gives 1 once the request is done, even if it failed, and 0 while the length is unknown.
float WebRequest::downloadProgress() const {
    if (done_) return 1.0f;
    if (!easy_) return 0.0f;
    curl_off_t length = -1;
    curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length <= 0) return 0.0f;
    // The announced length counts bytes as sent, while body_ holds unpacked ones: 3000 bytes
    // unpacked from 1000 would give 3 without the cap.
    return std::min(1.0f,
                    static_cast<float>(static_cast<double>(body_.size()) / static_cast<double>(length)));
}

WebRequest::WebRequest(Method method, std::string url) : method_(method), url_(std::move(url)) {}

// Send calls shared_from_this, which needs the request to be owned by a shared_ptr from the start.
std::shared_ptr<WebRequest> WebRequest::Make(Method method, std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest(method, std::move(url)));
}

// curl uses the header list without copying it, so the list is freed after the handle.
WebRequest::~WebRequest() {
    if (easy_) curl_easy_cleanup(static_cast<CURL*>(easy_));
    if (headerList_) curl_slist_free_all(static_cast<curl_slist*>(headerList_));
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return Make(Method::Get, std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::PostForm(std::string url, Fields fields) {
    auto r = Make(Method::Post, std::move(url));
    r->requestBody_ = EncodeForm(fields);
    r->hasBody_ = true;
    r->contentType_ = "application/x-www-form-urlencoded";
    return r;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url) {
    auto r = Make(Method::Post, std::move(url));
    r->hasBody_ = true;  // an empty body, so curl sends Content-Length: 0
    return r;
}

std::shared_ptr<WebRequest> WebRequest::Delete(std::string url) {
    return Make(Method::Delete, std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::PostJson(std::string url, std::string json) {
    return PostRaw(std::move(url), std::move(json), "application/json");
}

std::shared_ptr<WebRequest> WebRequest::PostRaw(std::string url, std::string body, std::string contentType) {
    auto r = Make(Method::Post, std::move(url));
    r->requestBody_ = std::move(body);
    r->hasBody_ = true;
    r->contentType_ = std::move(contentType);
    return r;
}

std::shared_ptr<WebRequest> WebRequest::GetImage(std::string url) {
    auto r = Make(Method::Get, std::move(url));
    r->wantImage_ = true;
    return r;
}

// A line break would let a value begin another header line, and a colon would end the name early.
// A refused header is logged and left out; the request can still be sent.
void WebRequest::SetHeader(std::string name, std::string value) {
    if (name.find_first_of(":\r\n") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos) {
        Debug::LogError("WebRequest: header refused (bad characters): " + name);
        return;
    }
    headers_.push_back(name + ": " + value);
}

WaitUntil WebRequest::Send() {
    if (!started_) {
        // Set before anything can fail, so a second Send starts nothing and just waits on the same
        // outcome.
        started_ = true;
        NetSystem* net = NetSystem::Current();
        if (!net)
            Fail("no network system");
        else if (Prepare(*net))
            net->Start(shared_from_this());
    }
    // The wait holds a reference, so the request lives at least as long as the wait does. If it
    // failed above, done_ is already true and the wait ends at once.
    auto self = shared_from_this();
    return WaitUntil([self] { return self->done_; });
}

void WebRequest::Abort() {
    // A finished request keeps its result.
    if (done_) return;
    if (net_) net_->Cancel(this);
    Fail("aborted");
}

void WebRequest::Fail(std::string error) {
    done_ = true;
    error_ = std::move(error);
    Debug::LogWarning("WebRequest " + url_ + ": " + error_);
}

// The URL checks come before the handle is made, so a refused request leaves easy_ and net_ unset.
// The scheme is tested again because ParseUrl also accepts ws and wss.
bool WebRequest::Prepare(NetSystem& net) {
    auto url = ParseUrl(url_);
    if (!url || (url->scheme != "http" && url->scheme != "https")) {
        Fail("not an http or https URL");
        return false;
    }
    std::string why;
    if (!TransportAllowed(*url, net.policy().allowPlainRemote, &why)) {
        Fail(why);
        return false;
    }
    CURL* e = curl_easy_init();
    if (!e) {
        Fail("could not create a transfer");
        return false;
    }
    easy_ = e;
    net_ = &net;
    curl_easy_setopt(e, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Stops curl from using signals for its timeouts, which is unsuitable in a program with
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // The first option checks the certificate chain, the second that the certificate matches the
    // host name.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!net.policy().caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, net.policy().caFile.c_str());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &WriteHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    // A server that never answers must not hold a screen: every transfer has time limits.
    const NetPolicy& policy = net.policy();
    if (maxBodyBytes_ == 0) maxBodyBytes_ = policy.maxAnswerBytes;
    // A timeout set on the request wins over the policy's. curl wants milliseconds as a long, so
    // 2.5 seconds becomes 2500.
    const double timeout = timeoutSeconds_ > 0 ? timeoutSeconds_ : policy.totalTimeoutSeconds;
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(policy.connectTimeoutSeconds * 1000));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000));
    // Lets code that has just the curl handle get back to this request.
    curl_easy_setopt(e, CURLOPT_PRIVATE, this);
    if (method_ == Method::Delete) curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "DELETE");
    if (hasBody_) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size()));
        // curl keeps this pointer and makes no copy, so requestBody_ must not change until the
        // transfer ends. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, requestBody_.data());
    }
    curl_slist* list = nullptr;
    // An empty "Content-Type:" stops curl from labelling a bodiless POST as a form.
    list = curl_slist_append(list, ("Content-Type: " + contentType_).c_str());
    // The token is read now, so a later change does not affect this request.
    if (!net.sessionToken().empty())
        list = curl_slist_append(list, ("Authorization: Bearer " + net.sessionToken()).c_str());
    for (const auto& h : headers_) list = curl_slist_append(list, h.c_str());
    // curl would otherwise wait for a "100 Continue" before sending larger bodies.
    list = curl_slist_append(list, "Expect:");
    headerList_ = list;
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);
    return true;
}

// The order of the checks matters: an oversized answer also arrives with a curl error code, so it
// is handled first, and its partial body is dropped.
void WebRequest::Finish(int curlCode) {
    auto* e = static_cast<CURL*>(easy_);
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status_);
    done_ = true;
    if (tooLarge_) {
        error_ = "answer larger than " + std::to_string(maxBodyBytes_) + " bytes";
        body_.clear();
    } else if (curlCode != CURLE_OK) {
        timedOut_ = curlCode == CURLE_OPERATION_TIMEDOUT;
        error_ = curl_easy_strerror(static_cast<CURLcode>(curlCode));
        // The buffer, when curl filled it, holds more detail than the general text for the code.
        if (errorBuffer_[0]) error_ += std::string(": ") + errorBuffer_;
    } else if (status_ < 200 || status_ >= 300) {
        // Anything outside 200 to 299 is an error, but body_ is kept, so the text sent with a 404
        // can still be read.
        error_ = "HTTP " + std::to_string(status_);
    } else if (wantImage_) {
        // A picture that can't be decoded puts its reason in error_, so even a 200 answer can end
        // as a failure.
        image_ = DecodeImage(body_, error_);
    }
    if (!error_.empty()) Debug::LogWarning("WebRequest " + url_ + ": " + error_);
}

}  // namespace kyx
