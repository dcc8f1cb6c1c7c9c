#pragma once
// One web request on the libcurl multi interface. The transfer advances in NetSystem's per-frame
// pump and completes on the main thread; a sequence awaits it with `co_await request->Send()`.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Sequence.h"

namespace kyx {

class NetSystem;

// A downloaded picture as 8-bit RGBA rows, ready for the renderer to upload as a texture.
struct DownloadedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Decodes PNG or JPEG bytes of at most kMaxPictureSide on a side and kMaxPicturePixels in all
// (engine/core/PictureHeader.h); no value, with `error` set, for anything else.
std::unique_ptr<DownloadedImage> DecodeImage(const std::string& bytes, std::string& error);

class WebRequest : public std::enable_shared_from_this<WebRequest> {
  public:
    enum class Method { Get, Post, Delete };
    using Fields = std::vector<std::pair<std::string, std::string>>;

    static std::shared_ptr<WebRequest> Get(std::string url);
    // URL-encoded form fields, sent in the order given.
    static std::shared_ptr<WebRequest> PostForm(std::string url, Fields fields);
    // POST and DELETE whose data is in the path; no body.
    static std::shared_ptr<WebRequest> Post(std::string url);
    static std::shared_ptr<WebRequest> Delete(std::string url);
    static std::shared_ptr<WebRequest> PostJson(std::string url, std::string json);
    static std::shared_ptr<WebRequest> PostRaw(std::string url, std::string body, std::string contentType);
    // GET whose answer is decoded as a picture (PNG, JPEG, ...) into image().
    static std::shared_ptr<WebRequest> GetImage(std::string url);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    void SetHeader(std::string name, std::string value);
    // Ends the transfer with an error once the answer's body grows past this many bytes (after
    // decompression); without it the net policy's `maxAnswerBytes` holds.
    void SetMaxBodyBytes(uint64_t bytes) { maxBodyBytes_ = bytes; }
    // The whole transfer's time limit for this request; without it the net policy's holds.
    void SetTimeoutSeconds(double seconds) { timeoutSeconds_ = seconds; }

    // Starts the transfer on the current NetSystem (once) and returns a wait that holds until it
    // has completed. Without a NetSystem the request completes at once with an error.
    WaitUntil Send();
    void Abort();

    bool isDone() const { return done_; }
    // True when the transfer completed and the server answered 2xx.
    bool succeeded() const { return done_ && error_.empty(); }
    long responseCode() const { return status_; }
    const std::string& text() const { return body_; }
    std::string TakeText() { return std::move(body_); }
    // A header of the answer (name without regard to case); empty until it has arrived.
    std::string GetResponseHeader(std::string_view name) const;
    // Received part of the body, 0 to 1; 0 while its length is unknown, 1 once done.
    float downloadProgress() const;
    // Transport error or "HTTP <code>"; empty on success.
    const std::string& error() const { return error_; }
    // The transfer failed because its time limit ran out (no answer, or not all of it, in time).
    bool timedOut() const { return timedOut_; }
    const DownloadedImage* image() const { return image_.get(); }
    const std::string& url() const { return url_; }
    Method method() const { return method_; }

  private:
    friend class NetSystem;
    WebRequest(Method method, std::string url);
    static std::shared_ptr<WebRequest> Make(Method method, std::string url);
    bool Prepare(NetSystem& net);  // builds the curl handle; false: finished with an error
    void Finish(int curlCode);     // called by the pump
    void Fail(std::string error);
    static size_t WriteBody(char* data, size_t size, size_t count, void* user);
    static size_t WriteHeader(char* data, size_t size, size_t count, void* user);

    Method method_;
    std::string url_;
    std::string requestBody_;
    bool hasBody_ = false;
    std::string contentType_;
    std::vector<std::string> headers_;
    bool wantImage_ = false;

    void* easy_ = nullptr;        // CURL*
    void* headerList_ = nullptr;  // curl_slist*
    char errorBuffer_[256] = {};
    NetSystem* net_ = nullptr;
    bool started_ = false;
    bool done_ = false;
    long status_ = 0;
    std::string body_;
    std::vector<std::pair<std::string, std::string>> responseHeaders_;
    uint64_t maxBodyBytes_ = 0;  // 0: the policy's
    double timeoutSeconds_ = 0;  // 0: the policy's
    bool tooLarge_ = false;
    bool timedOut_ = false;
    std::string error_;
    std::unique_ptr<DownloadedImage> image_;
};

}  // namespace kyx
