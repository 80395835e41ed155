#pragma once
// The size of the screen in pixels: the window's, or 1080 x 1920 portrait headless.
namespace eng::screen {

int Width();
int Height();
void SetSize(int width, int height);
// Interface reference size: widgets are laid out at 1080 x 1920 and scaled to the screen.
inline constexpr int kReferenceWidth = 1080;
inline constexpr int kReferenceHeight = 1920;

}  // namespace eng::screen
