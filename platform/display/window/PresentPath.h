#pragma once
/// \file
/// How frames reach the screen: straight into the window's surface (software, cheapest where
/// there is no real GPU) or through an accelerated renderer with a streaming texture (a real GPU
/// scales to large desktops for free).
#include <optional>
#include <string>
#include <string_view>

namespace lumo {

/// The two ways: the window's surface, or the accelerated renderer.
enum class TPresentPath { Surface, Gpu };

/// Whether an OpenGL renderer string names a software rasteriser.
bool IsSoftwareGlRenderer(std::string_view renderer);

/// The value of LUMO_RENDERER: "surface", "gpu", or unset/empty for the automatic choice. False
/// for any other value.
bool ParsePresentPathOverride(const char* value, std::optional<TPresentPath>& path);

/// The automatic choice, with SDL's video already initialised: the GPU path only where OpenGL is
/// a real GPU. Reason says what decided it. A video driver that gives windows no surface (Wayland)
/// gets the renderer whatever this says: the window backend finds that out with the window.
TPresentPath DetectPresentPath(std::string& reason);

} // namespace lumo
