#pragma once
/// \file
/// The screenshot: the visible picture as a 24-bit uncompressed BMP (40-byte info header,
/// bottom-up rows padded to four bytes). The same picture always gives the same bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/DisplayBackend.h"
#include "platform/display/headless/Frame.h"

namespace lumo {

///@{
/// The picture an empty frame stands for: nothing was presented yet, the screen is black.
constexpr int32_t kBlankScreenWidth = kDisplayWidth;
constexpr int32_t kBlankScreenHeight = kDisplayHeight;
///@}
/// Larger pictures do not fit the file's 32-bit sizes comfortably and are refused.
constexpr int32_t kMaxScreenshotSide = 16384;

/// The picture Display showed last, through its palette, as 32-bit pixels; an empty frame (a
/// black screenshot) before the first.
TFrame PresentedFrame(IDisplayBackend& display);

/// The file's bytes for Frame (a black 640x480 picture for an empty frame). Raises
/// EInvalidOperation for a frame whose pixels do not match its size or that is too large.
std::vector<uint8_t> EncodeScreenshot(const TFrame& frame);

/// Writes EncodeScreenshot(Frame) to Path, replacing the file. Raises EFOpenError when the file
/// cannot be created and EStreamError when it cannot be written completely (the partial file is
/// removed); the message names the file and the system's reason.
void WriteScreenshot(const std::string& path, const TFrame& frame);

} // namespace lumo
