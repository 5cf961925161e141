#pragma once
// The MS Video 1 decoder element of the player's media back end (msvideo1element.cpp).

namespace platform {

inline constexpr char kMsVideo1Element[] = "ktmsvideo1dec";

// Registers the decoder with GStreamer in this process, once; false when GStreamer does not
// start here.
bool registerMsVideo1Element();

// Whether GStreamer here plays a disc's clip: an AVI demuxer, and the decoder above. Qt's own
// list of decodable formats cannot say: it names a file format only for the codecs Qt knows,
// and MS Video 1 is none of them.
bool gstreamerPlaysDiscClips();

} // namespace platform
