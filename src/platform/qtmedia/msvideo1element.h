#pragma once
// The MS Video 1 decoder element of the player's media back end (msvideo1element.cpp).

namespace platform {

inline constexpr char kMsVideo1Element[] = "ktmsvideo1dec";

// Registers the decoder with GStreamer in this process, once; false when GStreamer does not
// start here.
bool registerMsVideo1Element();

} // namespace platform
