/*
 * Holds the current screen size in two file-local integers, starting at the reference size and
 * kept at least 1.
 */
#include "platform/core/screen.h"

namespace eng::screen {
namespace {
int gWidth = kReferenceWidth;
int gHeight = kReferenceHeight;
}  // namespace

int Width() { return gWidth; }
int Height() { return gHeight; }
void SetSize(int width, int height) {
    gWidth = width > 0 ? width : 1;
    gHeight = height > 0 ? height : 1;
}

}  // namespace eng::screen
