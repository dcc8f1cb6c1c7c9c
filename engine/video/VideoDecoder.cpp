/*
 * Decodes the video stream of a file with FFmpeg and converts each picture to the engine's 32-bit
 * texture format. Open prepares the demuxer, decoder and converter in one State, and
 * DecodeNextFrame then pulls pictures, feeding packets whenever the decoder runs dry. Rewind
 * returns to the start without reopening the file. While nothing is open, the getters return 0 and
 * decoding and rewinding return false.
 */
#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <SDL_endian.h>

#include "engine/core/Log.h"

namespace kyx {

// Owns the FFmpeg objects of one open file. Members start null and the free functions accept null,
// so a State that Open abandons halfway is released correctly too.
struct VideoDecoder::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int stream = -1;
    double frameTime = 0;
    // Set once the decoder has been told that no more packets will come; Rewind clears it.
    bool draining = false;

    ~State() {
        if (scaler) sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

namespace {
void Fail(const std::string& path, const std::string& why) {
    Debug::LogError("Video " + path + ": " + why);
}
// The engine's textures are ARGB8888 words: B, G, R, A bytes on little-endian machines.
constexpr AVPixelFormat kTextureFormat = SDL_BYTEORDER == SDL_LIL_ENDIAN ? AV_PIX_FMT_BGRA : AV_PIX_FMT_ARGB;
}  // namespace

// Both are defaulted here and not in the header because unique_ptr needs the complete State to
// delete it.
VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

// Works on a local State and moves it into state_ at the very end. Every early return therefore
// frees what was made so far and leaves the decoder closed, even if another file was open before.
bool VideoDecoder::Open(const std::string& path) {
    Close();
    auto s = std::make_unique<State>();
    if (avformat_open_input(&s->format, path.c_str(), nullptr, nullptr) < 0) {
        Fail(path, "cannot open the file");
        return false;
    }
    if (avformat_find_stream_info(s->format, nullptr) < 0) {
        Fail(path, "no stream information");
        return false;
    }
    const AVCodec* codec = nullptr;
    s->stream = av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (s->stream < 0 || !codec) {
        Fail(path, "no video stream");
        return false;
    }
    s->codec = avcodec_alloc_context3(codec);
    if (!s->codec || avcodec_parameters_to_context(s->codec, s->format->streams[s->stream]->codecpar) < 0 ||
        avcodec_open2(s->codec, codec, nullptr) < 0) {
        Fail(path, "cannot open the decoder");
        return false;
    }
    // The upper bound limits one converted picture to 4096 x 4096 x 4 bytes, 64 MiB.
    if (s->codec->width <= 0 || s->codec->height <= 0 || s->codec->width > 4096 || s->codec->height > 4096) {
        Fail(path, "unusable picture size");
        return false;
    }
    // Source and target sizes are equal, so this converts the pixel format without resizing.
    s->scaler = sws_getContext(s->codec->width, s->codec->height, s->codec->pix_fmt, s->codec->width,
                               s->codec->height, kTextureFormat, SWS_BILINEAR, nullptr, nullptr, nullptr);
    s->frame = av_frame_alloc();
    s->packet = av_packet_alloc();
    if (!s->scaler || !s->frame || !s->packet) {
        Fail(path, "out of memory");
        return false;
    }
    state_ = std::move(s);
    return true;
}

void VideoDecoder::Close() {
    state_.reset();
}

bool VideoDecoder::isOpen() const {
    return state_ != nullptr;
}

int VideoDecoder::width() const {
    return state_ ? state_->codec->width : 0;
}

int VideoDecoder::height() const {
    return state_ ? state_->codec->height : 0;
}

// While a file is open the result is positive, with 25 standing in for an unknown rate;
// VideoPlayer::Update divides by it. A rate of 30000/1001 gives about 29.97.
double VideoDecoder::frameRate() const {
    if (!state_) return 0;
    AVRational rate = state_->format->streams[state_->stream]->avg_frame_rate;
    return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 25.0;
}

double VideoDecoder::duration() const {
    if (!state_ || state_->format->duration <= 0) return 0;
    return static_cast<double>(state_->format->duration) / AV_TIME_BASE;
}

double VideoDecoder::frameTime() const {
    return state_ ? state_->frameTime : 0;
}

bool VideoDecoder::DecodeNextFrame(uint8_t* out, int pitch) {
    if (!state_) return false;
    State& s = *state_;
    while (true) {
        int got = avcodec_receive_frame(s.codec, s.frame);
        if (got == 0) {
            // The target format is packed, so one plane holds all four channels and the others
            // stay null.
            uint8_t* planes[4] = {out, nullptr, nullptr, nullptr};
            int pitches[4] = {pitch, 0, 0, 0};
            sws_scale(s.scaler, s.frame->data, s.frame->linesize, 0, s.codec->height, planes, pitches);
            int64_t pts = s.frame->best_effort_timestamp;
            AVRational base = s.format->streams[s.stream]->time_base;
            // Timestamps count in units of the stream's time base: 45000 at 1/90000 is 0.5
            // seconds. A frame without a timestamp leaves the previous time standing.
            if (pts != AV_NOPTS_VALUE) s.frameTime = static_cast<double>(pts) * av_q2d(base);
            av_frame_unref(s.frame);
            return true;
        }
        if (got == AVERROR_EOF) return false;
        if (got != AVERROR(EAGAIN)) return false;
        if (s.draining) return false;
        // The decoder wants input: the next packet of the picture stream, or the end.
        while (true) {
            int read = av_read_frame(s.format, s.packet);
            if (read < 0) {
                // A failed read counts as the end of the file. The null packet makes the decoder
                // hand out the pictures it still holds back, which the outer loop goes on to
                // collect.
                s.draining = true;
                avcodec_send_packet(s.codec, nullptr);
                break;
            }
            // Noted before the unref, which resets the packet's fields. Packets of other streams,
            // such as sound, are released and skipped.
            bool ours = s.packet->stream_index == s.stream;
            if (ours) avcodec_send_packet(s.codec, s.packet);
            av_packet_unref(s.packet);
            if (ours) break;
        }
    }
}

bool VideoDecoder::Rewind() {
    if (!state_) return false;
    State& s = *state_;
    if (av_seek_frame(s.format, s.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
    // Drops pictures held from before the seek and takes the decoder out of its end-of-stream
    // state, without which it would accept no new packets.
    avcodec_flush_buffers(s.codec);
    s.draining = false;
    s.frameTime = 0;
    return true;
}

}  // namespace kyx
