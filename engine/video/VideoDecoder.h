#pragma once
// Decodes the picture stream of a video file (any container and codec FFmpeg reads) frame by frame
// into 32-bit pixels in the engine's texture layout. The file is local and packed with the app.
#include <cstdint>
#include <memory>
#include <string>

namespace kyx {

class VideoDecoder {
  public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // False with a log line when the file has no decodable video stream.
    bool Open(const std::string& path);
    void Close();
    bool isOpen() const;

    int width() const;
    int height() const;
    double frameRate() const;
    double duration() const;  // seconds; 0 when the container does not say

    // Decodes the next frame into out (width x height pixels, `pitch` bytes per row, ARGB8888 in
    // memory order of the engine's textures). False at the end of the stream or on an error.
    bool DecodeNextFrame(uint8_t* out, int pitch);
    // Presentation time of the last decoded frame, seconds.
    double frameTime() const;
    // Back to the first frame.
    bool Rewind();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kyx
